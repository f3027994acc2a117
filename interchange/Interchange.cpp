#include "Interchange.h"

#include "FormatError.h"
#include "store/FieldValues.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"
#include "store/Summary.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <array>
#include <limits>

namespace interchange {

FileFormat formatOf(const QString &path, const QByteArray &firstBytes)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return FileFormat::Csv;
    if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard"))
        return FileFormat::VCard4;
    QByteArray head = firstBytes.left(64).trimmed();
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3).trimmed();
    return head.toUpper().startsWith("BEGIN:VCARD") || firstBytes.isEmpty() ? FileFormat::VCard4 : FileFormat::Csv;
}

QString entryUid(const QString &book, int entryId)
{
    static const QUuid space(QStringLiteral("{6f0f3c1e-7d1a-4a43-9d55-0c2b1c8e5a10}"));
    return QStringLiteral("urn:uuid:")
        + QUuid::createUuidV5(space, book + QLatin1Char('/') + QString::number(entryId)).toString(QUuid::WithoutBraces);
}

std::vector<Contact> readContacts(const QByteArray &data, FileFormat format, ReadProblems &problems)
{
    if (format == FileFormat::Csv)
        return contactsFromCsv(readCsv(data), problems);
    return contactsFromCards(readVCards(data), problems);
}

// Values longer than their column are kept as far as they fit, and said.
void fitToColumns(Contact &c, QStringList &shortened)
{
    QStringList fields;
    for (int f = 0; f < FieldCount; ++f) {
        const int size = store::entryColumns().at(size_t(f) + 1).size;
        if (!store::fitsIn(c.fields[size_t(f)], size)) {
            fields << QStringLiteral("%1 (%2)").arg(fieldName(f), c.fields[size_t(f)]);
            c.fields[size_t(f)] = store::firstCharacters(c.fields[size_t(f)], size);
        }
    }
    const int notesSize = store::numberColumns().at(4).size;
    for (ContactNumber &n : c.numbers)
        if (!store::fitsIn(n.notes, notesSize)) {
            fields << QStringLiteral("Notes of %1 (%2)").arg(displayNumber(n.number, n.extension), n.notes);
            n.notes = store::firstCharacters(n.notes, notesSize);
        }
    if (!fields.isEmpty())
        shortened << c.label + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
}

