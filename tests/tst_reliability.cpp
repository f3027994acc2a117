// No confirmed change is lost or half-applied, whatever happens to the process or the disk,
// and no input damages the file: crash points, I/O errors, kill -9, a full disk, hostile
// names, read-only files. Operations run in a child process with a fault-injecting VFS.
#include "AppFixture.h"
#include "report/PhoneReport.h"
#include "report/ReportTables.h"
#include "store/Maintenance.h"
#include "store/SortKey.h"
#include "transfer/Transfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

using namespace store;

namespace {
const int kCrashExit = 86;

// The fixture every operation starts from: Home with three entries and numbers, Work, Dest.
void makeFixture(const QString &dir)
{
    Database db;
    QVERIFY(CreateDatabase(db, dir + kDatabaseFile));
    createPhoneBook(db, QStringLiteral("Home"));
    createPhoneBook(db, QStringLiteral("Work"));
    createPhoneBook(db, QStringLiteral("Dest"));
    const QString e = QStringLiteral("INSERT INTO \"PhoneBook_%1\" (EntryID, LastName, FirstName, Company, City) VALUES (?1, ?2, '', '', 'Boston')");
    const QString n = QStringLiteral("INSERT INTO \"PhoneNumbers_%1\" (EntryID, PhoneNumber, Extension, PhoneType, Notes) VALUES (?1, ?2, '', 1, '')");
    db.execute(e.arg(QStringLiteral("Home")), {1, QStringLiteral("Adams")});
    db.execute(e.arg(QStringLiteral("Home")), {2, QStringLiteral("Baker")});
    db.execute(e.arg(QStringLiteral("Home")), {3, QStringLiteral("Clark")});
    db.execute(n.arg(QStringLiteral("Home")), {1, QStringLiteral("6175550001")});
    db.execute(n.arg(QStringLiteral("Home")), {1, QStringLiteral("6175550002")});
    db.execute(n.arg(QStringLiteral("Home")), {2, QStringLiteral("6175550003")});
    db.execute(e.arg(QStringLiteral("Work")), {1, QStringLiteral("Worker")});
    // The names' sort keys as the program keeps them, so that its first write is the operation's own.
    for (const char *book : {"Home", "Work", "Dest"})
        refreshSortKeys(db, QStringLiteral("PhoneBook_%1").arg(QLatin1String(book)));
}

// Every table and every row, in a canonical order; "CORRUPT: ..." when the file fails its check.
QString fingerprint(const QString &dir)
{
    Database db;
    try {
        OpenPhoneDatabase(db, dir + kDatabaseFile);
        const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (check != QLatin1String("ok"))
            return QStringLiteral("CORRUPT: ") + check;
        QStringList tables = db.tableNames();
        tables.removeAll(QStringLiteral("PhoneBook_Followup"));
        tables.removeAll(QStringLiteral("PhoneNumbers_Followup"));
        tables.sort();
        QString out = tables.join(QLatin1Char(',')) + QLatin1Char('\n');
        for (const QString &t : tables) {
            Query q = db.query(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(t)));
            QStringList rows;
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.columnCount(); ++c)
                    cells << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
                rows << cells.join(QLatin1Char('|'));
            }
            rows.sort();
            out += t + QLatin1Char(':') + rows.join(QLatin1Char(';')) + QLatin1Char('\n');
        }
        return out;
    } catch (const DbError &e) {
        return QStringLiteral("CORRUPT: ") + e.message();
    }
}

struct ChildRun {
    int exitCode = -1;
    QString out;
    bool done() const { return out.contains(QLatin1String("\nDONE\n")) || out.startsWith(QLatin1String("DONE\n")); }
    bool followedUp() const { return out.contains(QLatin1String("FOLLOWUP ok")); }
    bool saidSomething() const { return out.contains(QLatin1String("MSG ")); }
};

ChildRun runChild(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(RELIABILITY_CHILD), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Runs several children at once (the machine has more than one core); results in order.
std::vector<ChildRun> runChildren(const std::vector<QStringList> &argsList)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &args : argsList) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessChannelMode(QProcess::MergedChannels);
        processes.back()->start(QStringLiteral(RELIABILITY_CHILD), args);
    }
    std::vector<ChildRun> runs;
    for (auto &p : processes) {
        p->waitForFinished(60000);
        runs.push_back({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1, QString::fromUtf8(p->readAll())});
    }
    return runs;
}

constexpr int kBatch = 3;

// ctest runs this suite as several entries at once, one per core (ONDREVO_SHARD=k/n, k from 1):
// the crash-point and I/O-error loops take every n-th event each, and the other test functions go
// round the entries whole, so that every point is tried by exactly one entry. Unset, one run does all.
struct Shard {
    int index = 0;
    int count = 1;
    Shard()
    {
        const QStringList parts = qEnvironmentVariable("ONDREVO_SHARD").split(QLatin1Char('/'));
        if (parts.size() != 2)
            return;
        bool numbers[2] = {};
        const int k = parts[0].toInt(&numbers[0]);
        const int n = parts[1].toInt(&numbers[1]);
        if (!numbers[0] || !numbers[1] || n < 1 || k < 1 || k > n)
            qFatal("ONDREVO_SHARD=%s: expected k/n with 1 <= k <= n", qPrintable(parts.join(QLatin1Char('/'))));
        index = k - 1;
        count = n;
    }
    // The events of a loop from 1 to last that are this entry's, kBatch at a time from first on.
    std::vector<int> batch(int first, int last) const
    {
        std::vector<int> events;
        for (int e = first; e <= last && int(events.size()) < kBatch; e += count)
            events.push_back(e);
        return events;
    }
    int firstEvent() const { return index + 1; }
    int nextFirst(int first) const { return first + kBatch * count; }
    bool ownsFunction(int number) const { return number % count == index; }
};

// The quick subset (ONDREVO_RELIABILITY_QUICK=1, run with the window suites): one crash point per
// operation, in the middle of its writes, instead of every one.
bool quick() { return qEnvironmentVariableIntValue("ONDREVO_RELIABILITY_QUICK") == 1; }

int eventsOf(const QString &output)
{
    return output.section(QStringLiteral("EVENTS "), 1).section(QLatin1Char('\n'), 0, 0).toInt();
}

