/*
 * Speaks WebDAV and CardDAV to one server: finds address books, lists changes, and reads, writes
 * and deletes cards. Operations build their XML or headers and await request(), which checks the
 * address, asks for the password after a first 401 and follows redirects; send() beneath it
 * performs a single exchange under the size and time limits. Multistatus bodies then go through
 * the pull parser, and failures surface as SyncError, whose kind decides whether a caller falls
 * back or gives up. Password, cancel flag, home address and running reply are shared members, so
 * one operation must end before the next begins.
 */
#include "CardDav.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSet>
#include <QSslError>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamReader>

namespace carddav {

namespace {

const QString kDav = QStringLiteral("DAV:");

int statusOf(const QString &line)
{
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Gives 404 for the line above. A line of fewer than two words, or a second word that is no
    // number, gives 0, which readResponse() takes as no status given.
    return parts.size() >= 2 ? parts.at(1).toInt() : 0;
}

// The text of a property: its own characters, or those of the href inside it.
QString readValue(QXmlStreamReader &r, bool trim)
{
    QString text;
    // Counts the elements open inside the property. For an href inside it, depth goes to 1 and
    // back to 0; the property's own end tag, met at 0, ends the loop and leaves the reader where
    // the caller's readNextStartElement() can go on. atEnd() is also true after an XML error, so
    // broken input ends the loop too.
    int depth = 0;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::Characters)
            text += r.text();
        else if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement && depth-- == 0)
            break;
    }
    return trim ? text.trimmed() : text;
}

void readProp(QXmlStreamReader &r, QHash<QString, QString> &props, QStringList &types)
{
    while (r.readNextStartElement()) {
        // Copied before readValue() moves the reader on. Only the local name is kept, so the
        // prefix a server picks does not matter, and a later property of the same name replaces an
        // earlier one.
        const QString name = r.name().toString();
        if (name == QLatin1String("resourcetype")) {
            while (r.readNextStartElement()) {
                types << r.name().toString();
                r.skipCurrentElement();
            }
        } else {
            // White space belongs to the text of a card, such as its last line break, so
            // address-data is kept as it came; hrefs, names and ETags lose the indentation a
            // server may put round them.
            props.insert(name, readValue(r, name != QLatin1String("address-data")));
        }
    }
}

DavResponse readResponse(QXmlStreamReader &r)
{
    DavResponse response;
    // Kept apart until the end, because the status of the response itself outranks that of its
    // propstats wherever it stands. A removed card in a sync answer typically has only this one,
    // 404, and no propstat.
    int ownStatus = 0;
    while (r.readNextStartElement()) {
        const auto name = r.name();
        if (name == u"href") {
            response.href = r.readElementText().trimmed();
        } else if (name == u"status") {
            ownStatus = statusOf(r.readElementText());
        } else if (name == u"propstat") {
            // Held back until the propstat is read to its end, since its status may come after its
            // prop.
            QHash<QString, QString> props;
            QStringList types;
            int status = 0;
            while (r.readNextStartElement()) {
                if (r.name() == u"prop")
                    readProp(r, props, types);
                else if (r.name() == u"status")
                    status = statusOf(r.readElementText());
                else
                    r.skipCurrentElement();
            }
            // Properties the server does not have come back in a 404 propstat of their own.
            if (status == 200 || status == 0) {
                // Merged, so several good propstats add up. With getetag in a 200 propstat and
                // displayname in a 404 one, the response ends with status 200 and getetag alone,
                // in whichever order the two came.
                response.props.insert(props);
                response.resourceTypes << types;
                response.status = 200;
            } else if (response.status == 0) {
                response.status = status;
            }
        } else {
            r.skipCurrentElement();
        }
    }
    if (ownStatus != 0)
        response.status = ownStatus;
    return response;
}

