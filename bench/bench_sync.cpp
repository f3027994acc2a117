// Sync with a CardDAV server (Radicale on 127.0.0.1) beside a raw reference: the same HTTP
// requests made by a minimal client that keeps no state and reads no card.
#include "FullBook.h"
#include "interchange/Contacts.h"
#include "store/Database.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"
#include "sync/CardMerge.h"
#include "sync/Sync.h"

#include <benchmark/benchmark.h>

#include <QDir>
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
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

int syncEntries()
{
    const char *env = std::getenv("ONDREVO_BENCH_SYNC_ENTRIES");
    return env ? std::atoi(env) : 1000;
}

const QString kUser = QStringLiteral("bench");

// The sync's asynchronous work run to its end in an event loop of the benchmark's own.
template <class T> T awaited(carddav::Task<T> task)
{
    QEventLoop loop;
    task.start([&loop] { loop.quit(); });
    if (!task.done())
        loop.exec();
    return task.result();
}

carddav::SyncSummary runJob(store::Database &db, const QString &book, const QUrl &server)
{
    carddav::SyncJob job(db, book, std::make_unique<carddav::CardDavClient>(server, kUser, carddav::knownPassword(QString())));
    QEventLoop loop;
    QObject::connect(&job, &carddav::SyncJob::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.result();
}

struct Server {
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;
    bool ok = false;

    Server()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        QFile config(dir.filePath(QStringLiteral("config")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = none\n[storage]\nfilesystem_folder = "
                                    "%2/collections\n[logging]\nlevel = warning\n")
                         .arg(port)
                         .arg(dir.path())
                         .toUtf8());
        config.close();
        const QString program = QStandardPaths::findExecutable(QStringLiteral("radicale"));
        if (program.isEmpty())
            return;
        process.start(program, {QStringLiteral("--config"), config.fileName()});
        for (int i = 0; i < 200 && process.waitForStarted(10000); ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(100)) {
                ok = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~Server()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }
    QUrl newCollection()
    {
        carddav::CardDavClient dav(url(), kUser, carddav::knownPassword(QString()));
        return awaited(dav.createAddressBook(QUuid::createUuid().toString(QUuid::WithoutBraces))).url;
    }
};

Server &server()
{
    static Server s;
    return s;
}

// The minimal client: one request at a time, credentials sent with each.
class RawClient {
public:
    QByteArray send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                    const QList<std::pair<QByteArray, QByteArray>> &headers, QByteArray *etag = nullptr)
    {
        QNetworkRequest req(url);
        req.setRawHeader("Authorization", "Basic " + (kUser + QLatin1Char(':')).toUtf8().toBase64());
        for (const auto &[name, value] : headers)
            req.setRawHeader(name, value);
        QNetworkReply *reply = m_net.sendCustomRequest(req, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QByteArray data = reply->readAll();
        if (etag)
            *etag = reply->rawHeader("ETag");
        delete reply;
        return data;
    }

private:
    QNetworkAccessManager m_net;
};

QStringList hrefsIn(const QByteArray &xml, QString *token = nullptr)
{
    QStringList hrefs;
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

struct Book {
    QTemporaryDir dir;
    store::Database db;
    const QString name = QStringLiteral("Friends");
    explicit Book(int entries)
    {
        store::CreateDatabase(db, dir.filePath(store::kDatabaseFile));
        store::createPhoneBook(db, name);
        store::Transaction t(db);
        for (int i = 1; i <= entries; ++i) {
            db.execute(QStringLiteral("INSERT INTO PhoneBook_Friends (EntryID, LastName, FirstName, City, EMailAddress) "
                                      "VALUES (?1, ?2, ?3, 'Boston', ?4)"),
                       {i, QStringLiteral("Last%1").arg(i), QStringLiteral("First%1").arg(i),
                        QStringLiteral("p%1@example.org").arg(i)});
            db.execute(QStringLiteral("INSERT INTO PhoneNumbers_Friends (EntryID, PhoneNumber, Extension, PhoneType, "
                                      "Notes) VALUES (?1, ?2, '', 3, '')"),
                       {i, QStringLiteral("617555%1").arg(i % 10000, 4, 10, QLatin1Char('0'))});
        }
        t.commit();
    }
    void link(const QUrl &collection) { carddav::saveLink(db, name, {server().url(), collection, kUser, QString()}); }
    carddav::SyncSummary sync()
    {
        return runJob(db, name, server().url());
    }
};

std::vector<QByteArray> cardsFor(int entries)
{
    std::vector<QByteArray> cards;
    for (int i = 1; i <= entries; ++i) {
        interchange::Contact c;
        c.fields[interchange::LastName] = QStringLiteral("Last%1").arg(i);
        c.fields[interchange::FirstName] = QStringLiteral("First%1").arg(i);
        c.fields[interchange::City] = QStringLiteral("Boston");
        c.fields[interchange::EMailAddress] = QStringLiteral("p%1@example.org").arg(i);
        c.numbers.push_back({QStringLiteral("617555%1").arg(i % 10000, 4, 10, QLatin1Char('0')), QString(),
                             QStringLiteral("Cellular"), QString()});
        cards.push_back(carddav::newCard(c, QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces)));
    }
    return cards;
}

// Up: every entry of a new book to an empty address book.
void SyncUp_program(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    for (auto _ : state) {
        state.PauseTiming();
        Book book(syncEntries());
        book.link(server().newCollection());
        state.ResumeTiming();
        const carddav::SyncSummary s = book.sync();
        benchmark::DoNotOptimize(s.sentNew);
    }
    state.counters["entries"] = syncEntries();
}

void SyncUp_raw(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<QByteArray> cards = cardsFor(syncEntries());
        const QUrl collection = server().newCollection();
        RawClient raw;
        state.ResumeTiming();
        raw.send("REPORT", collection,
                 "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token/><d:sync-level>1</d:sync-level><d:prop><d:getetag/>"
                 "</d:prop></d:sync-collection>",
                 {{"Depth", "0"}, {"Content-Type", "application/xml"}});
        for (const QByteArray &card : cards)
            raw.send("PUT", collection.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".vcf")), card,
                     {{"If-None-Match", "*"}, {"Content-Type", "text/vcard"}});
    }
    state.counters["entries"] = syncEntries();
}