struct Dirs {
    std::vector<std::unique_ptr<QTemporaryDir>> kept;
    // A copy of the fixture in a new directory (made once, then copied: the loops run it often).
    QString fresh()
    {
        static QTemporaryDir fixture;
        static bool made = false;
        if (!made) {
            makeFixture(fixture.path() + QLatin1Char('/'));
            made = true;
        }
        kept.push_back(std::make_unique<QTemporaryDir>());
        QString dir = kept.back()->path();
        QFile::copy(fixture.path() + QLatin1Char('/') + kDatabaseFile, dir + QLatin1Char('/') + kDatabaseFile);
        return dir;
    }
    // The state an operation starts from: the fixture after the operation's own confirmed set-up.
    QString before(const QString &operation)
    {
        const QString dir = fresh();
        const ChildRun run = runChild({operation, dir, QStringLiteral("setup-only"), QStringLiteral("0")});
        if (!run.done())
            qWarning("%s", qPrintable(run.out));
        return fingerprint(dir + QLatin1Char('/'));
    }
};

const QStringList kEntryOperations = {"box", "add", "delete", "phoneAdd", "phoneModify", "phoneDelete", "undo"};
const QStringList kBookOperations = {"copy1", "move1", "copy3", "move3", "create", "rename", "deleteBook"};
const QStringList kMaintenanceOperations = {"pack", "repair"};
} // namespace

class TestReliability : public QObject {
    Q_OBJECT
private slots:
    void init();
    void crashPointsOfEntries_data() { operationRows(kEntryOperations); }
    void crashPointsOfEntries() { crashPoints(); }
    void crashPointsOfBooks_data() { operationRows(kBookOperations); }
    void crashPointsOfBooks() { crashPoints(); }
    void crashPointsOfMaintenance_data() { operationRows(kMaintenanceOperations); }
    void crashPointsOfMaintenance() { crashPoints(); }
    void crashInMaintenanceSteps_data();
    void crashInMaintenanceSteps();
    void journalOffIsCaught();
    void ioErrorsOfEntries_data() { ioErrorRows(kEntryOperations); }
    void ioErrorsOfEntries() { ioErrors(); }
    void ioErrorsOfBooks_data() { ioErrorRows(kBookOperations); }
    void ioErrorsOfBooks() { ioErrors(); }
    void ioErrorsOfMaintenance_data() { ioErrorRows(kMaintenanceOperations); }
    void ioErrorsOfMaintenance() { ioErrors(); }
    void killSoak();
    void fullDisk();
    void packOnFullDisk();
    void hostileNamesThroughTheWindows_data();
    void hostileNamesThroughTheWindows();
    void readOnlyDatabase();
    void staleJournalOfAnotherDatabase();
    void secondProgramOnOneFile();
    void twoProgramsStartedAtOnceOnANewFolder();
    void journalOfACrashBesideARestoredBackup();
    void idleWindowHoldsNoLock();
    void writersBesideARunningProgram_data();
    void writersBesideARunningProgram();
    void commandLineImportBesidePack();
    void journalBesideTheFileForEveryWriter_data();
    void journalBesideTheFileForEveryWriter();
    void lockFileDeletedAndBothPack();
    void packAfterTheFileWasReplacedUnderneath();

private:
    Shard m_shard;
    void operationRows(const QStringList &operations);
    void crashPoints();
    void ioErrorRows(const QStringList &operations);
    void ioErrors();
};

// The loops over events are split by event; a whole test function runs in one entry.
void TestReliability::init()
{
    const QByteArray name = QTest::currentTestFunction();
    if (name.startsWith("crashPointsOf") || name.startsWith("ioErrorsOf"))
        return;
    if (!m_shard.ownsFunction(metaObject()->indexOfMethod(name + "()")))
        QSKIP("another entry of the suite runs it");
}

void TestReliability::operationRows(const QStringList &operations)
{
    QTest::addColumn<QString>("operation");
    for (const QString &op : operations)
        QTest::newRow(qPrintable(op)) << op;
}

// The process ends at every write, sync, truncate and delete of the operation in turn.
void TestReliability::crashPoints()
{
    QFETCH(QString, operation);
    Dirs dirs;
    const QString before = dirs.before(operation);
    const QString whole = dirs.fresh();
    const ChildRun clean = runChild({operation, whole, QStringLiteral("off"), QStringLiteral("0")});
    QVERIFY2(clean.exitCode == 0 && clean.done(), qPrintable(clean.out));
    const QString after = fingerprint(whole + QLatin1Char('/'));
    QVERIFY2(!after.startsWith(QLatin1String("CORRUPT")), qPrintable(after));
    const bool changes = operation != QLatin1String("pack") && operation != QLatin1String("repair");
    QCOMPARE(after != before, changes);
    int crashes = 0;
    bool finished = false;
    // Past the last event the operation runs to its end: the first such run ends the loop.
    int last = 499;
    int first = m_shard.firstEvent();
    if (quick()) {
        last = first = std::max(1, (eventsOf(clean.out) + 1) / 2);
        QVERIFY2(m_shard.count == 1, "the quick subset is one entry");
    }
    for (; first <= last && !finished; first = m_shard.nextFirst(first)) {
        const std::vector<int> events = m_shard.batch(first, last);
        std::vector<QString> batchDirs;
        std::vector<QStringList> args;
        for (const int event : events) {
            batchDirs.push_back(dirs.fresh());
            args.push_back({operation, batchDirs.back(), QStringLiteral("crash"), QString::number(event)});
        }
        const std::vector<ChildRun> runs = runChildren(args);
        for (size_t i = 0; i < runs.size() && !finished; ++i) {
            if (runs[i].exitCode == 0) {
                finished = true; // the operation has fewer events: every point was tried
                break;
            }
            QCOMPARE(runs[i].exitCode, kCrashExit);
            ++crashes;
            const QString dir = batchDirs[i] + QLatin1Char('/');
            const QString now = fingerprint(dir);
            QVERIFY2(now == before || now == after,
                     qPrintable(QStringLiteral("crash at event %1:\n%2").arg(events[i]).arg(now)));
            if (!changes) {
                Database db;
                OpenPhoneDatabase(db, dir + kDatabaseFile);
                PackDatabase(db, dir); // the next pack succeeds
            }
        }
        dirs.kept.clear();
    }
    QVERIFY(crashes > 0);
    qInfo("%s: %d crash points", qPrintable(operation), crashes);
}

void TestReliability::crashInMaintenanceSteps_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("pack") << "pack";
    QTest::newRow("repair") << "repair";
}

