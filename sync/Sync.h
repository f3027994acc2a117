#pragma once
// Two-way sync of a phone book with one CardDAV address book. What the last sync saw is kept in
// the book's SyncLink_ and SyncCards_ tables; local changes are found by comparing each entry
// with what that sync left, so every command that changes an entry is seen without telling.
#include "CardDav.h"
#include "store/Database.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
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

// Called before each request; false cancels (what was applied so far stays, consistent).
using SyncProgress = std::function<bool(const QString &step, int done, int total)>;

// Marks the Comment of the local version kept beside the server's.
inline const QString kConflictMark = QStringLiteral("(conflict copy)");

// A sync that would delete more than a quarter of the book's entries stops (SyncError
// MassDelete) unless allowed.
inline constexpr int kMassDeleteShare = 4;
struct SyncOptions {
    bool allowMassDelete = false;
};

// SyncError from the server, store::DbError from the file (a full phone book among them).
SyncSummary synchronise(store::Database &db, const QString &book, CardDavClient &client,
                        const SyncProgress &progress = {}, const SyncOptions &options = {});

} // namespace carddav
