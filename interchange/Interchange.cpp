#include "Interchange.h"

#include "Draft.h"
#include "Encoding.h"
#include "FormatError.h"
#include "store/FieldValues.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"
#include "store/Summary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace interchange {

FileFormat formatOf(const QString &path, const QByteArray &firstBytes)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return FileFormat::Csv;
    if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard"))
        return FileFormat::VCard4;
    const QByteArray head = prepareText(firstBytes.left(256), true).bytes.trimmed();
    return head.toUpper().startsWith("BEGIN:VCARD") || firstBytes.isEmpty() ? FileFormat::VCard4 : FileFormat::Csv;
}

QString entryUid(const QString &book, int entryId)
{
    static const QUuid space(QStringLiteral("{6f0f3c1e-7d1a-4a43-9d55-0c2b1c8e5a10}"));
    return QStringLiteral("urn:uuid:")
        + QUuid::createUuidV5(space, book + QLatin1Char('/') + QString::number(entryId)).toString(QUuid::WithoutBraces);
}

void readContacts(QByteArray data, FileFormat format, ReadProblems &problems,
                  const std::function<void(Contact &&)> &take, const Tick &tick)
{
    if (format == FileFormat::Csv) {
        const PreparedText text = prepareText(std::move(data));
        problems.encoding = text.said;
        CsvReader reader(text.bytes, text.encoding, tick);
        contactsFromCsv(reader, problems, take);
        return;
    }
    const PreparedText text = prepareText(std::move(data), true);
    problems.encoding = text.said;
    VCardReader reader(text.bytes, tick);
    CardBuilder builder(problems);
    VProperty property;
    for (;;) {
        switch (reader.step(property)) {
        case VCardReader::Step::Begin:
            builder.begin(reader.cardLine());
            break;
        case VCardReader::Step::Property:
            builder.add(property);
            break;
        case VCardReader::Step::End:
            if (std::optional<Contact> c = builder.finish())
                take(std::move(*c));
            break;
        case VCardReader::Step::Done:
            if (reader.readWindows1252() && problems.encoding.isEmpty())
                problems.encoding = valuesReadAsWindows1252();
            return;
        }
    }
}

std::vector<Contact> readContacts(const QByteArray &data, FileFormat format, ReadProblems &problems)
{
    std::vector<Contact> contacts;
    readContacts(data, format, problems, [&](Contact &&c) { contacts.push_back(std::move(c)); });
    return contacts;
}