// Between the compacted copy and the reopening there are file steps too: the process ends at each.
void TestReliability::crashInMaintenanceSteps()
{
    QFETCH(QString, operation);
    Dirs dirs;
    const QString before = fingerprint(dirs.fresh() + QLatin1Char('/'));
    for (int step = 0; step <= int(MaintenanceStep::Reopen); ++step) {
        const QString dir = dirs.fresh();
        const ChildRun run = runChild({operation, dir, QStringLiteral("crash-step"), QString::number(step)});
        QCOMPARE(run.exitCode, kCrashExit);
        QCOMPARE(fingerprint(dir + QLatin1Char('/')), before);
        Database db;
        OpenPhoneDatabase(db, dir + QLatin1Char('/') + kDatabaseFile);
        PackDatabase(db, dir + QLatin1Char('/'));
        QVERIFY(!QFile::exists(dir + QLatin1Char('/') + kNewFile));
    }
}

// The same harness finds the damage when the journal is switched off: proof that it can fail.
void TestReliability::journalOffIsCaught()
{
    Dirs dirs;
    const QString before = fingerprint(dirs.fresh() + QLatin1Char('/'));
    const QString whole = dirs.fresh();
    runChild({QStringLiteral("move3"), whole, QStringLiteral("off"), QStringLiteral("0")});
    const QString after = fingerprint(whole + QLatin1Char('/'));
    int caught = 0;
    for (int event = 1; event < 200; ++event) {
        const QString dir = dirs.fresh();
        const ChildRun run = runChild({QStringLiteral("move3"), dir, QStringLiteral("crash"), QString::number(event),
                                       QStringLiteral("journal-off")});
        if (run.exitCode == 0)
            break;
        QVERIFY2(run.exitCode == kCrashExit, qPrintable(run.out));
        const QString now = fingerprint(dir + QLatin1Char('/'));
        if (now != before && now != after)
            ++caught;
        dirs.kept.pop_back();
    }
    QVERIFY2(caught > 0, "without a journal an interrupted move must show as half-done");
}

void TestReliability::ioErrorRows(const QStringList &operations)
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("mode");
    for (const QString &op : operations) {
        QTest::addRow("%s, once", qPrintable(op)) << op << "fail-once";
        QTest::addRow("%s, persistent", qPrintable(op)) << op << "fail-from";
    }
}

// Each write or sync fails, once or from then on: a message, nothing confirmed lost, nothing
// half-applied, and the program saves again once the fault clears.
void TestReliability::ioErrors()
{
    QFETCH(QString, operation);
    QFETCH(QString, mode);
    Dirs dirs;
    const QString before = dirs.before(operation);
    const QString whole = dirs.fresh();
    const ChildRun clean = runChild({operation, whole, QStringLiteral("off"), QStringLiteral("0")});
    const QString after = fingerprint(whole + QLatin1Char('/'));
    const int total = eventsOf(clean.out);
    QVERIFY(total > 0);
    for (int first = m_shard.firstEvent(); first <= total; first = m_shard.nextFirst(first)) {
        const std::vector<int> events = m_shard.batch(first, total);
        std::vector<QString> batchDirs;
        std::vector<QStringList> args;
        for (const int event : events) {
            batchDirs.push_back(dirs.fresh());
            args.push_back({operation, batchDirs.back(), mode, QString::number(event)});
        }
        const std::vector<ChildRun> runs = runChildren(args);
        for (size_t i = 0; i < runs.size(); ++i) {
            const ChildRun &run = runs[i];
            const int event = events[i];
            QVERIFY2(run.exitCode == 0 && run.done(), qPrintable(run.out));
            QVERIFY2(run.followedUp(), qPrintable(QStringLiteral("event %1: %2").arg(event).arg(run.out)));
            const QString now = fingerprint(batchDirs[i] + QLatin1Char('/'));
            QVERIFY2(now == before || now == after, qPrintable(QStringLiteral("event %1:\n%2\n%3").arg(event).arg(now, run.out)));
            if (now == before && after != before)
                QVERIFY2(run.saidSomething(),
                         qPrintable(QStringLiteral("a failed %1 said nothing at event %2").arg(operation).arg(event)));
        }
        dirs.kept.clear();
    }
}

