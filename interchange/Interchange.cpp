#include "Interchange.h"

#include "FormatError.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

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

namespace {

QString listed(const QString &title, const QStringList &items)
{
    if (items.isEmpty())
        return QString();
    const int shown = 20;
    QString text = QStringLiteral("\n%1 (%2):").arg(title).arg(items.size());
    for (qsizetype i = 0; i < items.size() && i < shown; ++i)
        text += QStringLiteral("\n  ") + items.at(i);
    if (items.size() > shown)
        text += QStringLiteral("\n  ... and %1 more").arg(items.size() - shown);
    return text;
}

} // namespace

// Values longer than their column are kept as far as they fit, and said.
void fitToColumns(Contact &c, QStringList &shortened)
{
    QStringList fields;
    for (int f = 0; f < FieldCount; ++f) {
        const int size = store::entryColumns().at(size_t(f) + 1).size;
        if (c.fields[size_t(f)].size() > size) {
            fields << QStringLiteral("%1 (%2)").arg(fieldName(f), c.fields[size_t(f)]);
            c.fields[size_t(f)].truncate(size);
        }
    }
    const int notesSize = store::numberColumns().at(4).size;
    for (ContactNumber &n : c.numbers)
        if (n.notes.size() > notesSize) {
            fields << QStringLiteral("Notes of %1 (%2)").arg(displayNumber(n.number, n.extension), n.notes);
            n.notes.truncate(notesSize);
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
    t += listed(QStringLiteral("Phone numbers not imported"), numbersNotImported);
    t += listed(QStringLiteral("Fields shortened to fit"), shortened);
    t += listed(QStringLiteral("Cards skipped"), skipped);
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
    auto typeCode = [&](const QString &description) {
        const int i = types.indexOfDescription(description);
        if (i >= 0)
            return int(types.types().at(size_t(i)).Code);
        const int other = types.indexOfDescription(QStringLiteral("Other"));
        return other >= 0 ? int(types.types().at(size_t(other)).Code) : 7;
    };

    db.stopReads();
    store::Transaction transaction(db);
    if (create) {
        store::createPhoneBookIn(db, book);
        summary.bookCreated = true;
    }
    const QString entries = store::quoteIdentifier(store::entryTable(book));
    const QString numbers = store::quoteIdentifier(store::numberTable(book));
    int next = db.scalar(QStringLiteral("SELECT ifnull(max(EntryID), 0) FROM %1").arg(entries)).toInt() + 1;
    const QString entrySql = QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company, Address1, Address2, "
                                            "City, State, Zip, EMailAddress, Comment) "
                                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
                                 .arg(entries);
    const QString numberSql = QStringLiteral("INSERT INTO %1 (EntryID, PhoneNumber, Extension, PhoneType, Notes) "
                                             "VALUES (?1, ?2, ?3, ?4, ?5)")
                                  .arg(numbers);
    const int total = int(contacts.size());
    for (int i = 0; i < total; ++i) {
        if (progress && i % 100 == 0 && !progress(i, total))
            throw Cancelled();
        const Contact &c = contacts[size_t(i)];
        {
            store::Query q = db.query(entrySql);
            q.bind(1, next);
            for (int f = 0; f < FieldCount; ++f)
                q.bind(f + 2, text(c.fields[size_t(f)]));
            q.run();
        }
        for (const ContactNumber &n : c.numbers) {
            store::Query q = db.query(numberSql);
            q.bind(1, next).bind(2, n.number).bind(3, text(n.extension)).bind(4, typeCode(n.type)).bind(5, text(n.notes));
            q.run();
            ++summary.numbers;
        }
        ++summary.entries;
        ++next;
    }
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

ExportSummary exportContacts(store::Database &db, const QString &book, const QString &path, FileFormat format,
                             const std::optional<std::set<int>> &only)
{
    store::PhoneTypeList types;
    types.load(db);
    const QStringList typeNames = types.descriptions();
    QByteArray out;
    const QStringList header = csvHeader(typeNames);
    if (format == FileFormat::Csv)
        appendCsvRow(out, header);
    const QString entries = store::quoteIdentifier(store::entryTable(book));
    const QString numbers = store::quoteIdentifier(store::numberTable(book));
    db.stopReads();
    // Both tables are read in their stored order (no index lookups per row), then put in EntryID order.
    std::vector<std::pair<int, Contact>> rows;
    {
        store::Query e = db.query(QStringLiteral("SELECT EntryID, LastName, FirstName, Company, Address1, Address2, "
                                                 "City, State, Zip, EMailAddress, Comment FROM %1")
                                      .arg(entries));
        while (e.next()) {
            const int id = e.value(0).toInt();
            if (only && !only->count(id))
                continue;
            Contact c;
            for (int f = 0; f < FieldCount; ++f)
                c.fields[size_t(f)] = e.value(f + 1).toString();
            rows.emplace_back(id, std::move(c));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    {
        store::Query n = db.query(
            QStringLiteral("SELECT EntryID, PhoneNumber, Extension, PhoneType, Notes FROM %1 ORDER BY rowid").arg(numbers));
        while (n.next()) {
            const int id = n.value(0).toInt();
            const auto it = std::lower_bound(rows.begin(), rows.end(), id,
                                             [](const auto &row, int key) { return row.first < key; });
            if (it == rows.end() || it->first != id)
                continue;
            it->second.numbers.push_back({n.value(1).toString().trimmed(), n.value(2).toString().trimmed(),
                                          types.descriptionOfCode(n.value(3).toInt()), n.value(4).toString()});
        }
    }
    ExportSummary summary;
    out.reserve(qsizetype(rows.size()) * (format == FileFormat::Csv ? 200 : 400));
    for (const auto &[id, c] : rows) {
        if (format == FileFormat::Csv)
            appendCsvRow(out, csvRow(c, typeNames));
        else
            appendVCard(out, c, format == FileFormat::VCard3 ? VCardVersion::V3 : VCardVersion::V4, entryUid(book, id));
        ++summary.entries;
        summary.numbers += int(c.numbers.size());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw FormatError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return summary;
}

} // namespace interchange