// Turns <, >, & and double quotes into entities that XML defines as well. The callers put the
// result between tags: a display name, a sync token, an href.
QByteArray xmlEscaped(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

QString trimmedPath(const QUrl &url)
{
    QString path = url.path(QUrl::FullyEncoded);
    // Lets /books/a/ and /books/a compare as equal; the root path becomes empty.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Turns a status the caller did not expect into the SyncError kind that callers branch on:
// principalOf(), for one, passes over NotFound and Server but lets Forbidden through. It never
// returns, so code after it may rely on the status being good. The text in what must read well
// after "while", as in "reading cards".
[[noreturn]] void failWith(const DavReply &reply, const QString &what)
{
    const QString status = QString::number(reply.status);
    switch (reply.status) {
    case 401:
        throw SyncError(SyncError::Refused,
                        QCoreApplication::translate("CardDav", "The server refused the user name or password."));
    case 403:
        throw SyncError(SyncError::Forbidden,
                        QCoreApplication::translate("CardDav", "The server refused access while %1 (403).").arg(what));
    case 404:
    case 410:
        throw SyncError(SyncError::NotFound,
                        QCoreApplication::translate("CardDav", "The server has no such address book (%1 while %2).")
                            .arg(status, what));
    case 412:
        throw SyncError(
            SyncError::Precondition,
            QCoreApplication::translate("CardDav", "The card changed on the server meanwhile (412 while %1).")
                .arg(what));
    default:
        break;
    }
    if (reply.status >= 500)
        throw SyncError(SyncError::Server,
                        QCoreApplication::translate("CardDav", "The server failed while %1 (%2).").arg(what, status));
    throw SyncError(SyncError::Server,
                    QCoreApplication::translate("CardDav", "The server answered %1 while %2.").arg(status, what));
}

} // namespace

Multistatus parseMultistatus(const QByteArray &xml)
{
    Multistatus result;
    QXmlStreamReader r(xml);
    // Names elsewhere in the parser are compared without their namespace; this check of the root
    // is what ties the answer to WebDAV. It also catches an empty body or an HTML page.
    if (!r.readNextStartElement() || r.name() != u"multistatus" || r.namespaceUri() != kDav)
        throw SyncError(SyncError::Malformed,
                        QCoreApplication::translate("CardDav", "The server's answer is not a WebDAV multistatus."));
    while (r.readNextStartElement()) {
        if (r.name() == u"response")
            result.responses.push_back(readResponse(r));
        else if (r.name() == u"sync-token")
            result.syncToken = r.readElementText().trimmed();
        else
            r.skipCurrentElement();
    }
    // The loops stop in the same way at the end of the document and at an error, so only this test
    // tells them apart. An answer cut off halfway is thrown away whole rather than returned as a
    // shorter list, which could be taken for removed cards.
    if (r.hasError())
        throw SyncError(SyncError::Malformed,
                        QCoreApplication::translate("CardDav", "The server's answer is malformed XML (line %1: %2).")
                            .arg(r.lineNumber())
                            .arg(r.errorString()));
    return result;
}

namespace {
// A function of its own and not a coroutine lambda: captures live in the closure, which may be
// gone when the coroutine goes on, while a parameter taken by value is kept in the coroutine's own
// frame.
Task<QString> given(QString password) { co_return password; }
} // namespace

PasswordSource knownPassword(const QString &password)
{
    return [password] { return given(password); };
}

QString originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
    return scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower() + QLatin1Char(':')
        + QString::number(port);
}

CardDavClient::CardDavClient(const QUrl &server, const QString &user, PasswordSource password, bool allowPlainHttp)
    : m_server(server.adjusted(QUrl::RemoveUserInfo)), m_user(user), m_passwordSource(std::move(password)),
      m_allowPlainHttp(allowPlainHttp), m_net(std::make_unique<QNetworkAccessManager>())
{
    // Throws out of the constructor, so no client exists for an address that is refused. The body
    // runs after m_allowPlainHttp is set, which checkUrl() reads.
    checkUrl(m_server);
}

// Defined here, where QNetworkAccessManager is a complete type; the unique_ptr cannot delete it
// from the header, which only declares the class.
CardDavClient::~CardDavClient() = default;

