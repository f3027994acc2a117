#pragma once
// Where a name sorts: its letters without accents and without case, so that Éloïse sorts with
// the E's and Čapek with the C's. The file keeps the key beside each name (LastNameKey, ...),
// indexed as plain text, so that any SQLite tool can still read and write the file: a row
// written by another tool, whose key is missing or stale, gets its key at the next ordered read.
#include "Database.h"

#include <QString>
#include <QVariant>

namespace store {

// The name's letters folded: accents and marks dropped, lower case, a few letters spelled out
// (ß as ss, Æ as ae, Ø as o, Ł as l); control characters left out.
QString sortFold(const QString &text);
// The key stored beside a name: its fold, then a character 1, then the name itself (so that names
// folding alike still have one order, and a stale key can be told by SQLite alone). Null for null.
QVariant sortKeyOf(const QVariant &name);
// What a search for the leading letters of a name compares with the stored keys.
QString sortSearchKey(const QString &typed);

// A column of a phone book's entry table that holds a sort key, and the name it is made from.
bool isSortKeyColumn(const QString &column);

// The condition, in SQLite's own functions only, that a row's keys do not fit its names; a
// partial index on it lets the program find such rows at once.
QString staleSortKeys();
// Gives the rows of an entry table whose keys are missing or stale their keys; returns how many.
// A file that cannot be written keeps its keys (the rows sort by what they were).
qint64 refreshSortKeys(Database &db, const QString &table);
// Gives an entry table made before the keys its key columns and indexes, in one transaction;
// false when it had them already. Throws when the file cannot be written.
bool addSortKeys(Database &db, const QString &table);

} // namespace store
