#pragma once
// The CardDAV side of a sync: WebDAV requests to one server, made one at a time, each a coroutine
// that goes on when its reply has finished (the event loop runs meanwhile), each cancellable.
#include "Task.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace carddav {

class SyncError : public std::runtime_error {
public:
    // TooLarge, TooSlow: an answer past a sync's limits; Outside: the server pointed elsewhere.
    enum Kind {
        Network,
        Refused,
        Forbidden,
        Precondition,
        Server,
        Malformed,
        Cancelled,
        Insecure,
        NotFound,
        TooLarge,
        TooSlow,
        Outside,
        MassDelete
    };
    SyncError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// The password, asked for only when the server wants one (a keyring read or a question may take
// a while); "" when the user gave none.
using PasswordSource = std::function<Task<QString>()>;
// A password known beforehand.
PasswordSource knownPassword(const QString &password);

struct DavReply {
    int status = 0;
    QByteArray body;
    QByteArray etag;
    QUrl url; // where the answer came from, after redirects
};

// One <response> of a multistatus answer.
struct DavResponse {
    QString href;
    int status = 0;                   // of the response itself, or of the propstat that held properties
    QHash<QString, QString> props;    // "getetag", "displayname", "address-data", "sync-token"; hrefs inside a property as its text
    QStringList resourceTypes;        // "collection", "addressbook", ...
};

struct Multistatus {
    std::vector<DavResponse> responses;
    QString syncToken;
};
// Malformed when the text is not a WebDAV multistatus.
Multistatus parseMultistatus(const QByteArray &xml);

struct AddressBookInfo {
    QUrl url;
    QString name;
};

struct Card {
    QString href;
    QByteArray etag;
    QByteArray text;
    bool tooLarge = false; // larger than a card may be: its text is not read
};

// What one answer may be: larger or slower ones are broken off and the limit named.
struct Limits {
    qint64 answerBytes = 64LL << 20; // a listing or a batch of cards
    qint64 cardBytes = 1LL << 20;    // one card
    int requestSeconds = 120;        // one request from start to its last byte
    int silenceSeconds = 30;         // no byte at all
};

// "https://dav.example.org:443" of a URL: only this part of the address may carry the password.
QString originOf(const QUrl &url);

struct Changes {
    std::vector<std::pair<QString, QByteArray>> changed; // href, ETag
    QStringList removed;
    QString token;      // "" when the server keeps no tokens
    bool complete = false; // the list names every card (removed ones are those not named)
};

class CardDavClient {
public:
    // Refuses plain HTTP except to this machine, unless allowPlainHttp. Every request goes to the
    // server's origin (scheme, host and port) alone: a redirect or an address elsewhere is refused.
    CardDavClient(const QUrl &server, const QString &user, PasswordSource password, bool allowPlainHttp = false);
    ~CardDavClient();
    CardDavClient(const CardDavClient &) = delete;
    CardDavClient &operator=(const CardDavClient &) = delete;

    static bool isLocal(const QUrl &url);
    // "dav.example.org" means https://dav.example.org/. A user name or password written in the
    // address is left out (the caller takes them first, see userInfoOf).
    static QUrl serverUrl(const QString &text);
    struct UserInfo {
        QString user, password;
    };
    static UserInfo userInfoOf(const QString &text);

    // Every address book of the user, found from the server's address by the well-known
    // address, the principal and its address book home.
    Task<std::vector<AddressBookInfo>> discover();
    QUrl homeSet() const { return m_home; }
    Task<AddressBookInfo> createAddressBook(QString name);

    // What changed since the token ("" for everything); falls back to a listing of ETags when
    // the server keeps no sync tokens or has forgotten this one.
    Task<Changes> changesSince(QUrl collection, QString token);
    // Only the cards asked for, each once: whatever else the answer holds is passed over.
    Task<std::vector<Card>> fetch(QUrl collection, QStringList hrefs);
    // PUT with If-Match (etag given) or If-None-Match: * (none). Returns the new ETag ("" when the
    // server gave none); a 412 (the card changed or appeared meanwhile) is thrown as Precondition.
    Task<QByteArray> put(QString href, QByteArray card, QByteArray etag);
    Task<void> remove(QString href, QByteArray etag); // 404 counts as done; 412 as put()

    Task<DavReply> request(QByteArray method, QUrl url, QByteArray body = QByteArray(),
                           QHash<QByteArray, QByteArray> headers = {});
    QUrl resolve(const QString &href) const;
    // The href of a card of the collection as the sync keeps it (its path); "" for anything
    // outside the collection, which is noted in outside().
    QString memberHref(const QUrl &collection, const QString &href);
    QStringList outside() const { return m_outside; }
    QStringList notAsked() const { return m_notAsked; }
    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }
    // Ends the request under way (it fails as Cancelled), and every later one.
    void cancel();
    bool cancelled() const { return m_cancelled; }
    int requestCount() const { return m_requests; }
    // How long the requests so far were in flight: the server's part of a sync's time.
    qint64 waitedNanoseconds() const { return m_waited; }
    QString password() const { return m_password; } // once asked for, to keep in the keyring
    int lastStatus() const { return m_lastStatus; }

private:
    Task<DavReply> send(QByteArray method, QUrl url, QByteArray body, QHash<QByteArray, QByteArray> headers,
                        qint64 most);
    Task<DavReply> request(QByteArray method, QUrl url, QByteArray body, QHash<QByteArray, QByteArray> headers,
                           qint64 most);
    // An address the server named (a principal, a home, an address book): on this origin only.
    QUrl sameOrigin(const QString &href) const;
    Task<Multistatus> propfind(QUrl url, int depth, QByteArray props);
    // The principal named at an address, and whether the address is an address book itself.
    Task<std::pair<QString, bool>> principalOf(QUrl url);
    void checkUrl(const QUrl &url) const;

    QUrl m_server;
    QUrl m_home;
    QString m_user;
    PasswordSource m_passwordSource;
    QString m_password;
    bool m_havePassword = false;
    bool m_allowPlainHttp;
    bool m_cancelled = false;
    Limits m_limits;
    QStringList m_outside, m_notAsked;
    int m_requests = 0;
    qint64 m_waited = 0;
    int m_lastStatus = 0;
    std::unique_ptr<QNetworkAccessManager> m_net;
    QNetworkReply *m_running = nullptr;
};

} // namespace carddav