// A child saving as fast as it can is killed at random: no confirmed edit is lost.
void TestReliability::killSoak()
{
    Dirs dirs;
    const QString dir = dirs.fresh();
    auto *rng = QRandomGenerator::global();
    for (int round = 0; round < 20; ++round) {
        QProcess p;
        p.start(QStringLiteral(RELIABILITY_CHILD), {QStringLiteral("soak"), dir, QStringLiteral("off"), QString::number(round)});
        QVERIFY(p.waitForStarted());
        QTest::qWait(300 + int(rng->bounded(400)));
        p.kill();
        p.waitForFinished();
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QString confirmed;
        for (const QString &l : lines)
            if (l.startsWith(QLatin1String("SAVED ")))
                confirmed = l.mid(6);
        Database db;
        OpenPhoneDatabase(db, dir + QLatin1Char('/') + kDatabaseFile);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const QString stored = db.scalar(QStringLiteral("SELECT City FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toString();
        if (!confirmed.isEmpty()) {
            // The stored value is the last confirmed one, or the one after it that was under way.
            const QStringList parts = confirmed.split(QLatin1Char(' '));
            const QStringList got = stored.split(QLatin1Char(' '));
            QCOMPARE(got.value(0), parts.value(0));
            QVERIFY2(got.value(1).toInt() >= parts.value(1).toInt(), qPrintable(stored + QStringLiteral(" < ") + confirmed));
        }
    }
}

// The disk fills up: the save fails with a message, nothing confirmed is lost, and the first
// save after space comes back succeeds.
void TestReliability::fullDisk()
{
    AppFixture f;
    f.t.db.close();
    QFile::remove(f.t.database());
    makeFixture(f.t.appDir());
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    ui<QLineEdit>(b, "edtCity")->setText(QStringLiteral("Confirmed"));
    b->FieldExit(TPhoneBook::City);
    const qint64 pages = m.PhoneDb().scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    m.PhoneDb().execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    f.messages.clear();
    int added = 0;
    for (; added < 500 && f.messages.said.isEmpty(); ++added)
        m.btnAddClick();
    QVERIFY(!f.messages.said.isEmpty());
    QVERIFY(f.messages.last().contains(QLatin1String("full")));
    f.t.db.open(f.t.database());
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Confirmed"));
    QCOMPARE(f.t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    m.PhoneDb().execute(QStringLiteral("PRAGMA max_page_count = 1000000"));
    f.messages.clear();
    b->MoveToFirst();
    ui<QLineEdit>(b, "edtCity")->setText(QStringLiteral("After"));
    QVERIFY(reportErrors(m.messages(), [&] { b->FieldExit(TPhoneBook::City); }));
    QVERIFY(f.messages.said.isEmpty());
}

// Pack with no room for the copy: PhoneBook.mdb stays whole, no NewPB.mdb blocks the next pack,
// and the message says the disk is full.
void TestReliability::packOnFullDisk()
{
    Dirs dirs;
    const QString before = fingerprint(dirs.fresh() + QLatin1Char('/'));
    for (int event = 1; event <= 12; ++event) {
        const QString dir = dirs.fresh();
        const ChildRun run = runChild({QStringLiteral("pack"), dir, QStringLiteral("full"), QString::number(event)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.out));
        // The failure names its cause.
        QVERIFY2(
            run.out.contains(QLatin1String(
                "MSG Error while trying to pack Phone Book database.\nThe cause: The disk is full (database or disk is full)")),
            qPrintable(run.out));
        QCOMPARE(fingerprint(dir + QLatin1Char('/')), before);
        QVERIFY(!QFile::exists(dir + QLatin1Char('/') + kNewFile));
        Database db;
        OpenPhoneDatabase(db, dir + QLatin1Char('/') + kDatabaseFile);
        PackDatabase(db, dir + QLatin1Char('/'));
    }
}

void TestReliability::hostileNamesThroughTheWindows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("quote") << "O'Brien" << true;
    QTest::newRow("double quote") << "say \"hi\"" << true;
    QTest::newRow("closing bracket") << "a]b" << true;
    QTest::newRow("statement") << "x\"; DROP TABLE PhoneTypes; --" << true;
    QTest::newRow("percent") << "100%" << true;
    QTest::newRow("blanks at both ends") << "  Home  " << true;
    QTest::newRow("right-to-left") << QString::fromUtf8("שלום") << true;
    QTest::newRow("emoji") << QString::fromUtf8("😀 friends") << true;
    QTest::newRow("longest") << QString(kMaxBookNameLength, QLatin1Char('L')) << true;
    QTest::newRow("one longer") << QString(kMaxBookNameLength + 1, QLatin1Char('L')) << false;
    QTest::newRow("longest in emoji") << QString::fromUtf8("😀").repeated(kMaxBookNameLength) << true;
    QTest::newRow("one longer in emoji") << QString::fromUtf8("😀").repeated(kMaxBookNameLength + 1) << false;
    QTest::newRow("letters with accents") << QString::fromUtf8("e\u0301").repeated(kMaxBookNameLength) << true;
    QTest::newRow("case of an existing one") << "WORK" << false;
}

// Created, listed, opened, filled, copied into, printed, renamed and deleted, or refused
// with a message; the schema never changes otherwise.
void TestReliability::hostileNamesThroughTheWindows()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    AppFixture f;
    f.t.db.close();
    QFile::remove(f.t.database());
    makeFixture(f.t.appDir());
    TMain &m = f.start();
    f.t.db.open(f.t.database());
    const int fixedTables = f.t.db.tableNames().size();
    ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg")->FormActivate();
    ui<QLineEdit>(ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg"), "edtPBName")->setText(name);
    ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg")->btnOKClick();
    if (!accepted) {
        QCOMPARE(f.messages.said.size(), 1);
        QCOMPARE(f.t.db.tableNames().size(), fixedTables);
        return;
    }
    QCOMPARE(f.messages.last(), QStringLiteral("A new Phone Book (") + name + QStringLiteral(") has been added."));
    ui<TOpenTable>(&m, "OpenTable")->FormActivate();
    QVERIFY(!ui<QListWidget>(ui<TOpenTable>(&m, "OpenTable"), "lbTables")->findItems(name, Qt::MatchExactly).isEmpty());
    TPhoneBook *b = f.open(name);
    QVERIFY(b);
    QCOMPARE(b->windowTitle(), name + QStringLiteral("'s Phonebook"));
    ui<QLineEdit>(b, "edtLastName")->setText(QStringLiteral("Zed"));
    b->FieldExit(TPhoneBook::LastName);
    TPhoneBook *home = f.open(QStringLiteral("Home"));
    home->tags() = QStringList{QStringLiteral("1"), QStringLiteral("2")};
    QCOMPARE(TransferTagged(home->rules(), name, TransferKind::Copy), 0);
    report::FillReportTables(m.PhoneDb(), name);
    report::TQRPhoneReport feed(m.PhoneDb(), m.phoneTypes());
    QCOMPARE(feed.produce(name).size(), size_t(1 + 2 + 1)); // Zed; Adams' two numbers; Baker's one
    QCOMPARE(feed.lblTitle, name + QStringLiteral("'s Phone Book"));
    m.CloseAll1Click();
    QCoreApplication::processEvents();
    ui<TRenameTable>(&m, "RenameTable")->setOldName(name);
    ui<TRenameTable>(&m, "RenameTable")->FormShow();
    ui<QLineEdit>(ui<TRenameTable>(&m, "RenameTable"), "edtNewName")->setText(QStringLiteral("Renamed"));
    ui<TRenameTable>(&m, "RenameTable")->btnOKClick();
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Renamed")), 3);
    ui<TDeleteTable>(&m, "DeleteTable")->FormActivate();
    ui<QListWidget>(ui<TDeleteTable>(&m, "DeleteTable"), "lbTables")
        ->setCurrentItem(ui<QListWidget>(ui<TDeleteTable>(&m, "DeleteTable"), "lbTables")
                             ->findItems(QStringLiteral("Renamed"), Qt::MatchExactly)
                             .first());
    ui<TDeleteTable>(&m, "DeleteTable")->btnOKClick();
    QCOMPARE(f.t.db.tableNames().size(), fixedTables);
    QCOMPARE(f.t.count(QStringLiteral("PhoneTypes")), 7);
}

// File or folder not writable: said at start, and the boxes take no typing.
void TestReliability::readOnlyDatabase()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty() || ::geteuid() != 0)
        QSKIP("needs root and setpriv to run the program as another user");
    QTemporaryDir base(QStringLiteral("/tmp/ondrevo-ro-XXXXXX"));
    QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                           | QFile::ReadGroup | QFile::ExeGroup);
    const QString dir = base.path();
    makeFixture(dir + QLatin1Char('/'));
    QFile::setPermissions(dir + QLatin1Char('/') + kDatabaseFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    const QString before = fingerprint(dir + QLatin1Char('/'));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                      QStringLiteral(RELIABILITY_CHILD), QStringLiteral("box"), dir, QStringLiteral("off"), QStringLiteral("0")});
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAll());
    // Where the build lies in a folder that only root may enter, the program cannot run as nobody.
    if (out.contains(QLatin1String("Permission denied")) || out.contains(QLatin1String("cannot open shared object"))
        || p.exitCode() == 126 || p.exitCode() == 127)
        QSKIP("the test program cannot be run as another user here");
    QVERIFY2(out.contains(QLatin1String("read-only")), qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("BOXES readonly")), qPrintable(out));
    QCOMPARE(fingerprint(dir + QLatin1Char('/')), before);
    // Printing fills the report's work tables, which then live in memory: the file stays as it was.
    QProcess print;
    print.setProcessChannelMode(QProcess::MergedChannels);
    print.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                          QStringLiteral(RELIABILITY_CHILD), QStringLiteral("print"), dir, QStringLiteral("off"), QStringLiteral("0")});
    QVERIFY(print.waitForFinished(60000));
    const QString printed = QString::fromUtf8(print.readAll());
    QVERIFY2(printed.contains(QLatin1String("PRINTED 4 lines")), qPrintable(printed));
    QCOMPARE(fingerprint(dir + QLatin1Char('/')), before);
}

