// The engine layer, the schema, the catalogue, whole-phone-book changes and the field helpers.
#include "Fixture.h"
#include "store/Catalogue.h"
#include "store/FieldValues.h"
#include "store/Summary.h"
#include "store/Maintenance.h"
#include "store/OwnerLock.h"
#include "store/PageSalvage.h"
#include "store/PhoneBookTables.h"
#include "store/RecordSet.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <unistd.h>

using namespace store;

namespace {
// Seven entries with duplicate keys, case variants, an empty and some null keys.
void fillOrderBook(TestDatabase &t)
{
    // The book is called Order, an SQL keyword, so its table name has to go through
    // quoteIdentifier before it enters the statement. Row numbers and EntryID run together from 1
    // to 7, which lets the tests name rows by EntryID.
    t.addBook(QStringLiteral("Order"));
    const QString table = quoteIdentifier(entryTable(QStringLiteral("Order")));
    // The values are bound to ?1 to ?4 in list order, so a null QVariant is stored as NULL while
    // an empty literal is stored as empty text. The tests depend on that difference: entry 2 has a
    // null LastName and entry 7 an empty one, and they sort to different places.
    const QString sql = QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company) VALUES (?1, ?2, ?3, ?4)").arg(table);
    const QVariant null;
    t.db.execute(sql, {1, QStringLiteral("Baker"), QStringLiteral("Anne"), QStringLiteral("")});
    t.db.execute(sql, {2, null, QStringLiteral("Zed"), QStringLiteral("")});
    t.db.execute(sql, {3, QStringLiteral("Adams"), QStringLiteral("Tom"), QStringLiteral("Acme")});
    // Entry 4 repeats entry 1 in each name field, so an index on those fields cannot tell them
    // apart and the row number has to decide. Entry 5 differs from them in letter case and in
    // first name.
    t.db.execute(sql, {4, QStringLiteral("Baker"), QStringLiteral("Anne"), QStringLiteral("")});
    t.db.execute(sql, {5, QStringLiteral("baker"), QStringLiteral("Bob"), QStringLiteral("")});
    t.db.execute(sql, {6, QStringLiteral("Clark"), null, null});
    t.db.execute(sql, {7, QStringLiteral(""), QStringLiteral("X"), QStringLiteral("")});
}

// Collects the EntryIDs met on the way from one end of the current index to the other. The index
// must be set beforehand and the table must hold a row, because moveFirst and moveLast throw on an
// empty one.
QList<int> walk(RecordSet &rs, bool forward)
{
    QList<int> ids;
    if (forward)
        rs.moveFirst();
    else
        rs.moveLast();
    // A step off the last row sets eof and a step off the first sets bof, so each direction tests
    // its own end. The field is read before the step, while the record set still stands on a row.
    while (!(forward ? rs.eof() : rs.bof())) {
        ids << FieldToInt(rs.field(QStringLiteral("EntryID")));
        if (forward)
            rs.moveNext();
        else
            rs.movePrevious();
    }
    return ids;
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once for each row of it. The tests build their own
// database for each run, except that the damage tests copy one large file that is made once and
// shared.
class TestStore : public QObject {
    Q_OBJECT
private slots:
    void stepsFollowIndexOrder_data();
    void stepsFollowIndexOrder();
    void stepsPastBothEnds();
    void seek_data();
    void seek();
    void seekWithThreeKeys();
    void bookmarkKeepsRowAcrossIndexChange();
    void stepFromRowDeletedUnderneath();
    void stepsReadNoWholeTable();
    void refusals_data();
    void refusals();
    void addNewEditDeleteAndLastModified();
    void newDatabaseSchema();
    void badFilesAreRefusedAndLeftAlone_data();
    void badFilesAreRefusedAndLeftAlone();
    void createFailsWhereNoFileCanBeMade();
    void catalogueReadsBookTablesOnly();
    void catalogueListsFollowEvents();
    void hostileNames_data();
    void hostileNames();
    void createIsAtomic();
    void renameKeepsRowsAndFreesOldName();
    void renameOntoExistingChangesNothing();
    void deleteRemovesBothTables();
    void copyEntryAndItsNumbers();
    void copyIntoFullBookChangesNothing();
    void fieldHelpers();
    void extractPathPart_data();
    void extractPathPart();
    void lengthsCountCharactersAsTheFileDoes_data();
    void lengthsCountCharactersAsTheFileDoes();
    void summaryValuesAreBounded_data();
    void summaryValuesAreBounded();
    void transactionsAndSavepoints();
    void repairMakesTablesFromItsOwnDefinitions_data();
    void booksNamedLikeAnotherBooksIndex_data();
    void booksNamedLikeAnotherBooksIndex();
    void oneStatementPerCall_data();
    void oneStatementPerCall();
    void sameStatementInsideItsOwnLoop();
    void repairMakesTablesFromItsOwnDefinitions();
    void ownerLockKeepsASecondOwnerOut();
    void ownerLockMovesWithTheFileThatTakesItsPlace();
    void ownerLockOfANewDatabase();
    void maintenanceRefusesAFileReplacedUnderneath_data();
    void maintenanceRefusesAFileReplacedUnderneath();
    void enginesCausesAreNamed_data();
    void enginesCausesAreNamed();
    void repairRecoversEveryRowOnAWholePage_data();
    void repairRecoversEveryRowOnAWholePage();
    void pageReaderTakesHostileFiles_data();
    void pageReaderTakesHostileFiles();
};

void TestStore::stepsFollowIndexOrder_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QList<int>>("order");
    // Traced through the seven entries: 2 has a null LastName, 7 an empty one, then come Adams
    // (3), Baker Anne twice (1, 4), baker Bob (5) and Clark (6). Bob follows both Annes because
    // the first name decides between equal last names, and entries 1 and 4 agree in both, so the
    // row number decides.
    QTest::newRow("LastName: nulls first, case ignored, ties by row") << "LastName" << QList<int>{2, 7, 3, 1, 4, 5, 6};
    // Entry 6 has a null first name and leads. The two Annes (1, 4) follow in row order, then Bob
    // (5), Tom (3), X (7) and Zed (2).
    QTest::newRow("FirstName") << "FirstName" << QList<int>{6, 1, 4, 5, 3, 7, 2};
    // Five entries share an empty company. They are expected as 2, 7, 1, 4, 5, which is their
    // last-name order and not their row order, so a tie on Company is settled by name first.
    QTest::newRow("Company") << "Company" << QList<int>{6, 2, 7, 1, 4, 5, 3};
    QTest::newRow("PrimaryKey") << "PrimaryKey" << QList<int>{1, 2, 3, 4, 5, 6, 7};
}

void TestStore::stepsFollowIndexOrder()
{
    QFETCH(QString, index);
    QFETCH(QList<int>, order);
    TestDatabase t;
    fillOrderBook(t);
    RecordSet rs(t.db, entryTable(QStringLiteral("Order")));
    rs.setIndex(index);
    QCOMPARE(walk(rs, true), order);
    // Walking backwards must give the exact mirror image, ties included: from LastName the walk
    // ends 4, 1, 3, 7, 2. A backward step that sorted equal keys by ascending row would give 1
    // before 4 and fail here.
    QList<int> reversed(order.rbegin(), order.rend());
    QCOMPARE(walk(rs, false), reversed);
}

void TestStore::stepsPastBothEnds()
{
    TestDatabase t;
    fillOrderBook(t);
    RecordSet rs(t.db, entryTable(QStringLiteral("Order")));
    rs.setIndex(QStringLiteral("LastName"));
    rs.moveLast();
    // One step beyond the last row is allowed and ends in the eof state. There is no current row
    // there, so reading a field throws, and so does a second step in the same direction.
    rs.moveNext();
    QVERIFY(rs.eof());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field(QStringLiteral("EntryID")));
    QVERIFY_THROWS_EXCEPTION(DbError, rs.moveNext());
    // moveFirst leaves the eof state again, so a record set that ran off one end stays usable. The
    // same rules are then checked at the other end with bof.
    rs.moveFirst();
    rs.movePrevious();
    QVERIFY(rs.bof());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.movePrevious());

    // On a table without rows there is nothing to stand on, so moveFirst and moveLast throw and do
    // not quietly set eof or bof. A caller has to look at recordCount first or catch the error.
    t.addBook(QStringLiteral("Empty"));
    RecordSet empty(t.db, entryTable(QStringLiteral("Empty")));
    empty.setIndex(QStringLiteral("LastName"));
    QVERIFY_THROWS_EXCEPTION(DbError, empty.moveFirst());
    QVERIFY_THROWS_EXCEPTION(DbError, empty.moveLast());
    QCOMPARE(empty.recordCount(), 0);
}

void TestStore::seek_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("found"); // 0: no match
    QTest::addColumn<int>("next");  // the row a step on from there reaches; 0: the end
    // The row a step back reaches after the same seek. Where the seek finds nothing, the step
    // starts from the last row, where the test put the record set: row 6 in LastName order, so 5,
    // and row 7 in PrimaryKey order, so 6.
    QTest::addColumn<int>("previous");
    // The first name not below B is Baker, held by entries 1, 4 and 5, and the seek lands on the
    // first of them in index order. A step on gives 4 and a step back gives Adams, entry 3.
    QTest::newRow(">= B") << "LastName" << ">=" << QVariant(QStringLiteral("B")) << 1 << 4 << 3;
    QTest::newRow(">= bak, case ignored") << "LastName" << ">=" << QVariant(QStringLiteral("bak")) << 1 << 4 << 3;
    // Baker sorts below Bz, so the first match is Clark, entry 6. It is the last row of the index:
    // the step on reaches the end, and the step back gives baker Bob, entry 5.
    QTest::newRow(">= Bz") << "LastName" << ">=" << QVariant(QStringLiteral("Bz")) << 6 << 0 << 5;
    // A null is not equal to or above any key, so entry 2 is passed over although it comes first
    // in the index. Entry 7, with the empty name, is the match, and a step back from it still
    // reaches the null row.
    QTest::newRow(">= empty text skips nulls") << "LastName" << ">=" << QVariant(QStringLiteral("")) << 7 << 3 << 2;
    QTest::newRow(">= Zz, after every name") << "LastName" << ">=" << QVariant(QStringLiteral("Zz")) << 0 << 0 << 5;
    QTest::newRow("= 4 on PrimaryKey") << "PrimaryKey" << "=" << QVariant(4) << 4 << 5 << 3;
    QTest::newRow("= 99 on PrimaryKey") << "PrimaryKey" << "=" << QVariant(99) << 0 << 0 << 6;
    // The key arrives as text while the column holds whole numbers. It has to be compared as the
    // number 5 and not as a string, which would match no row.
    QTest::newRow("= text key on a number") << "PrimaryKey" << "=" << QVariant(QStringLiteral("5")) << 5 << 6 << 4;
    QTest::newRow("= Baker: first of the duplicates") << "LastName" << "=" << QVariant(QStringLiteral("BAKER")) << 1 << 4 << 3;
    // An equality seek must not settle for the next higher key. Bak would land on Baker with >=,
    // but with = it reports no match and the record set stays on the last row.
    QTest::newRow("= Bak: no match though Baker follows") << "LastName" << "=" << QVariant(QStringLiteral("Bak")) << 0 << 0 << 5;
}

void TestStore::seek()
{
    QFETCH(QString, index);
    QFETCH(QString, op);
    QFETCH(QVariant, key);
    QFETCH(int, found);
    QFETCH(int, next);
    QFETCH(int, previous);
    TestDatabase t;
    fillOrderBook(t);
    RecordSet rs(t.db, entryTable(QStringLiteral("Order")));
    rs.setIndex(index);
    // The test starts from a known row so that a failed seek can be told from a successful one:
    // without a match the current row must still be this one.
    rs.moveLast();
    const int before = FieldToInt(rs.field(QStringLiteral("EntryID")));
    rs.seek(op, {key});
    QCOMPARE(rs.noMatch(), found == 0);
    // Without a match the current row stays where it was.
    QCOMPARE(FieldToInt(rs.field(QStringLiteral("EntryID"))), found == 0 ? before : found);
    // Steps go on in index order from where the seek left the record set.
    rs.moveNext();
    // Reading a field past the end would throw, so the end is turned into 0, the value the table
    // uses for it. After a failed seek the step starts from the last row and therefore gives 0
    // too.
    QCOMPARE(rs.eof() ? 0 : FieldToInt(rs.field(QStringLiteral("EntryID"))), next);
    // The step forward moved the record set, so it is put back on the last row and the seek is
    // repeated before the step back is tried from the same place.
    rs.moveLast();
    rs.seek(op, {key});
    rs.movePrevious();
    QCOMPARE(FieldToInt(rs.field(QStringLiteral("EntryID"))), previous);
}