// Down: a full address book into a new, empty phone book.
QUrl filledCollection()
{
    static QUrl collection;
    if (collection.isEmpty()) {
        Book book(syncEntries());
        collection = server().newCollection();
        book.link(collection);
        book.sync();
    }
    return collection;
}

void SyncDown_program(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    const QUrl collection = filledCollection();
    for (auto _ : state) {
        state.PauseTiming();
        Book book(0);
        book.link(collection);
        state.ResumeTiming();
        const carddav::SyncSummary s = book.sync();
        benchmark::DoNotOptimize(s.receivedNew);
    }
    state.counters["entries"] = syncEntries();
}

void SyncDown_raw(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    const QUrl collection = filledCollection();
    for (auto _ : state) {
        RawClient raw;
        const QStringList hrefs = hrefsIn(raw.send(
            "REPORT", collection,
            "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token/><d:sync-level>1</d:sync-level><d:prop><d:getetag/>"
            "</d:prop></d:sync-collection>",
            {{"Depth", "0"}, {"Content-Type", "application/xml"}}));
        qsizetype bytes = 0;
        for (qsizetype start = 0; start < hrefs.size(); start += 250) {
            QByteArray body = "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                              "<d:prop><d:getetag/><c:address-data/></d:prop>";
            for (const QString &h : hrefs.mid(start, 250))
                body += "<d:href>" + h.toUtf8() + "</d:href>";
            body += "</c:addressbook-multiget>";
            bytes += raw.send("REPORT", collection, body, {{"Depth", "1"}, {"Content-Type", "application/xml"}}).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["entries"] = syncEntries();
}

// Incremental: ten entries changed here since the last sync.
struct Linked {
    std::unique_ptr<Book> book;
    int round = 0;
};
Linked &linked()
{
    static Linked l;
    if (!l.book) {
        l.book = std::make_unique<Book>(syncEntries());
        l.book->link(server().newCollection());
        l.book->sync();
    }
    return l;
}

// Ten entries spread over the book, whatever its size (at least ten).
void changeTen(Book &book, int round)
{
    const int step = std::max(1, syncEntries() / 10);
    for (int i = 0; i < 10; ++i)
        book.db.execute(QStringLiteral("UPDATE PhoneBook_Friends SET Comment = ?1 WHERE EntryID = ?2"),
                        {QStringLiteral("round %1").arg(round), 1 + i * step});
}

void SyncIncremental_program(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    Linked &l = linked();
    for (auto _ : state) {
        state.PauseTiming();
        changeTen(*l.book, ++l.round);
        state.ResumeTiming();
        const carddav::SyncSummary s = l.book->sync();
        if (s.sentChanged != 10) {
            state.SkipWithError("not ten changes sent");
            break;
        }
    }
    state.counters["entries"] = syncEntries();
}

void SyncIncremental_raw(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    // Ten cards of an address book in step, with their ETags and its token, as a client keeps them.
    const QUrl collection = server().newCollection();
    RawClient raw;
    std::vector<QByteArray> cards = cardsFor(syncEntries());
    struct Kept {
        QUrl href;
        QByteArray etag, card;
    };
    std::vector<Kept> ten;
    for (size_t i = 0; i < cards.size(); ++i) {
        const QUrl href = collection.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".vcf"));
        QByteArray etag;
        raw.send("PUT", href, cards[i], {{"If-None-Match", "*"}, {"Content-Type", "text/vcard"}}, &etag);
        if ((i + 1) % 7 == 0 && ten.size() < 10)
            ten.push_back({href, etag, cards[i]});
    }
    QString token;
    hrefsIn(raw.send("REPORT", collection,
                     "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token/><d:sync-level>1</d:sync-level><d:prop>"
                     "<d:getetag/></d:prop></d:sync-collection>",
                     {{"Depth", "0"}, {"Content-Type", "application/xml"}}),
            &token);
    int round = 0;
    for (auto _ : state) {
        ++round;
        QString next;
        hrefsIn(raw.send("REPORT", collection,
                         "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" + token.toUtf8()
                             + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                               "</d:sync-collection>",
                         {{"Depth", "0"}, {"Content-Type", "application/xml"}}),
                &next);
        for (Kept &k : ten) {
            QByteArray card = k.card;
            card.replace("END:VCARD", "NOTE:round " + QByteArray::number(round) + "\r\nEND:VCARD");
            raw.send("PUT", k.href, card, {{"If-Match", k.etag}, {"Content-Type", "text/vcard"}}, &k.etag);
        }
        token = next;
    }
    state.counters["entries"] = syncEntries();
}