// A journal left by some other database must not be played into ours unseen.
void TestReliability::staleJournalOfAnotherDatabase()
{
    Dirs dirs;
    const QString dir = dirs.fresh() + QLatin1Char('/');
    const QString before = fingerprint(dir);
    // A hot journal of another database: made by a child that crashes in the middle of a change.
    const QString other = dirs.fresh();
    const ChildRun run = runChild({QStringLiteral("move3"), other, QStringLiteral("crash"), QStringLiteral("6")});
    QCOMPARE(run.exitCode, kCrashExit);
    QVERIFY(QFile::exists(other + QStringLiteral("/PhoneBook.mdb-journal")));
    QVERIFY(QFile::copy(other + QStringLiteral("/PhoneBook.mdb-journal"), dir + QStringLiteral("PhoneBook.mdb-journal")));
    ScriptedMessages messages;
    TMain m(dir, &messages);
    const QString now = fingerprint(dir);
    // Either it is refused with a message, or what opens is whole and as it was.
    QVERIFY2(now == before || (!m.started() && !messages.said.isEmpty()), qPrintable(now));
}

namespace {
// Waits until the lock file beside the database names a running process.
bool waitForLock(const QString &dir)
{
    for (int i = 0; i < 300; ++i) {
        if (QFile::exists(dir + QStringLiteral("/PhoneBook.mdb.lock")))
            return true;
        QTest::qWait(50);
    }
    return false;
}
} // namespace