void TestStore::seekWithThreeKeys()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    // The three numbers differ in their extension alone, and the primary key of the numbers table
    // spans entry, number and extension. The leading blank in the third makes it a key of its own,
    // so it may not be trimmed on storing or on seeking.
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QStringLiteral("12"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QStringLiteral(" 12"));
    RecordSet rs(t.db, numberTable(QStringLiteral("Home")));
    rs.setIndex(QStringLiteral("PrimaryKey"));
    rs.seek(QStringLiteral("="), {1, QStringLiteral("6175551234"), QStringLiteral("12")});
    QVERIFY(!rs.noMatch());
    QCOMPARE(rs.field(QStringLiteral("Extension")).toString(), QStringLiteral("12"));
    rs.seek(QStringLiteral("="), {1, QStringLiteral("6175551234"), QStringLiteral(" 12")});
    QCOMPARE(rs.field(QStringLiteral("Extension")).toString(), QStringLiteral(" 12"));
    // The first two keys match three rows and the third matches none, so a seek that ignored the
    // last key would report a match here.
    rs.seek(QStringLiteral("="), {1, QStringLiteral("6175551234"), QStringLiteral("13")});
    QVERIFY(rs.noMatch());
    // Entry 2 has no numbers at all. The seek must fail on the first key and not drift to entry 1,
    // whose rows hold the same number.
    rs.seek(QStringLiteral("="), {2, QStringLiteral("6175551234"), QStringLiteral("")});
    QVERIFY(rs.noMatch());
}

void TestStore::bookmarkKeepsRowAcrossIndexChange()
{
    TestDatabase t;
    fillOrderBook(t);
    RecordSet rs(t.db, entryTable(QStringLiteral("Order")));
    rs.setIndex(QStringLiteral("LastName"));
    // Two keys are given for the LastName index: baker alone would stop at entry 1, and the first
    // name Bob leads on to entry 5.
    rs.seek(QStringLiteral("="), {QStringLiteral("baker"), QStringLiteral("Bob")});
    // The bookmark identifies the row and not a position in an index. It can therefore be taken
    // under one index and used under another, where the following steps use the new order.
    const QVariant mark = rs.bookmark();
    rs.setIndex(QStringLiteral("FirstName"));
    rs.setBookmark(mark);
    QCOMPARE(FieldToInt(rs.field(QStringLiteral("EntryID"))), 5);
    rs.moveNext(); // in first-name order Bob is followed by Tom
    QCOMPARE(FieldToInt(rs.field(QStringLiteral("EntryID"))), 3);
    // A bookmark for a row that does not exist is refused with an error, so the caller cannot end
    // up on a neighbouring row without noticing.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.setBookmark(QVariant(qlonglong(999))));
}

void TestStore::stepFromRowDeletedUnderneath()
{
    TestDatabase t;
    fillOrderBook(t);
    RecordSet rs(t.db, entryTable(QStringLiteral("Order")));
    rs.setIndex(QStringLiteral("LastName"));
    rs.seek(QStringLiteral("="), {QStringLiteral("Baker")}); // entry 1
    t.db.execute(QStringLiteral("DELETE FROM \"PhoneBook_Order\" WHERE EntryID = 1"));
    // The row is gone, so its fields can no longer be read. The record set still remembers the
    // place in the index where the row was, which is what makes the next step possible.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field(QStringLiteral("LastName")));
    // The step goes on from the key of the deleted row: after Baker Anne in row 1 comes Baker Anne
    // in row 4. Starting over from the first row would give entry 2.
    rs.moveNext();
    QCOMPARE(FieldToInt(rs.field(QStringLiteral("EntryID"))), 4);
    rs.seek(QStringLiteral("="), {QStringLiteral("Baker")}); // entry 4 now
    t.db.execute(QStringLiteral("DELETE FROM \"PhoneBook_Order\" WHERE EntryID = 4"));
    // The same holds backwards. With entries 1 and 4 both deleted, the nearest row before that
    // place is Adams, entry 3.
    rs.movePrevious();
    QCOMPARE(FieldToInt(rs.field(QStringLiteral("EntryID"))), 3);
}

void TestStore::stepsReadNoWholeTable()
{
    // Every statement a step or seek ran, and every scan the steps go on reading, is an index
    // seek: none scans the table or sorts it.
    TestDatabase t;
    fillOrderBook(t);
    // The statement cache also holds what fillOrderBook prepared. Emptying it leaves the
    // statements of the walks and seeks below for preparedSql to list.
    t.db.clearCache();
    QSet<QString> statements;
    for (const char *index : {"LastName", "FirstName", "Company", "PrimaryKey"}) {
        RecordSet rs(t.db, entryTable(QStringLiteral("Order")));
        rs.setIndex(QString::fromLatin1(index));
        walk(rs, true);
        walk(rs, false);
        rs.seek(QStringLiteral(">="), {QStringLiteral("B")});
        rs.moveNext();
        rs.seek(QStringLiteral("="), {QStringLiteral("B")});
        // A null key is tried as well, since a comparison with NULL needs other SQL than one with
        // a value, and that form too has to use the index.
        rs.seek(QStringLiteral("="), {QVariant()});
        // The texts go into a set because the four rounds share some statements. They are
        // collected before any plan is asked for, so the EXPLAIN statements run below do not get
        // into the loop that checks them.
        for (const QString &sql : t.db.preparedSql())
            statements.insert(sql);
    }
    int checked = 0;
    for (const QString &sql : std::as_const(statements)) {
        // A query without a WHERE clause has no key to search for, so the check is limited to row
        // lookups that do have a condition.
        if (!sql.startsWith(QLatin1String("SELECT rowid")) || !sql.contains(QLatin1String("WHERE")))
            continue;
        Query plan = t.db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QString detail;
        // EXPLAIN QUERY PLAN gives one row for each step of the plan, with the description in its
        // fourth column. SEARCH stands for a lookup by key, SCAN for reading through a table or
        // index, and TEMP B-TREE for a separate sort.
        while (plan.next())
            detail += plan.value(3).toString() + QLatin1Char('\n');
        // The look for rows with stale sort keys reads the partial index of such rows, empty here.
        const bool staleKeys = detail.startsWith(QLatin1String("SCAN")) && detail.contains(QLatin1String(".Unsorted"));
        QVERIFY2((staleKeys || detail.startsWith(QLatin1String("SEARCH"))) && detail.contains(QLatin1String("INDEX"))
                     && !detail.contains(QLatin1String("TEMP B-TREE")),
                 qPrintable(sql + QLatin1Char('\n') + detail));
        ++checked;
    }
    // Without a lower bound the test would pass if the filter above matched nothing, for example
    // after the wording of the statements has changed.
    QVERIFY(checked >= 20);
}

void TestStore::refusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    // EntryID ends at 32767, so this is the first value that is too large. The text rows work the
    // same way: LastName takes 20 characters and is given 21, State takes 2 and is given 3.
    QTest::newRow("EntryID 32768") << "PhoneBook_Home" << "EntryID" << QVariant(32768);
    QTest::newRow("duplicate EntryID") << "PhoneBook_Home" << "EntryID" << QVariant(1);
    QTest::newRow("LastName of 21 characters") << "PhoneBook_Home" << "LastName" << QVariant(QString(21, QLatin1Char('x')));
    QTest::newRow("State of 3 characters") << "PhoneBook_Home" << "State" << QVariant(QStringLiteral("MAS"));
    QTest::newRow("empty PhoneNumber") << "PhoneNumbers_Home" << "PhoneNumber" << QVariant(QStringLiteral(""));
    QTest::newRow("PhoneType 256") << "PhoneNumbers_Home" << "PhoneType" << QVariant(256);
    QTest::newRow("EntryID that is text") << "PhoneNumbers_Home" << "EntryID" << QVariant(QStringLiteral("abc"));
}

void TestStore::refusals()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"));
    // The count is taken before the attempt, because a refusal must leave the table as it was and
    // not only report an error.
    const qint64 before = t.count(table);
    RecordSet rs(t.db, table);
    rs.addNew();
    // The row is first filled with values the table accepts, and then one field is overwritten
    // with the bad value. The refusal can then have no other cause, such as a missing phone
    // number.
    rs.setField(QStringLiteral("EntryID"), 2);
    if (table.startsWith(QLatin1String("PhoneNumbers")))
        rs.setField(QStringLiteral("PhoneNumber"), QStringLiteral("5551234"));
    rs.setField(field, value);
    QString refusal;
    try {
        // setField above stands outside the try block, so a bad value may be put into the pending
        // row without an error. It is update that sends the row to the engine and has to throw.
        rs.update();
    } catch (const DbError &e) {
        refusal = e.message();
    }
    // An empty message counts as a failure too, because the message is what a user would be shown.
    // The same check catches the case where nothing was thrown.
    QVERIFY2(!refusal.isEmpty(), "the engine took a value it must refuse, or refused it without a message");
    QCOMPARE(t.count(table), before);
}

void TestStore::addNewEditDeleteAndLastModified()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    RecordSet rs(t.db, entryTable(QStringLiteral("Home")));
    rs.setIndex(QStringLiteral("LastName"));
    rs.addNew();
    rs.setField(QStringLiteral("EntryID"), 1);
    rs.setField(QStringLiteral("LastName"), QStringLiteral("Baker"));
    rs.update();
    rs.addNew();
    rs.setField(QStringLiteral("EntryID"), 2);
    rs.setField(QStringLiteral("LastName"), QStringLiteral("Adams"));
    rs.update();
    // Adding a row does not make it the current one here: lastModified gives a bookmark for the
    // row just written, and the record set has to be moved there before its fields are read.
    rs.setBookmark(rs.lastModified());
    QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), QStringLiteral("Adams"));
    // A field that was not set before update is stored as null and not as empty text.
    QVERIFY(rs.field(QStringLiteral("City")).isNull());
    // edit works on the current row, Adams. Changing LastName changes the key of the index in use,
    // so the row moves from the front of the order to its end while the record set stays on it.
    rs.edit();
    rs.setField(QStringLiteral("LastName"), QStringLiteral("Young"));
    rs.update();
    // The changed key moves the row: nothing comes after Young.
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.moveFirst();
    QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), QStringLiteral("Baker"));
    // Once Baker is deleted there is no current row, but the place is kept, so the step below goes
    // on to Young as it would after a deletion by another statement.
    rs.deleteRow();
    QCOMPARE(rs.recordCount(), 1);
    rs.moveNext();
    QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), QStringLiteral("Young"));
}

void TestStore::newDatabaseSchema()
{
    TestDir dir;
    Database db;
    QVERIFY(CreateDatabase(db, dir.database()));
    // A new database holds the three fixed tables and no phone book, and tableNames gives them in
    // the order listed here.
    QCOMPARE(db.tableNames(), (QStringList{"PhoneTypes", "ReportBase", "ReportNumbers"}));
    PhoneTypeList types;
    types.load(db);
    QCOMPARE(types.codes(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(types.descriptions(), (QStringList{"Business", "Car", "Cellular", "Fax", "Home", "Pager", "Other"}));
    // The connection is closed before another process reads the file, so the tool sees a finished
    // file and meets no lock.
    db.close();

    // The standard tool reads the file: no custom collation or function in the schema.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Skipping ends the test function here. The checks through the connection above have already
    // run by then, so a machine without the tool loses the second half alone.
    if (tool.isEmpty())
        QSKIP("the sqlite3 tool is not installed");
    QProcess p;
    p.start(tool, {dir.database(), QStringLiteral(".schema")});
    QVERIFY(p.waitForFinished());
    const QString schema = QString::fromUtf8(p.readAllStandardOutput());
    QCOMPARE(p.exitCode(), 0);
    // The fragments are compared as text, including quotes and blanks, so a change in how the
    // program writes its table definitions has to be followed here.
    for (const char *part : {"\"PhoneTypes\" (\"Code\" INTEGER", "\"Description\" TEXT COLLATE NOCASE",
                             "\"ReportBase\" (\"EntryID\" INTEGER", "\"Comment\" TEXT COLLATE NOCASE",
                             "\"ReportNumbers\" (\"EntryID\" INTEGER",
                             "CREATE INDEX \"ReportNumbers.EntryID\" ON \"ReportNumbers\" (\"EntryID\")",
                             "CREATE UNIQUE INDEX \"PhoneTypes.PrimaryKey\""})
        QVERIFY2(schema.contains(QLatin1String(part)), part);
    // The process object can be started again because the first run has finished. Ordering by
    // rowid shows the order in which the phone types were stored.
    p.start(tool, {dir.database(), QStringLiteral("SELECT Code || ':' || Description FROM PhoneTypes ORDER BY rowid")});
    QVERIFY(p.waitForFinished());
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"1:Business", "2:Car", "3:Cellular", "4:Fax", "5:Home", "6:Pager", "7:Other"}));
}

void TestStore::badFilesAreRefusedAndLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"zero-length", "text", "random bytes", "truncated database", "directory", "other program's database",
                             "fixed table missing", "flipped header bytes"})
        QTest::newRow(kind) << kind;
}