// The phone book's own part of an incremental sync at full size: every entry read and compared
// with what the last sync left, beside the one request that finds nothing changed on the server.
void SyncUnchanged_program(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    const QString dir = FullBook::freshCopy(FullBook::entries());
    store::Database db;
    store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
    const QString book = QString::fromLatin1(FullBook::kBig);
    const QUrl collection = server().newCollection();
    carddav::CardDavClient dav(server().url(), kUser, carddav::knownPassword(QString()));
    const QString token = awaited(dav.changesSince(collection, QString())).token;
    carddav::saveLink(db, book, {server().url(), collection, kUser, token});
    {
        // Each entry as a sync left it: in step with a card of its own.
        store::PhoneTypeList types;
        types.load(db);
        std::map<int, interchange::Contact> entries;
        store::Query e = db.query(QStringLiteral("SELECT EntryID, LastName, FirstName, Company, Address1, Address2, City, "
                                                 "State, Zip, EMailAddress, Comment FROM %1")
                                      .arg(store::quoteIdentifier(store::entryTable(book))));
        while (e.next())
            for (int f = 0; f < interchange::FieldCount; ++f)
                entries[e.value(0).toInt()].fields[size_t(f)] = e.value(f + 1).toString();
        store::Query n = db.query(QStringLiteral("SELECT EntryID, PhoneNumber, Extension, PhoneType, Notes FROM %1 ORDER BY rowid")
                                      .arg(store::quoteIdentifier(store::numberTable(book))));
        while (n.next())
            entries[n.value(0).toInt()].numbers.push_back({n.value(1).toString().trimmed(), n.value(2).toString().trimmed(),
                                                           types.descriptionOfCode(n.value(3).toInt()), n.value(4).toString()});
        store::Transaction t(db);
        for (const auto &[id, c] : entries)
            db.execute(QStringLiteral("INSERT INTO %1 (Href, EntryID, Uid, ETag, Card, Mapped, Status) "
                                      "VALUES (?1, ?2, ?3, 'x', ?4, ?5, 0)")
                           .arg(store::quoteIdentifier(store::syncCardTable(book))),
                       {collection.path() + QString::number(id) + QStringLiteral(".vcf"), id, QString::number(id),
                        QString::fromUtf8(carddav::newCard(c, QString::number(id))), carddav::fingerprint(c)});
        t.commit();
    }
    for (auto _ : state) {
        const carddav::SyncSummary s = runJob(db, book, server().url());
        if (s.sentNew + s.sentChanged + s.receivedNew + s.receivedChanged != 0) {
            state.SkipWithError("something was taken for a change");
            break;
        }
    }
    state.counters["entries"] = FullBook::entries();
}

void SyncUnchanged_raw(benchmark::State &state)
{
    if (!server().ok)
        return state.SkipWithError("radicale is not installed");
    const QUrl collection = server().newCollection();
    RawClient raw;
    QString token;
    const QByteArray ask = "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token/><d:sync-level>1</d:sync-level><d:prop>"
                           "<d:getetag/></d:prop></d:sync-collection>";
    hrefsIn(raw.send("REPORT", collection, ask, {{"Depth", "0"}, {"Content-Type", "application/xml"}}), &token);
    for (auto _ : state) {
        QByteArray body = ask;
        body.replace("<d:sync-token/>", "<d:sync-token>" + token.toUtf8() + "</d:sync-token>");
        hrefsIn(raw.send("REPORT", collection, body, {{"Depth", "0"}, {"Content-Type", "application/xml"}}), &token);
    }
    state.counters["entries"] = FullBook::entries();
}

} // namespace

BENCHMARK(SyncUnchanged_program)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SyncUnchanged_raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SyncUp_program)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SyncUp_raw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SyncDown_program)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SyncDown_raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SyncIncremental_program)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SyncIncremental_raw)->Unit(benchmark::kMillisecond)->Iterations(10);