namespace {

QVariant text(const QString &s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

} // namespace

QString ImportSummary::text(const QString &book) const
{
    QString t = QStringLiteral("Imported into %1: %2 entries, %3 phone numbers.")
                    .arg(book)
                    .arg(entries)
                    .arg(numbers);
    t += QStringLiteral("\nPhone numbers not imported: %1. Fields shortened: %2. Cards skipped: %3.")
             .arg(numbersNotImported.size())
             .arg(shortened.size())
             .arg(skipped.size());
    t += store::listed(QStringLiteral("Phone numbers not imported"), numbersNotImported);
    t += store::listed(QStringLiteral("Fields shortened to fit"), shortened);
    t += store::listed(QStringLiteral("Cards skipped"), skipped);
    return t;
}

ImportSummary importContacts(store::Database &db, const QString &path, const QString &book, bool create,
                             const Progress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FormatError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FormatError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    file.close();

    ReadProblems problems;
    std::vector<Contact> contacts;
    try {
        contacts = readContacts(data, formatOf(path, data.left(64)), problems);
    } catch (const FormatError &e) {
        throw FormatError(QStringLiteral("%1 was not imported. %2").arg(QFileInfo(path).fileName(), e.message()));
    }
    ImportSummary summary;
    summary.numbersNotImported = problems.numbersNotImported;
    summary.skipped = problems.skipped;
    for (Contact &c : contacts)
        fitToColumns(c, summary.shortened);

    store::PhoneTypeList types;
    types.load(db);
    // The code of each phone type a contact names, found once per type rather than once per number.
    QHash<QString, int> codes;
    auto typeCode = [&](const QString &description) {
        const auto known = codes.constFind(description);
        if (known != codes.constEnd())
            return known.value();
        int code = 7;
        if (const int i = types.indexOfDescription(description); i >= 0)
            code = int(types.types().at(size_t(i)).Code);
        else if (const int other = types.indexOfDescription(QStringLiteral("Other")); other >= 0)
            code = int(types.types().at(size_t(other)).Code);
        codes.insert(description, code);
        return code;
    };

    db.stopReads();
    store::Transaction transaction(db);
    if (create) {
        // A new book's indexes are made after its rows are in (in this same transaction).
        store::createPhoneBookTablesIn(db, book);
        summary.bookCreated = true;
    }
    const QString entries = store::quoteIdentifier(store::entryTable(book));
    const QString numbers = store::quoteIdentifier(store::numberTable(book));
    int next = db.scalar(QStringLiteral("SELECT ifnull(max(EntryID), 0) FROM %1").arg(entries)).toInt() + 1;
    const int total = int(contacts.size());
    {
        // The two statements are prepared once and run again for each row.
        store::Query entry = db.query(QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company, Address1, "
                                                     "Address2, City, State, Zip, EMailAddress, Comment) "
                                                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
                                          .arg(entries));
        store::Query number =
            db.query(QStringLiteral("INSERT INTO %1 (EntryID, PhoneNumber, Extension, PhoneType, Notes) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5)")
                         .arg(numbers));
        for (int i = 0; i < total; ++i) {
            if (progress && i % 100 == 0 && !progress(i, total))
                throw Cancelled();
            const Contact &c = contacts[size_t(i)];
            entry.reset();
            entry.bind(1, next);
            for (int f = 0; f < FieldCount; ++f)
                entry.bind(f + 2, text(c.fields[size_t(f)]));
            entry.run();
            for (const ContactNumber &n : c.numbers) {
                number.reset();
                number.bind(1, next).bind(2, n.number).bind(3, text(n.extension)).bind(4, typeCode(n.type));
                number.bind(5, text(n.notes));
                number.run();
                ++summary.numbers;
            }
            ++summary.entries;
            ++next;
        }
    }
    if (create)
        store::createPhoneBookIndexesIn(db, book);
    if (progress && !progress(total, total))
        throw Cancelled();
    transaction.commit();
    return summary;
}

QString ExportSummary::text(const QString &book, const QString &path) const
{
    return QStringLiteral("Exported %1 entries and %2 phone numbers of %3 to %4.")
        .arg(entries)
        .arg(numbers)
        .arg(book, path);
}

namespace {

const QString kEntryColumns =
    QStringLiteral("EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, "
                   "EMailAddress, Comment");
const QString kNumberColumns = QStringLiteral("EntryID, PhoneNumber, Extension, PhoneType, Notes");

// Reads a book for export: its entries in EntryID order, each with its numbers in their stored
// order. Numbers whose EntryID no entry has are passed over; of two entries with the same
// EntryID, the first takes the numbers. Both tables are read in their stored order (no index
// lookups per row).
class BookReader {
public:
    using Take = std::function<void(int id, const Contact &c)>;

    BookReader(store::Database &db, const QString &book, const store::PhoneTypeList &types,
               const std::optional<std::set<int>> &only)
        : m_db(db),
          m_entrySql(
              QStringLiteral("SELECT %1 FROM %2").arg(kEntryColumns, store::quoteIdentifier(store::entryTable(book)))),
          m_numberSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                          .arg(kNumberColumns, store::quoteIdentifier(store::numberTable(book)))),
          m_types(types), m_only(only)
    {
        // A number's type by its code (0 to 255, as the column's check allows), without a search per number.
        for (int code = 0; code < 256; ++code)
            m_typeOfCode[size_t(code)] = types.descriptionOfCode(code);
    }

