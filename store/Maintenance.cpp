#include "Maintenance.h"

#include "Schema.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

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

// Closes the database, keeps the old file as OldPB.mdb and puts the copy in its place.
// The rename is atomic: PhoneBook.mdb is always either the old file or the new one.
void replaceAndReopen(Database &db, const QString &appDir)
{
    const QString database = appDir + kDatabaseFile;
    const QString newFile = appDir + kNewFile;
    const QString oldFile = appDir + kOldFile;
    db.close();
    try {
        step(MaintenanceStep::KeepOld);
        removeWithJournal(oldFile);
        std::error_code ec;
        fs::create_hard_link(pathOf(database), pathOf(oldFile), ec);
        if (ec && !fs::copy_file(pathOf(database), pathOf(oldFile), fs::copy_options::overwrite_existing, ec))
            throw DbError(QStringLiteral("Cannot keep the old database as %1: %2")
                              .arg(oldFile, QString::fromStdString(ec.message())));
        step(MaintenanceStep::Replace);
        fs::rename(pathOf(newFile), pathOf(database), ec);
        if (ec)
            throw DbError(QStringLiteral("Cannot replace the database: %1").arg(QString::fromStdString(ec.message())));
        syncDirectory(appDir);
    } catch (...) {
        removeWithJournal(newFile);
        OpenPhoneDatabase(db, database);
        throw;
    }
    step(MaintenanceStep::Reopen);
    OpenPhoneDatabase(db, database);
}

// Runs the command and makes sure the database is open afterwards, whatever happened.
template <class Work> void guarded(Database &db, const QString &appDir, Work &&work)
{
    try {
        work();
    } catch (...) {
        removeWithJournal(appDir + kNewFile);
        if (!db.isOpen()) {
            try {
                OpenPhoneDatabase(db, appDir + kDatabaseFile);
            } catch (const DbError &) {
            }
        }
        throw;
    }
}

QStringList schemaSql(Database &db, const QString &type)
{
    QStringList sql;
    Query q = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ?1 AND sql IS NOT NULL "
                                      "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    q.bind(1, type);
    while (q.next())
        sql << q.value(0).toString();
    return sql;
}

// Copies every row that can still be read from the damaged database into a new file:
// rowids are gathered from the table and from each of its indexes, each row read alone.
RepairReport salvage(Database &source, const QString &destination)
{
    RepairReport report;
    report.wasDamaged = true;
    Database target;
    target.create(destination);
    Transaction transaction(target);
    for (const QString &sql : schemaSql(source, QStringLiteral("table")))
        target.execute(sql);
    for (const QString &sql : schemaSql(source, QStringLiteral("index")))
        target.execute(sql);
    const QStringList tables = source.tableNames();
    for (const QString &table : tables) {
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        const QString quoted = quoteIdentifier(table);
        std::vector<qint64> rowids;
        auto gather = [&](const QString &sql) {
            try {
                Query q = source.query(sql);
                while (q.next())
                    rowids.push_back(q.value(0).toLongLong());
            } catch (const DbError &) {
                // A damaged page ends this walk; the others may reach further.
            }
        };
        gather(QStringLiteral("SELECT rowid FROM %1 NOT INDEXED").arg(quoted));
        QStringList indexes;
        {
            Query list = source.query(QStringLiteral("SELECT name FROM pragma_index_list(?1)"));
            list.bind(1, table);
            while (list.next())
                indexes << list.value(0).toString();
        }
        for (const QString &index : indexes)
            gather(QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(quoted, quoteIdentifier(index)));
        std::sort(rowids.begin(), rowids.end());
        rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());

        int columns = 0;
        {
            Query info = source.query(QStringLiteral("SELECT count(*) FROM pragma_table_info(?1)"));
            info.bind(1, table);
            if (info.next())
                columns = info.value(0).toInt();
        }
        QStringList params;
        for (int i = 0; i < columns + 1; ++i)
            params << QStringLiteral("?%1").arg(i + 1);
        QStringList names;
        {
            Query info = source.query(QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
            info.bind(1, table);
            while (info.next())
                names << quoteIdentifier(info.value(0).toString());
        }
        const QString insertSql = QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (%3)")
                                      .arg(quoted, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        const QString readSql = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?1").arg(quoted);
        for (qint64 rowid : rowids) {
            std::vector<QVariant> values;
            try {
                Query read = source.query(readSql);
                read.bind(1, rowid);
                if (!read.next())
                    continue;
                for (int i = 0; i < read.columnCount(); ++i)
                    values.push_back(read.value(i));
            } catch (const DbError &) {
                ++report.rowsLost;
                continue;
            }
            try {
                target.execute(insertSql, values);
                ++report.rowsSaved;
            } catch (const DbError &) {
                ++report.rowsLost; // a damaged value the table's checks refuse
            }
        }
    }
    transaction.commit();
    target.close();
    return report;
}
} // namespace

void setMaintenanceFault(MaintenanceFault fault) { g_fault = fault; }

void PackDatabase(Database &db, const QString &appDir)
{
    guarded(db, appDir, [&] {
        if (!QFile::exists(appDir + kDatabaseFile))
            throw DbError(QStringLiteral("ERROR - Phone Book database cannot be found."));
        if (!db.isOpen())
            OpenPhoneDatabase(db, appDir + kDatabaseFile);
        removeWithJournal(appDir + kNewFile); // a copy left by a failed run would block this one
        step(MaintenanceStep::Compact);
        db.compactInto(appDir + kNewFile);
        checkCopy(appDir + kNewFile);
        replaceAndReopen(db, appDir);
    });
}

RepairReport RepairDatabase(Database &db, const QString &appDir)
{
    RepairReport report;
    guarded(db, appDir, [&] {
        if (!QFile::exists(appDir + kDatabaseFile))
            throw DbError(QStringLiteral("ERROR - Phone Book database cannot be found."));
        if (!db.isOpen())
            db.open(appDir + kDatabaseFile); // a damaged file may fail the fixed-table check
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
        replaceAndReopen(db, appDir);
    });
    return report;
}

} // namespace store