void TestStore::badFilesAreRefusedAndLeftAlone()
{
    QFETCH(QString, kind);
    TestDir dir;
    const QString path = dir.database();
    // The file object closes when the lambda returns, so the bytes are on disk before the file is
    // hashed or opened. A failed QVERIFY in here leaves the lambda and not the test.
    auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Gives the bytes of a sound database with 300 entries, which the cases below cut or alter. It
    // is closed before it is read so that the file on disk is complete.
    auto realDatabase = [&] {
        TestDatabase real;
        real.addBook(QStringLiteral("Home"));
        for (int i = 1; i <= 300; ++i)
            real.addEntry(QStringLiteral("Home"), i, QStringLiteral("Name %1").arg(i));
        real.db.close();
        QFile f(real.database());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    if (kind == QLatin1String("zero-length"))
        write(QByteArray());
    else if (kind == QLatin1String("text"))
        write("Names and numbers\nAdams 555-1234\n");
    else if (kind == QLatin1String("random bytes")) {
        // The bytes come from a formula so that each run tests the same file: the first is 13 and
        // the second (7919 + 13) % 251 = 151.
        QByteArray bytes(8192, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919 + 13) % 251);
        write(bytes);
    } else if (kind == QLatin1String("truncated database"))
        write(realDatabase().left(6000));
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("other program's database")) {
        // This is a sound SQLite file, so the engine opens it without complaint. The refusal has
        // to come from looking at its tables.
        Database other;
        other.create(path);
        other.execute(QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)"));
        other.execute(QStringLiteral("INSERT INTO notes(body) VALUES ('x')"));
        other.close();
    } else if (kind == QLatin1String("fixed table missing")) {
        // Here the file is made by the program itself and lacks one of the three fixed tables.
        // OpenPhoneDatabase must refuse it, and must not add the table, since the file has to stay
        // as it was.
        Database db;
        QVERIFY(CreateDatabase(db, path));
        db.execute(QStringLiteral("DROP TABLE ReportNumbers"));
        db.close();
    } else if (kind == QLatin1String("flipped header bytes")) {
        QByteArray bytes = realDatabase();
        // The first 16 bytes of an SQLite file are its signature. Inverting each one leaves the
        // rest of the file intact but makes it unrecognisable as a database.
        for (int i = 0; i < 16; ++i)
            bytes[i] = char(~bytes[i]);
        write(bytes);
    }
    // The hash is taken before the attempt and compared after it, so a file that is refused must
    // not have been written to, not even in its header.
    const QByteArray before = fileHash(path);
    Database db;
    try {
        OpenPhoneDatabase(db, path);
        QFAIL("a file that is not a phone book database was opened");
    } catch (const DbError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    // After a failed open the connection must be closed again, so that the caller can use the same
    // object for another file.
    QVERIFY(!db.isOpen());
    QCOMPARE(fileHash(path), before);
}

void TestStore::createFailsWhereNoFileCanBeMade()
{
    TestDir dir;
    Database db;
    // The parent of the path is a regular file, so no file can exist below it whatever the rights
    // of the user. The failure is reported through the return value, and the database object stays
    // closed.
    QVERIFY(!CreateDatabase(db, dir.regularFile(QStringLiteral("not-a-directory")) + QStringLiteral("/PhoneBook.mdb")));
    QVERIFY(!db.isOpen());
}

void TestStore::catalogueReadsBookTablesOnly()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addBook(QStringLiteral("Work"));
    // Two near misses: a table whose prefix differs from a book table's in letter case, and a
    // numbers table without its entry table. Neither makes a phone book.
    t.db.execute(QStringLiteral("CREATE TABLE phonebook_x (a)"));
    t.db.execute(QStringLiteral("CREATE TABLE PhoneNumbers_Orphan (a)"));
    Catalogue c;
    QVERIFY(c.read(t.db));
    QCOMPARE(c.PhoneBookNames, (QStringList{"Home", "Work"}));
    // A catalogue that has just been read lists each book as closed. Opening one is an event of
    // its own, reported through opened.
    QCOMPARE(c.ClosedBookNames, (QStringList{"Home", "Work"}));
    QVERIFY(c.OpenBookNames.isEmpty());
}

void TestStore::catalogueListsFollowEvents()
{
    Catalogue c;
    // No database is involved here: the event methods change the lists alone, and the caller is
    // responsible for having changed the tables.
    c.created(QStringLiteral("Home"));
    c.created(QStringLiteral("Work"));
    c.opened(QStringLiteral("home")); // lookups ignore letter case
    QCOMPARE(c.ClosedBookNames, QStringList{"Work"});
    c.closed(QStringLiteral("Home"));
    // A book that is closed joins the end of the closed list, so the order is now Work, Home
    // although Home was created first.
    QCOMPARE(c.ClosedBookNames, (QStringList{"Work", "Home"}));
    c.renamed(QStringLiteral("WORK"), QStringLiteral("Office"));
    // A renamed book keeps its position in the list of books, and the old name is found without
    // regard to letter case.
    QCOMPARE(c.PhoneBookNames, (QStringList{"Home", "Office"}));
    c.deleted(QStringLiteral("Home"));
    QCOMPARE(c.PhoneBookNames, QStringList{"Office"});
    QCOMPARE(c.ClosedBookNames, QStringList{"Office"});
}

void TestStore::hostileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "O'Brien";
    QTest::newRow("double quote") << "say \"hi\"";
    QTest::newRow("brackets") << "[x] ]y[";
    QTest::newRow("semicolon and comment") << "a; b -- c";
    // If the name reached the engine unquoted, its double quote would end the identifier and the
    // rest would run as a statement. The count of phone types at the end of the test shows that it
    // did not.
    QTest::newRow("statement") << "x\"; DROP TABLE PhoneTypes; --";
    // Percent signs matter because SQL texts are put together with QString::arg, where a percent
    // sign followed by a digit is a marker.
    QTest::newRow("percent") << "100% sure";
    // The blanks belong to the name and must come back from the catalogue as they were given.
    QTest::newRow("blanks at both ends") << "  Home  ";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Müller-Ødegård");
    QTest::newRow("right-to-left") << QString::fromUtf8("שלום");
    QTest::newRow("emoji") << QString::fromUtf8("Friends 😀");
    QTest::newRow("dots") << "a.b.c";
    // With one more character this name is over the limit, so this row takes the branch of the
    // test in which the rename is refused.
    QTest::newRow("longest allowed") << QString(kMaxBookNameLength, QLatin1Char('n'));
}

void TestStore::hostileNames()
{
    QFETCH(QString, name);
    TestDatabase t;
    t.addBook(QStringLiteral("Other"));
    createPhoneBook(t.db, name);
    t.addEntry(name, 1, QStringLiteral("Adams"));
    t.addNumber(name, 1, QStringLiteral("6175551234"));
    Catalogue c;
    c.read(t.db);
    QCOMPARE(c.PhoneBookNames, (QStringList{"Other", name}));
    {
        RecordSet rs(t.db, entryTable(name));
        rs.setIndex(QStringLiteral("LastName"));
        rs.moveFirst();
        QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), QStringLiteral("Adams"));
    }
    // The copies go there and back: Adams becomes entry 1 of Other, and copying that entry back
    // adds a second one to the book. Each copy takes its number along, so the book ends with two
    // entries and two numbers.
    QVERIFY(copyEntry(t.db, name, QStringLiteral("Other"), 1));
    QVERIFY(copyEntry(t.db, QStringLiteral("Other"), name, 1));
    QCOMPARE(t.count(numberTable(name)), 2);
    const QString renamed = name + QStringLiteral("2");
    // For a name of the greatest length the added digit makes the new name too long. The rename
    // must then throw, and the book is deleted under its old name, so both branches leave the same
    // tables.
    if (visibleLength(renamed) <= kMaxBookNameLength) {
        renamePhoneBook(t.db, name, renamed);
        QCOMPARE(t.count(entryTable(renamed)), 2);
        deletePhoneBook(t.db, renamed);
    } else {
        QVERIFY_THROWS_EXCEPTION(DbError, renamePhoneBook(t.db, name, renamed));
        deletePhoneBook(t.db, name);
    }
    // What is left is the three fixed tables and the two tables of Other. A table of the tested
    // name under any other spelling would show up here.
    QCOMPARE(t.db.tableNames(),
             (QStringList{"PhoneTypes", "ReportBase", "ReportNumbers", "PhoneBook_Other", "PhoneNumbers_Other"}));
    QCOMPARE(t.count(QStringLiteral("PhoneTypes")), 7);
}

void TestStore::createIsAtomic()
{
    // Home has its entry table made first and its numbers table second, so a table that already
    // has the second name makes the creation fail halfway.
    TestDatabase t;
    // The number table is there already: the engine refuses the second step, and the first is undone.
    t.db.execute(QStringLiteral("CREATE TABLE \"PhoneNumbers_Home\" (a)"));
    QVERIFY_THROWS_EXCEPTION(DbError, createPhoneBook(t.db, QStringLiteral("Home")));
    QVERIFY(!t.db.hasTable(QStringLiteral("PhoneBook_Home")));
    // Names differing in letter case only are the same table to the engine.
    createPhoneBook(t.db, QStringLiteral("Work"));
    // With quoted names WORK and Work look different, but the engine compares table names without
    // regard to ASCII letter case, so the creation has to fail.
    QVERIFY_THROWS_EXCEPTION(DbError, createPhoneBook(t.db, QStringLiteral("WORK")));
    QVERIFY_THROWS_EXCEPTION(DbError, createPhoneBook(t.db, QString(kMaxBookNameLength + 1, QLatin1Char('n'))));
    // Six tables: the three fixed ones, the numbers table made by hand above, and the two of Work.
    // None of the refused calls left anything behind.
    QCOMPARE(t.db.tableNames().size(), 6);
}

void TestStore::renameKeepsRowsAndFreesOldName()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"));
    renamePhoneBook(t.db, QStringLiteral("Home"), QStringLiteral("Office"));
    QCOMPARE(t.count(QStringLiteral("PhoneBook_Office")), 1);
    QCOMPARE(t.count(QStringLiteral("PhoneNumbers_Office")), 1);
    RecordSet rs(t.db, entryTable(QStringLiteral("Office")));
    // The renamed entry table must still have as many indexes as the program defines for entries,
    // or record sets on it could not use them.
    QCOMPARE(rs.indexNames().size(), int(entryIndexes().size()));
    // The indexes moved with their tables, so the old name can be used again.
    createPhoneBook(t.db, QStringLiteral("Home"));
    QCOMPARE(t.count(QStringLiteral("PhoneBook_Home")), 0);
}

void TestStore::renameOntoExistingChangesNothing()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addBook(QStringLiteral("Office"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    const QStringList before = t.db.tableNames();
    // Both books have their two tables here, so the rename fails on the entry table already and
    // the list of tables must be unchanged.
    QVERIFY_THROWS_EXCEPTION(DbError, renamePhoneBook(t.db, QStringLiteral("Home"), QStringLiteral("Office")));
    QCOMPARE(t.db.tableNames(), before);
    // Only the number table is taken: the entry table must not move alone.
    t.db.execute(QStringLiteral("CREATE TABLE \"PhoneNumbers_Third\" (a)"));
    // Here the first of the two renames could succeed and the second cannot, so both have to stand
    // in one transaction. The checks below show that Home still has both its tables and its row.
    QVERIFY_THROWS_EXCEPTION(DbError, renamePhoneBook(t.db, QStringLiteral("Home"), QStringLiteral("Third")));
    QVERIFY(t.db.hasTable(QStringLiteral("PhoneBook_Home")));
    QVERIFY(t.db.hasTable(QStringLiteral("PhoneNumbers_Home")));
    QVERIFY(!t.db.hasTable(QStringLiteral("PhoneBook_Third")));
    QCOMPARE(t.count(QStringLiteral("PhoneBook_Home")), 1);
}

void TestStore::deleteRemovesBothTables()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    deletePhoneBook(t.db, QStringLiteral("Home"));
    QCOMPARE(t.db.tableNames(), (QStringList{"PhoneTypes", "ReportBase", "ReportNumbers"}));
    // A phone book whose numbers table is gone can be deleted all the same.
    t.addBook(QStringLiteral("Work"));
    t.db.execute(QStringLiteral("DROP TABLE \"PhoneNumbers_Work\""));
    deletePhoneBook(t.db, QStringLiteral("Work"));
    QCOMPARE(t.db.tableNames(), (QStringList{"PhoneTypes", "ReportBase", "ReportNumbers"}));
    // Such a book can be renamed too, unless a numbers table of the new name would join it.
    t.addBook(QStringLiteral("Half"));
    t.addEntry(QStringLiteral("Half"), 1, QStringLiteral("Adams"));
    t.db.execute(QStringLiteral("DROP TABLE \"PhoneNumbers_Half\""));
    t.db.execute(QStringLiteral("CREATE TABLE \"PhoneNumbers_Taken\" (x)"));
    // Half has no numbers table to rename, but PhoneNumbers_Taken exists. Going ahead would give
    // the entries of Half numbers that never belonged to them.
    QVERIFY_THROWS_EXCEPTION(DbError, renamePhoneBook(t.db, QStringLiteral("Half"), QStringLiteral("Taken")));
    QVERIFY(t.db.hasTable(QStringLiteral("PhoneBook_Half")));
    t.db.execute(QStringLiteral("DROP TABLE \"PhoneNumbers_Taken\""));
    renamePhoneBook(t.db, QStringLiteral("Half"), QStringLiteral("Whole"));
    QCOMPARE(t.count(QStringLiteral("PhoneBook_Whole")), 1);
    QVERIFY(!t.db.hasTable(QStringLiteral("PhoneBook_Half")));
    deletePhoneBook(t.db, QStringLiteral("Whole"));
    // One whose entries table is gone is not half-deleted: its numbers table stays.
    t.addBook(QStringLiteral("Gone"));
    t.db.execute(QStringLiteral("DROP TABLE \"PhoneBook_Gone\""));
    // Without its entry table the book cannot be deleted, and the error must come before the
    // numbers table is dropped, as those numbers are all that is left of it.
    QVERIFY_THROWS_EXCEPTION(DbError, deletePhoneBook(t.db, QStringLiteral("Gone")));
    QVERIFY(t.db.hasTable(QStringLiteral("PhoneNumbers_Gone")));
}

