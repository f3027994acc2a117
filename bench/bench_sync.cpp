// Sync with CardDAV servers on 127.0.0.1 (Radicale and Xandikos): the program beside a minimal
// client that makes the same requests (it keeps no state, reads no card and writes nothing), and
// beside vdirsyncer doing the same sync between a folder of cards and the server. Each row gives,
// beside the wall time of one sync, the client's own time (the wall time less the time its
// requests were in flight), the client's CPU time, and the server's time (in flight, and the
// server process's CPU time). bench/sync_table.py turns a JSON run into the README's table.
#include "interchange/Contacts.h"
#include "store/Database.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"
#include "sync/CardMerge.h"
#include "sync/Sync.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// 2,000 cards; the test suite's short run takes a few dozen.
int syncEntries()
{
    // The floor of ten matters to changeTen and to the raw and vdirsyncer incremental rows, which
    // each pick ten different cards. Text that is no number reads as 0 and so gives 10; "40" gives
    // 40. Without the variable the count is 2,000.
    const char *env = std::getenv("ONDREVO_BENCH_SYNC_ENTRIES");
    return env ? std::max(10, std::atoi(env)) : 2000;
}
bool shortRun() { return syncEntries() < 500; }

const QString kUser = QStringLiteral("bench");

double processCpuSeconds()
{
    // The clock sums all threads of this process, so work that Qt does on threads of its own is
    // counted beside the main thread's. It does not include child processes, which
    // childrenCpuSeconds covers.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Of the children ended and waited for: vdirsyncer's runs.
double childrenCpuSeconds()
{
    // The kernel adds a child here only once it has ended and been waited for. The CardDAV servers
    // run on through all the rows, so their time stays out of this sum while rows are measured.
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

enum class Kind { Radicale, Xandikos };

// A server in a temporary folder on 127.0.0.1 without passwords, started once for the run.
class Server {
public:
    explicit Server(Kind kind) : m_kind(kind)
    {
        // Listening on port 0 lets the system pick a free port. The probe is closed before the
        // server starts, as the server could not bind the port while the probe still held it.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        QStringList arguments;
        QString program;
        if (kind == Kind::Radicale) {
            QFile config(m_dir.filePath(QStringLiteral("config")));
            if (!config.open(QIODevice::WriteOnly))
                return;
            config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = none\n[storage]\n"
                                        "filesystem_folder = %2/collections\n[logging]\nlevel = warning\n")
                             .arg(m_port)
                             .arg(m_dir.path())
                             .toUtf8());
            // Closing writes the buffered text out, so the file is complete on disk before
            // Radicale is started and reads it.
            config.close();
            program = QStandardPaths::findExecutable(QStringLiteral("radicale"));
            arguments = {QStringLiteral("--config"), config.fileName()};
        } else {
            program = QStandardPaths::findExecutable(QStringLiteral("xandikos"));
            arguments = {QStringLiteral("-d"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("--defaults"),
                         QStringLiteral("-l"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port)};
        }
        // Each early return leaves m_ok false, and the rows then skip themselves with the text of
        // missing().
        if (program.isEmpty())
            return;
        m_process.setStandardOutputFile(QProcess::nullDevice()); // Xandikos logs every request
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(10000))
            return;
        // A started process does not listen at once, so the constructor tries to connect until it
        // does. With 200 tries of up to 100 ms and a pause of 50 ms after each failed one, it
        // gives up after 30 seconds at most.
        for (int i = 0; i < 200; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100)) {
                m_ok = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~Server()
    {
        // The server is asked to end first and killed only after five seconds. The last wait
        // collects a killed process, so that nothing still writes to the temporary folder when
        // m_dir removes it.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    bool ok() const { return m_ok; }
    const char *missing() const { return m_kind == Kind::Radicale ? "radicale did not start" : "xandikos did not start"; }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // A new, empty address book, made as the program makes one.
    QUrl newCollection() const
    {
        // The book's name is a fresh UUID, so repeated calls on one server ask for different
        // address books and one row's cards do not turn up in another's. The empty password fits
        // servers started without authentication.
        carddav::CardDavClient dav(url(), kUser, carddav::knownPassword(QString()));
        return carddav::runToEnd(dav.createAddressBook(QUuid::createUuid().toString(QUuid::WithoutBraces))).url;
    }
    // The server process's CPU time so far (utime and stime of /proc/PID/stat).
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        // The process name stands in parentheses and may itself hold spaces or parentheses, so the
        // split starts after the last one, skipping it and the space behind it. Field 0 is then
        // the process state, which puts utime at 11 and stime at 12.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        // Both values are in clock ticks: at 100 ticks a second, 150 user and 50 system ticks give
        // 2.0 seconds. One tick is also the smallest step server_cpu_ms can see, so short syncs
        // need several iterations to show a figure.
        return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }

private:
    Kind m_kind;
    // Declared before the process, so it is destroyed after it: the server's configuration and
    // data outlive the server.
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_ok = false;
};

// Each server starts when a row first asks for it and lives until the program exits. A run
// filtered to one server's rows therefore does not start the other.
Server &server(Kind kind)
{
    if (kind == Kind::Radicale) {
        static Server radicale(Kind::Radicale);
        return radicale;
    }
    static Server xandikos(Kind::Xandikos);
    return xandikos;
}

// The figures of one row, summed over its iterations and reported per sync.
struct Meter {
    // All four are seconds; report turns them into milliseconds. waited is part of wall, while the
    // two CPU times are measured apart and can overlap with either.
    double wall = 0, waited = 0, cpu = 0, serverCpu = 0;
    // Cleared by timedChild: for a child process the time in flight is unknown, and own_ms would
    // otherwise show the whole wall time as the client's own.
    bool hasWaited = true;
    void report(benchmark::State &state) const
    {
        using benchmark::Counter;
        if (hasWaited) {
            // kAvgIterations divides by the number of iterations. With 3 s of wall time and 2 s
            // waited over ten syncs, own_ms is 100 and server_wait_ms is 200.
            state.counters["own_ms"] = Counter((wall - waited) * 1000, Counter::kAvgIterations);
            state.counters["server_wait_ms"] = Counter(waited * 1000, Counter::kAvgIterations);
        }
        state.counters["cpu_ms"] = Counter(cpu * 1000, Counter::kAvgIterations);
        state.counters["server_cpu_ms"] = Counter(serverCpu * 1000, Counter::kAvgIterations);
        state.counters["entries"] = syncEntries();
    }
};

// One timed sync: work returns how long its requests were in flight (seconds).
template <class Work> void timed(benchmark::State &state, Meter &meter, const Server &s, Work &&work)
{
    // The order keeps the measuring out of the measured: the server's figure, which means reading
    // a file under /proc, is taken before this process's CPU time and before the clock starts.
    // Afterwards the clock is read first, then the CPU time, then the server's figure.
    const double serverBefore = s.cpuSeconds(), cpuBefore = processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const double waited = work();
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    meter.cpu += processCpuSeconds() - cpuBefore;
    meter.serverCpu += s.cpuSeconds() - serverBefore;
    meter.wall += wall;
    meter.waited += waited;
    // The rows use manual time, so this is the only time the library counts. Making books, cards
    // and collections inside the loop but outside timed therefore does not show in the row.
    state.SetIterationTime(wall);
}

// The minimal client: one request at a time, each answer read whole and nothing kept.
class RawClient {
public:
    QByteArray send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                    const QList<std::pair<QByteArray, QByteArray>> &headers, QByteArray *etag = nullptr)
    {
        QNetworkRequest req(url);
        for (const auto &[name, value] : headers)
            req.setRawHeader(name, value);
        QElapsedTimer clock;
        clock.start();
        // The reply is owned here and deleted when send returns. By then the event loop has ended,
        // so it is not deleted from within its own finished signal.
        const std::unique_ptr<QNetworkReply> reply(m_net.sendCustomRequest(req, method, body));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // If the reply had already finished, its signal would be past and the loop would have
        // nothing left to end it.
        if (!reply->isFinished())
            loop.exec();
        // finished comes once the whole answer has arrived, so the span covers sending, the
        // server's work and the transfer. Reading the buffered body below and parsing it in
        // hrefsIn count as the client's own time.
        m_waited += clock.nsecsElapsed();
        if (etag)
            *etag = reply->rawHeader("ETag");
        return reply->readAll();
    }
    double waited() const { return double(m_waited) / 1e9; }

private:
    // The manager can keep its connection open between requests, so the requests of one RawClient
    // may share it. The rows make a new RawClient for each sync, as Book::sync makes a new client.
    QNetworkAccessManager m_net;
    qint64 m_waited = 0;
};