// The program itself (a copy beside the database, where it looks for it) holds the file; a second
// program on the same file says who has it and ends without touching it. Once the first is killed,
// its lock is taken over.
void TestReliability::secondProgramOnOneFile()
{
    Dirs dirs;
    const QString dir = dirs.fresh();
    const QString program = dir + QStringLiteral("/ondrevo");
    QVERIFY(QFile::copy(QStringLiteral(ONDREVO_PROGRAM), program));
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.start(program, {});
    QVERIFY(first.waitForStarted());
    QVERIFY2(waitForLock(dir), qPrintable(QString::fromUtf8(first.readAll())));
    QCOMPARE(first.state(), QProcess::Running);
    const QByteArray before = fileHash(dir + QLatin1Char('/') + kDatabaseFile);
    // A program left open for an hour: its lock file is that old, and still not stale.
    {
        QFile lock(dir + QStringLiteral("/PhoneBook.mdb.lock"));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    const ChildRun second = runChild({QStringLiteral("box"), dir, QStringLiteral("off"), QStringLiteral("0")});
    QCOMPARE(second.exitCode, 3); // did not start
    QVERIFY2(second.out.contains(QStringLiteral("is in use by another running program (ondrevo, process %1")
                                     .arg(first.processId())),
             qPrintable(second.out));
    QVERIFY2(second.out.contains(QLatin1String("leaves the file as it is")), qPrintable(second.out));
    QCOMPARE(fileHash(dir + QLatin1Char('/') + kDatabaseFile), before);
    QCOMPARE(first.state(), QProcess::Running);

    // A program that died holding the file leaves its lock behind: the next one takes it over.
    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(QFile::exists(dir + QStringLiteral("/PhoneBook.mdb.lock")));
    const ChildRun third = runChild({QStringLiteral("box"), dir, QStringLiteral("off"), QStringLiteral("0")});
    QVERIFY2(third.done(), qPrintable(third.out));
    QVERIFY2(!third.saidSomething(), qPrintable(third.out));
}

// After a crash the user puts a backup copy in place while the crash's journal is still there.
// Played back, the journal damages the backup: the program puts both back as they were, says so
// and where the copies are, and starts no further. The journal of a crash of the file itself is
// played back as always, and no copy stays behind.
void TestReliability::journalOfACrashBesideARestoredBackup()
{
    Dirs dirs;
    // A crash while the file itself is being written: the first point at which the file differs
    // from what it was, with the journal of the change complete beside it.
    const QByteArray fixtureHash = fileHash(dirs.fresh() + QLatin1Char('/') + kDatabaseFile);
    QString crashed;
    for (int event = 1; event < 200 && crashed.isEmpty(); ++event) {
        const QString dir = dirs.fresh() + QLatin1Char('/');
        const ChildRun run = runChild({QStringLiteral("box"), dir, QStringLiteral("crash"), QString::number(event)});
        QCOMPARE(run.exitCode, kCrashExit);
        if (fileHash(dir + kDatabaseFile) != fixtureHash)
            crashed = dir;
    }
    QVERIFY(!crashed.isEmpty());
    const QString journal = crashed + QStringLiteral("PhoneBook.mdb-journal");
    QVERIFY(QFile::exists(journal));
    const QByteArray journalHash = fileHash(journal);

    // The genuine case first, on a copy: the journal belongs to the file and is played back.
    const QString genuine = dirs.fresh() + QLatin1Char('/');
    QFile::remove(genuine + kDatabaseFile);
    QVERIFY(QFile::copy(crashed + kDatabaseFile, genuine + kDatabaseFile));
    QVERIFY(QFile::copy(journal, genuine + QStringLiteral("PhoneBook.mdb-journal")));
    {
        ScriptedMessages messages;
        TMain m(genuine, &messages);
        QVERIFY(m.started());
        QVERIFY2(messages.said.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }
    QCOMPARE(fingerprint(genuine), fingerprint(dirs.fresh() + QLatin1Char('/')));
    QCOMPARE(QDir(genuine).entryList({QStringLiteral("*.saved")}, QDir::Files), QStringList());

    // The backup: an older state of the same file, with more rows than the crashed one had.
    const QString backup = dirs.fresh() + QLatin1Char('/');
    {
        Database db;
        OpenPhoneDatabase(db, backup + kDatabaseFile);
        Transaction t(db);
        for (int id = 2; id <= 1500; ++id)
            db.execute(QStringLiteral("INSERT INTO \"PhoneBook_Work\" (EntryID, LastName, City) VALUES (?1, ?2, 'Somewhere')"),
                       {id, QStringLiteral("Backup person %1").arg(id)});
        t.commit();
    }
    QVERIFY(QFile::remove(crashed + kDatabaseFile));
    QVERIFY(QFile::copy(backup + kDatabaseFile, crashed + kDatabaseFile));
    const QByteArray backupHash = fileHash(crashed + kDatabaseFile);

    ScriptedMessages messages;
    {
        TMain m(crashed, &messages);
        QVERIFY(!m.started());
    }
    QCOMPARE(messages.said.size(), 1);
    const QString said = messages.last();
    for (const QString &part : {QStringLiteral("journal"), QStringLiteral("put back as they were"),
                                crashed + QStringLiteral("PhoneBook.mdb.saved"),
                                crashed + QStringLiteral("PhoneBook.mdb-journal.saved")})
        QVERIFY2(said.contains(part), qPrintable(said));
    QCOMPARE(fileHash(crashed + kDatabaseFile), backupHash);
    QCOMPARE(fileHash(journal), journalHash);
    QCOMPARE(fileHash(crashed + QStringLiteral("PhoneBook.mdb.saved")), backupHash);
    QCOMPARE(fileHash(crashed + QStringLiteral("PhoneBook.mdb-journal.saved")), journalHash);
    // With the journal moved away, as the message advises, the backup opens whole.
    QVERIFY(QFile::rename(journal, crashed + QStringLiteral("old-journal")));
    QCOMPARE(fingerprint(crashed), fingerprint(backup));
}

// A phone book window that has stepped and now waits for the user holds no lock on the file:
// the standard sqlite3 tool writes to it meanwhile, without waiting.
void TestReliability::idleWindowHoldsNoLock()
{
    Dirs dirs;
    const QString dir = dirs.fresh();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(RELIABILITY_CHILD), {QStringLiteral("idle"), dir, QStringLiteral("off"), QStringLiteral("5000")});
    QByteArray out;
    for (int i = 0; i < 200 && !out.contains("IDLE"); ++i) {
        child.waitForReadyRead(100);
        out += child.readAll();
    }
    QVERIFY2(out.contains("IDLE"), out.constData());
    int exitCode = -1;
    const QString said = sqliteTool(dir + QLatin1Char('/') + kDatabaseFile,
                                    QStringLiteral("UPDATE \"PhoneBook_Work\" SET City = 'Written meanwhile';\n"), &exitCode);
    QVERIFY2(exitCode == 0 && said.isEmpty(), qPrintable(said));
    QCOMPARE(child.state(), QProcess::Running); // the window was still open
    QVERIFY(child.waitForFinished(20000));
    out += child.readAll();
    QVERIFY2(out.contains("DONE"), out.constData());
    Database db;
    OpenPhoneDatabase(db, dir + QLatin1Char('/') + kDatabaseFile);
    QCOMPARE(db.scalar(QStringLiteral("SELECT City FROM \"PhoneBook_Work\" WHERE EntryID = 1")).toString(),
             QStringLiteral("Written meanwhile"));
}

// Two programs started at the same moment on a folder without a database: one makes the file,
// the other says the file is in use and ends; the file made is whole.
void TestReliability::twoProgramsStartedAtOnceOnANewFolder()
{
    for (int round = 0; round < 10; ++round) {
        QTemporaryDir dir;
        const std::vector<ChildRun> runs = runChildren({{QStringLiteral("box"), dir.path(), QStringLiteral("off"), QStringLiteral("0")},
                                                        {QStringLiteral("box"), dir.path(), QStringLiteral("off"), QStringLiteral("0")}});
        int inUse = 0;
        for (const ChildRun &run : runs) {
            // The one that started made a new file without phone books (4: "Home" cannot be opened).
            QVERIFY2(run.exitCode == 4 || run.exitCode == 3, qPrintable(run.out));
            if (run.exitCode == 3) {
                QVERIFY2(run.out.contains(QLatin1String("is in use by another running program")), qPrintable(run.out));
                ++inUse;
            }
        }
        // Both may also have run one after the other; never may one have undone the other's file.
        QVERIFY(inUse <= 1);
        Database db;
        OpenPhoneDatabase(db, dir.path() + QLatin1Char('/') + kDatabaseFile);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM PhoneTypes")).toInt(), 7);
    }
}

namespace {
// The program itself, left running on a database as a user leaves it open (offscreen).
class RunningProgram {
public:
    explicit RunningProgram(const QString &database)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(ONDREVO_PROGRAM), {QStringLiteral("--database"), database});
        // Owned once it has the file open: the locks come before the opening.
        const QString real = QFileInfo(database).canonicalFilePath();
        for (int i = 0; i < 400 && !m_owns; ++i) {
            const QString fds = QStringLiteral("/proc/%1/fd").arg(m_process.processId());
            for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::Files | QDir::System))
                m_owns = m_owns || fd.symLinkTarget() == real;
            if (!m_owns)
                QTest::qWait(50);
        }
    }
    ~RunningProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;
    bool owns() const { return m_owns && m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    QString output() { return QString::fromUtf8(m_process.readAll()); }

private:
    QProcess m_process;
    bool m_owns = false;
};

// The program's command line, without a window: exit status and everything it printed.
ChildRun runProgram(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ONDREVO_PROGRAM), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A vCard file of n contacts named "Imported 1".. in the folder.
QString contactsFile(const QString &dir, int n)
{
    QString path = dir + QStringLiteral("/contacts.vcf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 1; i <= n; ++i)
        file.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Imported %1;Ivy;;;\r\nFN:Ivy Imported %1\r\n"
                                  "TEL;TYPE=HOME:617555%2\r\nEND:VCARD\r\n")
                       .arg(i)
                       .arg(i % 10000, 4, 10, QLatin1Char('0'))
                       .toUtf8());
    return path;
}

// What a writer of the command line is run with on the database in dir.
QStringList commandLine(const QString &writer, const QString &dir)
{
    const QStringList database{QStringLiteral("--database"), dir + QLatin1Char('/') + kDatabaseFile};
    if (writer == QLatin1String("import"))
        return database
            + QStringList{QStringLiteral("--import"), contactsFile(dir, 3), QStringLiteral("--into"),
                          QStringLiteral("Home")};
    if (writer == QLatin1String("export"))
        return database
            + QStringList{QStringLiteral("--export"), QStringLiteral("Home"), QStringLiteral("--to"),
                          dir + QStringLiteral("/out.vcf")};
    return database + QStringList{QStringLiteral("--sync"), QStringLiteral("Home")};
}