void TestStore::copyEntryAndItsNumbers()
{
    TestDatabase t;
    t.addBook(QStringLiteral("A"));
    t.addBook(QStringLiteral("B"));
    // The entry is number 7 in its own book. The copy does not keep that number but takes the next
    // one of the target book, so the two calls below give entries 1 and 2 in B.
    t.addEntry(QStringLiteral("A"), 7, QStringLiteral("Adams"), QStringLiteral("Tom"), QString(), QStringLiteral("Boston"));
    t.addNumber(QStringLiteral("A"), 7, QStringLiteral("6175551234"), QStringLiteral("12"));
    t.addNumber(QStringLiteral("A"), 7, QStringLiteral("5551234"));
    t.db.execute(QStringLiteral("INSERT INTO \"PhoneNumbers_A\" (EntryID, PhoneNumber) VALUES (99, '1234567')")); // an orphan
    QVERIFY(copyEntry(t.db, QStringLiteral("A"), QStringLiteral("B"), 7));
    QVERIFY(copyEntry(t.db, QStringLiteral("A"), QStringLiteral("B"), 7));
    QCOMPARE(t.count(QStringLiteral("PhoneBook_B"), QStringLiteral("EntryID IN (1, 2) AND City = 'Boston'")), 2);
    // Each copy brings both numbers under the new EntryID. Two copies make four numbers in B,
    // which is the total checked again at the end.
    QCOMPARE(t.count(QStringLiteral("PhoneNumbers_B"), QStringLiteral("EntryID = 2")), 2);
    // No entry: nothing is appended, and no number joins another entry.
    QVERIFY(!copyEntry(t.db, QStringLiteral("A"), QStringLiteral("B"), 99));
    QCOMPARE(t.count(QStringLiteral("PhoneNumbers_B")), 4);
}

void TestStore::copyIntoFullBookChangesNothing()
{
    TestDatabase t;
    t.addBook(QStringLiteral("A"));
    t.addBook(QStringLiteral("B"));
    t.addEntry(QStringLiteral("A"), 1, QStringLiteral("Adams"));
    t.addNumber(QStringLiteral("A"), 1, QStringLiteral("6175551234"));
    // One entry with the highest number, 32767, is enough to make the book count as full: the next
    // number would be 32768, which the table refuses.
    t.addEntry(QStringLiteral("B"), 32767, QStringLiteral("Last"));
    // The cast discards the result, which is of no interest when the call is expected to throw.
    QVERIFY_THROWS_EXCEPTION(DbError, static_cast<void>(copyEntry(t.db, QStringLiteral("A"), QStringLiteral("B"), 1)));
    QCOMPARE(t.count(QStringLiteral("PhoneBook_B")), 1);
    QCOMPARE(t.count(QStringLiteral("PhoneNumbers_B")), 0);
}

void TestStore::fieldHelpers()
{
    // A null field becomes an empty text or 0, so callers can show or count it without asking
    // first. Numbers turn into their decimal text.
    QCOMPARE(FieldToText(QVariant()), QString());
    QCOMPARE(FieldToText(QVariant(QStringLiteral("Smith"))), QStringLiteral("Smith"));
    QCOMPARE(FieldToText(QVariant(7)), QStringLiteral("7"));
    QCOMPARE(FieldToInt(QVariant()), 0);
    QCOMPARE(FieldToInt(QVariant(qlonglong(42))), 42);
    QCOMPARE(FieldToInt(QVariant(QStringLiteral("12"))), 12);
    // Text that is no number is an error and is not quietly taken as 0, which is what a null
    // gives. The text 12 above is accepted.
    QVERIFY_THROWS_EXCEPTION(DbError, FieldToInt(QVariant(QStringLiteral("abc"))));
    // The second argument is the result for true and the third the result for false.
    QCOMPARE(ChooseValue(false, 1, 2).toInt(), 2);
    QCOMPARE(ChooseValue(true, 1, 2).toInt(), 1);
}

void TestStore::extractPathPart_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    // The split comes after the last slash, and the slash stays with the directory, so joining the
    // two parts gives the path again.
    QTest::newRow("full path") << "/opt/pb/ondrevo" << "/opt/pb/" << "ondrevo";
    // A path without a slash has an empty directory part, and the root is the opposite case with
    // an empty file part.
    QTest::newRow("bare name") << "ondrevo" << "" << "ondrevo";
    QTest::newRow("root") << "/" << "/" << "";
    // The path is 303 characters long and its file part is the single x at the end, so the
    // directory is the path without its last character. Neither part may be cut at a fixed length.
    const QString deep = QStringLiteral("/") + QString(300, QLatin1Char('d')) + QStringLiteral("/x");
    QTest::newRow("longer than 255") << deep << deep.left(deep.size() - 1) << "x";
}

void TestStore::extractPathPart()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QCOMPARE(ExtractPathPart(path, true), directory);
    QCOMPARE(ExtractPathPart(path, false), file);
}

void TestStore::lengthsCountCharactersAsTheFileDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii") << QStringLiteral("Smith") << 5;
    QTest::newRow("accents") << QStringLiteral("Éloïse Čapek") << 12;
    // The letters and blanks before the emoji make 19, so the text has 20 characters, although
    // QString::size gives 21 because the emoji takes two UTF-16 units.
    QTest::newRow("emoji at the end") << QStringLiteral("Nineteen letters ab\U0001F600") << 20;
    QTest::newRow("emoji only") << QStringLiteral("\U0001F600\U0001F601") << 2;
    // Half of a surrogate pair on its own still counts as one character, so the length of a text
    // that is not valid UTF-16 is defined too.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << 1;
}

// The one length rule agrees with the file's own checks (SQLite's length()), and a cut never
// leaves half a character behind.
void TestStore::lengthsCountCharactersAsTheFileDoes()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    QCOMPARE(store::characterCount(text), characters);
    // A lone surrogate has no valid UTF-8 form, so such a text cannot reach the engine unchanged
    // and there is nothing to compare it with. The empty text is left out of this comparison as
    // well.
    if (!text.isEmpty() && text.isValidUtf16()) {
        TestDatabase t;
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT length(?1)"), {text}).toInt(), characters);
    }
    // Each limit from 0 to one above the length is tried. For the two emoji a limit of 1 must give
    // the first one whole, which is two UTF-16 units, and a limit of 3 must give the text
    // unchanged.
    for (int n = 0; n <= characters + 1; ++n) {
        const QString cut = store::firstCharacters(text, n);
        QCOMPARE(store::characterCount(cut), std::min(n, characters));
        QVERIFY(text.startsWith(cut));
        if (text.isValidUtf16())
            QVERIFY(cut.isValidUtf16());
        // A text fits when the limit is at least its length: the five letters of Smith fit in 5
        // and 6 but not in 4.
        QCOMPARE(store::fitsIn(text, n), n >= characters);
    }
}

void TestStore::summaryValuesAreBounded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << QStringLiteral("Main Street") << QStringLiteral("Main Street");
    // Each control character becomes one blank, so the carriage return and the line feed together
    // give two. A value then cannot break the line it is shown on.
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\tc") << QStringLiteral("a  b c");
    // At most 80 characters are shown, followed by an ellipsis and the full length, so the reader
    // can tell how much was left out.
    QTest::newRow("long") << QString(100000, QLatin1Char('9')) << QString(80, QLatin1Char('9')) + QStringLiteral("\u2026 (100000 characters)");
    // The text has 79 letters and two emoji, 81 characters in all. The 80th is the first emoji,
    // which must be shown whole and not cut between its two UTF-16 units.
    QTest::newRow("emoji at the cut") << QString(79, QLatin1Char('a')) + QStringLiteral("\U0001F600\U0001F600")
                                      << QString(79, QLatin1Char('a')) + QStringLiteral("\U0001F600\u2026 (81 characters)");
}

void TestStore::summaryValuesAreBounded()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(store::shownValue(value), shown);
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QString::number(i);
    // The heading gives the full count of 25, while the list stops after 20 items and says that 5
    // more follow. The items count from 0, so the last one shown is 19.
    const QString list = store::listed(QStringLiteral("Numbers"), many);
    QVERIFY(list.startsWith(QStringLiteral("\nNumbers (25):\n  0\n")));
    QVERIFY(list.endsWith(QStringLiteral("\n  19\n  ... and 5 more")));
    // An empty list gives no text at all, not even its heading, so callers can append the result
    // without a test of their own.
    QCOMPARE(store::listed(QStringLiteral("None"), {}), QString());
}

void TestStore::transactionsAndSavepoints()
{
    TestDatabase t;
    t.addBook(QStringLiteral("A"));
    {
        Transaction outer(t.db);
        t.addEntry(QStringLiteral("A"), 1, QStringLiteral("Kept"));
        {
            // The savepoint stands inside the open transaction. Leaving the block without
            // releasing it undoes entry 2 alone, and the outer transaction can still commit entry
            // 1.
            Savepoint inner(t.db, QStringLiteral("one"));
            t.addEntry(QStringLiteral("A"), 2, QStringLiteral("Undone"));
        } // not released: rolled back
        outer.commit();
    }
    QCOMPARE(t.count(QStringLiteral("PhoneBook_A")), 1);
    {
        // A transaction that goes out of scope without commit is rolled back, so an exception on
        // the way out of a block undoes its changes as well.
        Transaction dropped(t.db);
        t.addEntry(QStringLiteral("A"), 3, QStringLiteral("Gone"));
    }
    QCOMPARE(t.count(QStringLiteral("PhoneBook_A")), 1);
    // A record set's row cache does not outlive a rollback.
    RecordSet rs(t.db, entryTable(QStringLiteral("A")));
    rs.setIndex(QStringLiteral("PrimaryKey"));
    rs.moveFirst();
    {
        Transaction dropped(t.db);
        // The row is changed behind the record set's back by a plain statement. The record set
        // must show the new value at once and, after the rollback, the old one, so whatever it
        // holds of the row has to be given up in both cases.
        t.db.execute(QStringLiteral("UPDATE \"PhoneBook_A\" SET LastName = 'Temp'"));
        QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), QStringLiteral("Temp"));
    }
    QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), QStringLiteral("Kept"));
}

namespace {
// The stored SQL text of every table and index, by name.
QMap<QString, QString> storedSchema(Database &db)
{
    QMap<QString, QString> schema;
    // Indexes that SQLite makes by itself for a constraint have no SQL text, so the condition
    // leaves them out.
    Query q = db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL"));
    while (q.next())
        schema.insert(q.value(0).toString(), q.value(1).toString());
    return schema;
}
} // namespace

void TestStore::repairMakesTablesFromItsOwnDefinitions_data()
{
    // The carrier is the table or index whose stored definition is altered, and the tail is the
    // text put behind that definition. A table and an index are each tried with both kinds of
    // tail.
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<QString>("tail");
    // %1 is the folder of the database.
    QTest::newRow("table attaches a file") << "PhoneBook_Home" << "; ATTACH '%1planted.db' AS p; CREATE TABLE p.t(x)";
    QTest::newRow("table makes a book") << "PhoneBook_Home" << "; CREATE TABLE \"PhoneBook_Planted\" (x)";
    QTest::newRow("index attaches a file") << "~PhoneNumbers_Home.EntryID" << "; ATTACH '%1planted.db' AS p; CREATE TABLE p.t(x)";
    QTest::newRow("index makes a book") << "~PhoneBook_Home.FirstName" << "; CREATE TABLE \"PhoneBook_Planted\" (x)";
}