namespace {
// Values longer than their column are kept as far as they fit; the text says which ("" for none).
QString fitted(Contact &c)
{
    static const std::array<int, FieldCount> sizes = [] {
        std::array<int, FieldCount> s{};
        for (int f = 0; f < FieldCount; ++f)
            s[size_t(f)] = store::entryColumns().at(size_t(f) + 1).size;
        return s;
    }();
    static const int notesSize = store::numberColumns().at(4).size;
    QStringList fields;
    for (int f = 0; f < FieldCount; ++f) {
        const int size = sizes[size_t(f)];
        if (!store::fitsIn(c.fields[size_t(f)], size)) {
            fields << QStringLiteral("%1 (%2)").arg(fieldName(f), store::shownValue(c.fields[size_t(f)]));
            c.fields[size_t(f)] = store::firstCharacters(c.fields[size_t(f)], size);
        }
    }
    for (ContactNumber &n : c.numbers)
        if (!store::fitsIn(n.notes, notesSize)) {
            fields << QCoreApplication::translate("Interchange", "Notes of %1 (%2)")
                          .arg(displayNumber(n.number, n.extension), store::shownValue(n.notes));
            n.notes = store::firstCharacters(n.notes, notesSize);
        }
    return fields.isEmpty() ? QString() : c.label + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What a file that is not a regular one is, in the user's words.
QString kindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("Interchange", "a folder");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("Interchange", "a FIFO (named pipe)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("Interchange", "a device");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("Interchange", "a socket");
    return QCoreApplication::translate("Interchange", "a special file");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The file's bytes. Opened without waiting (a FIFO would block until someone writes to it) and
// then checked to be a regular file of at most kLargestImport bytes, each with its message.
QByteArray readImportFile(const QString &path, const std::function<void(qint64 done, qint64 total)> &tick)
{
    const QString name = QFileInfo(path).fileName();
    const QByteArray encoded = QFile::encodeName(path);
    const FileDescriptor fd(::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        const int error = errno;
        // A socket cannot even be opened: say what it is rather than the system's word.
        if (::stat(encoded.constData(), &st) != 0 || S_ISREG(st.st_mode))
            throw FormatError(
                QCoreApplication::translate("Interchange", "Cannot read %1: %2").arg(path, errorText(error)));
    }
    if (!S_ISREG(st.st_mode))
        throw FormatError(QCoreApplication::translate("Interchange", "%1 was not imported: it is %2, not a file.")
                              .arg(name, kindOfFile(st.st_mode)));
    const auto tooLarge = [&] {
        return FormatError(
            QCoreApplication::translate("Interchange",
                                        "%1 was not imported: it is larger than %2 MB, more than an import reads.")
                .arg(name)
                .arg(kLargestImport >> 20));
    };
    if (st.st_size > kLargestImport)
        throw tooLarge();
    QByteArray data;
    data.reserve(qsizetype(st.st_size) + 1);
    constexpr qsizetype kChunk = qsizetype(1) << 20;
    tick(0, st.st_size);
    for (;;) {
        // A file that grows while it is read stops at the limit all the same.
        const qsizetype at = data.size();
        if (at > kLargestImport)
            throw tooLarge();
        const qsizetype want = std::max<qsizetype>(std::min(kChunk, qsizetype(st.st_size) - at), 1);
        data.resize(at + want);
        const ssize_t got = ::read(fd.get(), data.data() + at, size_t(want));
        data.resize(at + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FormatError(
                QCoreApplication::translate("Interchange", "Cannot read %1: %2").arg(path, errorText(errno)));
        if (got == 0)
            break;
        tick(data.size(), std::max<qint64>(st.st_size, data.size()));
    }
    return data;
}

// Writes contacts to a book: EntryIDs after its highest, two statements prepared once.
class EntryWriter {
public:
    EntryWriter(store::Database &db, const QString &book)
        : m_entry(db.query(store::insertStatement(store::entryTable(book), store::entryColumns()))),
          m_number(db.query(store::insertStatement(store::numberTable(book), store::numberColumns())))
    {
        m_types.load(db);
        m_next = db.scalar(QStringLiteral("SELECT ifnull(max(EntryID), 0) FROM %1")
                               .arg(store::quoteIdentifier(store::entryTable(book))))
                     .toInt()
            + 1;
    }

    void add(const Contact &c, ImportSummary &summary)
    {
        // An EntryID is a 16-bit number. The rest of the file is still read, so that a file that
        // cannot be read is said as such first.
        if (m_next > std::numeric_limits<qint16>::max()) {
            m_full = true;
            return;
        }
        m_entry.reset();
        m_entry.bind(1, m_next);
        for (int f = 0; f < FieldCount; ++f)
            m_entry.bind(f + 2, store::TextToField(c.fields[size_t(f)]));
        m_entry.run();
        for (const ContactNumber &n : c.numbers) {
            m_number.reset();
            m_number.bind(1, m_next).bind(2, n.number).bind(3, store::TextToField(n.extension));
            m_number.bind(4, typeCode(n.type)).bind(5, store::TextToField(n.notes));
            m_number.run();
            ++summary.numbers;
        }
        ++summary.entries;
        ++m_next;
    }

private:
    // The code of each phone type a contact names, found once per type rather than once per number.
    int typeCode(const QString &description)
    {
        const auto known = m_codes.constFind(description);
        if (known != m_codes.constEnd())
            return known.value();
        const int code = m_types.codeForDescription(description);
        m_codes.insert(description, code);
        return code;
    }

    store::Query m_entry, m_number;
    store::PhoneTypeList m_types;
    QHash<QString, int> m_codes;
    int m_next = 1;
    bool m_full = false;

public:
    bool full() const { return m_full; }
};

} // namespace

void fitToColumns(Contact &c, QStringList &shortened)
{
    if (const QString said = fitted(c); !said.isEmpty())
        shortened << said;
}

void fitToColumns(Contact &c, KeptList &shortened)
{
    if (const QString said = fitted(c); !said.isEmpty())
        shortened << said;
}

QString ImportSummary::text(const QString &book) const
{
    QString t = QCoreApplication::translate("Interchange", "Imported into %1: %2 entries, %3 phone numbers.")
                    .arg(store::shownValue(book))
                    .arg(entries)
                    .arg(numbers);
    t += QCoreApplication::translate("Interchange",
                                     "\nPhone numbers not imported: %1. Fields shortened: %2. Cards skipped: %3")
             .arg(numbersNotImported.size())
             .arg(shortened.size())
             .arg(skipped.size());
    if (groups == 0)
        t += QLatin1Char('.');
    else
        t += QCoreApplication::translate("Interchange", " (%1 of them %2).")
                 .arg(groups)
                 .arg(groups == 1 ? QCoreApplication::translate("Interchange", "a group")
                                  : QCoreApplication::translate("Interchange", "groups"));
    if (notKept.total() > 0)
        t += QLatin1Char('\n') + notKept.text();
    if (!encoding.isEmpty())
        t += QLatin1Char('\n') + encoding;
    t += numbersNotImported.listed(QCoreApplication::translate("Interchange", "Phone numbers not imported"));
    t += shortened.listed(QCoreApplication::translate("Interchange", "Fields shortened to fit"));
    t += skipped.listed(QCoreApplication::translate("Interchange", "Cards skipped"));
    return t;
}

ImportSummary importContacts(store::Database &db, const QString &path, const QString &book, bool create,
                             const Progress &progress)
{
    const QString name = QFileInfo(path).fileName();
    // Reading the file is the first half of the work and taking its contacts the second; each
    // gives a chance to cancel, from before the first byte on.
    const auto report = [&](qint64 done, qint64 total) {
        if (progress && !progress(int(std::min(done, total)), int(std::max<qint64>(total, 1))))
            throw Cancelled();
    };
    QByteArray data = readImportFile(path, [&](qint64 done, qint64 total) { report(done, 2 * total); });
    const qint64 size = data.size();
    const FileFormat format = formatOf(path, data.left(256));

    ImportSummary summary;
    ReadProblems problems;
    db.stopReads();
    store::Transaction transaction(db);
    if (create) {
        // A new book's indexes are made after its rows are in (in this same transaction).
        store::createPhoneBookTablesIn(db, book);
        summary.bookCreated = true;
    }
    {
        // Each contact is written as soon as it is read, so that memory holds the file and one
        // contact; a file found unreadable further on takes the transaction with it.
        EntryWriter writer(db, book);
        try {
            readContacts(
                std::move(data), format, problems,
                [&](Contact &&c) {
                    fitToColumns(c, summary.shortened);
                    writer.add(c, summary);
                },
                [&](qint64 bytes) { report(size + bytes, 2 * size); });
        } catch (const FormatError &e) {
            throw FormatError(
                QCoreApplication::translate("Interchange", "%1 was not imported. %2").arg(name, e.message()));
        }
        if (writer.full())
            throw store::DbError(
                QCoreApplication::translate("Interchange", "The phone book is full (32,767 entries)."));
    }
    if (create)
        store::createPhoneBookIndexesIn(db, book);
    report(2 * size, 2 * size);
    transaction.commit();
    summary.numbersNotImported = problems.numbersNotImported;
    summary.skipped = problems.skipped;
    summary.groups = problems.groups;
    summary.notKept = problems.notKept;
    summary.encoding = problems.encoding;
    return summary;
}

QString ExportSummary::text(const QString &book, const QString &path) const
{
    return QCoreApplication::translate("Interchange", "Exported %1 entries and %2 phone numbers of %3 to %4.")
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

namespace {

// The file an export writes: the target of a link, else the path itself; its mode when it exists.
struct ExportTarget {
    QString path;
    std::optional<mode_t> mode;
};

// Only a regular file is replaced: a FIFO, a device, a folder or a socket at the path is refused,
// and so is a read-only file (also for root, whom the system would let write it).
ExportTarget exportTarget(const QString &path)
{
    ExportTarget target{path, std::nullopt};
    const QFileInfo info(path);
    if (info.isSymLink())
        target.path = QFileInfo(info.symLinkTarget()).absoluteFilePath();
    const QString name = QFileInfo(target.path).fileName();
    const QByteArray encoded = QFile::encodeName(target.path);
    struct stat st {};
    if (::stat(encoded.constData(), &st) != 0) {
        if (errno == ENOENT)
            return target;
        throw FormatError(
            QCoreApplication::translate("Interchange", "Cannot write %1: %2").arg(path, errorText(errno)));
    }
    if (!S_ISREG(st.st_mode))
        throw FormatError(QCoreApplication::translate("Interchange", "%1 was not written: it is %2, not a file.")
                              .arg(name, kindOfFile(st.st_mode)));
    const bool writable =
        ::geteuid() == 0 ? (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 : ::access(encoded.constData(), W_OK) == 0;
    if (!writable)
        throw FormatError(
            QCoreApplication::translate("Interchange", "%1 was not written: the file is read-only.").arg(name));
    target.mode = st.st_mode & 07777;
    return target;
}

QString cannotWrite(const QString &path, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QCoreApplication::translate("Interchange",
                                           "The disk is full: %1 was not written (an older file there is as it was).")
            .arg(path);
    return QCoreApplication::translate("Interchange", "Cannot write %1: %2").arg(path, errorText(error));
}

// The bytes go to a new file beside the target, which then takes the target's place in one
// rename: a failure at any step leaves an older file as it was.
void replaceWith(const ExportTarget &target, const QString &shownPath, const QByteArray &bytes)
{
    const QFileInfo info(target.path);
    QByteArray temporary =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw FormatError(cannotWrite(shownPath, errno));
    bool renamed = false;
    const auto removeTemporary = qScopeGuard([&] {
        if (!renamed)
            ::unlink(temporary.constData());
    });
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FormatError(cannotWrite(shownPath, errno));
        done += n;
    }
    mode_t mode = 0;
    if (target.mode) {
        mode = *target.mode;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0)
        throw FormatError(cannotWrite(shownPath, errno));
    if (::rename(temporary.constData(), QFile::encodeName(target.path).constData()) != 0)
        throw FormatError(cannotWrite(shownPath, errno));
    renamed = true;
    const FileDescriptor dir(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get()); // the rename lasts through a crash
}

} // namespace

ExportSummary exportContacts(store::Database &db, const QString &book, const QString &path, FileFormat format,
                             const std::optional<std::set<int>> &only)
{
    const ExportTarget target = exportTarget(path);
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
    replaceWith(target, path, out);
    return summary;
}

} // namespace interchange