// A folder whose database a crash left in the middle of a change to the file itself, with the
// complete journal of that change beside it (found once, then copied).
QString crashedWithJournal(Dirs &dirs)
{
    static QTemporaryDir found;
    const QString kept = found.path() + QLatin1Char('/');
    if (!QFile::exists(kept + QStringLiteral("PhoneBook.mdb-journal"))) {
        const QByteArray fixtureHash = fileHash(dirs.fresh() + QLatin1Char('/') + kDatabaseFile);
        for (int event = 1; event < 200; ++event) {
            const QString dir = dirs.fresh() + QLatin1Char('/');
            const ChildRun run =
                runChild({QStringLiteral("box"), dir, QStringLiteral("crash"), QString::number(event)});
            if (run.exitCode != kCrashExit)
                return QString();
            if (fileHash(dir + kDatabaseFile) != fixtureHash
                && QFile::exists(dir + QStringLiteral("PhoneBook.mdb-journal"))) {
                QFile::copy(dir + kDatabaseFile, kept + kDatabaseFile);
                QFile::copy(dir + QStringLiteral("PhoneBook.mdb-journal"),
                            kept + QStringLiteral("PhoneBook.mdb-journal"));
                break;
            }
        }
    }
    if (!QFile::exists(kept + QStringLiteral("PhoneBook.mdb-journal")))
        return QString();
    QString dir = dirs.fresh() + QLatin1Char('/');
    QFile::remove(dir + kDatabaseFile);
    QFile::copy(kept + kDatabaseFile, dir + kDatabaseFile);
    QFile::copy(kept + QStringLiteral("PhoneBook.mdb-journal"), dir + QStringLiteral("PhoneBook.mdb-journal"));
    return dir;
}
} // namespace

void TestReliability::writersBesideARunningProgram_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("lockFileDeleted");
    for (const char *writer : {"import", "export", "sync", "window"}) {
        QTest::addRow("%s", writer) << writer << false;
        QTest::addRow("%s, lock file deleted", writer) << writer << true;
    }
}

// Every way in is refused beside a running program, with the message that names it (when its lock
// file is there to tell), and the file stays as it was. Nothing the running program confirmed can
// then be lost under another writer.
void TestReliability::writersBesideARunningProgram()
{
    QFETCH(QString, writer);
    QFETCH(bool, lockFileDeleted);
    Dirs dirs;
    const QString dir = dirs.fresh();
    const QString database = dir + QLatin1Char('/') + kDatabaseFile;
    RunningProgram first(database);
    QVERIFY2(first.owns(), qPrintable(first.output()));
    if (lockFileDeleted)
        QVERIFY(QFile::remove(database + QStringLiteral(".lock")));
    const QByteArray before = fileHash(database);

    const ChildRun run = writer == QLatin1String("window")
        ? runChild({QStringLiteral("box"), dir, QStringLiteral("off"), QStringLiteral("0")})
        : runProgram(commandLine(writer, dir));
    QCOMPARE(run.exitCode, writer == QLatin1String("window") ? 3 : 1);
    const QString named = lockFileDeleted
        ? QStringLiteral("is in use by another running program. Only one program")
        : QStringLiteral("is in use by another running program (ondrevo, process %1 ").arg(first.pid());
    QVERIFY2(run.out.contains(QStringLiteral("The Phone Book database %1 ").arg(database) + named),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QLatin1String("leaves the file as it is")), qPrintable(run.out));
    QCOMPARE(fileHash(database), before);
    QVERIFY(!QFile::exists(dir + QStringLiteral("/out.vcf")));
    QVERIFY(first.owns());
}

// An import of the command line and a window's Pack, started together round after round: one of
// them waits for the other or is refused, and every import the command line confirmed is in the file.
void TestReliability::commandLineImportBesidePack()
{
    constexpr int kRounds = 10, kContacts = 2000;
    QElapsedTimer timer;
    timer.start();
    int confirmed = 0, packed = 0;
    for (int round = 0; round < kRounds; ++round) {
        Dirs dirs;
        const QString dir = dirs.fresh();
        const QString contacts = contactsFile(dir, kContacts);
        QProcess pack, import;
        for (QProcess *p : {&pack, &import})
            p->setProcessChannelMode(QProcess::MergedChannels);
        pack.start(QStringLiteral(RELIABILITY_CHILD),
                   {QStringLiteral("pack"), dir, QStringLiteral("off"), QStringLiteral("0")});
        QTest::qWait(20 * round); // the two meet at a different point each round
        import.start(QStringLiteral(ONDREVO_PROGRAM),
                     {QStringLiteral("--database"), dir + QLatin1Char('/') + kDatabaseFile, QStringLiteral("--import"),
                      contacts, QStringLiteral("--into"), QStringLiteral("Imported")});
        // waitForFinished() is false for a process that already ended, as a quick Pack does during the wait.
        const auto ended = [](QProcess &p) { return p.state() == QProcess::NotRunning || p.waitForFinished(120000); };
        QVERIFY(ended(pack) && ended(import));
        const QString packSaid = QString::fromUtf8(pack.readAll()), importSaid = QString::fromUtf8(import.readAll());
        QVERIFY2(pack.exitCode() == 0 || pack.exitCode() == 3, qPrintable(packSaid));
        QVERIFY2(import.exitCode() == 0 || import.exitCode() == 1, qPrintable(importSaid));
        if (import.exitCode() == 1)
            QVERIFY2(importSaid.contains(QLatin1String("is in use by another running program")),
                     qPrintable(importSaid));
        packed += pack.exitCode() == 0 ? 1 : 0;
        Database db;
        OpenPhoneDatabase(db, dir + QLatin1Char('/') + kDatabaseFile);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        if (import.exitCode() == 0) {
            ++confirmed;
            QVERIFY2(db.hasTable(QStringLiteral("PhoneBook_Imported")),
                     qPrintable(QStringLiteral("round %1: a confirmed import is gone").arg(round)));
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM \"PhoneBook_Imported\"")).toInt(), kContacts);
        }
    }
    qInfo("%d rounds of %d contacts: %d imports confirmed and kept, %d packs, %lld ms", kRounds, kContacts, confirmed,
          packed, timer.elapsed());
}

void TestReliability::journalBesideTheFileForEveryWriter_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("backup");
    for (const char *writer : {"import", "export", "sync"}) {
        QTest::addRow("%s, journal of the file", writer) << writer << false;
        QTest::addRow("%s, journal beside a restored backup", writer) << writer << true;
    }
}