// A damaged file whose stored schema carries more statements: Repair runs none of them, and
// the repaired file's tables and indexes are exactly those the program makes.
void TestStore::repairMakesTablesFromItsOwnDefinitions()
{
    QFETCH(QString, carrier);
    QFETCH(QString, tail);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addBook(QStringLiteral("Work"));
    for (int id = 1; id <= 20; ++id) {
        t.addEntry(QStringLiteral("Home"), id, QStringLiteral("Last%1").arg(id), QString(), QStringLiteral("Firm"));
        t.addNumber(QStringLiteral("Home"), id, QStringLiteral("617555%1").arg(1000 + id));
    }
    t.addEntry(QStringLiteral("Work"), 1, QStringLiteral("Worker"));
    // The definitions as the program wrote them, taken before anything is altered. The repaired
    // file is compared with them text by text at the end.
    const QMap<QString, QString> ownSchema = storedSchema(t.db);
    t.db.close();
    // The carrier's own definition stays in front, so the stored text begins as expected and the
    // extra statement follows its end.
    const QString crafted = ownSchema.value(carrier) + QString(tail).replace(QStringLiteral("%1"), t.appDir());
    int exitCode = -1;
    // With writable_schema on, SQLite lets an UPDATE change the stored definitions directly,
    // without running them. The Company index keeps its entries but now claims to cover City, so
    // its contents no longer match the rows and the file counts as damaged.
    const QString out = sqliteTool(t.database(),
                                   QStringLiteral("PRAGMA writable_schema=ON;\n"
                                                  "UPDATE sqlite_master SET sql = %1 WHERE name = %2;\n"
                                                  // the damage: an index that no longer matches its rows
                                                  "UPDATE sqlite_master SET sql = 'CREATE INDEX \"~PhoneBook_Home.Company\" "
                                                  "ON \"PhoneBook_Home\" (\"City\")' WHERE name = '~PhoneBook_Home.Company';\n")
                                       .arg(sqlText(crafted), sqlText(carrier)),
                                   &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(out));
    // Editing the file must not have made planted.db, otherwise the later check could not tell
    // whether the repair did.
    QVERIFY2(!QFile::exists(t.appDir() + QStringLiteral("planted.db")), "the file alone already ran the text");

    OpenPhoneDatabase(t.db, t.database());
    // The file still opens in this state, and this line makes sure that it is really damaged. On a
    // sound file the repair would prove nothing.
    QVERIFY(t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"));
    const RepairReport report = RepairDatabase(t.db, t.appDir());
    QVERIFY(report.wasDamaged);
    QVERIFY(!QFile::exists(t.appDir() + QStringLiteral("planted.db")));
    QCOMPARE(t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(storedSchema(t.db), ownSchema);
    QCOMPARE(t.count(entryTable(QStringLiteral("Home"))), 20);
    QCOMPARE(t.count(numberTable(QStringLiteral("Home"))), 20);
    QCOMPARE(t.count(entryTable(QStringLiteral("Work"))), 1);
    // The damage is confined to definitions and one index, so the rows are all still readable and
    // none may be reported as lost.
    QCOMPARE(report.rowsLost, 0);
}

void TestStore::booksNamedLikeAnotherBooksIndex_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("legacyIndexes"); // the first book's indexes named as older files have them
    QTest::newRow("x, then x.Company") << "x" << "x.Company" << false;
    QTest::newRow("x.Company, then x") << "x.Company" << "x" << false;
    QTest::newRow("an older file's x, then x.Company") << "x" << "x.Company" << true;
    // SQLite keeps tables and indexes in one set of names and ignores ASCII letter case in it, so
    // a name that differs in case alone can collide as well.
    QTest::newRow("an older file's x, then X.lastname") << "x" << "X.lastname" << true;
    // This row is about the numbers table: its index on EntryID is the one whose name comes close
    // to the table of the second book.
    QTest::newRow("an older file's x, then x.EntryID") << "x" << "x.EntryID" << true;
}

// Any two names coexist, also where one book's table name is another's index name.
void TestStore::booksNamedLikeAnotherBooksIndex()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, legacyIndexes);
    TestDatabase t;
    t.addBook(first);
    t.addEntry(first, 1, QStringLiteral("Adams"));
    if (legacyIndexes) {
        // Each index is dropped under its current name and made again under the older one with the
        // same columns and uniqueness, which gives the first book the look of one from an older
        // file.
        for (const QString &table : {entryTable(first), numberTable(first)}) {
            const auto &defs = table == entryTable(first) ? entryIndexes() : numberIndexes();
            for (const IndexDef &def : defs) {
                t.db.execute(QStringLiteral("DROP INDEX ") + quoteIdentifier(storedIndexName(table, def.name)));
                QStringList cols;
                for (const QString &c : def.columns)
                    cols << quoteIdentifier(c);
                t.db.execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                 .arg(def.unique ? QStringLiteral("UNIQUE ") : QString(),
                                      quoteIdentifier(legacyIndexName(table, def.name)), quoteIdentifier(table),
                                      cols.join(QStringLiteral(", "))));
            }
        }
    }
    // This is the step in which a clash of names would show: the second book's tables have to be
    // created while the first book's indexes exist.
    createPhoneBook(t.db, second);
    t.addEntry(second, 1, QStringLiteral("Baker"));
    for (const QString &book : {first, second}) {
        RecordSet rs(t.db, entryTable(book));
        rs.setIndex(QStringLiteral("LastName"));
        rs.moveFirst();
        QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), book == first ? QStringLiteral("Adams") : QStringLiteral("Baker"));
    }
    // Nothing in the file may be taken for an object the program does not know, including a table
    // whose name looks like an index and an index under its older name.
    QVERIFY(foreignObjects(t.db).empty());
    QCOMPARE(t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Either can go again without the other.
    deletePhoneBook(t.db, first);
    RecordSet rs(t.db, entryTable(second));
    rs.setIndex(QStringLiteral("LastName"));
    rs.moveFirst();
    QCOMPARE(rs.field(QStringLiteral("LastName")).toString(), QStringLiteral("Baker"));
}

void TestStore::oneStatementPerCall_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("withValues");
    QTest::addColumn<bool>("accepted");
    const QString two = QStringLiteral("INSERT INTO \"PhoneBook_A\" (EntryID) VALUES (1); INSERT INTO \"PhoneBook_A\" (EntryID) VALUES (2)");
    QTest::newRow("two statements") << two << false << false;
    QTest::newRow("two statements, bound") << two << true << false;
    // A trailing comment is refused although it would do nothing: after the first statement's end
    // nothing but white space may follow, as the next row shows.
    QTest::newRow("a comment after") << QStringLiteral("INSERT INTO \"PhoneBook_A\" (EntryID) VALUES (1); -- note") << false << false;
    QTest::newRow("one, ended") << QStringLiteral("INSERT INTO \"PhoneBook_A\" (EntryID) VALUES (1);  \n") << false << true;
    QTest::newRow("one, bound") << QStringLiteral("INSERT INTO \"PhoneBook_A\" (EntryID) VALUES (1)") << true << true;
}

// Both forms of execute run exactly one statement: more is refused before anything runs.
void TestStore::oneStatementPerCall()
{
    QFETCH(QString, sql);
    QFETCH(bool, withValues);
    QFETCH(bool, accepted);
    TestDatabase t;
    t.addBook(QStringLiteral("A"));
    bool refused = false;
    try {
        // Giving a value list, even an empty one, selects the other form of execute. Both have to
        // apply the same rule.
        if (withValues)
            t.db.execute(sql, {});
        else
            t.db.execute(sql);
    } catch (const DbError &e) {
        refused = true;
        QVERIFY2(e.message().contains(QLatin1String("one statement")), qPrintable(e.message()));
    }
    QCOMPARE(refused, !accepted);
    // For the refused texts the count is 0 and not 1, so the first of two statements has not run
    // either: the check comes before the execution.
    QCOMPARE(t.count(entryTable(QStringLiteral("A"))), accepted ? 1 : 0);
}

// A loop over a query's rows that runs the same query inside goes on where it was.
void TestStore::sameStatementInsideItsOwnLoop()
{
    TestDatabase t;
    t.addBook(QStringLiteral("A"));
    for (int id = 1; id <= 3; ++id)
        t.addEntry(QStringLiteral("A"), id, QStringLiteral("N%1").arg(id));
    const QString sql = QStringLiteral("SELECT EntryID FROM \"PhoneBook_A\" WHERE EntryID >= ?1 ORDER BY EntryID");
    QList<int> outer, inner;
    Query q = t.db.query(sql);
    q.bind(1, 1);
    // The limit of ten rows ends the loop if the inner query were to restart the outer one.
    // Without it such an error would keep the test running for ever.
    while (q.next() && outer.size() < 10) {
        outer << q.value(0).toInt();
        // The text is the same as that of the loop still running, so this query needs a statement
        // of its own. Sharing one would reset the outer loop and change its bound value from 1 to
        // 3.
        Query again = t.db.query(sql);
        again.bind(1, 3);
        while (again.next())
            inner << again.value(0).toInt();
    }
    QCOMPARE(outer, (QList<int>{1, 2, 3}));
    // Each of the three rounds of the outer loop reads the rows from 3 on, which is one row, so
    // the value 3 appears three times.
    QCOMPARE(inner, (QList<int>{3, 3, 3}));
    // Once the loop is over, the cached statement serves again.
    QCOMPARE(t.db.scalar(sql, {2}).toInt(), 2);
}

namespace {
// Puts a copy of the database, changed by one row, in the file's place, as a backup put back or
// another program's pack would: the old file lives on under OldPB.mdb for whoever holds it.
void replaceUnderneath(TestDatabase &t, const QString &city)
{
    const QString copy = t.appDir() + QStringLiteral("copy.mdb");
    QVERIFY(QFile::copy(t.database(), copy));
    {
        // The block closes this connection before the copy takes its new name, so the change is
        // completely written by then.
        Database other;
        OpenPhoneDatabase(other, copy);
        other.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET City = ?1"), {city});
    }
    // The second name has to be made first: the rename takes away the old file's name, and without
    // another one nothing could be opened under OldPB.mdb.
    QVERIFY(::link(QFile::encodeName(t.database()).constData(), QFile::encodeName(t.appDir() + kOldFile).constData())
            == 0);
    // rename replaces the name in one step, so there is no moment without a file in the database's
    // place. QFile::encodeName gives the path in the bytes the file system uses.
    QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(t.database()).constData()) == 0);
}
} // namespace

// A second owner is refused, by the lock file while it is there and by the lock on the database
// file itself when the lock file has been deleted or the file is reached through another name.
void TestStore::ownerLockKeepsASecondOwnerOut()
{
    TestDatabase t;
    t.db.close();
    const QString side = t.database() + QStringLiteral(".lock");
    OwnerLock first;
    QVERIFY(first.take(t.database()));
    QVERIFY(QFile::exists(side));
    OwnerLock second;
    QVERIFY(!second.take(t.database()));
    // While the lock file is there, the message can tell who holds the database. Both owners live
    // in this test's process, so the process number in it is the test's own.
    QVERIFY2(second.refusal().startsWith(QStringLiteral("The Phone Book database %1 is in use by another running "
                                                        "program (")
                                             .arg(t.database())),
             qPrintable(second.refusal()));
    QVERIFY2(second.refusal().contains(QStringLiteral(", process %1 on ").arg(QCoreApplication::applicationPid())),
             qPrintable(second.refusal()));

    // With the lock file deleted, the lock on the database file still refuses the second owner. It
    // does not say who holds it, so the message names no process.
    QVERIFY(QFile::remove(side));
    QVERIFY(!second.take(t.database()));
    QVERIFY2(second.refusal().contains(QLatin1String("is in use by another running program. Only one program")),
             qPrintable(second.refusal()));
    QVERIFY(!QFile::exists(side)); // the refused one leaves no lock file of its own behind

    const QString other = t.appDir() + QStringLiteral("other/");
    QVERIFY(QDir().mkpath(other));
    // A hard link gives the same file a second path in another folder. The lock file of that path
    // would lie in the other folder and does not exist, so the refusal has to come from the file
    // itself.
    QVERIFY(::link(QFile::encodeName(t.database()).constData(), QFile::encodeName(other + kDatabaseFile).constData())
            == 0);
    QVERIFY(!second.take(other + kDatabaseFile));

    // After the release the second owner gets the database, and the first is then kept out even
    // through the other path. The lock can therefore change hands in both directions.
    first.release();
    QVERIFY(second.take(t.database()));
    QVERIFY(!first.take(other + kDatabaseFile));
}

// Pack and repair hand the lock over to the file that takes the database's place: a second owner
// is kept out of the new file, and the old one is let go.
void TestStore::ownerLockMovesWithTheFileThatTakesItsPlace()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    OwnerLock owner;
    QVERIFY(owner.take(t.database()));
    // Packing puts a new file in the database's place and keeps the old one under kOldFile. The
    // owner object is not passed in, yet its lock must follow to the new file.
    PackDatabase(t.db, t.appDir());
    QVERIFY(QFile::exists(t.appDir() + kOldFile));
    // The lock file is removed so that the next check depends on the lock of the new database file
    // alone.
    QVERIFY(QFile::remove(t.database() + QStringLiteral(".lock")));
    OwnerLock second;
    QVERIFY(!second.take(t.database()));
    // The old file can be taken now, which shows that the lock moved and was not merely added to
    // the new file.
    QVERIFY(second.take(t.appDir() + kOldFile));
    second.release();

    // A handover that is not committed leaves the lock where it was.
    const QString copy = t.appDir() + QStringLiteral("copy.mdb");
    QVERIFY(QFile::copy(t.database(), copy));
    {
        // While the handover exists, the file meant to take over is already locked, so nobody can
        // claim it in between. Leaving the block without a commit lets the copy go again and keeps
        // the lock on the database.
        OwnerLock::Handover handover(t.database(), copy);
        QVERIFY(!second.take(copy));
    }
    QVERIFY(second.take(copy));
    second.release();
    QVERIFY(!second.take(t.database()));
}

