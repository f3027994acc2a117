#pragma once
// Whole-phone-book and whole-entry changes. Each one is atomic: all of its steps or none.
#include "Database.h"

#include <QString>

namespace store {

// The longest phone book name, in characters as a person sees them; longer names are refused,
// never cut.
constexpr int kMaxBookNameLength = 50;
// Characters as a person sees them: an emoji or a letter with its accents counts once.
int visibleLength(const QString &text);

QString entryTable(const QString &book);
QString numberTable(const QString &book);
QString syncLinkTable(const QString &book);
QString syncCardTable(const QString &book);
// A card's Status in SyncCards_<book>.
constexpr int kSyncInStep = 0;      // the entry and the card as the last sync left them
constexpr int kSyncDeletedHere = 1; // the entry was deleted here: the card goes at the next sync
constexpr int kSyncUnreadable = 2;  // the server's card could not be read; it is left alone
constexpr int kSyncSending = 3;     // a new card on its way to the server

// Both tables with their columns and indexes. DbError when a step is refused.
void createPhoneBook(Database &db, const QString &name);
// The same inside the caller's open transaction, so that a book and what fills it commit together.
void createPhoneBookIn(Database &db, const QString &name);
// The same in two steps, for a book filled in the same transaction: its tables first, and their
// indexes after the rows (building an index from rows is faster than keeping it up row by row).
void createPhoneBookTablesIn(Database &db, const QString &name);
void createPhoneBookIndexesIn(Database &db, const QString &name);
void deletePhoneBook(Database &db, const QString &name);
void renamePhoneBook(Database &db, const QString &oldName, const QString &newName);

// An entry and its phone numbers (and, in a linked book, a note that the card is to go). DbError
// on failure, with nothing changed.
void deleteEntry(Database &db, const QString &book, int entryId);
// Appends a copy of the entry, with a new EntryID one above the destination's highest
// (1 when it has none), and its phone numbers. Returns false when the source has no such entry.
[[nodiscard]] bool copyEntry(Database &db, const QString &sourceBook, const QString &destinationBook, int entryId);

} // namespace store
