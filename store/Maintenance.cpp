#include "Maintenance.h"

#include "Log.h"
#include "OwnerLock.h"
#include "Schema.h"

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
        throw DbError(QStringLiteral("The new copy of the database is damaged: %1").arg(result));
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
        throw DbError(QStringLiteral("Cannot give the new copy of the database the permissions of the old one: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat now {};
    if (::stat(copy.c_str(), &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && ::chown(copy.c_str(), old.st_uid, old.st_gid) != 0)
        throw DbError(QStringLiteral("Cannot give the new copy of the database the owner of the old one: %1")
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
        throw DbError(QStringLiteral("The Phone Book database %1 is no longer the file this program opened: another "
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
                throw DbError(QStringLiteral("Cannot follow the link %1: %2").arg(database, causeOf(ec)));
        }
        struct stat old {};
        if (::stat(target.c_str(), &old) != 0)
            throw DbError(QStringLiteral("Cannot read the permissions of %1: %2")
                              .arg(QString::fromStdString(target.string()), QString::fromLocal8Bit(std::strerror(errno))));
        takeModeAndOwner(pathOf(newFile), old);
        step(MaintenanceStep::KeepOld);
        removeWithJournal(oldFile);
        fs::create_hard_link(target, pathOf(oldFile), ec);
        if (ec && !fs::copy_file(target, pathOf(oldFile), fs::copy_options::overwrite_existing, ec))
            throw DbError(QStringLiteral("Cannot keep the old database as %1: %2").arg(oldFile, causeOf(ec)));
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
            throw DbError(QStringLiteral("Cannot replace the database: %1").arg(causeOf(ec)));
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

// Every rowid that a walk of the table or of one of its indexes still reaches.
std::vector<qint64> reachableRowids(Database &source, const QString &table)
{
    const QString quoted = quoteIdentifier(table);
    std::vector<qint64> rowids;
    auto gather = [&](const QString &sql) {
        try {
            Query q = source.query(sql);
            while (q.next())
                rowids.push_back(q.value(0).toLongLong());
        } catch (const DbError &e) {
            // A damaged page ends this walk; the others may reach further.
            logCause(lcStore(), QStringLiteral("Repair: a walk over %1 ended early").arg(table), e);
        }
    };
    gather(QStringLiteral("SELECT rowid FROM %1 NOT INDEXED").arg(quoted));
    QStringList indexes;
    try {
        Query list = source.query(QStringLiteral("SELECT name FROM pragma_index_list(?1)"));
        list.bind(1, table);
        while (list.next())
            indexes << list.value(0).toString();
    } catch (const DbError &e) {
        logCause(lcStore(), QStringLiteral("Repair: the indexes of %1 could not be listed").arg(table), e);
    }
    for (const QString &index : std::as_const(indexes))
        gather(QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(quoted, quoteIdentifier(index)));
    std::sort(rowids.begin(), rowids.end());
    rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
    return rowids;
}

// Copies every row of one table that can still be read, column by column of the program's
// own definition, each row read alone.
void copyRows(Database &source, const QString &table, Database &target, const TableDef &def, TableRepair &counts)
{
    QStringList names, params;
    for (const ColumnDef &c : *def.columns) {
        names << quoteIdentifier(c.name);
        params << QStringLiteral("?%1").arg(params.size() + 2);
    }
    const QString readSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?1")
                                .arg(names.join(QStringLiteral(", ")), quoteIdentifier(table));
    const QString insertSql = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?1, %3)")
                                  .arg(quoteIdentifier(def.name), names.join(QStringLiteral(", ")),
                                       params.join(QStringLiteral(", ")));
    // The first lost row of the table is logged with its cause; the summary counts the rest.
    bool logged = false;
    auto lost = [&](const QString &what, const DbError &e) {
        ++counts.rowsLost;
        if (!std::exchange(logged, true))
            logCause(lcStore(), what, e);
    };
    for (qint64 rowid : reachableRowids(source, table)) {
        std::vector<QVariant> values;
        try {
            Query read = source.query(readSql);
            read.bind(1, rowid);
            if (!read.next())
                continue;
            for (int i = 0; i < read.columnCount(); ++i)
                values.push_back(read.value(i));
        } catch (const DbError &e) {
            lost(QStringLiteral("Repair: row %1 of %2 could not be read").arg(rowid).arg(table), e);
            continue;
        }
        try {
            target.execute(insertSql, values);
            ++counts.rowsSaved;
        } catch (const DbError &e) {
            // A damaged value the table's checks refuse, or a duplicate key.
            lost(QStringLiteral("Repair: row %1 of %2 could not be kept").arg(rowid).arg(table), e);
        }
    }
}

// Copies every row that can still be read from the damaged database into a new file. The new
// file's tables are made from the program's own definitions, never from the text stored in the
// damaged one; tables the program did not make are left out.
RepairReport salvage(Database &source, const QString &destination)
{
    RepairReport report;
    report.wasDamaged = true;
    Database target;
    target.create(destination);
    Transaction transaction(target);
    for (const QString &fixed : fixedTableNames())
        createOwnTable(target, ownTable(fixed));
    QStringList copied;
    for (const QString &table : source.tableNames()) {
        if (table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        const TableDef def = ownTable(table);
        if (!def.columns || copied.contains(def.name)) {
            report.leftOut << table;
            continue;
        }
        if (!fixedTableNames().contains(def.name))
            createOwnTable(target, def);
        copied << def.name;
        TableRepair counts;
        counts.table = def.name;
        copyRows(source, table, target, def, counts);
        report.tables.push_back(counts);
    }
    // A number whose entry is lost would join whichever new entry next takes its EntryID.
    for (TableRepair &counts : report.tables) {
        if (!counts.table.startsWith(kNumbersPrefix))
            continue;
        const QString entries = kBookPrefix + counts.table.mid(kNumbersPrefix.size());
        if (!copied.contains(entries))
            continue;
        const qint64 before = target.totalChanges();
        target.execute(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %2.EntryID = %1.EntryID)")
                           .arg(quoteIdentifier(counts.table), quoteIdentifier(entries)));
        const qint64 dropped = target.totalChanges() - before;
        counts.rowsSaved -= dropped;
        counts.rowsLost += dropped;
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
            throw DbError(QStringLiteral("Cannot copy %1 to %2 before opening it: %3")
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
    return QStringLiteral("The Phone Book database %1 had a journal beside it, left by a change that was cut off "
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
            throw DbError(QStringLiteral("ERROR - Phone Book database cannot be found."));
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
            throw DbError(QStringLiteral("ERROR - Phone Book database cannot be found."));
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
            report = salvage(db, appDir + kNewFile);
        }
        checkCopy(appDir + kNewFile);
        replaceAndReopen(db, appDir, name);
    });
    return report;
}

} // namespace store
