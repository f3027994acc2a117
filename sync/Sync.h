#pragma once
// Two-way sync of a phone book with one CardDAV address book. What the last sync saw is kept in
// the book's SyncLink_ and SyncCards_ tables; local changes are found by comparing each entry
// with what that sync left, so every command that changes an entry is seen without telling.
#include "CardDav.h"
#include "store/Database.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <exception>
#include <memory>
#include <optional>

namespace carddav {

struct Link {
    QUrl server;
    QUrl collection;
    QString user;
    QString token;
};

std::optional<Link> readLink(store::Database &db, const QString &book);
// Links the book (anew: a link to another address book forgets what the old one saw).
void saveLink(store::Database &db, const QString &book, const Link &link);
void removeLink(store::Database &db, const QString &book);

// A link travels inside the database file, so a received file could send the user's entries
// and password to its author's server: a link is used only once confirmed on this machine. The
// confirmations live in the user's own settings (~/.config/Ondrevo/SyncLinks.ini), never in the file.
bool linkConfirmed(const Link &link);
void confirmLink(const Link &link);
// "the address book /ann/friends/ on https://dav.example.org as ann": server and user, no secret.
QString describeLink(const Link &link);

struct SyncSummary {
    int sentNew = 0, sentChanged = 0, sentDeleted = 0;
    int receivedNew = 0, receivedChanged = 0, receivedDeleted = 0;
    QStringList conflicts;          // entries kept twice
    QStringList numbersNotImported; // with their contact and why
    QStringList shortened;
    QStringList skipped;            // cards that could not be read
    QStringList groups;             // contact groups, which are no entries
    QStringList keptDeleted;        // deleted there, changed here: kept
    QStringList outside, notAsked;  // hrefs the server named outside the address book, or sent unasked

    bool complete() const { return skipped.isEmpty() && numbersNotImported.isEmpty(); }
    QString text(const QString &book) const;
};

// Marks the Comment of the local version kept beside the server's.
inline const QString kConflictMark = QStringLiteral("(conflict copy)");

// A sync that would delete more than a quarter of the book's entries stops (SyncError
// MassDelete) unless allowed.
inline constexpr int kMassDeleteShare = 4;
struct SyncOptions {
    bool allowMassDelete = false;
};

// One sync of a phone book, as a job: started, it runs while the event loop does (each request
// goes on when the one before has finished) and says how far it got, and how it ended, through
// signals. Cancelled, it ends at the request under way; what was applied so far stays, consistent,
// and the next sync goes on from there. The database must not be written by anyone else meanwhile.
class SyncJob : public QObject {
    Q_OBJECT
public:
    SyncJob(store::Database &db, QString book, std::unique_ptr<CardDavClient> client, SyncOptions options = {},
            QObject *parent = nullptr);
    ~SyncJob() override;
    SyncJob(const SyncJob &) = delete;
    SyncJob &operator=(const SyncJob &) = delete;

    void start();
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isRunning() const { return m_started && !m_ended; }
    CardDavClient &client() { return *m_client; }
    // Once ended: the summary, or the failure thrown again (SyncError from the server,
    // store::DbError from the file, a full phone book among them).
    SyncSummary result() const;

signals:
    // Before each request: the step ("Receiving cards") and how many of its items are done.
    void progress(const QString &step, int done, int total);
    void completed(const carddav::SyncSummary &summary);
    void failed(const QString &message);
    // After completed or failed, from the event loop: the job may be deleted from here on.
    void finished();

private:
    Task<void> work();
    void announce();

    store::Database &m_db;
    QString m_book;
    std::unique_ptr<CardDavClient> m_client;
    SyncOptions m_options;
    SyncSummary m_summary;
    std::exception_ptr m_error;
    bool m_started = false, m_ended = false, m_cancelled = false;
    Task<void> m_work; // last: it ends (where it waits) before what it uses goes
};

} // namespace carddav