bool CardDavClient::isLocal(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

namespace {
QUrl typedUrl(const QString &text)
{
    QString t = text.trimmed();
    if (!t.contains(QLatin1String("://")))
        t.prepend(QStringLiteral("https://"));
    QUrl url(t, QUrl::StrictMode);
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}
} // namespace

QUrl CardDavClient::serverUrl(const QString &text) { return typedUrl(text).adjusted(QUrl::RemoveUserInfo); }

CardDavClient::UserInfo CardDavClient::userInfoOf(const QString &text)
{
    const QUrl url = typedUrl(text);
    return {url.userName(), url.password()};
}

void CardDavClient::checkUrl(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw SyncError(SyncError::Insecure, QStringLiteral("\"%1\" is not the address of a server.").arg(url.toString()));
    // Passwords and contacts travel in the clear over plain HTTP: only within this machine
    // unless the user said so.
    if (scheme == QLatin1String("http") && !m_allowPlainHttp && !isLocal(url))
        throw SyncError(
            SyncError::Insecure,
            QCoreApplication::translate("CardDav",
                                        "%1 is not encrypted (plain HTTP); only an https:// address or this "
                                        "machine's own server is used without your confirmation.")
                .arg(url.toString(QUrl::RemoveUserInfo)));
}

// An absolute href replaces the server's host altogether, so the result may lie elsewhere. Nothing
// is checked here: discover() compares the origin of each book, and send() refuses a foreign one
// before anything goes out.
QUrl CardDavClient::resolve(const QString &href) const { return m_server.resolved(QUrl(href)); }

// Throws where discover() merely skips a foreign book, because without the principal or the home
// there is nothing left to search.
QUrl CardDavClient::sameOrigin(const QString &href) const
{
    QUrl url = resolve(href);
    if (originOf(url) != originOf(m_server))
        throw SyncError(SyncError::Outside,
                        QCoreApplication::translate(
                            "CardDav", "The server named an address on another server (%1); only %2 is used.")
                            .arg(url.toString(QUrl::RemoveUserInfo), originOf(m_server)));
    return url;
}

QString CardDavClient::memberHref(const QUrl &collection, const QString &href)
{
    // Resolving removes "." and ".." segments, so a path that still begins with the collection's
    // lies inside it.
    const QUrl url = collection.resolved(QUrl(href.trimmed()));
    // Both paths are compared decoded, so a server may write %40 in one place and @ in another. It
    // also makes an encoded slash inside a name count as a slash. For the collection /books/a/,
    // x.vcf gives the name x.vcf and is accepted; /books/a/sub/x.vcf gives sub/x.vcf and is not.
    QString base = collection.path(QUrl::FullyDecoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString path = url.path(QUrl::FullyDecoded);
    const QString name = path.startsWith(base) ? path.mid(base.size()) : QString();
    if (originOf(url) != originOf(collection) || name.isEmpty() || name.contains(QLatin1Char('/')) || url.hasQuery()
        || name == QLatin1String("..") || name == QLatin1String(".")) {
        if (!m_outside.contains(href))
            m_outside << href;
        return QString();
    }
    // Returned in encoded form, the form fetch() compares with and the one that resolve() can turn
    // back into an address.
    return url.path(QUrl::FullyEncoded);
}

void CardDavClient::cancel()
{
    // Set before abort(), which makes the reply finish and can thereby resume send(): that must
    // already see the flag to report Cancelled and not a network error.
    m_cancelled = true;
    if (m_running)
        m_running->abort();
}

namespace {
QString megabytes(qint64 bytes)
{
    // Rounds down to whole units: 67,108,864 bytes read as 64 MB, 1,572,864 as 1 MB and 2,048 as 2
    // KB.
    return bytes >= (1 << 20) ? QStringLiteral("%1 MB").arg(bytes >> 20) : QStringLiteral("%1 KB").arg(bytes >> 10);
}
} // namespace

// One exchange, with no repeat: a 401, a redirect or a 500 comes back as an ordinary reply for the
// caller to judge. It throws only when cancelled, sent to another origin, past a limit, refused
// for its certificate or left without any status. Arguments are taken by value, because the
// coroutine may outlive the expressions they came from.
Task<DavReply> CardDavClient::send(QByteArray method, QUrl url, QByteArray body,
                                   QHash<QByteArray, QByteArray> headers, qint64 most)
{
    if (m_cancelled)
        throw SyncError(SyncError::Cancelled, QCoreApplication::translate("CardDav", "The sync was cancelled."));
    // The password goes to the server the user chose and nowhere else.
    if (originOf(url) != originOf(m_server))
        throw SyncError(SyncError::Outside,
                        QCoreApplication::translate("CardDav", "A request to %1 was refused: only %2 is used.")
                            .arg(url.toString(QUrl::RemoveUserInfo), originOf(m_server)));
    QNetworkRequest req(url);
    // Qt must not follow a redirect by itself: request() has to see it and compare origins before
    // the next request carries the password.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(m_limits.silenceSeconds * 1000);
    req.setRawHeader("User-Agent", "Ondrevo");
    for (auto it = headers.begin(); it != headers.end(); ++it)
        req.setRawHeader(it.key(), it.value());
    // put() brings the type of a card with it; the XML bodies rely on this default.
    if (!body.isEmpty() && !headers.contains("Content-Type"))
        req.setRawHeader("Content-Type", "application/xml; charset=utf-8");
    // Sent with every request once known: asking first would double every request.
    if (m_havePassword && !m_user.isEmpty())
        req.setRawHeader("Authorization", "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64());
    // Counts exchanges, not operations: the repeat after a 401 and each redirect followed add one
    // more.
    ++m_requests;
    // What the reply's handlers note lives longer than the reply, which goes at the end of this
    // request or with the coroutine when the sync is abandoned.
    QStringList sslProblems;
    // The first limit passed is the one reported. Each handler acts only while this is No, so
    // signals that abort() itself sets off cannot change the reason.
    enum class Broken { No, TooLarge, TooSlow } broken = Broken::No;
    const std::unique_ptr<QNetworkReply> owned(m_net->sendCustomRequest(req, method, body));
    QNetworkReply *reply = owned.get();
    // The errors are only noted for the message, not ignored, so Qt still breaks the connection
    // off.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&sslProblems](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            sslProblems << e.errorString();
    });
    // Bounded in size and in time, not only in silence: a body that never ends, or comes a
    // byte at a time, is broken off.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&, reply] {
        // A declared length above the limit ends the request before its body is taken in. Without
        // a Content-Length, known stays false and the byte count of downloadProgress decides. An
        // answer of exactly the limit passes both.
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > most && broken == Broken::No) {
            broken = Broken::TooLarge;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&, reply](qint64 received, qint64) {
        if (received > most && broken == Broken::No) {
            broken = Broken::TooLarge;
            reply->abort();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&, reply] {
        if (broken == Broken::No) {
            broken = Broken::TooSlow;
            reply->abort();
        }
    });
    deadline.start(m_limits.requestSeconds * 1000);
    m_running = reply;
    // Runs on every way out, a throw or a destroyed coroutine included. Being declared after the
    // owner of the reply it runs before the reply is deleted, so cancel() cannot reach a reply
    // that is gone.
    const auto notRunning = qScopeGuard([this] { m_running = nullptr; });
    QElapsedTimer inFlight;
    inFlight.start();
    // A reply that has already finished would not signal again, and waiting for it would never
    // end.
    if (!reply->isFinished())
        co_await signalled(reply, &QNetworkReply::finished);
    m_waited += inFlight.nsecsElapsed();
    deadline.stop();
    DavReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_lastStatus = result.status;
    result.url = url;
    // The causes known here are tested before the status. A reply that was broken off may have no
    // status, which would read as an unreachable server, or a 200 with half a body, which would
    // pass for a whole answer.
    if (m_cancelled)
        throw SyncError(SyncError::Cancelled, QCoreApplication::translate("CardDav", "The sync was cancelled."));
    if (broken == Broken::TooLarge)
        throw SyncError(SyncError::TooLarge,
                        QCoreApplication::translate("CardDav",
                                                    "The server's answer from %1 was larger than %2, the most a "
                                                    "sync takes in one answer.")
                            .arg(url.path(), megabytes(most)));
    if (broken == Broken::TooSlow)
        throw SyncError(SyncError::TooSlow,
                        QCoreApplication::translate("CardDav",
                                                    "The server's answer from %1 took longer than %2 seconds, the "
                                                    "most a sync waits for one answer.")
                            .arg(url.path())
                            .arg(m_limits.requestSeconds));
    if (!sslProblems.isEmpty())
        throw SyncError(SyncError::Insecure,
                        QCoreApplication::translate("CardDav", "The server's certificate was not accepted: %1")
                            .arg(sslProblems.join(QStringLiteral("; "))));
    // No HTTP status came at all. A cancel by the user and both limits were dealt with above, so
    // an operation cancelled at this point is the transfer timeout set on the request.
    if (result.status == 0) {
        const QString why = reply->error() == QNetworkReply::OperationCanceledError
            ? QCoreApplication::translate("CardDav", "no answer within %1 seconds").arg(m_limits.silenceSeconds)
            : reply->errorString();
        throw SyncError(
            SyncError::Network,
            QCoreApplication::translate("CardDav", "The server %1 could not be reached: %2.").arg(url.host(), why));
    }
    result.body = reply->readAll();
    result.etag = reply->rawHeader("ETag");
    if (result.status >= 300 && result.status < 400)
        result.url = url.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
    co_return result;
}