// The %1 is filled in by listing; an empty token asks for the whole collection. Only ETags are
// requested, so the cards' text has to be fetched separately, as SyncDown_raw does.
const QByteArray kListing = "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>%1</d:sync-token><d:sync-level>1"
                            "</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";

QStringList hrefsIn(const QByteArray &xml, QString *token = nullptr)
{
    QStringList hrefs;
    // Elements are matched by local name, whatever prefix the server uses. Malformed XML also ends
    // the loop, and the hrefs read until then are returned. The token is left as it was when the
    // answer holds none.
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"href")
            hrefs << r.readElementText();
        else if (r.name() == u"sync-token" && token)
            *token = r.readElementText();
    }
    return hrefs;
}

// The changes since a token ("" for everything): the program's first request of every sync.
QStringList listing(RawClient &raw, const QUrl &collection, QString *token)
{
    // The token goes both ways: the caller's value is sent, and the one in the answer replaces it,
    // so the next call with the same variable asks only for what changed since. It is escaped
    // because a server may put characters into it that XML reserves.
    QByteArray body = kListing;
    body.replace("%1", token->toHtmlEscaped().toUtf8());
    QStringList hrefs = hrefsIn(raw.send("REPORT", collection, body,
                                         {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}}),
                                token);
    // A server may list the collection itself among its members; without this its address would be
    // taken for a card.
    hrefs.removeAll(collection.path());
    return hrefs;
}