    // The stored order is usually EntryID order in both tables: then they are read side by side
    // and each entry is handed on as it is read, nothing kept. Returns false when a row is out of
    // that order (what was handed on is then not the book); readSorted() serves then.
    bool readInStoredOrder(const Take &take)
    {
        store::Query e = m_db.query(m_entrySql);
        store::Query n = m_db.query(m_numberSql);
        bool haveNumber = n.next();
        int numberEntry = haveNumber ? n.value(0).toInt() : 0;
        const auto nextNumber = [&] { // false when the numbers are out of order
            const int previous = numberEntry;
            haveNumber = n.next();
            if (haveNumber)
                numberEntry = n.value(0).toInt();
            return !haveNumber || numberEntry >= previous;
        };
        int lastEntry = std::numeric_limits<int>::min();
        Contact c;
        while (e.next()) {
            const int id = e.value(0).toInt();
            if (id < lastEntry)
                return false;
            lastEntry = id;
            const bool wanted = isWanted(id);
            c.numbers.clear();
            while (haveNumber && numberEntry <= id) {
                if (numberEntry == id && wanted)
                    c.numbers.push_back(number(n));
                if (!nextNumber())
                    return false;
            }
            if (!wanted)
                continue;
            for (int f = 0; f < FieldCount; ++f)
                c.fields[size_t(f)] = e.text(f + 1);
            take(id, c);
        }
        // Numbers after the last entry belong to none, unless they are out of order.
        while (haveNumber)
            if (!nextNumber())
                return false;
        return true;
    }

    // Any order: both tables are read whole, then sorted by EntryID (stable: rows of the same
    // EntryID keep their stored order).
    void readSorted(const Take &take)
    {
        std::vector<std::pair<int, ContactNumber>> numbers;
        {
            store::Query n = m_db.query(m_numberSql);
            while (n.next()) {
                const int id = n.value(0).toInt();
                if (isWanted(id))
                    numbers.emplace_back(id, number(n));
            }
        }
        std::vector<std::pair<int, Contact>> entries;
        {
            store::Query e = m_db.query(m_entrySql);
            while (e.next()) {
                const int id = e.value(0).toInt();
                if (!isWanted(id))
                    continue;
                Contact &c = entries.emplace_back(id, Contact()).second;
                for (int f = 0; f < FieldCount; ++f)
                    c.fields[size_t(f)] = e.text(f + 1);
            }
        }
        const auto byId = [](const auto &a, const auto &b) { return a.first < b.first; };
        std::stable_sort(numbers.begin(), numbers.end(), byId);
        std::stable_sort(entries.begin(), entries.end(), byId);
        auto next = numbers.begin();
        for (auto &[id, c] : entries) {
            while (next != numbers.end() && next->first < id)
                ++next;
            for (; next != numbers.end() && next->first == id; ++next)
                c.numbers.push_back(std::move(next->second));
            take(id, c);
        }
    }

private:
    bool isWanted(int id) const { return !m_only || m_only->count(id); }

    ContactNumber number(const store::Query &n) const
    {
        const int code = n.value(3).toInt();
        return {n.text(1).trimmed(), n.text(2).trimmed(),
                code >= 0 && code < 256 ? m_typeOfCode[size_t(code)] : m_types.descriptionOfCode(code), n.text(4)};
    }

    store::Database &m_db;
    const QString m_entrySql, m_numberSql;
    const store::PhoneTypeList &m_types;
    const std::optional<std::set<int>> &m_only;
    std::array<QString, 256> m_typeOfCode;
};

} // namespace

ExportSummary exportContacts(store::Database &db, const QString &book, const QString &path, FileFormat format,
                             const std::optional<std::set<int>> &only)
{
    store::PhoneTypeList types;
    types.load(db);
    const QStringList typeNames = types.descriptions();
    db.stopReads();
    QByteArray out;
    ExportSummary summary;
    const auto start = [&] {
        out.clear();
        summary = ExportSummary();
        if (format == FileFormat::Csv)
            appendCsvRow(out, csvHeader(typeNames));
    };
    const auto write = [&](int id, const Contact &c) {
        if (format == FileFormat::Csv)
            appendCsvRow(out, csvRow(c, typeNames));
        else
            appendVCard(out, c, format == FileFormat::VCard3 ? VCardVersion::V3 : VCardVersion::V4, entryUid(book, id));
        ++summary.entries;
        summary.numbers += int(c.numbers.size());
    };
    BookReader reader(db, book, types, only);
    start();
    if (!reader.readInStoredOrder(write)) {
        start();
        reader.readSorted(write);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw FormatError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return summary;
}

} // namespace interchange
