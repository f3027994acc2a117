#include "PhoneBookTables.h"

#include "Catalogue.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace store {

int visibleLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString entryTable(const QString &book) { return kBookPrefix + book; }
QString numberTable(const QString &book) { return kNumbersPrefix + book; }
QString syncLinkTable(const QString &book) { return kSyncLinkPrefix + book; }
QString syncCardTable(const QString &book) { return kSyncCardsPrefix + book; }

namespace {
void checkName(const QString &name)
{
    if (visibleLength(name) > kMaxBookNameLength)
        throw DbError(
            QCoreApplication::translate("PhoneBookTables", "A Phone Book name may have at most %1 characters.")
                .arg(kMaxBookNameLength));
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            throw DbError(
                QCoreApplication::translate("PhoneBookTables", "A Phone Book name may not hold control characters."));
}

// Index names carry their table's name: after a rename they are made anew under the new one.
void renameIndexes(Database &db, const QString &table)
{
    struct Found {
        QString stored;
        IndexDef def;
    };
    std::vector<Found> found;
    {
        Query list = db.query(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1)"));
        list.bind(1, table);
        while (list.next()) {
            Found f;
            f.stored = list.value(0).toString();
            f.def.name = f.stored.mid(f.stored.lastIndexOf(QLatin1Char('.')) + 1);
            f.def.unique = list.value(1).toInt() != 0;
            found.push_back(f);
        }
    }
    const TableDef own = ownTable(table);
    for (Found &f : found) {
        // The program's own index is made again as it defines it (a partial index keeps its condition).
        if (own.indexes) {
            const auto mine = std::find_if(own.indexes->begin(), own.indexes->end(), [&](const IndexDef &d) {
                return d.name.compare(f.def.name, Qt::CaseInsensitive) == 0;
            });
            if (mine != own.indexes->end()) {
                f.def = *mine;
                continue;
            }
        }
        Query info = db.query(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        info.bind(1, f.stored);
        while (info.next())
            f.def.columns << info.value(0).toString();
    }
    for (const Found &f : found) {
        db.execute(QStringLiteral("DROP INDEX ") + quoteIdentifier(f.stored));
        createIndex(db, table, f.def);
    }
}
} // namespace

namespace {
// An older file may hold another book's index under the name a new table needs ("PhoneBook_x.Company"
// for book x, when book "x.Company" is made): that book's indexes are made anew under names that
// cannot meet a table's.
void makeRoomFor(Database &db, const QString &table)
{
    const QString owner = db.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND "
                                                   "name = ?1 COLLATE NOCASE"),
                                    {table})
                              .toString();
    if (!owner.isEmpty())
        renameIndexes(db, owner);
}
} // namespace

void createPhoneBook(Database &db, const QString &name)
{
    checkName(name);
    db.clearCache();
    Transaction transaction(db);
    createPhoneBookIn(db, name);
    transaction.commit();
}

void createPhoneBookIn(Database &db, const QString &name)
{
    createPhoneBookTablesIn(db, name);
    createPhoneBookIndexesIn(db, name);
}

void createPhoneBookTablesIn(Database &db, const QString &name)
{
    checkName(name);
    db.clearCache();
    makeRoomFor(db, entryTable(name));
    makeRoomFor(db, numberTable(name));
    createTable(db, entryTable(name), bookEntryColumns());
    createTable(db, numberTable(name), numberColumns());
}

void createPhoneBookIndexesIn(Database &db, const QString &name)
{
    for (const IndexDef &index : entryIndexes())
        createIndex(db, entryTable(name), index);
    for (const IndexDef &index : numberIndexes())
        createIndex(db, numberTable(name), index);
}

void deletePhoneBook(Database &db, const QString &name)
{
    db.clearCache();
    Transaction transaction(db);
    // A book whose numbers table is missing can be deleted all the same.
    if (db.hasTable(numberTable(name)))
        db.dropTable(numberTable(name));
    db.dropTable(entryTable(name));
    for (const QString &table : {syncCardTable(name), syncLinkTable(name)})
        if (db.hasTable(table))
            db.dropTable(table);
    transaction.commit();
}