Task<DavReply> CardDavClient::request(QByteArray method, QUrl url, QByteArray body,
                                      QHash<QByteArray, QByteArray> headers)
{
    co_return co_await request(std::move(method), std::move(url), std::move(body), std::move(headers),
                               m_limits.answerBytes);
}

Task<DavReply> CardDavClient::request(QByteArray method, QUrl url, QByteArray body,
                                      QHash<QByteArray, QByteArray> headers, qint64 most)
{
    QUrl target = url;
    // Follows at most five redirects. The reply to the sixth address is returned even if it
    // redirects again, and its 3xx status then fails in the caller as an unexpected one.
    for (int hop = 0;; ++hop) {
        checkUrl(target);
        DavReply reply = co_await send(method, target, body, headers, most);
        // The first request goes out without a password, and the source is asked only when the
        // server wants one. Once it has answered, m_havePassword stays set even for an empty
        // password, so a second 401 ends in Refused instead of another question.
        if (reply.status == 401 && !m_havePassword && !m_user.isEmpty()) {
            QString password;
            if (m_passwordSource)
                password = co_await m_passwordSource();
            m_password = password;
            m_havePassword = true;
            reply = co_await send(method, target, body, headers, most);
        }
        if (reply.status == 401)
            throw SyncError(
                SyncError::Refused,
                m_user.isEmpty()
                    ? QCoreApplication::translate("CardDav", "The server asks for a user name and password.")
                    : QCoreApplication::translate("CardDav", "The server refused the user name or password."));
        const bool redirect = reply.status == 301 || reply.status == 302 || reply.status == 307 || reply.status == 308;
        if (!redirect || hop >= 5)
            co_return reply;
        // A redirect stays on the server the user chose: elsewhere the password would follow it.
        if (originOf(reply.url) != originOf(m_server))
            throw SyncError(SyncError::Outside,
                            QCoreApplication::translate(
                                "CardDav", "The server sent the sync on to %1, another server than %2: refused.")
                                .arg(reply.url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), originOf(m_server)));
        // The next hop repeats method, body and headers unchanged, for 301 and 302 as well: a
        // PROPFIND or PUT turned into a GET would ask for something else.
        target = reply.url;
    }
}

