#include "Maintenance.h"

#include "Log.h"
#include "OwnerLock.h"
#include "PageSalvage.h"
#include "Schema.h"
#include "Summary.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace store {

namespace fs = std::filesystem;

namespace {
MaintenanceFault g_fault = nullptr;

void step(MaintenanceStep s)
{
    if (g_fault && g_fault(s))
        throw DbError(QStringLiteral("Injected failure."));
}

fs::path pathOf(const QString &s) { return fs::path(s.toStdString()); }

void removeWithJournal(const QString &path)
{
    std::error_code ec;
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(pathOf(path + QString::fromLatin1(suffix)), ec);
}

void syncDirectory(const QString &dir)
{
    const int fd = ::open(dir.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A copy must be a whole phone book database before it may take the database's place.
void checkCopy(const QString &path)
{
    step(MaintenanceStep::Check);
    Database copy;
    OpenPhoneDatabase(copy, path);
    const QString result = copy.scalar(QStringLiteral("PRAGMA quick_check")).toString();
    if (result != QLatin1String("ok"))
        throw DbError(
            QCoreApplication::translate("Maintenance", "The new copy of the database is damaged: %1").arg(result));
}

QString causeOf(const std::error_code &ec) { return QString::fromStdString(ec.message()); }

void syncFile(const fs::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The new copy takes the place of the old file with the old file's permissions and owner: a
// private file stays private, and a file of another user stays theirs.
void takeModeAndOwner(const fs::path &copy, const struct stat &old)
{
    if (::chmod(copy.c_str(), old.st_mode & 07777) != 0)
        throw DbError(QCoreApplication::translate(
                          "Maintenance", "Cannot give the new copy of the database the permissions of the old one: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat now {};
    if (::stat(copy.c_str(), &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && ::chown(copy.c_str(), old.st_uid, old.st_gid) != 0)
        throw DbError(QCoreApplication::translate(
                          "Maintenance", "Cannot give the new copy of the database the owner of the old one: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

// Closes the database, keeps the old file as OldPB.mdb and puts the copy in its place.
// The rename is atomic: PhoneBook.mdb is always either the old file or the new one. When
// PhoneBook.mdb is a symbolic link, the file it points to is replaced and the link stays.
void replaceAndReopen(Database &db, const QString &appDir, const QString &name)
{
    const QString database = appDir + name;
    const QString newFile = appDir + kNewFile;
    const QString oldFile = appDir + kOldFile;
    // The copy is made from the file this connection has open. When another program has put a
    // file in its place since, that file's changes would be lost under the copy: it stays.
    if (!db.isFileAt(database))
        throw DbError(
            QCoreApplication::translate("Maintenance",
                                        "The Phone Book database %1 is no longer the file this program opened: another "
                                        "program has replaced, moved or deleted it. Nothing was changed. Close this "
                                        "program and start it again to use the file now in its place.")
                .arg(database));
    db.close();
    fs::path beside; // a copy next to a link's target on another file system
    try {
        std::error_code ec;
        fs::path target = pathOf(database);
        if (fs::is_symlink(target, ec)) {
            target = fs::canonical(target, ec);
            if (ec)
                throw DbError(QCoreApplication::translate("Maintenance", "Cannot follow the link %1: %2")
                                  .arg(database, causeOf(ec)));
        }
        struct stat old {};
        if (::stat(target.c_str(), &old) != 0)
            throw DbError(
                QCoreApplication::translate("Maintenance", "Cannot read the permissions of %1: %2")
                    .arg(QString::fromStdString(target.string()), QString::fromLocal8Bit(std::strerror(errno))));
        takeModeAndOwner(pathOf(newFile), old);
        step(MaintenanceStep::KeepOld);
        removeWithJournal(oldFile);
        fs::create_hard_link(target, pathOf(oldFile), ec);
        if (ec && !fs::copy_file(target, pathOf(oldFile), fs::copy_options::overwrite_existing, ec))
            throw DbError(QCoreApplication::translate("Maintenance", "Cannot keep the old database as %1: %2")
                              .arg(oldFile, causeOf(ec)));
        step(MaintenanceStep::Replace);
        const QString targetName = QString::fromStdString(target.string());
        // The program's lock on the file moves to the copy before the copy takes the name.
        std::optional<OwnerLock::Handover> handover(std::in_place, targetName, newFile);
        fs::rename(pathOf(newFile), target, ec);
        if (ec == std::errc::cross_device_link) {
            // A rename cannot cross file systems: the copy goes next to the target first.
            beside = target;
            beside += ".new";
            ec.clear();
            fs::copy_file(pathOf(newFile), beside, fs::copy_options::overwrite_existing, ec);
            if (!ec) {
                takeModeAndOwner(beside, old);
                syncFile(beside);
                handover.reset();
                handover.emplace(targetName, QString::fromStdString(beside.string()));
                fs::rename(beside, target, ec);
            }
        }
        if (!ec)
            handover->commit();
        if (ec)
            throw DbError(
                QCoreApplication::translate("Maintenance", "Cannot replace the database: %1").arg(causeOf(ec)));
        fs::remove(pathOf(newFile), ec);
        syncDirectory(appDir);
        syncDirectory(QString::fromStdString(target.parent_path().string()));
    } catch (...) {
        std::error_code ignored;
        if (!beside.empty())
            fs::remove(beside, ignored);
        removeWithJournal(newFile);
        OpenPhoneDatabase(db, database);
        throw;
    }
    step(MaintenanceStep::Reopen);
    OpenPhoneDatabase(db, database);
}

// Runs the command and makes sure the database is open afterwards, whatever happened.
template <class Work> void guarded(Database &db, const QString &appDir, const QString &name, Work &&work)
{
    try {
        work();
    } catch (...) {
        removeWithJournal(appDir + kNewFile);
        if (!db.isOpen()) {
            try {
                OpenPhoneDatabase(db, appDir + name);
            } catch (const DbError &e) {
                logCause(lcStore(), QStringLiteral("The database %1 could not be opened again").arg(appDir + name), e);
            }
        }
        throw;
    }
}

// The file's bytes as they are, read while a transaction on the connection keeps any other
// program from writing to it (a file too damaged for that is read all the same).
QByteArray readWhole(Database &source, const QString &path)
{
    std::optional<Transaction> keepWritersOut;
    try {
        keepWritersOut.emplace(source);
    } catch (const DbError &e) {
        logCause(lcStore(), QStringLiteral("Repair: the damaged file is read without a lock"), e);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QCoreApplication::translate("Maintenance", "Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DbError(QCoreApplication::translate("Maintenance", "Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

// Cells that could not be read and that need not be among the lost rows the indexes list: on
// each page, those beyond the number of listed lost rows whose rowids fall in the page's range.
qint64 cellsBeyond(const QSet<qint64> &lost, const std::vector<UnreadCells> &unread)
{
    qint64 beyond = 0;
    for (const UnreadCells &page : unread) {
        const auto listed = std::count_if(lost.begin(), lost.end(), [&](qint64 rowid) {
            return (!page.low || rowid > *page.low) && (!page.high || rowid <= *page.high);
        });
        beyond += std::max<qint64>(0, page.cells - listed);
    }
    return beyond;
}

// Copies the rows found for one table into the new file with one prepared statement; rows the
// table's checks refuse are lost. Returns the rowids the file shows existed that were not copied;
// beyond: how many more rows the cells that could not be read show.
QSet<qint64> copyRows(Database &target, const TableDef &def, const SalvagedTable &found, TableRepair &counts,
                      qint64 &beyond)
{
    QStringList names, params;
    for (const ColumnDef &c : *def.columns) {
        names << quoteIdentifier(c.name);
        params << QStringLiteral("?%1").arg(params.size() + 2);
    }
    Query insert = target.query(
        QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?1, %3)")
            .arg(quoteIdentifier(def.name), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    QSet<qint64> lost = found.knownRowids;
    bool logged = false; // the first refused row is logged with its cause; the summary counts the rest
    for (const SalvagedRow &row : found.rows) {
        try {
            insert.bind(1, row.rowid);
            for (size_t i = 0; i < def.columns->size(); ++i)
                insert.bind(int(i) + 2, i < row.values.size() ? row.values[i] : QVariant());
            insert.run();
            insert.reset();
            lost.remove(row.rowid);
            ++counts.rowsSaved;
        } catch (const DbError &e) {
            insert.reset();
            lost.insert(row.rowid);
            if (!std::exchange(logged, true))
                logCause(lcStore(),
                         QStringLiteral("Repair: row %1 of %2 could not be kept").arg(row.rowid).arg(def.name), e);
        }
    }
    beyond = cellsBeyond(lost, found.unreadCells);
    counts.rowsLost = lost.size() + beyond;
    counts.rowsCutOff = found.cutOffRows;
    return lost;
}

// The entries of a book that the file shows existed but that were not copied.
struct LostEntries {
    QSet<qint64> ids;     // their EntryIDs, where an index gives them
    qint64 withoutId = 0; // the others
};

// Numbers whose entry is lost stay with an entry made for them, named so that the user finds
// them; a new entry would otherwise take them over with their EntryID. Those numbers also show
// that their entry existed: an entry no index gives the EntryID of may be one of them, so the
// count takes the larger of the two.
void keepNumbersOfLostEntries(Database &target, const QString &entries, TableRepair &entryCounts,
                              const LostEntries &lost, const QString &numbers, TableRepair &numberCounts)
{
    std::vector<std::pair<qint64, qint64>> orphans;
    {
        Query q = target.query(QStringLiteral("SELECT EntryID, count(*) FROM %1 WHERE EntryID NOT IN "
                                              "(SELECT EntryID FROM %2 WHERE EntryID IS NOT NULL) GROUP BY EntryID")
                                   .arg(quoteIdentifier(numbers), quoteIdentifier(entries)));
        while (q.next())
            orphans.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    qint64 unlisted = 0;
    for (const auto &[id, count] : orphans) {
        target.execute(QStringLiteral("INSERT INTO %1 (EntryID, LastName, Comment) VALUES (?1, ?2, ?3)")
                           .arg(quoteIdentifier(entries)),
                       {id, kRecoveredNumbers, QStringLiteral("Its entry was lost when the file was repaired.")});
        ++entryCounts.entriesMade;
        numberCounts.numbersUnderMadeEntries += count;
        unlisted += lost.ids.contains(id) ? 0 : 1;
    }
    entryCounts.rowsLost = lost.ids.size() + std::max(lost.withoutId, unlisted);
}

// Copies every row still on a whole page of the damaged file into a new file. The new file's
// tables are made from the program's own definitions, never from the text stored in the damaged
// one; tables the program did not make are left out.
RepairReport salvage(Database &source, const QString &sourcePath, const QString &destination)
{
    const PageSalvage found = salvagePages(readWhole(source, sourcePath));
    if (!found.problem.isEmpty())
        throw DbError(found.problem);
    if (found.damagedPages > 0 || found.cutOffLeaves > 0)
        qCInfo(lcStore(), "Repair: %lld pages not whole; %lld leaves cut off from their table taken back",
               found.damagedPages, found.cutOffLeaves);
    RepairReport report;
    report.wasDamaged = true;
    report.leftOut = found.leftOut;
    report.tableListDamaged = found.schemaDamaged;
    Database target;
    target.create(destination);
    Transaction transaction(target);
    for (const QString &fixed : fixedTableNames())
        createOwnTable(target, ownTable(fixed));
    QStringList copied;
    QHash<QString, LostEntries> lostEntries; // by entries table
    for (const SalvagedTable &table : found.tables) {
        const TableDef def = ownTable(table.name);
        if (copied.contains(def.name)) {
            report.leftOut << table.name;
            continue;
        }
        if (!fixedTableNames().contains(def.name))
            createOwnTable(target, def);
        copied << def.name;
        TableRepair counts;
        counts.table = def.name;
        qint64 beyond = 0;
        const QSet<qint64> lost = copyRows(target, def, table, counts, beyond);
        if (def.name.startsWith(kBookPrefix)) {
            LostEntries &entries = lostEntries[def.name];
            entries.withoutId = beyond;
            for (qint64 rowid : lost) {
                const auto key = table.firstKey.constFind(rowid);
                if (key != table.firstKey.constEnd() && key.value().typeId() == QMetaType::LongLong)
                    entries.ids.insert(key.value().toLongLong());
                else
                    ++entries.withoutId;
            }
        }
        report.tables.push_back(counts);
    }
    for (TableRepair &numbers : report.tables) {
        if (!numbers.table.startsWith(kNumbersPrefix))
            continue;
        const QString entries = kBookPrefix + numbers.table.mid(kNumbersPrefix.size());
        const auto entryCounts = std::find_if(report.tables.begin(), report.tables.end(),
                                              [&](const TableRepair &t) { return t.table == entries; });
        if (entryCounts != report.tables.end())
            keepNumbersOfLostEntries(target, entries, *entryCounts, lostEntries.value(entries), numbers.table, numbers);
    }
    for (const TableRepair &counts : report.tables) {
        report.rowsSaved += counts.rowsSaved;
        report.rowsLost += counts.rowsLost;
    }
    transaction.commit();
    target.close();
    return report;
}
} // namespace

void setMaintenanceFault(MaintenanceFault fault) { g_fault = fault; }

JournalGuard OpenGuardingJournal(Database &db, const QString &path)
{
    JournalGuard guard;
    const QString journal = path + QStringLiteral("-journal");
    std::error_code ec;
    if (!fs::exists(pathOf(journal), ec) || fs::file_size(pathOf(journal), ec) == 0 || ec) {
        OpenPhoneDatabase(db, path);
        return guard;
    }
    guard.hadJournal = true;
    // Named so that SQLite never takes the two copies for a database and its journal.
    guard.savedDatabase = path + QStringLiteral(".saved");
    guard.savedJournal = journal + QStringLiteral(".saved");
    const auto copy = [](const QString &from, const QString &to) {
        std::error_code error;
        fs::copy_file(pathOf(from), pathOf(to), fs::copy_options::overwrite_existing, error);
        if (error)
            throw DbError(QCoreApplication::translate("Maintenance", "Cannot copy %1 to %2 before opening it: %3")
                              .arg(from, to, QString::fromStdString(error.message())));
    };
    copy(path, guard.savedDatabase);
    copy(journal, guard.savedJournal);
    try {
        OpenPhoneDatabase(db, path);
        QString check;
        Query q = db.query(QStringLiteral("PRAGMA integrity_check"));
        while (q.next())
            check += q.value(0).toString() + QLatin1Char('\n');
        guard.problem = check.trimmed();
    } catch (const DbError &e) {
        guard.problem = e.message();
    }
    if (guard.problem == QLatin1String("ok")) {
        guard.problem.clear();
        fs::remove(pathOf(guard.savedDatabase), ec);
        fs::remove(pathOf(guard.savedJournal), ec);
        return guard;
    }
    db.close();
    copy(guard.savedDatabase, path);
    copy(guard.savedJournal, journal);
    guard.restored = true;
    return guard;
}

QString JournalGuard::explanation(const QString &path) const
{
    return QCoreApplication::translate(
               "Maintenance",
               "The Phone Book database %1 had a journal beside it, left by a change that was cut off "
               "(%2-journal). Playing that journal back into the file damaged it (%3), so the journal "
               "may belong to another copy of the file, for example if a backup was put in its place. "
               "The file and the journal have been put back as they were, and this program ends now. "
               "Copies of both are kept as %4 and %5. If you restored the file from a backup, move "
               "the journal away and start the program again.")
        .arg(path, path, problem.section(QLatin1Char('\n'), 0, 0), savedDatabase, savedJournal);
}

void PackDatabase(Database &db, const QString &appDir, const QString &name)
{
    guarded(db, appDir, name, [&] {
        if (!QFile::exists(appDir + name))
            throw DbError(QCoreApplication::translate("Maintenance", "ERROR - Phone Book database cannot be found."));
        if (!db.isOpen())
            OpenPhoneDatabase(db, appDir + name);
        removeWithJournal(appDir + kNewFile); // a copy left by a failed run would block this one
        step(MaintenanceStep::Compact);
        db.compactInto(appDir + kNewFile);
        checkCopy(appDir + kNewFile);
        replaceAndReopen(db, appDir, name);
    });
}

RepairReport RepairDatabase(Database &db, const QString &appDir, const QString &name)
{
    RepairReport report;
    guarded(db, appDir, name, [&] {
        if (!QFile::exists(appDir + name))
            throw DbError(QCoreApplication::translate("Maintenance", "ERROR - Phone Book database cannot be found."));
        if (!db.isOpen())
            db.open(appDir + name); // a damaged file may fail the fixed-table check
        removeWithJournal(appDir + kNewFile);
        step(MaintenanceStep::Compact);
        QString check;
        try {
            Query q = db.query(QStringLiteral("PRAGMA integrity_check"));
            while (q.next())
                check += q.value(0).toString() + QLatin1Char('\n');
            check = check.trimmed();
        } catch (const DbError &e) {
            check = e.message();
        }
        if (check == QLatin1String("ok")) {
            db.execute(QStringLiteral("REINDEX"));
            db.compactInto(appDir + kNewFile);
        } else {
            report = salvage(db, appDir + name, appDir + kNewFile);
        }
        checkCopy(appDir + kNewFile);
        replaceAndReopen(db, appDir, name);
    });
    return report;
}

QString repairSummary(const RepairReport &report)
{
    struct Book {
        const TableRepair *entries = nullptr;
        const TableRepair *numbers = nullptr;
    };
    QStringList order;
    QHash<QString, Book> books;
    qint64 typesLost = 0;
    qint64 syncLost = 0;
    for (const TableRepair &t : report.tables) {
        const bool entries = t.table.startsWith(kBookPrefix);
        const bool numbers = t.table.startsWith(kNumbersPrefix);
        if (t.table == QLatin1String("PhoneTypes"))
            typesLost += t.rowsLost;
        if (t.table.startsWith(kSyncLinkPrefix) || t.table.startsWith(kSyncCardsPrefix))
            syncLost += t.rowsLost;
        if (!entries && !numbers)
            continue;
        const QString book = t.table.mid(entries ? kBookPrefix.size() : kNumbersPrefix.size());
        if (!books.contains(book))
            order << book;
        (entries ? books[book].entries : books[book].numbers) = &t;
    }
    // Books that lost something come first, so that a long list still shows them.
    QStringList lines, whole;
    for (const QString &book : std::as_const(order)) {
        const Book &b = books[book];
        QString line = QStringLiteral("\"%1\": ").arg(shownValue(book));
        line += !b.entries
            ? QStringLiteral("no entries table")
            : QStringLiteral("%1 entries recovered, %2 lost").arg(b.entries->rowsSaved).arg(b.entries->rowsLost);
        line += QStringLiteral("; ");
        line += !b.numbers
            ? QStringLiteral("no phone numbers table.")
            : QStringLiteral("%1 phone numbers recovered, %2 lost.").arg(b.numbers->rowsSaved).arg(b.numbers->rowsLost);
        if (b.entries && b.numbers && b.entries->entriesMade > 0)
            line += QCoreApplication::translate(
                        "Maintenance", " The %1 phone numbers of %2 lost entries are kept under entries named \"%3\".")
                        .arg(b.numbers->numbersUnderMadeEntries)
                        .arg(b.entries->entriesMade)
                        .arg(kRecoveredNumbers);
        const bool lostSome = (b.entries && b.entries->rowsLost > 0) || (b.numbers && b.numbers->rowsLost > 0)
            || !b.entries || !b.numbers;
        (lostSome ? lines : whole) << line;
    }
    QString text =
        QCoreApplication::translate("Maintenance", "\nThe file was damaged; every row still whole in it was copied.");
    text += listed(QCoreApplication::translate("Maintenance", "Phone books"), lines + whole);
    if (report.tableListDamaged)
        text += QCoreApplication::translate(
            "Maintenance",
            "\nPart of the file's list of tables could not be read: a phone book named only there is "
            "lost with all its entries and is not counted here.");
    if (typesLost > 0)
        text += QCoreApplication::translate("Maintenance", "\nPhone types lost: %1.").arg(typesLost);
    if (syncLost > 0)
        text +=
            QCoreApplication::translate("Maintenance", "\nRecords of the sync with a server lost: %1.").arg(syncLost);
    QStringList leftOut;
    for (const QString &table : report.leftOut)
        leftOut << shownValue(table);
    text += listed(QCoreApplication::translate("Maintenance", "Left out, as this program did not make them"), leftOut);
    text += QCoreApplication::translate(
                "Maintenance", "\nThe file as it was is kept as %1; Pack and Repair ask before they replace it.")
                .arg(kOldFile);
    return text;
}

bool keptFileIsDamaged(const QString &appDir)
{
    const QString path = appDir + kOldFile;
    if (!QFile::exists(path))
        return false;
    try {
        Database kept;
        kept.open(path);
        return kept.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok");
    } catch (const DbError &e) {
        logCause(lcStore(), QStringLiteral("The kept file %1 is damaged").arg(path), e);
        return true;
    }
}

} // namespace store