namespace {
// SQLite takes a name that differs only in the case of A to Z for the same table: a rename that
// changes only that case goes through a passing name.
void renameTableTo(Database &db, const QString &from, const QString &to)
{
    if (from != to && Catalogue::sameName(from, to)) {
        const QString passing = to + QStringLiteral(" (renaming)");
        db.renameTable(from, passing);
        db.renameTable(passing, to);
    } else {
        db.renameTable(from, to);
    }
}
} // namespace

void renamePhoneBook(Database &db, const QString &oldName, const QString &newName)
{
    checkName(newName);
    db.clearCache();
    Transaction transaction(db);
    // A book whose numbers table is missing can be renamed all the same, unless a numbers table
    // under the new name would join it.
    const bool hasNumbers = db.hasTable(numberTable(oldName));
    if (!hasNumbers && db.hasTable(numberTable(newName)))
        throw DbError(QCoreApplication::translate("PhoneBookTables", "There is already a table named %1.")
                          .arg(numberTable(newName)));
    makeRoomFor(db, entryTable(newName));
    makeRoomFor(db, numberTable(newName));
    renameTableTo(db, entryTable(oldName), entryTable(newName));
    if (hasNumbers)
        renameTableTo(db, numberTable(oldName), numberTable(newName));
    renameIndexes(db, entryTable(newName));
    if (hasNumbers)
        renameIndexes(db, numberTable(newName));
    // The link to a server goes with the book; a leftover under the new name would join it.
    for (const QString &table : {syncCardTable(newName), syncLinkTable(newName)})
        if (!Catalogue::sameName(oldName, newName) && db.hasTable(table))
            db.dropTable(table);
    if (db.hasTable(syncCardTable(oldName))) {
        makeRoomFor(db, syncCardTable(newName));
        renameTableTo(db, syncCardTable(oldName), syncCardTable(newName));
        renameIndexes(db, syncCardTable(newName));
    }
    if (db.hasTable(syncLinkTable(oldName))) {
        makeRoomFor(db, syncLinkTable(newName));
        renameTableTo(db, syncLinkTable(oldName), syncLinkTable(newName));
    }
    transaction.commit();
}

void deleteEntry(Database &db, const QString &book, int entryId)
{
    Savepoint savepoint(db, QStringLiteral("delete_entry"));
    db.execute(QStringLiteral("DELETE FROM %1 WHERE EntryID = ?1").arg(quoteIdentifier(numberTable(book))),
               {QVariant(entryId)});
    db.execute(QStringLiteral("DELETE FROM %1 WHERE EntryID = ?1").arg(quoteIdentifier(entryTable(book))),
               {QVariant(entryId)});
    // A linked book remembers the delete, so that the next sync deletes the card and a new
    // entry that takes this EntryID is never taken for it.
    if (db.hasTable(syncCardTable(book)))
        db.execute(QStringLiteral("UPDATE %1 SET EntryID = NULL, Status = %2 WHERE EntryID = ?1")
                       .arg(quoteIdentifier(syncCardTable(book)))
                       .arg(kSyncDeletedHere),
                   {QVariant(entryId)});
    savepoint.release();
}

bool copyEntry(Database &db, const QString &sourceBook, const QString &destinationBook, int entryId)
{
    const QString srcEntries = quoteIdentifier(entryTable(sourceBook));
    const QString srcNumbers = quoteIdentifier(numberTable(sourceBook));
    const QString dstEntries = quoteIdentifier(entryTable(destinationBook));
    const QString dstNumbers = quoteIdentifier(numberTable(destinationBook));
    Savepoint savepoint(db, QStringLiteral("copy_entry"));
    const qint64 before = db.totalChanges();
    const QString id = QStringLiteral("EntryID");
    db.execute(QStringLiteral("INSERT INTO %1 (EntryID, %3) SELECT (SELECT ifnull(max(EntryID), 0) + 1 FROM %1), %3 "
                              "FROM %2 WHERE EntryID = ?1")
                   .arg(dstEntries, srcEntries, columnList(entryColumns(), id)),
               {QVariant(entryId)});
    // Numbers follow only an entry that was copied: without one they would join a stranger.
    if (db.totalChanges() == before) {
        savepoint.release();
        return false;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (EntryID, %4) SELECT (SELECT max(EntryID) FROM %2), %4 "
                              "FROM %3 WHERE EntryID = ?1")
                   .arg(dstNumbers, dstEntries, srcNumbers, columnList(numberColumns(), id)),
               {QVariant(entryId)});
    savepoint.release();
    return true;
}

} // namespace store