Task<Multistatus> CardDavClient::propfind(QUrl url, int depth, QByteArray props)
{
    // props is inserted unescaped, so it must be XML elements that use the prefixes d and c
    // declared here.
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>"
        + props + "</d:prop></d:propfind>";
    // Headers made before the co_await: gcc 12 cannot keep a braced list of literals across it.
    const QHash<QByteArray, QByteArray> headers{{"Depth", QByteArray::number(depth)}};
    const DavReply reply = co_await request("PROPFIND", url, body, headers);
    if (reply.status != 207)
        failWith(reply, QCoreApplication::translate("CardDav", "looking at %1").arg(url.path()));
    co_return parseMultistatus(reply.body);
}

Task<std::pair<QString, bool>> CardDavClient::principalOf(QUrl url)
{
    try {
        const Multistatus ms = co_await propfind(url, 0, "<d:current-user-principal/><d:resourcetype/>");
        // Depth 0 describes the address alone, so the first response is the answer. With no
        // response at all, control falls through to the empty result at the end.
        for (const DavResponse &r : ms.responses)
            co_return std::pair<QString, bool>(r.props.value(QStringLiteral("current-user-principal")),
                                               r.resourceTypes.contains(QLatin1String("addressbook")));
    } catch (const SyncError &e) {
        // These kinds mean only that nothing useful answers at this address, such as a 404, a 405
        // or a plain web page, and discover() can try the next one. A refused password, a lost
        // network or a cancel would fail there too and goes on to the caller.
        if (e.kind() != SyncError::NotFound && e.kind() != SyncError::Server && e.kind() != SyncError::Malformed)
            throw;
    }
    co_return std::pair<QString, bool>(QString(), false);
}