// The contact of entry i, the same in the book, in the minimal client's cards and in vdirsyncer's.
interchange::Contact contactOf(int i)
{
    interchange::Contact c;
    c.fields[interchange::LastName] = QStringLiteral("Last%1").arg(i);
    c.fields[interchange::FirstName] = QStringLiteral("First%1").arg(i);
    c.fields[interchange::City] = QStringLiteral("Boston");
    c.fields[interchange::EMailAddress] = QStringLiteral("p%1@example.org").arg(i);
    // The last four digits are the entry number padded with zeros: entry 7 gets 6175550007 and
    // entry 2000 gets 6175552000. From 10,000 entries on they start over, so entry 10001 has the
    // number of entry 1.
    c.numbers.push_back({QStringLiteral("617555%1").arg(i % 10000, 4, 10, QLatin1Char('0')), QString(),
                         QStringLiteral("Cellular"), QString()});
    return c;
}

struct NamedCard {
    QString name; // the card's file name and the last part of its address
    QByteArray text;
};

std::vector<NamedCard> cardsFor(int entries)
{
    std::vector<NamedCard> cards;
    for (int i = 1; i <= entries; ++i) {
        // One UUID serves as the file name and, with urn:uuid: before it, as the identifier handed
        // to newCard. It is new on every call, so two calls give the same contacts under different
        // names; callers that need the names again keep the vector.
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        cards.push_back({uid + QStringLiteral(".vcf"), carddav::newCard(contactOf(i), QStringLiteral("urn:uuid:") + uid)});
    }
    return cards;
}

QByteArray withNote(QByteArray card, int round)
{
    // The card comes by value, so the caller's text stays without a note and each round's card has
    // exactly one. The round number makes the text differ from the round before; with the same
    // text there would be no change to sync.
    return card.replace("END:VCARD", "NOTE:round " + QByteArray::number(round) + "\r\nEND:VCARD");
}