// No file yet: the lock file keeps a second program from making one at the same time; once the
// file is made, its own lock keeps the second out without the lock file.
void TestStore::ownerLockOfANewDatabase()
{
    TestDir dir;
    OwnerLock first;
    // take succeeds although there is no database file, with the lock file as the only means of
    // keeping others out.
    QVERIFY(first.take(dir.database()));
    OwnerLock second;
    QVERIFY(!second.take(dir.database()));
    Database db;
    QVERIFY(CreateDatabase(db, dir.database()));
    // holdFile adds the lock on the file that now exists. It has to come after the creation, since
    // before it there was no file to lock.
    QVERIFY(first.holdFile());
    QVERIFY(QFile::remove(dir.database() + QStringLiteral(".lock")));
    QVERIFY(!second.take(dir.database()));
}

void TestStore::maintenanceRefusesAFileReplacedUnderneath_data()
{
    QTest::addColumn<bool>("repair");
    QTest::newRow("pack") << false;
    QTest::newRow("repair") << true;
}

// The connection still reads the old file; a copy of it must not take the place of the file now
// there, which holds changes of its own.
void TestStore::maintenanceRefusesAFileReplacedUnderneath()
{
    QFETCH(bool, repair);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QString(), QString(), QStringLiteral("Boston"));
    // isFileAt tells whether the open connection's file is still the one found under that path.
    // The path does not change in this test, so comparing paths would not notice the exchange.
    QVERIFY(t.db.isFileAt(t.database()));
    replaceUnderneath(t, QStringLiteral("Saved in the new file"));
    QVERIFY(!t.db.isFileAt(t.database()));
    // The hash is taken after the exchange: it is the new file that has to survive unchanged, not
    // the one the connection reads.
    const QByteArray now = fileHash(t.database());
    try {
        if (repair)
            RepairDatabase(t.db, t.appDir());
        else
            PackDatabase(t.db, t.appDir());
        QFAIL("the file now in the database's place was replaced");
    } catch (const DbError &e) {
        // Pack stops before it replaces anything; a whole file's repair already at its first write.
        QVERIFY2(e.message().contains(QLatin1String("another program"))
                     && e.message().contains(QLatin1String("start it again")),
                 qPrintable(e.message()));
    }
    QCOMPARE(fileHash(t.database()), now);
    // The file that packing or repairing builds before the exchange must not be left behind after
    // a refusal.
    QVERIFY(!QFile::exists(t.appDir() + kNewFile));
    Database fresh;
    OpenPhoneDatabase(fresh, t.database());
    QCOMPARE(fresh.scalar(QStringLiteral("SELECT City FROM \"PhoneBook_Home\"")).toString(),
             QStringLiteral("Saved in the new file"));
    // The refusal depends on the connection and not on the file: one that was opened after the
    // exchange may pack it, and the change made in the new file is kept.
    PackDatabase(fresh, t.appDir()); // the file's own connection packs it
    QCOMPARE(fresh.scalar(QStringLiteral("SELECT City FROM \"PhoneBook_Home\"")).toString(),
             QStringLiteral("Saved in the new file"));
}

void TestStore::enginesCausesAreNamed_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("full phone book") << "full book"
                                     << "The phone book is full (32,767 entries).";
    QTest::newRow("file replaced underneath")
        << "replaced"
        << "The Phone Book database file was replaced or moved by another program after this program opened it, so "
           "the change was not saved. Close this program and start it again to use the file now in its place.";
    QTest::newRow("no room") << "full disk"
                             << "The disk is full (database or disk is full): the change could not be written. "
                                "Make room on the disk, then try again.";
    // The other rows get a text of their own, while this one shows that a failed check without one
    // passes through in the engine's words, which name the field and its range.
    QTest::newRow("another check keeps the engine's words")
        << "phone type"
        << "CHECK constraint failed: PhoneType: a whole number from 0 to 255";
}

// The engine's words for a few failures are put as the user needs them, for every command.
void TestStore::enginesCausesAreNamed()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addBook(QStringLiteral("Full"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    t.addEntry(QStringLiteral("Full"), 32767, QStringLiteral("Last"));
    // Each case prepares its state first and leaves the failing write in this function, so that an
    // error in the preparation is not mistaken for the expected one.
    std::function<void()> write;
    if (failure == QLatin1String("full book")) {
        // Full holds a single entry with the number 32767, so the copy would need number 32768 and
        // the check on EntryID fails.
        write = [&] { static_cast<void>(copyEntry(t.db, QStringLiteral("Home"), QStringLiteral("Full"), 1)); };
    } else if (failure == QLatin1String("replaced")) {
        replaceUnderneath(t, QStringLiteral("Elsewhere"));
        write = [&] { t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Baker")); };
    } else if (failure == QLatin1String("full disk")) {
        // The file may not grow beyond its present number of pages. SQLite then reports a full
        // database as soon as the free room in the existing pages is used up, without a disk that
        // is really full.
        const qint64 pages = t.db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        t.db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        write = [&] {
            // The first rows may still fit into pages that are partly empty, so the loop goes on
            // well beyond that. It ends by the exception of the first row that needs another page.
            for (int id = 2; id < 5000; ++id)
                t.addEntry(QStringLiteral("Home"), id, QString(20, QLatin1Char('x')));
        };
    } else {
        write = [&] { t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QString(), 256); };
    }
    try {
        write();
        QFAIL("the write succeeded");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), message);
    }
}

namespace {
// Garbage over whole pages, as a failing disk leaves them.
void destroyPages(const QString &path, const QList<qint64> &pages, int pageSize)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray junk(pageSize, '\0');
    // The pattern repeats the same bytes in each run. It starts with 11, which is none of the four
    // values SQLite uses for the type of a tree page.
    for (int i = 0; i < pageSize; ++i)
        junk[i] = char((i * 37 + 11) % 256);
    for (qint64 page : pages) {
        QVERIFY(file.seek((page - 1) * pageSize));
        QCOMPARE(file.write(junk), qint64(pageSize));
    }
}

// One b-tree of a file as SQLite's dbstat describes it.
struct TreeMap {
    qint64 root = 0;
    // A tree of a single page has its root as its leaf. The root is in neither of the two lists
    // below, so both are empty then.
    bool rootIsLeaf = true;
    QList<qint64> interior; // without the root
    QList<qint64> leaves;   // in key order
    QList<qint64> overflow;
    // A table: for each row in rowid order, the pages that hold it (its leaf and overflow pages).
    // An index: for each entry in index order, the pages from the root down to the one holding it.
    std::vector<QList<qint64>> items;
};

// Reads the shape of a tree from dbstat in two passes: the query sorts its pages by kind and
// remembers each by its path, then visit walks the paths down from the root to list the items in
// key order. The file must still be undamaged.
TreeMap treeMap(Database &db, const QString &name, bool table)
{
    struct Node {
        qint64 page;
        bool leaf;
        int cells;
    };
    QHash<QString, Node> byPath;
    QHash<QString, QList<qint64>> overflowOfCell;
    TreeMap map;
    Query q =
        db.query(QStringLiteral("SELECT path, pageno, pagetype, ncell FROM dbstat WHERE name = ?1 ORDER BY path"));
    q.bind(1, name);
    while (q.next()) {
        const QString path = q.value(0).toString();
        const QString type = q.value(2).toString();
        if (type == QLatin1String("overflow")) {
            // The path of an overflow page is that of its cell, a plus sign and its place in the
            // chain. The part before the plus sign therefore collects the pages of one cell, in
            // chain order because the query sorts by path.
            overflowOfCell[path.section(QLatin1Char('+'), 0, 0)] << q.value(1).toLongLong();
            map.overflow << q.value(1).toLongLong();
            continue;
        }
        const Node node{q.value(1).toLongLong(), type == QLatin1String("leaf"), q.value(3).toInt()};
        byPath.insert(path, node);
        if (path == QLatin1String("/")) {
            map.root = node.page;
            map.rootIsLeaf = node.leaf;
        } else {
            (node.leaf ? map.leaves : map.interior) << node.page;
        }
    }
    // In key order: an interior page's children, with an index's entries between them.
    std::function<void(const QString &, QList<qint64>)> visit = [&](const QString &path, QList<qint64> above) {
        const Node node = byPath.value(path);
        above << node.page;
        // dbstat writes a cell's number as three hexadecimal digits, so cell 10 of the root has
        // the path /00a, and the page below it has /00a/.
        const auto cellPath = [&](int i) { return path + QStringLiteral("%1").arg(i, 3, 16, QLatin1Char('0')); };
        // An interior page with n cells has n + 1 children, the last of which hangs on the page
        // itself. The loop therefore runs to n inclusive, and the last round has a child but no
        // cell.
        for (int i = 0; i <= node.cells; ++i) {
            if (!node.leaf)
                visit(cellPath(i) + QLatin1Char('/'), above);
            // The cells of a table's interior pages hold no rows but keys to find the way, so they
            // are passed over. In an index each interior cell is an entry, which comes after its
            // left child in order.
            if (i == node.cells || (!node.leaf && table))
                continue;
            map.items.push_back((table ? QList<qint64>{node.page} : above) + overflowOfCell.value(cellPath(i)));
        }
    };
    visit(QStringLiteral("/"), {});
    return map;
}

// The book that the damage table repairs, made once and copied for each row: 32,767 entries with
// three numbers each, a second book, and sync records whose cards run over several pages.
struct DamageBook {
    // The folder belongs to this object and lasts as long as it does, because each damage case
    // copies its file from there.
    TestDir dir;
    int pageSize = 0;
    qint64 pageCount = 0;
    QSet<qint64> schemaPages;
    QHash<QString, TreeMap> trees;                 // tables and indexes by their stored name
    QMap<QString, std::vector<QVariantList>> rows; // each table's rows (rowid first), rowid order
    // For each table, its indexes' stored names, the program's first (its primary key) first.
    QHash<QString, QStringList> indexes;

    const TreeMap &tree(const QString &name) const { return *trees.constFind(name); }
    const std::vector<QVariantList> &rowsOf(const QString &table) const { return *rows.constFind(table); }
};

void fillDamageBook(Database &db)
{
    const char *last[] = {"Smith",  "Müller", "Nguyen",  "O'Brien",  "Søren",
                          "García", "Lee",    "Ivanova", "Kowalski", "Brown"};
    const char *first[] = {"Anna", "Bo", "Chloé", "Dmitri", "Eve", "Farid", "Grace", "Hiro", "Iris"};
    for (const QString &book : {QStringLiteral("Big"), QStringLiteral("Second")})
        createPhoneBook(db, book);
    createOwnTable(db, ownTable(syncLinkTable(QStringLiteral("Big"))));
    createOwnTable(db, ownTable(syncCardTable(QStringLiteral("Big"))));
    // One transaction covers more than 130,000 rows. Without it each insert would be committed by
    // itself, which would take far longer.
    Transaction tx(db);
    const auto fill = [&](const QString &book, int entries, int numbersEach) {
        const QString entrySql =
            QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company, Address1, City, "
                           "State, Zip, EMailAddress, Comment) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
                .arg(quoteIdentifier(entryTable(book)));
        const QString numberSql = QStringLiteral("INSERT INTO %1 (EntryID, PhoneNumber, Extension, PhoneType, Notes) "
                                                 "VALUES (?1, ?2, ?3, ?4, ?5)")
                                      .arg(quoteIdentifier(numberTable(book)));
        for (int id = 1; id <= entries; ++id) {
            const QString name = QString::fromUtf8(last[id % 10]);
            // The remainders give the names and other fields different periods, so equal keys are
            // frequent but whole rows still differ. Entry 12 gets the last name Nguyen, the first
            // name Dmitri and the company Acme; an entry whose number is no multiple of 4 has a
            // null company.
            db.execute(entrySql,
                       {id, name, QString::fromUtf8(first[id % 9]),
                        id % 4 ? QVariant() : QVariant(QStringLiteral("Acme")),
                        QStringLiteral("%1 Main St").arg(id % 997), QStringLiteral("Springfield"), QStringLiteral("MA"),
                        QStringLiteral("0%1").arg(2100 + id % 800), QStringLiteral("e%1@example.com").arg(id),
                        id % 3 ? QString() : QStringLiteral("met in %1").arg(1990 + id % 30)});
            for (int n = 0; n < numbersEach; ++n)
                db.execute(numberSql,
                           {id, QStringLiteral("617555%1").arg((id * 7 + n) % 10000, 4, 10, QLatin1Char('0')),
                            n == 0 ? QStringLiteral("%1").arg(id % 100) : QString(QLatin1String("")), n + 1,
                            n == 1 ? QStringLiteral("evenings") : QString(QLatin1String(""))});
        }
    };
    // Big is filled up to the highest entry number so that its trees grow an interior level below
    // the root, which the damage cases need.
    fill(QStringLiteral("Big"), 32767, 3);
    fill(QStringLiteral("Second"), 300, 2);
    db.execute(QStringLiteral("INSERT INTO %1 VALUES ('http://127.0.0.1/', 'book', 'me', 'token-1')")
                   .arg(quoteIdentifier(syncLinkTable(QStringLiteral("Big")))));
    for (int card = 1; card <= 60; ++card)
        db.execute(
            QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)")
                .arg(quoteIdentifier(syncCardTable(QStringLiteral("Big")))),
            {QStringLiteral("/book/%1.vcf").arg(card), card, QStringLiteral("uid-%1").arg(card),
             QStringLiteral("\"e%1\"").arg(card),
             QStringLiteral("BEGIN:VCARD\nNOTE:%1\nEND:VCARD").arg(QString(4000 + card * 97, QChar(u'a' + card % 26))),
             QStringLiteral("mapped %1").arg(card)});
    tx.commit();
}