Task<std::vector<AddressBookInfo>> CardDavClient::discover()
{
    const std::pair<QString, bool> atServer = co_await principalOf(m_server);
    // The address given is an address book itself: it is the only result, with its path as its
    // name, and no home is looked for.
    if (atServer.second)
        co_return std::vector<AddressBookInfo>{{m_server, m_server.path()}};
    QString principal = atServer.first;
    if (principal.isEmpty()) {
        const std::pair<QString, bool> wellKnown =
            co_await principalOf(m_server.resolved(QUrl(QStringLiteral("/.well-known/carddav"))));
        principal = wellKnown.first;
    }
    if (principal.isEmpty())
        throw SyncError(SyncError::NotFound,
                        QCoreApplication::translate("CardDav", "No CardDAV address books were found at %1.")
                            .arg(m_server.toString(QUrl::RemoveUserInfo)));
    const QUrl principalUrl = sameOrigin(principal);
    const Multistatus home = co_await propfind(principalUrl, 0, "<c:addressbook-home-set/>");
    QString homeHref;
    for (const DavResponse &r : home.responses)
        homeHref = r.props.value(QStringLiteral("addressbook-home-set"));
    // A principal that names no home is searched itself. The result is kept, since
    // createAddressBook() makes new books below it.
    m_home = sameOrigin(homeHref.isEmpty() ? principal : homeHref);
    std::vector<AddressBookInfo> books;
    const Multistatus found = co_await propfind(m_home, 1, "<d:resourcetype/><d:displayname/>");
    for (const DavResponse &r : found.responses) {
        if (!r.resourceTypes.contains(QLatin1String("addressbook")))
            continue;
        const QUrl url = resolve(r.href);
        // One book on another server is noted and left out, so that it does not hide the others.
        if (originOf(url) != originOf(m_server)) {
            m_outside << r.href;
            continue;
        }
        QString name = r.props.value(QStringLiteral("displayname"));
        if (name.isEmpty())
            name = trimmedPath(url).section(QLatin1Char('/'), -1);
        books.push_back({url, name});
    }
    co_return books;
}