// An address book holding the cards, put there by the minimal client.
QUrl filledWith(const Server &s, const std::vector<NamedCard> &cards, std::map<QString, QByteArray> *etags = nullptr)
{
    QUrl collection = s.newCollection();
    RawClient raw;
    for (const NamedCard &c : cards) {
        QByteArray etag;
        // resolved replaces what follows the last slash, so the collection's address has to end in
        // one for the card to land inside it. If-None-Match with a star lets the request create a
        // card but not overwrite one.
        raw.send("PUT", collection.resolved(QUrl(c.name)), c.text,
                 {{"If-None-Match", "*"}, {"Content-Type", "text/vcard; charset=utf-8"}}, &etag);
        if (etags)
            (*etags)[c.name] = etag;
    }
    return collection;
}

// The program's side: a phone book in a temporary folder.
struct Book {
    // Members are destroyed in reverse order, so the database goes before the folder that holds
    // its file.
    QTemporaryDir dir;
    store::Database db;
    const QString name = QStringLiteral("Friends");
    explicit Book(int entries)
    {
        if (!store::CreateDatabase(db, dir.filePath(store::kDatabaseFile)))
            qFatal("the benchmark's database could not be made");
        // The SQL below and in changeTen spells out the tables of the book "Friends", so name
        // cannot change without changing those statements too.
        store::createPhoneBook(db, name);
        // One transaction spans both inserts of all entries and ends with the commit after the
        // loop. With no entries the loop does nothing, which leaves the empty phone book that the
        // sync down starts from.
        store::Transaction t(db);
        for (int i = 1; i <= entries; ++i) {
            const interchange::Contact c = contactOf(i);
            // EntryID is given explicitly as 1 to entries, without gaps; changeTen relies on this
            // when it picks rows by number.
            db.execute(QStringLiteral("INSERT INTO PhoneBook_Friends (EntryID, LastName, FirstName, City, EMailAddress) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {i, c.fields[interchange::LastName], c.fields[interchange::FirstName],
                        c.fields[interchange::City], c.fields[interchange::EMailAddress]});
            db.execute(QStringLiteral("INSERT INTO PhoneNumbers_Friends (EntryID, PhoneNumber, Extension, PhoneType, "
                                      "Notes) VALUES (?1, ?2, '', 3, '')"),
                       {i, c.numbers.front().number});
        }
        t.commit();
    }
    void link(const Server &s, const QUrl &collection)
    {
        // This must come before sync: the job is given only the database, the book's name and a
        // client for the server's root, so the address book to use has to come from the link saved
        // here.
        carddav::saveLink(db, name, {s.url(), collection, kUser, QString()});
    }
    // One sync as the window runs it: a client and a job of its own. Returns the time in flight.
    double sync(const Server &s, carddav::SyncSummary *summary = nullptr)
    {
        auto client = std::make_unique<carddav::CardDavClient>(s.url(), kUser, carddav::knownPassword(QString()));
        // The client is moved into the job, so a plain pointer is kept to read its waiting time at
        // the end. That relies on the job holding the client for as long as it lives, and job
        // stays in scope until the function returns.
        const carddav::CardDavClient *dav = client.get();
        carddav::SyncJob job(db, name, std::move(client));
        QEventLoop loop;
        QObject::connect(&job, &carddav::SyncJob::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        const carddav::SyncSummary result = job.result();
        if (summary)
            *summary = result;
        return double(dav->waitedNanoseconds()) / 1e9;
    }
};

// vdirsyncer between a folder of cards and an address book, as a user of the peer would set it up.
class Vdir {
public:
    Vdir(const QUrl &collection, const std::vector<NamedCard> &cards)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("cards")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("status")));
        for (const NamedCard &c : cards)
            write(c.name, c.text);
        QFile config(m_dir.filePath(QStringLiteral("config")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // Both values are filled in by one arg call, so a percent sign in the address is not taken
        // for another place marker. The status folder starts empty, which makes the first sync a
        // first one for vdirsyncer too; on a conflict the local folder wins.
        config.write(QStringLiteral("[general]\nstatus_path = \"%1/status/\"\n\n[pair book]\na = \"local\"\nb = \"remote\"\n"
                                    "collections = null\nconflict_resolution = \"a wins\"\n\n[storage local]\n"
                                    "type = \"filesystem\"\npath = \"%1/cards/\"\nfileext = \".vcf\"\n\n"
                                    "[storage remote]\ntype = \"carddav\"\nurl = \"%2\"\n")
                         .arg(m_dir.path(), collection.toString())
                         .toUtf8());
        config.close();
        // vdirsyncer wants discover to have run before it syncs a pair. It runs here, in the
        // constructor, so the rows do not time it, and it is not tried when the program is not
        // installed.
        m_ok = !QStandardPaths::findExecutable(QStringLiteral("vdirsyncer")).isEmpty() && run(QStringLiteral("discover"));
    }
    bool ok() const { return m_ok; }
    // One sync; false when vdirsyncer failed.
    bool sync() { return run(QStringLiteral("sync")); }
    void write(const QString &name, const QByteArray &text) const
    {
        // Opening for writing empties an existing file, so a changed card replaces the old one
        // whole. The file is closed when write returns, before a sync can read it.
        QFile f(m_dir.filePath(QStringLiteral("cards/") + name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    int count() const { return int(QDir(m_dir.filePath(QStringLiteral("cards"))).entryList(QDir::Files).size()); }

private:
    bool run(const QString &command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("vdirsyncer"), {QStringLiteral("-c"), m_dir.filePath(QStringLiteral("config")), command});
        // With its input closed, a question from vdirsyncer meets the end of input instead of
        // waiting for an answer nobody gives.
        p.closeWriteChannel();
        // The limit is ten minutes; a program that could not be started also ends up here. Waiting
        // for the process matters for the figures as well, since only then does its CPU time reach
        // childrenCpuSeconds.
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            qWarning("vdirsyncer %s: %s", qPrintable(command), p.readAll().constData());
            return false;
        }
        return true;
    }
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// vdirsyncer's own CPU time is its process's; nothing of it is in flight as the program's is.
template <class Work> void timedChild(benchmark::State &state, Meter &meter, const Server &s, Work &&work)
{
    // timed already adds this process's small share for starting and awaiting the child; the
    // child's own time is added on top, so cpu_ms holds both. The reading is taken here so that
    // earlier children, such as the discover run, stay out.
    const double before = childrenCpuSeconds();
    timed(state, meter, s, [&] {
        work();
        return 0.0;
    });
    meter.cpu += childrenCpuSeconds() - before;
    meter.hasWaited = false;
}

// ---- First sync up: every entry of a new book to an empty address book ------------------------

void SyncUp_program(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    // Without its server a row is reported as skipped and the run goes on. The check also has to
    // precede filledCollection and the linked helpers, which use the server without asking.
    if (!s.ok())
        return state.SkipWithError(s.missing());
    Meter meter;
    for (auto _ : state) {
        // Each iteration has a new book and a new collection, since a second sync of the same pair
        // would find nothing left to send.
        Book book(syncEntries());
        book.link(s, s.newCollection());
        carddav::SyncSummary summary;
        timed(state, meter, s, [&] { return book.sync(s, &summary); });
        // A sync that stopped early would look fast, so the row counts only if every entry was
        // sent. The return leaves the loop and report is not reached, so no counters are shown
        // beside the error.
        if (summary.sentNew != syncEntries())
            return state.SkipWithError("not every entry was sent");
    }
    meter.report(state);
}

void SyncUp_raw(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    Meter meter;
    for (auto _ : state) {
        const std::vector<NamedCard> cards = cardsFor(syncEntries());
        const QUrl collection = s.newCollection();
        RawClient raw;
        timed(state, meter, s, [&] {
            // The token starts empty, so the first listing asks for everything in the new
            // collection and brings a token. The second listing sends that token and gets back the
            // cards just put.
            QString token;
            listing(raw, collection, &token);
            for (const NamedCard &c : cards)
                raw.send("PUT", collection.resolved(QUrl(c.name)), c.text,
                         {{"If-None-Match", "*"}, {"Content-Type", "text/vcard; charset=utf-8"}});
            listing(raw, collection, &token); // what the server holds now, as the program asks once more
            return raw.waited();
        });
    }
    meter.report(state);
}

void SyncUp_vdirsyncer(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    Meter meter;
    for (auto _ : state) {
        Vdir vdir(s.newCollection(), cardsFor(syncEntries()));
        if (!vdir.ok())
            return state.SkipWithError("vdirsyncer is not installed or did not start");
        bool ok = false;
        timedChild(state, meter, s, [&] { ok = vdir.sync(); });
        if (!ok)
            return state.SkipWithError("vdirsyncer failed");
    }
    meter.report(state);
}

// ---- First sync down: a full address book into a new, empty phone book ------------------------

const QUrl &filledCollection(Kind kind)
{
    // Filled once per server, outside the timing, and shared by the three SyncDown rows. They may
    // share it because each takes the cards into something new and leaves the collection as it is.
    static std::map<Kind, QUrl> filled;
    QUrl &collection = filled[kind];
    if (collection.isEmpty())
        collection = filledWith(server(kind), cardsFor(syncEntries()));
    return collection;
}

void SyncDown_program(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    const QUrl collection = filledCollection(kind);
    Meter meter;
    for (auto _ : state) {
        Book book(0);
        book.link(s, collection);
        carddav::SyncSummary summary;
        timed(state, meter, s, [&] { return book.sync(s, &summary); });
        if (summary.receivedNew != syncEntries())
            return state.SkipWithError("not every card was received");
    }
    meter.report(state);
}

void SyncDown_raw(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    const QUrl collection = filledCollection(kind);
    Meter meter;
    for (auto _ : state) {
        RawClient raw;
        qsizetype bytes = 0;
        timed(state, meter, s, [&] {
            QString token;
            const QStringList hrefs = listing(raw, collection, &token);
            // Cards are asked for by address in groups of 250: 2,000 cards take 8 requests, 40
            // cards take one. mid cuts the last group short when fewer are left.
            for (qsizetype start = 0; start < hrefs.size(); start += 250) {
                QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><c:addressbook-multiget xmlns:d=\"DAV:\" "
                                  "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop><d:getetag/><c:address-data/>"
                                  "</d:prop>";
                for (const QString &h : hrefs.mid(start, 250))
                    body += "<d:href>" + h.toHtmlEscaped().toUtf8() + "</d:href>";
                body += "</c:addressbook-multiget>";
                bytes += raw.send("REPORT", collection, body,
                                  {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}})
                             .size();
            }
            return raw.waited();
        });
        benchmark::DoNotOptimize(bytes);
    }
    meter.report(state);
}

void SyncDown_vdirsyncer(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    const QUrl collection = filledCollection(kind);
    Meter meter;
    for (auto _ : state) {
        // Both the folder and the status are empty, so every card on the server is new to
        // vdirsyncer; the files in the folder are counted afterwards.
        Vdir vdir(collection, {});
        if (!vdir.ok())
            return state.SkipWithError("vdirsyncer is not installed or did not start");
        bool ok = false;
        timedChild(state, meter, s, [&] { ok = vdir.sync(); });
        if (!ok || vdir.count() != syncEntries())
            return state.SkipWithError("vdirsyncer did not take every card");
    }
    meter.report(state);
}

// ---- Ten entries changed here; nothing changed: a book and an address book in step -------------

Book &linkedBook(Kind kind)
{
    // One book per server, filled and synced once outside the timing, then shared by the
    // incremental and unchanged rows. Each of their iterations ends with a sync, so the next one
    // finds both sides in step.
    static std::map<Kind, std::unique_ptr<Book>> books;
    std::unique_ptr<Book> &book = books[kind];
    if (!book) {
        book = std::make_unique<Book>(syncEntries());
        book->link(server(kind), server(kind).newCollection());
        book->sync(server(kind));
    }
    return *book;
}

// Ten entries spread over the book.
void changeTen(Book &book, int round)
{
    // With 2,000 entries the step is 200 and the entries are 1, 201, up to 1801; with 45 it is 4
    // and they are 1, 5, up to 37. The last, 1 + 9 * step, stays within the book, so ten different
    // rows change.
    const int step = std::max(1, syncEntries() / 10);
    for (int i = 0; i < 10; ++i)
        book.db.execute(QStringLiteral("UPDATE PhoneBook_Friends SET Comment = ?1 WHERE EntryID = ?2"),
                        {QStringLiteral("round %1").arg(round), 1 + i * step});
}

void SyncIncremental_program(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    Book &book = linkedBook(kind);
    // Static, so the count goes on when the function is called again for the same book. Starting
    // over at 1 could write a comment that is already there, and then fewer than ten changes would
    // be sent.
    static int round = 0;
    Meter meter;
    for (auto _ : state) {
        changeTen(book, ++round);
        carddav::SyncSummary summary;
        timed(state, meter, s, [&] { return book.sync(s, &summary); });
        if (summary.sentChanged != 10)
            return state.SkipWithError("not ten changes sent");
    }
    meter.report(state);
}

void SyncUnchanged_program(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    Book &book = linkedBook(kind);
    Meter meter;
    for (auto _ : state) {
        carddav::SyncSummary summary;
        timed(state, meter, s, [&] { return book.sync(s, &summary); });
        // Nothing was touched since the last sync, so all four counts must be zero; otherwise the
        // row would be timing transfers.
        if (summary.sentNew + summary.sentChanged + summary.receivedNew + summary.receivedChanged != 0)
            return state.SkipWithError("something was taken for a change");
    }
    meter.report(state);
}

// The minimal client's address book in step: its cards with their ETags, and its token.
struct RawLinked {
    QUrl collection;
    std::vector<NamedCard> cards;
    // Keyed by the card's file name. Each holds the ETag of the last PUT, which the next PUT of
    // that card sends as its condition.
    std::map<QString, QByteArray> etags;
    QString token;
    int round = 0;
};
RawLinked &rawLinked(Kind kind)
{
    static std::map<Kind, RawLinked> all;
    RawLinked &l = all[kind];
    // The first call puts the cards and takes a token that covers them, so later listings report
    // only what came after. An empty address marks a server not yet filled.
    if (l.collection.isEmpty()) {
        l.cards = cardsFor(syncEntries());
        l.collection = filledWith(server(kind), l.cards, &l.etags);
        RawClient raw;
        listing(raw, l.collection, &l.token);
    }
    return l;
}

void SyncIncremental_raw(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    RawLinked &l = rawLinked(kind);
    // With 2,000 cards the indexes are 0, 200, up to 1800. Card 0 is entry 1, so these are the
    // same entries that changeTen picks.
    const size_t step = std::max<size_t>(1, l.cards.size() / 10);
    Meter meter;
    for (auto _ : state) {
        ++l.round;
        RawClient raw;
        timed(state, meter, s, [&] {
            // The order follows a real sync: ask what changed, send the ten cards, ask again. The
            // second listing moves the token past these PUTs, so the next round does not get its
            // own cards back as changes.
            listing(raw, l.collection, &l.token);
            for (size_t i = 0; i < 10; ++i) {
                const NamedCard &c = l.cards[(i * step) % l.cards.size()];
                // If-Match lets the server accept the card only if it is still the version last
                // seen. The new ETag from the answer replaces the stored one, or the next round's
                // condition would name an old version.
                raw.send("PUT", l.collection.resolved(QUrl(c.name)), withNote(c.text, l.round),
                         {{"If-Match", l.etags[c.name]}, {"Content-Type", "text/vcard; charset=utf-8"}}, &l.etags[c.name]);
            }
            listing(raw, l.collection, &l.token);
            return raw.waited();
        });
    }
    meter.report(state);
}

void SyncUnchanged_raw(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    RawLinked &l = rawLinked(kind);
    Meter meter;
    for (auto _ : state) {
        RawClient raw;
        timed(state, meter, s, [&] {
            listing(raw, l.collection, &l.token);
            return raw.waited();
        });
    }
    meter.report(state);
}

// vdirsyncer's folder and address book in step.
struct VdirLinked {
    std::unique_ptr<Vdir> vdir;
    std::vector<NamedCard> cards;
    int round = 0;
    bool ok = false;
};
VdirLinked &vdirLinked(Kind kind)
{
    static std::map<Kind, VdirLinked> all;
    VdirLinked &l = all[kind];
    if (!l.vdir) {
        l.cards = cardsFor(syncEntries());
        l.vdir = std::make_unique<Vdir>(server(kind).newCollection(), l.cards);
        // The result is stored because vdir is set even when the setup failed: later rows read ok
        // and skip instead of setting everything up again.
        l.ok = l.vdir->ok() && l.vdir->sync();
    }
    return l;
}

void SyncIncremental_vdirsyncer(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    VdirLinked &l = vdirLinked(kind);
    if (!l.ok)
        return state.SkipWithError("vdirsyncer is not installed or did not start");
    const size_t step = std::max<size_t>(1, l.cards.size() / 10);
    Meter meter;
    for (auto _ : state) {
        ++l.round;
        for (size_t i = 0; i < 10; ++i) {
            const NamedCard &c = l.cards[(i * step) % l.cards.size()];
            // Written before timedChild, so the row times vdirsyncer finding and sending the ten
            // changes, not the editing. The text kept in cards stays unchanged, so each round
            // starts from the card without a note.
            l.vdir->write(c.name, withNote(c.text, l.round));
        }
        bool ok = false;
        timedChild(state, meter, s, [&] { ok = l.vdir->sync(); });
        if (!ok)
            return state.SkipWithError("vdirsyncer failed");
    }
    meter.report(state);
}

void SyncUnchanged_vdirsyncer(benchmark::State &state, Kind kind)
{
    const Server &s = server(kind);
    if (!s.ok())
        return state.SkipWithError(s.missing());
    VdirLinked &l = vdirLinked(kind);
    if (!l.ok)
        return state.SkipWithError("vdirsyncer is not installed or did not start");
    Meter meter;
    for (auto _ : state) {
        bool ok = false;
        timedChild(state, meter, s, [&] { ok = l.vdir->sync(); });
        if (!ok)
            return state.SkipWithError("vdirsyncer failed");
    }
    meter.report(state);
}

// How often each row runs: a sync up or down of the whole book is long, vdirsyncer starts a
// Python each time; the test suite's short run takes each once.
int times(int full) { return shortRun() ? 1 : full; }

} // namespace