const DamageBook &damageBook()
{
    // A static local is made at the first call and kept, so the cost of filling the book arises
    // once. The result is const because the cases share it.
    static const std::unique_ptr<DamageBook> book = [] {
        auto b = std::make_unique<DamageBook>();
        Database db;
        if (!CreateDatabase(db, b->dir.database()))
            qFatal("the damage book could not be made");
        fillDamageBook(db);
        b->pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        b->pageCount = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        // The pages of the schema table are remembered so that the random damage can avoid them.
        // Its root is among them, and so are any leaves and interior pages it has.
        const TreeMap schema = treeMap(db, QStringLiteral("sqlite_schema"), true);
        for (const qint64 page : schema.leaves + schema.interior + QList<qint64>{schema.root})
            b->schemaPages.insert(page);
        for (const QString &table : db.tableNames()) {
            const TableDef def = ownTable(table);
            b->trees.insert(table, treeMap(db, table, true));
            std::vector<QVariantList> &rows = b->rows[table];
            Query q = db.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(quoteIdentifier(table)));
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.columnCount(); ++i)
                    row << q.value(i);
                rows.push_back(row);
            }
            for (const IndexDef &index : *def.indexes) {
                if (!index.where.isEmpty())
                    continue; // a partial index lists only some rows (the stale sort keys: none here)
                const QString stored = storedIndexName(table, index.name);
                b->indexes[table] << stored;
                // For an index, treeMap lists the items in index order, which is not yet the order
                // of the table's rows. The lines below find out which row each item belongs to.
                TreeMap map = treeMap(db, stored, false);
                // The entries' rowids in the index's order, each entry's pages beside it.
                QStringList columns;
                for (const QString &c : index.columns)
                    columns << quoteIdentifier(c);
                // INDEXED BY makes SQLite use exactly this index, and the sort columns match it,
                // so the rows come in the order of the tree. The first rowid read belongs to the
                // first item, and so on.
                Query order = db.query(
                    QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2 ORDER BY %3, rowid")
                        .arg(quoteIdentifier(table), quoteIdentifier(stored), columns.join(QStringLiteral(", "))));
                std::vector<QList<qint64>> byRowid;
                QHash<qint64, QList<qint64>> pagesOf;
                size_t k = 0;
                while (order.next())
                    pagesOf.insert(order.value(0).toLongLong(),
                                   k < map.items.size() ? map.items[k++] : QList<qint64>{0});
                if (k != map.items.size() || qsizetype(k) != qsizetype(rows.size()))
                    qFatal("index %s: %zu entries in the tree, %zu rows", qPrintable(stored), map.items.size(),
                           rows.size());
                byRowid.reserve(rows.size());
                // The items are put into the order of the table's rows, so that one position k
                // serves the row, its own pages and the pages of its entry in each index.
                for (const QVariantList &row : rows)
                    byRowid.push_back(pagesOf.value(row.front().toLongLong()));
                map.items = std::move(byRowid); // now in the table's rowid order
                b->trees.insert(stored, map);
            }
        }
        return b;
    }();
    return *book;
}

// An item counts as readable when none of its pages was destroyed. For an index entry the list
// includes the pages above it, so one damaged interior page makes all the entries below it
// unreadable.
bool whole(const QList<qint64> &pages, const QSet<qint64> &destroyed)
{
    return std::none_of(pages.begin(), pages.end(), [&](qint64 p) { return destroyed.contains(p); });
}
} // namespace

void TestStore::repairRecoversEveryRowOnAWholePage_data()
{
    QTest::addColumn<QList<qint64>>("pages");
    const DamageBook &b = damageBook();
    // The middle of a list is taken so that there are sound pages on both sides of the damage. The
    // list must not be empty.
    const auto middle = [](const QList<qint64> &pages) { return pages.at(pages.size() / 2); };
    const QString entries = entryTable(QStringLiteral("Big"));
    const QString numbers = numberTable(QStringLiteral("Big"));
    for (const QString &table : {entries, numbers}) {
        const TreeMap &tree = b.tree(table);
        // The case needs a level between root and leaves. If the book became too small for one,
        // the test has to say so instead of damaging a different kind of page.
        QVERIFY(!tree.interior.isEmpty());
        QTest::addRow("interior page of %s", qPrintable(table)) << QList<qint64>{middle(tree.interior)};
        QTest::addRow("root page of %s", qPrintable(table)) << QList<qint64>{tree.root};
        QList<qint64> roots{tree.root};
        for (const QString &index : b.indexes[table]) {
            const TreeMap &indexTree = b.tree(index);
            QVERIFY(!indexTree.rootIsLeaf);
            QTest::addRow("interior page of %s", qPrintable(index))
                << QList<qint64>{indexTree.interior.isEmpty() ? indexTree.root : middle(indexTree.interior)};
            roots << indexTree.root;
        }
        // Nothing then lists the rows of the leaves cut off: they are taken for the rowids they fill.
        QTest::addRow("root pages of %s and of its indexes", qPrintable(table)) << roots;
    }
    QTest::newRow("a leaf of entries") << QList<qint64>{middle(b.tree(entries).leaves)};
    QTest::newRow("a leaf of numbers") << QList<qint64>{middle(b.tree(numbers).leaves)};
    QTest::newRow("an overflow page") << QList<qint64>{middle(b.tree(syncCardTable(QStringLiteral("Big"))).overflow)};
    // Anywhere but the pages that list the tables: without them no table has a name.
    for (int i = 0; i < 3; ++i) {
        QList<qint64> run;
        do {
            run.clear();
            // The first page lies between 2 and the page count minus 7, so the eighth is at most
            // the last one. In a file of 100 pages the largest start is 93, which gives the pages
            // 93 to 100.
            const qint64 first = 2 + QRandomGenerator::global()->bounded(b.pageCount - 8);
            for (qint64 p = first; p < first + 8; ++p)
                run << p;
        } while (std::any_of(run.begin(), run.end(), [&](qint64 p) { return b.schemaPages.contains(p); }));
        // The start page is part of the row's name, so a failure with random pages tells which
        // ones to destroy to see it again.
        QTest::addRow("eight pages from %lld", run.front()) << run;
    }
}

// A damaged file: every row still on whole pages comes back exactly, also rows whose leaf a
// damaged page cut off from its table; the message counts what the indexes and the numbers
// show was lost; the new file is sound.
void TestStore::repairRecoversEveryRowOnAWholePage()
{
    QFETCH(QList<qint64>, pages);
    const DamageBook &b = damageBook();
    TestDir t;
    // The damage goes into a copy, because the shared book is still needed for the other rows and
    // for the comparison below.
    QVERIFY(QFile::copy(b.dir.database(), t.database()));
    destroyPages(t.database(), pages, b.pageSize);
    const QSet<qint64> destroyed(pages.begin(), pages.end());
    RepairReport report;
    {
        Database db;
        OpenPhoneDatabase(db, t.database());
        report = RepairDatabase(db, t.appDir());
    }
    QVERIFY(report.wasDamaged);
    const QString message = repairSummary(report);
    Database repaired;
    OpenPhoneDatabase(repaired, t.database());
    QCOMPARE(repaired.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QVERIFY2(report.leftOut.isEmpty(), qPrintable(message));

    // What each table should hold, and what the file still shows of the rows it lost.
    QHash<QString, QSet<qint64>> kept, shown, shownByKey; // by table: rowids
    for (auto table = b.rows.cbegin(); table != b.rows.cend(); ++table) {
        const TreeMap &tree = b.tree(table.key());
        std::vector<QVariantList> expected;
        for (size_t k = 0; k < table.value().size(); ++k) {
            const qint64 rowid = table.value()[k].front().toLongLong();
            if (whole(tree.items[k], destroyed)) {
                expected.push_back(table.value()[k]);
                kept[table.key()].insert(rowid);
            }
            for (const QString &index : b.indexes[table.key()]) {
                if (!whole(b.tree(index).items[k], destroyed))
                    continue;
                shown[table.key()].insert(rowid);
                // The first index of a table is its primary key. For a lost entry it still gives
                // the EntryID, which the other indexes do not.
                if (index == b.indexes[table.key()].front())
                    shownByKey[table.key()].insert(rowid);
            }
        }
        std::vector<QVariantList> actual;
        Query q =
            repaired.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(quoteIdentifier(table.key())));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.value(i);
            // Entries made by the repair to hold numbers without an owner were not in the
            // original. They are known by their LastName, which is the third value of the row
            // after the rowid and EntryID.
            if (!(table.key().startsWith(kBookPrefix) && row.value(2) == kRecoveredNumbers))
                actual.push_back(row);
        }
        // The sizes are compared first because std::mismatch below reads as many rows from
        // expected as actual has.
        QCOMPARE(actual.size(), expected.size());
        const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin());
        if (differ.first != actual.end())
            QFAIL(qPrintable(
                QStringLiteral("%1: row %2 differs").arg(table.key()).arg(differ.first->front().toLongLong())));
    }

    for (const QString &book : {QStringLiteral("Big"), QStringLiteral("Second")}) {
        const QString entries = entryTable(book);
        const QString numbers = numberTable(book);
        // Entries lost: those whose EntryID the primary key still gives, and of the others as
        // many as either the other indexes or the numbers left behind show.
        QSet<qint64> keptIds, orphanIds;
        qint64 numbersKept = 0, numbersLost = 0, numbersOfLostEntries = 0;
        for (const QVariantList &row : b.rowsOf(entries))
            if (kept[entries].contains(row.front().toLongLong()))
                keptIds.insert(row.value(1).toLongLong());
        for (const QVariantList &row : b.rowsOf(numbers)) {
            const qint64 rowid = row.front().toLongLong();
            // A recovered number whose entry is lost counts as an orphan, and the different
            // EntryIDs among them show how many entries were lost. A lost number is counted when
            // an index still lists it; otherwise nothing in the file tells of it.
            if (kept[numbers].contains(rowid)) {
                ++numbersKept;
                if (!keptIds.contains(row.value(1).toLongLong())) {
                    orphanIds.insert(row.value(1).toLongLong());
                    ++numbersOfLostEntries;
                }
            } else if (shown[numbers].contains(rowid)) {
                ++numbersLost;
            }
        }
        qint64 lostById = 0, lostByOtherIndex = 0, lostByNumbers = 0;
        // Each lost entry is sorted by the trace it left. One with its key intact is counted by
        // that alone; the others may be listed by another index, be named by their numbers, both
        // or neither.
        for (const QVariantList &row : b.rowsOf(entries)) {
            const qint64 rowid = row.front().toLongLong();
            if (kept[entries].contains(rowid))
                continue;
            if (shownByKey[entries].contains(rowid))
                ++lostById;
            else if (shown[entries].contains(rowid))
                ++lostByOtherIndex;
            if (!shownByKey[entries].contains(rowid) && orphanIds.contains(row.value(1).toLongLong()))
                ++lostByNumbers;
        }
        const QString line =
            QStringLiteral("\"%1\": %2 entries recovered, %3 lost; %4 phone numbers recovered, %5 lost.")
                .arg(book)
                .arg(kept[entries].size())
                .arg(lostById + std::max(lostByOtherIndex, lostByNumbers))
                .arg(numbersKept)
                .arg(numbersLost);
        QVERIFY2(message.contains(line), qPrintable(QStringLiteral("%1\nnot in\n%2").arg(line, message)));
        // The numbers of lost entries stay, under entries named so that the user finds them.
        QCOMPARE(
            repaired
                .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE LastName = ?1").arg(quoteIdentifier(entries)),
                        {kRecoveredNumbers})
                .toLongLong(),
            qint64(orphanIds.size()));
        // After the repair each number must have an entry again, either its own or one made for
        // it.
        QCOMPARE(repaired
                     .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE EntryID NOT IN (SELECT EntryID FROM %2)")
                                 .arg(quoteIdentifier(numbers), quoteIdentifier(entries)))
                     .toLongLong(),
                 0);
        if (!orphanIds.isEmpty())
            QVERIFY2(message.contains(
                         QStringLiteral("The %1 phone numbers of %2 lost entries are kept under entries named \"%3\".")
                             .arg(numbersOfLostEntries)
                             .arg(orphanIds.size())
                             .arg(kRecoveredNumbers)),
                     qPrintable(message));
    }
    qint64 syncLost = 0;
    for (const QString &table : {syncLinkTable(QStringLiteral("Big")), syncCardTable(QStringLiteral("Big"))})
        syncLost += (shown[table] - kept[table]).size();
    // The sentence must appear when something was lost and be absent when nothing was, so the
    // comparison checks both directions.
    QCOMPARE(message.contains(QStringLiteral("Records of the sync with a server lost: %1.").arg(syncLost)),
             syncLost > 0);
}

