#pragma once
// Reading a damaged database file page by page, without SQLite: Repair takes the rows of every
// table leaf page of the program's own tables from here, also the leaves that a damaged page has
// cut off from their table. Every byte of the file is hostile input: each page number, offset,
// length and varint is checked before it is used, and every walk ends (a page is read once, trees
// are walked without recursion to a bounded depth, overflow chains are as long as their row).
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace store {

struct ColumnDef;

struct SalvagedRow {
    qint64 rowid = 0;
    // Null QVariant for NULL, qlonglong, double, QString (text) or QByteArray (blob).
    std::vector<QVariant> values;
    bool wellFormed = true; // every text is valid in the file's encoding
};

// Cells of one page of a table that could not be read: rows that existed, whose rowids lie
// between low (excluded) and high (included) where the tree gives them.
struct UnreadCells {
    std::optional<qint64> low;
    std::optional<qint64> high;
    qint64 cells = 0;
};

struct SalvagedTable {
    QString name;                  // as the file's schema spells it
    std::vector<SalvagedRow> rows; // in rowid order, each rowid once
    // The rows the file shows once existed, found or not: every rowid an index lists (the rowid
    // of a cell that could not be read is not to be trusted, so those cells are only counted).
    QSet<qint64> knownRowids;
    std::vector<UnreadCells> unreadCells;
    // rowid -> the first key column of the table's first own index (EntryID for a phone book's tables).
    QHash<qint64, QVariant> firstKey;
    qint64 cutOffRows = 0; // rows taken from leaves no longer reachable from the table's root
};

struct PageSalvage {
    QString problem;                   // why nothing could be read (not a database, first page damaged)
    std::vector<SalvagedTable> tables; // the program's own tables, in the order the file lists them
    QStringList leftOut;               // tables in the file that the program did not make
    qint64 damagedPages = 0;           // pages a walk reached that were not whole
    qint64 cutOffLeaves = 0;           // leaves of a table found outside its tree and taken back
    bool schemaDamaged = false;        // part of the list of tables could not be read
};

// Reads the rows of a database file's image. Never throws on any content.
PageSalvage salvagePages(const QByteArray &file);

// A row fits a table of the program when it has the table's columns and each value passes the
// column's check (type, range, length): how a cut-off leaf is told apart from another table's.
// Whether a row of so many values can be a row of a table of so many columns.
bool valueCountFits(size_t values, size_t columns);
bool rowFits(const SalvagedRow &row, const std::vector<ColumnDef> &columns);

} // namespace store