// Registers one row per server, with fixed iterations so that the library does not repeat long
// syncs to reach a minimum time. times runs while the program's statics are set up, so the
// environment variable must be set before the start. The last statement has no semicolon; the use
// supplies it.
#define SYNC_ROW(function, iterations)                                                                                  \
    BENCHMARK_CAPTURE(function, radicale, Kind::Radicale)                                                              \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseManualTime()                                                                                              \
        ->Iterations(times(iterations));                                                                               \
    BENCHMARK_CAPTURE(function, xandikos, Kind::Xandikos)                                                              \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseManualTime()                                                                                              \
        ->Iterations(times(iterations))

SYNC_ROW(SyncUp_program, 1);
SYNC_ROW(SyncUp_raw, 1);
SYNC_ROW(SyncUp_vdirsyncer, 1);
SYNC_ROW(SyncDown_program, 3);
SYNC_ROW(SyncDown_raw, 3);
SYNC_ROW(SyncDown_vdirsyncer, 3);
// These rows and the unchanged ones below work on the same linked pairs, and both kinds leave them
// in step, so the unchanged rows can follow without a new setup.
SYNC_ROW(SyncIncremental_program, 10);
SYNC_ROW(SyncIncremental_raw, 10);
SYNC_ROW(SyncIncremental_vdirsyncer, 5);
SYNC_ROW(SyncUnchanged_program, 10);
SYNC_ROW(SyncUnchanged_raw, 10);
SYNC_ROW(SyncUnchanged_vdirsyncer, 5);