// The command line opens the file as the window does: the journal of a crash of the file itself is
// played back; a journal beside a backup put in its place damages nothing, both are put back as
// they were, the user is told where the copies are, and the command does nothing more.
void TestReliability::journalBesideTheFileForEveryWriter()
{
    QFETCH(QString, writer);
    QFETCH(bool, backup);
    Dirs dirs;
    const QString crashed = crashedWithJournal(dirs);
    QVERIFY(!crashed.isEmpty());
    const QString dir = dirs.fresh() + QLatin1Char('/');
    const QString database = dir + kDatabaseFile, journal = database + QStringLiteral("-journal");
    QVERIFY(QFile::remove(database));
    if (backup) {
        // An older state of the same file, with more rows than the crashed one had.
        const QString older = dirs.fresh() + QLatin1Char('/');
        {
            Database db;
            OpenPhoneDatabase(db, older + kDatabaseFile);
            Transaction t(db);
            for (int id = 2; id <= 1500; ++id)
                db.execute(QStringLiteral("INSERT INTO \"PhoneBook_Work\" (EntryID, LastName) VALUES (?1, ?2)"),
                           {id, QStringLiteral("Backup person %1").arg(id)});
            t.commit();
            refreshSortKeys(db, QStringLiteral("PhoneBook_Work"));
        }
        QVERIFY(QFile::copy(older + kDatabaseFile, database));
    } else {
        QVERIFY(QFile::copy(crashed + kDatabaseFile, database));
    }
    QVERIFY(QFile::copy(crashed + QStringLiteral("PhoneBook.mdb-journal"), journal));
    const QByteArray fileBefore = fileHash(database), journalBefore = fileHash(journal);

    const ChildRun run = runProgram(commandLine(writer, dir));
    if (backup) {
        QCOMPARE(run.exitCode, 1);
        for (const QString &part : {QStringLiteral("put back as they were"), database + QStringLiteral(".saved"),
                                    journal + QStringLiteral(".saved")})
            QVERIFY2(run.out.contains(part), qPrintable(run.out));
        QCOMPARE(fileHash(database), fileBefore);
        QCOMPARE(fileHash(journal), journalBefore);
        QCOMPARE(fileHash(database + QStringLiteral(".saved")), fileBefore);
        QVERIFY(!QFile::exists(dir + QStringLiteral("out.vcf")));
        return;
    }
    // Played back: the change cut off by the crash is gone, and so is the journal.
    QVERIFY2(!run.out.contains(QLatin1String("journal")), qPrintable(run.out));
    QCOMPARE(run.exitCode, writer == QLatin1String("sync") ? 1 : 0); // a book that was never linked
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(QDir(dir).entryList({QStringLiteral("*.saved")}, QDir::Files), QStringList());
    Database db;
    OpenPhoneDatabase(db, database);
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT City FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toString(),
             QStringLiteral("Boston"));
}

// The lock file of a running program is deleted and a second program is started, then started
// again after the first has packed: each time it is refused, as the lock on the file itself
// moved with the pack; every save of the first is in the file.
void TestReliability::lockFileDeletedAndBothPack()
{
    AppFixture f;
    f.t.db.close();
    QFile::remove(f.t.database());
    makeFixture(f.t.appDir());
    TMain &m = f.start();
    QVERIFY(m.started());
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    ui<QLineEdit>(b, "edtCity")->setText(QStringLiteral("Saved before the pack"));
    b->FieldExit(TPhoneBook::City);
    const QString lockFile = f.t.database() + QStringLiteral(".lock");
    for (int pass = 0; pass < 2; ++pass) {
        QFile::remove(lockFile);
        QVERIFY(!QFile::exists(lockFile));
        for (const char *operation : {"pack", "box"}) {
            const ChildRun second =
                runChild({QString::fromLatin1(operation), f.t.appDir(), QStringLiteral("off"), QStringLiteral("0")});
            QCOMPARE(second.exitCode, 3);
            QVERIFY2(second.out.contains(QLatin1String("is in use by another running program")),
                     qPrintable(second.out));
        }
        if (pass == 0) {
            m.CloseAll1Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            f.messages.clear();
            m.PackDatabase1Click();
            QCOMPARE(f.messages.last(), QStringLiteral("The Phone Book database has been PACKED."));
        }
    }
    f.t.db.open(f.t.database());
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Saved before the pack"));
}

// Something beyond the lock (another tool, a backup put back with mv) puts a file with changes of
// its own in the database's place, and packs it. The program's Pack refuses instead of replacing
// that file with a copy of the old one, and a save says the file was replaced: no save is lost.
void TestReliability::packAfterTheFileWasReplacedUnderneath()
{
    AppFixture f;
    f.t.db.close();
    QFile::remove(f.t.database());
    makeFixture(f.t.appDir());
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    ui<QLineEdit>(b, "edtCity")->setText(QStringLiteral("Saved by the program"));
    b->FieldExit(TPhoneBook::City);

    const QString copy = f.t.appDir() + QStringLiteral("copy.mdb");
    QVERIFY(QFile::copy(f.t.database(), copy));
    int exitCode = -1;
    const QString said =
        sqliteTool(copy, QStringLiteral("UPDATE \"PhoneBook_Work\" SET City = 'Saved by the other';\n"), &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(said));
    QVERIFY(QFile::remove(f.t.database()));
    QVERIFY(QFile::rename(copy, f.t.database()));
    {
        Database other;
        OpenPhoneDatabase(other, f.t.database());
        PackDatabase(other, f.t.appDir());
    }
    const QString theirs = fingerprint(f.t.appDir());

    m.CloseAll1Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.messages.clear();
    m.PackDatabase1Click();
    QVERIFY2(f.messages.last().contains(QLatin1String("is no longer the file this program opened")),
             qPrintable(f.messages.last()));
    QCOMPARE(fingerprint(f.t.appDir()), theirs);
    b = f.open(QStringLiteral("Home"));
    ui<QLineEdit>(b, "edtCity")->setText(QStringLiteral("Typed after the replacement"));
    QVERIFY(!reportErrors(m.messages(), [&] { b->FieldExit(TPhoneBook::City); }));
    QVERIFY2(f.messages.last().contains(QLatin1String("was replaced or moved by another program")),
             qPrintable(f.messages.last()));
    QCOMPARE(fingerprint(f.t.appDir()), theirs);
    f.t.db.open(f.t.database());
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Saved by the program"));
    QCOMPARE(f.t.field(QStringLiteral("Work"), 1, QStringLiteral("City")), QStringLiteral("Saved by the other"));
}

QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
