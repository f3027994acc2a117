#pragma once
// The database file: its fixed tables, the tables of one phone book, and the phone types.
#include "Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace store {

inline const QString kDatabaseFile = QStringLiteral("PhoneBook.mdb");
inline const QString kBookPrefix = QStringLiteral("PhoneBook_");
inline const QString kNumbersPrefix = QStringLiteral("PhoneNumbers_");
// A phone book linked to an address book on a server keeps what the last sync saw in two
// tables of its own, which live and die with the book's tables.
inline const QString kSyncLinkPrefix = QStringLiteral("SyncLink_");
inline const QString kSyncCardsPrefix = QStringLiteral("SyncCards_");

// Document: text of any length compared byte for byte (what a server sent, kept as it came).
enum class ColumnType { Byte, Integer, Text, Document };

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 0;             // text columns: the most characters
    bool emptyAllowed = true; // text columns: a zero-length text is accepted
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    QString where{}; // a partial index's condition
};

const std::vector<ColumnDef> &entryColumns();  // PhoneBook_<name> and ReportBase

// An entry's text fields in the table's column order, EntryID left out: field f is column f + 1 of
// entryColumns(). The phone book's boxes and a contact of a file or a server are indexed by it.
enum Field { LastName, FirstName, Company, Address1, Address2, City, State, Zip, EMailAddress, Comment, FieldCount };
QString fieldName(int field); // the column's name

// PhoneBook_<name>: the entry's columns, then the sort keys of its names (store/SortKey.h).
const std::vector<ColumnDef> &bookEntryColumns();
const std::vector<ColumnDef> &numberColumns(); // PhoneNumbers_<name> and ReportNumbers
const std::vector<IndexDef> &entryIndexes();
const std::vector<IndexDef> &numberIndexes();
const std::vector<ColumnDef> &syncLinkColumns();  // SyncLink_<name>: one row
const std::vector<ColumnDef> &syncCardColumns();  // SyncCards_<name>: one row per card
const std::vector<IndexDef> &syncCardIndexes();

// The columns' names, quoted and in their order, as a statement lists them; except: one left out.
QString columnList(const std::vector<ColumnDef> &columns, const QString &except = QString());
// "INSERT INTO table (every column) VALUES (?1, ...)", the values bound in the columns' order.
QString insertStatement(const QString &table, const std::vector<ColumnDef> &columns);
// The most characters the named text column takes (0 for a column that is not there).
int columnSize(const std::vector<ColumnDef> &columns, const QString &name);

// Index names are unique per file, so each is stored as "<table>.<name>" ("~<table>.<name>" for a
// phone book's tables, so that no book's table name can be another's index name).
QString storedIndexName(const QString &table, const QString &index);
QString legacyIndexName(const QString &table, const QString &index); // as files made before '~' have them

void createTable(Database &db, const QString &table, const std::vector<ColumnDef> &columns, bool temporary = false);
void createIndex(Database &db, const QString &table, const IndexDef &index);

// The program's own definition of a table it makes, found by the table's name: the three
// fixed tables and the tables of a phone book. Null for any other table.
struct TableDef {
    QString name; // as the program spells it
    const std::vector<ColumnDef> *columns = nullptr;
    const std::vector<IndexDef> *indexes = nullptr;
};
TableDef ownTable(const QString &table);
const QStringList &fixedTableNames();
// Makes a table and its indexes from the program's own definition.
void createOwnTable(Database &db, const TableDef &def);
// The report's work tables made anew in the connection's temporary schema, where they hide the
// file's own: a file that cannot be written can still be printed.
void createTemporaryReportTables(Database &db);

// Creates the file with its fixed tables and the seven phone types, all or nothing:
// a failure leaves no file behind. Returns false on any failure.
[[nodiscard]] bool CreateDatabase(Database &db, const QString &path);
// Something in the file that the program did not make (a trigger, a view, another table or index).
struct ForeignObject {
    QString type; // as the file lists it: "table", "index", "view", "trigger"
    QString name;
};
std::vector<ForeignObject> foreignObjects(Database &db);

// Opens an existing file and checks that it holds the fixed tables.
void OpenPhoneDatabase(Database &db, const QString &path);

struct TPhoneTypeInfo {
    quint8 Code = 0;
    QString Description; // at most 10 characters
};

// The phone types in ascending code order, looked up by code text or by description.
class PhoneTypeList {
public:
    void load(Database &db);
    const std::vector<TPhoneTypeInfo> &types() const { return m_types; }
    QStringList codes() const;        // the lines of PhoneTypesByCode
    QStringList descriptions() const; // the lines of PhoneTypesByName
    int indexOfCode(const QString &codeText) const;
    int indexOfDescription(const QString &description) const;
    QString descriptionOf(const QString &codeText) const; // "" when unknown
    QString descriptionOfCode(int code) const;            // "" when unknown
    // The code a type named by its description is written with: a type the book does not have
    // is Other (7 when even that is gone), as import and sync both take it.
    int codeForDescription(const QString &description) const;

private:
    std::vector<TPhoneTypeInfo> m_types;
};

} // namespace store