Task<AddressBookInfo> CardDavClient::createAddressBook(QString name)
{
    if (m_home.isEmpty())
        co_await discover();
    // A random UUID keeps the new address clear of existing books whatever the name is, so two
    // books may share a name. The closing slash marks a collection.
    const QUrl url = m_home.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/')));
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<d:mkcol xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:set><d:prop>"
                            "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype><d:displayname>"
        + xmlEscaped(name) + "</d:displayname></d:prop></d:set></d:mkcol>";
    const DavReply reply = co_await request("MKCOL", url, body);
    if (reply.status != 201)
        failWith(reply, QCoreApplication::translate("CardDav", "making the address book %1").arg(name));
    co_return AddressBookInfo{url, name};
}

Task<Changes> CardDavClient::changesSince(QUrl collection, QString token)
{
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>"
        + xmlEscaped(token) + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                              "</d:sync-collection>";
    const QHash<QByteArray, QByteArray> headers{{"Depth", "0"}};
    const DavReply reply = co_await request("REPORT", collection, body, headers);
    Changes changes;
    QSet<QString> seen;
    // Each card of the collection once; the collection itself and anything outside it are no cards.
    auto member = [&](const DavResponse &r) {
        // Tested before memberHref(), which would find an empty name for the collection and note
        // it as lying outside.
        if (trimmedPath(collection.resolved(QUrl(r.href))) == trimmedPath(collection)
            && originOf(collection.resolved(QUrl(r.href))) == originOf(collection))
            return QString();
        QString href = memberHref(collection, r.href);
        if (href.isEmpty() || seen.contains(href))
            return QString();
        seen.insert(href);
        return href;
    };
    if (reply.status == 207) {
        const Multistatus ms = parseMultistatus(reply.body);
        for (const DavResponse &r : ms.responses) {
            const QString href = member(r);
            if (href.isEmpty())
                continue;
            if (r.status == 404)
                changes.removed << href;
            else if (r.status == 200)
                changes.changed.emplace_back(href, r.props.value(QStringLiteral("getetag")).toUtf8());
        }
        changes.token = ms.syncToken;
        // An answer to a token names only differences, so a card missing from it is unchanged.
        // Only an answer to the empty token names them all, and only then may a missing card count
        // as removed.
        changes.complete = token.isEmpty();
        co_return changes;
    }
    // A token the server has forgotten: start over from everything.
    if (!token.isEmpty() && (reply.status == 403 || reply.status == 409 || reply.status == 400))
        co_return co_await changesSince(collection, QString());
    // These are failures whichever report was asked for. Other statuses, such as a 405, or a 400
    // or 403 to an empty token, are taken as a server without this report, and the plain listing
    // follows.
    if (reply.status == 404 || reply.status == 401 || reply.status == 412 || reply.status >= 500)
        failWith(reply, QCoreApplication::translate("CardDav", "asking for changes"));
    // No sync tokens on this server: every card with its ETag.
    const Multistatus listing = co_await propfind(collection, 1, "<d:getetag/><d:resourcetype/>");
    for (const DavResponse &r : listing.responses) {
        if (r.resourceTypes.contains(QLatin1String("collection")))
            continue;
        const QString href = member(r);
        if (!href.isEmpty() && r.status == 200)
            changes.changed.emplace_back(href, r.props.value(QStringLiteral("getetag")).toUtf8());
    }
    // The token stays empty here, so a caller that hands it back next time starts from everything
    // again.
    changes.complete = true;
    co_return changes;
}