namespace {
// Overwrites bytes without changing the rest of the file. ReadWrite matters here, since WriteOnly
// would empty the file first.
void patchFile(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), bytes.size());
}

// SQLite stores page numbers with the highest byte first. The shifts are 24, 16, 8 and 0, so page
// 258 becomes the bytes 0, 0, 1, 2.
QByteArray bigEndian32(qint64 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}
} // namespace

void TestStore::pageReaderTakesHostileFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("entriesFound"); // of 300; -1: any number, each as it was
    QTest::addColumn<int>("cardsFound");   // of 5
    QTest::newRow("not a database") << "magic" << false << 0 << 0;
    QTest::newRow("no valid page size") << "page size" << false << 0 << 0;
    QTest::newRow("shorter than a page") << "short" << false << 0 << 0;
    // The cut falls into a leaf, so how many rows survive depends on the order of the pages in the
    // file. The test then checks only that the rows found are right.
    QTest::newRow("cut in the middle of a page") << "cut" << true << -1 << -1;
    // The root is lost, but the leaves below it still hold the rows, so all 300 are expected.
    QTest::newRow("a root page that is no tree page") << "root" << true << 300 << 5;
    QTest::newRow("a tree page that points to itself") << "cycle" << true << 300 << 5;
    QTest::newRow("a tree page that points into another table") << "cross" << true << 300 << 5;
    // One of the five cards is long enough for overflow pages. With its chain broken that card
    // cannot be put together, and the other four must not suffer.
    QTest::newRow("an overflow chain that loops") << "overflow loop" << true << 300 << 4;
    QTest::newRow("a free list that loops") << "free loop" << true << 300 << 5;
    QTest::newRow("a payload size beyond any file") << "huge payload" << true << 299 << 5;
    QTest::newRow("a cell pointer past the page") << "cell pointer" << true << 299 << 5;
    QTest::newRow("a record header longer than its record") << "record header" << true << 299 << 5;
}

// The page reader on damage that a failing disk or a crafted file brings: it always ends, never
// reads outside the file, never gives a row that was not in the file as it is, and loses no more
// than the damaged cell.
void TestStore::pageReaderTakesHostileFiles()
{
    QFETCH(QString, damage);
    QFETCH(bool, readable);
    QFETCH(int, entriesFound);
    QFETCH(int, cardsFound);
    TestDatabase t;
    const QString entries = entryTable(QStringLiteral("Home"));
    const QString numbers = numberTable(QStringLiteral("Home"));
    const QString cards = syncCardTable(QStringLiteral("Home"));
    t.addBook(QStringLiteral("Home"));
    t.addBook(QStringLiteral("Gone")); // its pages go to the free list
    createOwnTable(t.db, ownTable(cards));
    {
        Transaction tx(t.db);
        // Entry 1 gets one short name, so the sizes at the start of its record take one byte each.
        // The last damage case counts on that.
        t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("A"));
        for (int id = 2; id <= 300; ++id)
            t.addEntry(QStringLiteral("Home"), id, QStringLiteral("Last%1").arg(id), QStringLiteral("First"),
                       QStringLiteral("Firm"));
        for (int id = 1; id <= 300; ++id) {
            t.addNumber(QStringLiteral("Home"), id, QStringLiteral("617555%1").arg(id, 4, 10, QLatin1Char('0')));
            t.db.execute(
                QStringLiteral("INSERT INTO \"PhoneBook_Gone\" (rowid, EntryID, LastName) VALUES (?1, ?2, ?3)"),
                {id + 1000, id, QStringLiteral("Gone%1").arg(id)});
        }
        for (int card = 1; card <= 5; ++card)
            t.db.execute(
                QStringLiteral("INSERT INTO %1 (Href, EntryID, Card) VALUES (?1, ?2, ?3)").arg(quoteIdentifier(cards)),
                {QStringLiteral("/%1.vcf").arg(card), card, QString(card == 3 ? 10000 : 100, QLatin1Char('c'))});
        tx.commit();
    }
    // Its rows stay on the free pages, as in a file made where deleted content is not wiped: they
    // fit the other book's holes, and must not come back.
    t.db.execute(QStringLiteral("PRAGMA secure_delete=OFF"));
    deletePhoneBook(t.db, QStringLiteral("Gone"));
    // The rows are recorded after the deletion, by table and rowid. Anything the reader finds
    // later must be equal to one of these.
    QHash<QString, QHash<qint64, std::vector<QVariant>>> original;
    for (const QString &table : t.db.tableNames()) {
        Query q = t.db.query(QStringLiteral("SELECT rowid, * FROM %1").arg(quoteIdentifier(table)));
        while (q.next()) {
            std::vector<QVariant> values;
            for (int i = 1; i < q.columnCount(); ++i)
                values.push_back(q.value(i));
            original[table].insert(q.value(0).toLongLong(), values);
        }
    }
    const qint64 pageSize = t.db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    // The page numbers are asked from the engine while the file is still sound, because the damage
    // below is written at byte positions worked out from them.
    const auto pageOf = [&](const QString &sql) { return t.db.scalar(sql).toLongLong(); };
    const qint64 entryRoot =
        pageOf(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'PhoneBook_Home' AND path = '/'"));
    // The path /000/ stands for the first child of the root, so this is the leaf with the lowest
    // rowids and its first cell is entry 1.
    const qint64 firstLeaf =
        pageOf(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'PhoneBook_Home' AND path = '/000/'"));
    const qint64 numberLeaf = pageOf(
        QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'PhoneNumbers_Home' AND pagetype = 'leaf' LIMIT 1"));
    const qint64 overflow =
        pageOf(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'SyncCards_Home' AND pagetype = 'overflow' "
                              "ORDER BY path LIMIT 1"));
    const qint64 freeCount = t.db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    t.db.close();
    // The deleted book must have left free pages, or the case about the free list would have no
    // page to change.
    QVERIFY(freeCount > 0);
    const QString path = t.database();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Turns a page number and a position in the page into a position in the file. Pages count from
    // 1, so page 1 starts at byte 0.
    const auto at = [&](qint64 page, qint64 offset) { return (page - 1) * pageSize + offset; };
    const auto byte = [&](qint64 offset) { return uchar(before.at(offset)); };
    // A leaf page has a header of 8 bytes, followed by two bytes for each cell that give its
    // position in the page, high byte first. The pointer of cell 0 is therefore in bytes 8 and 9.
    const auto cellOffset = [&](qint64 page, int cell) {
        return qint64(byte(at(page, 8 + 2 * cell))) << 8 | byte(at(page, 9 + 2 * cell));
    };
    if (damage == QLatin1String("magic")) {
        patchFile(path, 0, "Not SQLite");
    } else if (damage == QLatin1String("page size")) {
        // The page size stands at byte 16 of the file as two bytes. 03e8 is 1000, which is not a
        // power of two, so no page can be located.
        patchFile(path, 16, QByteArray::fromHex("03e8"));
    } else if (damage == QLatin1String("short")) {
        QVERIFY(QFile::resize(path, 200));
    } else if (damage == QLatin1String("cut")) {
        QVERIFY(QFile::resize(path, at(firstLeaf, pageSize / 2)));
    } else if (damage == QLatin1String("cycle") || damage == QLatin1String("cross")) {
        // The first child pointer of the entries' root, which is an interior page (header of 12 bytes).
        const qint64 cell = (qint64(byte(at(entryRoot, 12))) << 8) | byte(at(entryRoot, 13));
        // The first four bytes of an interior cell name its left child. Pointing to the root
        // itself would make a simple walk run for ever, and pointing to a leaf of the numbers
        // would pass phone numbers off as entries.
        patchFile(path, at(entryRoot, cell), bigEndian32(damage == QLatin1String("cycle") ? entryRoot : numberLeaf));
    } else if (damage == QLatin1String("root")) {
        // The first byte of a tree page gives its type, and 0 is not one of the valid values.
        patchFile(path, at(entryRoot, 0), QByteArray(1, '\0'));
    } else if (damage == QLatin1String("overflow loop")) {
        // An overflow page starts with the number of the next one. With its own number there the
        // chain has no end.
        patchFile(path, at(overflow, 0), bigEndian32(overflow));
    } else if (damage == QLatin1String("free loop")) {
        // Bytes 32 to 35 of the file name the first page of the free list, and that page starts
        // with the number of the next one. Pointing it at itself closes the list into a loop.
        const qint64 trunk = qint64(byte(32)) << 24 | qint64(byte(33)) << 16 | qint64(byte(34)) << 8 | byte(35);
        QVERIFY(trunk > 1);
        patchFile(path, at(trunk, 0), bigEndian32(trunk));
    } else if (damage == QLatin1String("huge payload")) {
        // A cell starts with its payload size in one to nine bytes. Nine times ff is the largest
        // value that form can hold, so the reader must compare it with the file before it reserves
        // memory or reads.
        patchFile(path, at(firstLeaf, cellOffset(firstLeaf, 0)), QByteArray(9, char(0xff)));
    } else if (damage == QLatin1String("cell pointer")) {
        // The pointer of the first cell becomes 65535. The cell itself is untouched, but nothing
        // points to it any more, so one entry is missing.
        patchFile(path, at(firstLeaf, 8), QByteArray::fromHex("ffff"));
    } else if (damage == QLatin1String("record header")) {
        // Entry 1 is short: a payload size, a rowid and a record header size of one byte each.
        const qint64 cell = at(firstLeaf, cellOffset(firstLeaf, 0));
        // The second byte must be the rowid 1. That confirms that the payload size before it takes
        // a single byte and that the record header size comes right after it.
        QCOMPARE(byte(cell + 1), uchar(1));
        // The header is made one byte longer than the record it belongs to: for a payload of 30
        // bytes it would claim 31.
        patchFile(path, cell + 2, QByteArray(1, char(byte(cell) + 1)));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const PageSalvage found = salvagePages(file.readAll());
    // An unreadable file is reported through the problem text and not by an exception, and a
    // readable one leaves that text empty.
    QCOMPARE(found.problem.isEmpty(), readable);
    if (!readable)
        return;
    QHash<QString, qint64> counts;
    for (const SalvagedTable &table : found.tables) {
        for (const SalvagedRow &row : table.rows) {
            // A row has to be found under its own table and rowid with the same values. A row put
            // under the wrong table or with one altered field fails here, whatever the counts say.
            const auto was = original[table.name].constFind(row.rowid);
            QVERIFY2(was != original[table.name].constEnd() && *was == row.values,
                     qPrintable(QStringLiteral("%1: row %2 is not as it was").arg(table.name).arg(row.rowid)));
        }
        counts[table.name] = qint64(table.rows.size());
        // What was not found is still known to have been there: the indexes list it.
        if (entriesFound >= 0 && (table.name == entries || table.name == cards))
            QCOMPARE(table.knownRowids.size(), table.name == entries ? 300 : 5);
    }
    if (entriesFound >= 0) {
        QCOMPARE(counts.value(entries), qint64(entriesFound));
        // The numbers are complete in each of these cases. In the one where the entries' tree
        // points to a leaf of the numbers, this shows that the leaf was still given to its own
        // table.
        QCOMPARE(counts.value(numbers), qint64(300));
        QCOMPARE(counts.value(cards), qint64(cardsFound));
    }
    // Finding no table at all would pass the comparison of rows above, so that is ruled out here.
    // The deleted book must not come back from its free pages either.
    QVERIFY(!found.tables.empty());
    QVERIFY(std::none_of(found.tables.begin(), found.tables.end(),
                         [](const SalvagedTable &table) { return table.name.endsWith(QLatin1String("Gone")); }));
    // For the file cut short there is no fixed number of rows, so the exact message below cannot
    // be worked out.
    if (entriesFound < 0)
        return;
    // Repair counts a cell it could not read once, also where an index lists its row too.
    Database db;
    OpenPhoneDatabase(db, path);
    // The same file now goes through the whole repair. A lost entry is missing from the table but
    // still listed by the indexes, and the message must count it as 1 and not once for each sign
    // of it.
    const QString message = repairSummary(RepairDatabase(db, t.appDir()));
    QVERIFY2(
        message.contains(QStringLiteral("\"Home\": %1 entries recovered, %2 lost; 300 phone numbers recovered, 0 lost.")
                             .arg(entriesFound)
                             .arg(300 - entriesFound)),
        qPrintable(message));
    // The sentence about sync records belongs to the one case in which a card was lost, and must
    // be absent in the others.
    QCOMPARE(message.contains(QStringLiteral("Records of the sync with a server lost: 1.")), cardsFound == 4);
}

// Makes the main function that runs the tests. The class is declared in a source file and not in a
// header, so the code moc generates for it has to be included after it.
QTEST_MAIN(TestStore)
#include "tst_store.moc"