Task<std::vector<Card>> CardDavClient::fetch(QUrl collection, QStringList hrefs)
{
    std::vector<Card> cards;
    if (hrefs.isEmpty())
        co_return cards;
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                      "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                      "<d:prop><d:getetag/><c:address-data/></d:prop>";
    for (const QString &href : hrefs)
        body += "<d:href>" + xmlEscaped(href) + "</d:href>";
    body += "</c:addressbook-multiget>";
    try {
        const QHash<QByteArray, QByteArray> headers{{"Depth", "1"}};
        const DavReply reply = co_await request("REPORT", collection, body, headers);
        if (reply.status != 207)
            failWith(reply, QStringLiteral("reading cards"));
        // Only what was asked for, each once: a card never asked for, or one given twice, would
        // become an entry of its own.
        QSet<QString> wanted(hrefs.begin(), hrefs.end());
        for (const DavResponse &r : parseMultistatus(reply.body).responses) {
            const QUrl url = collection.resolved(QUrl(r.href));
            const QString href = originOf(url) == originOf(collection) ? url.path(QUrl::FullyEncoded) : QString();
            // Each match is taken out of the set, so a second copy of the same card is no longer
            // wanted and ends up in m_notAsked. The comparison is of encoded paths, hence hrefs
            // must have the form memberHref() returns.
            if (!wanted.remove(href)) {
                if (!m_notAsked.contains(r.href))
                    m_notAsked << r.href;
                continue;
            }
            // A card deleted since it was listed comes back as a 404 of its own and is left out;
            // the caller receives fewer cards than it asked for.
            if (r.status != 200)
                continue;
            const QByteArray text = r.props.value(QStringLiteral("address-data")).toUtf8();
            // Measured in UTF-8 bytes, and a card of exactly the limit is kept. A larger one still
            // gets an entry with its ETag, so the caller can tell it from one that is missing.
            if (text.size() > m_limits.cardBytes)
                cards.push_back({href, r.props.value(QStringLiteral("getetag")).toUtf8(), QByteArray(), true});
            else
                cards.push_back({href, r.props.value(QStringLiteral("getetag")).toUtf8(), text});
        }
        co_return cards;
    } catch (const SyncError &e) {
        // One card the XML could not carry (a control character) spoils the whole answer, and
        // one huge card makes it too large: each card on its own, so that only that one is
        // passed over.
        if (e.kind() != SyncError::Malformed && e.kind() != SyncError::TooLarge)
            throw;
    }
    cards.clear();
    // Stands after the handler because co_await is not allowed inside a catch block. It costs one
    // request for each href, 50 for a batch of 50.
    for (const QString &href : hrefs) {
        try {
            const DavReply one = co_await request("GET", resolve(href), QByteArray(), {}, m_limits.cardBytes);
            if (one.status == 404 || one.status == 410)
                continue;
            if (one.status != 200)
                failWith(one, QStringLiteral("reading %1").arg(href));
            cards.push_back({href, one.etag, one.body});
        } catch (const SyncError &e) {
            if (e.kind() != SyncError::TooLarge)
                throw;
            // The answer was broken off before its headers were taken over, so unlike in the batch
            // above there is no ETag to pass on.
            cards.push_back({href, QByteArray(), QByteArray(), true});
        }
    }
    co_return cards;
}

Task<QByteArray> CardDavClient::put(QString href, QByteArray card, QByteArray etag)
{
    QHash<QByteArray, QByteArray> headers{{"Content-Type", "text/vcard; charset=utf-8"}};
    if (etag.isEmpty())
        headers.insert("If-None-Match", "*");
    else
        headers.insert("If-Match", etag);
    // The ETag is sent back exactly as given, so it must still have the quotes the server put
    // round it.
    const DavReply reply = co_await request("PUT", resolve(href), card, headers);
    if (reply.status != 201 && reply.status != 204 && reply.status != 200)
        failWith(reply, QStringLiteral("writing %1").arg(href));
    co_return reply.etag;
}

Task<void> CardDavClient::remove(QString href, QByteArray etag)
{
    QHash<QByteArray, QByteArray> headers;
    // Without an ETag the deletion has no condition and takes whatever version the server holds.
    if (!etag.isEmpty())
        headers.insert("If-Match", etag);
    const DavReply reply = co_await request("DELETE", resolve(href), QByteArray(), headers);
    // A card already gone, 404 or 410, is what the deletion was to bring about, so repeating one
    // that was interrupted succeeds.
    if (reply.status != 200 && reply.status != 204 && reply.status != 404 && reply.status != 410)
        failWith(reply, QStringLiteral("deleting %1").arg(href));
}

} // namespace carddav
