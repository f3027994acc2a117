/*
 * Keeps the layout of the program's tables as static data and builds its SQL from it, so one
 * definition serves both to make a table and to recognise it later. ownTable() maps a table name
 * to its definition, which createOwnTable() turns into statements and foreignObjects() compares
 * with what a file holds. CreateDatabase() writes a new file that way; OpenPhoneDatabase() checks
 * an existing one and gives older books their sort keys. PhoneTypeList looks types up in a copy in
 * memory, so load() has to run first.
 */
#include "Schema.h"

#include "FieldValues.h"
#include "Log.h"
#include "RecordSet.h"
#include "SortKey.h"

#include <QFile>

namespace store {

const std::vector<ColumnDef> &entryColumns()
{
    static const std::vector<ColumnDef> columns = {
        {QStringLiteral("EntryID"), ColumnType::Integer},
        {QStringLiteral("LastName"), ColumnType::Text, 20},
        {QStringLiteral("FirstName"), ColumnType::Text, 15},
        {QStringLiteral("Company"), ColumnType::Text, 30},
        {QStringLiteral("Address1"), ColumnType::Text, 30},
        {QStringLiteral("Address2"), ColumnType::Text, 30},
        {QStringLiteral("City"), ColumnType::Text, 30},
        {QStringLiteral("State"), ColumnType::Text, 2},
        {QStringLiteral("Zip"), ColumnType::Text, 10},
        {QStringLiteral("EMailAddress"), ColumnType::Text, 30},
        {QStringLiteral("Comment"), ColumnType::Text, 60},
    };
    return columns;
}

// Field 0 (LastName) is column 1, as column 0 is EntryID. FieldCount, 10, would ask for column 11
// of a list that ends at 10, and at() throws.
QString fieldName(int field) { return entryColumns().at(size_t(field) + 1).name; }

const std::vector<ColumnDef> &bookEntryColumns()
{
    static const std::vector<ColumnDef> columns = [] {
        // The entry's columns stay first and unchanged, so field f is column f + 1 here as well.
        std::vector<ColumnDef> all = entryColumns();
        for (const char *key : {"LastNameKey", "FirstNameKey", "CompanyKey"})
            all.push_back({QString::fromLatin1(key), ColumnType::Document});
        return all;
    }();
    return columns;
}

const std::vector<ColumnDef> &numberColumns()
{
    static const std::vector<ColumnDef> columns = {
        {QStringLiteral("EntryID"), ColumnType::Integer},
        {QStringLiteral("PhoneNumber"), ColumnType::Text, 14, false},
        {QStringLiteral("Extension"), ColumnType::Text, 5},
        {QStringLiteral("PhoneType"), ColumnType::Byte},
        {QStringLiteral("Notes"), ColumnType::Text, 50},
    };
    return columns;
}

const std::vector<IndexDef> &entryIndexes()
{
    // Each of the three orders leads with its own key and goes on with the other two: equal last
    // names fall back to the first name, then to the company. addSortKeys() rebuilds the indexes
    // that are not unique and leaves PrimaryKey alone.
    static const std::vector<IndexDef> indexes = {
        {QStringLiteral("PrimaryKey"), {QStringLiteral("EntryID")}, true},
        {QStringLiteral("Company"),
         {QStringLiteral("CompanyKey"), QStringLiteral("LastNameKey"), QStringLiteral("FirstNameKey")}},
        {QStringLiteral("LastName"),
         {QStringLiteral("LastNameKey"), QStringLiteral("FirstNameKey"), QStringLiteral("CompanyKey")}},
        {QStringLiteral("FirstName"),
         {QStringLiteral("FirstNameKey"), QStringLiteral("LastNameKey"), QStringLiteral("CompanyKey")}},
        // The rows whose keys another tool left missing or stale: empty in a file only the program wrote.
        {QStringLiteral("Unsorted"), {QStringLiteral("EntryID")}, false, staleSortKeys()},
    };
    return indexes;
}

const std::vector<IndexDef> &numberIndexes()
{
    static const std::vector<IndexDef> indexes = {
        {QStringLiteral("PrimaryKey"),
         {QStringLiteral("EntryID"), QStringLiteral("PhoneNumber"), QStringLiteral("Extension")},
         true},
        {QStringLiteral("EntryID"), {QStringLiteral("EntryID")}},
    };
    return indexes;
}

const std::vector<ColumnDef> &syncLinkColumns()
{
    static const std::vector<ColumnDef> columns = {
        {QStringLiteral("Server"), ColumnType::Document},
        {QStringLiteral("Collection"), ColumnType::Document},
        {QStringLiteral("UserName"), ColumnType::Document},
        {QStringLiteral("SyncToken"), ColumnType::Document},
    };
    return columns;
}

const std::vector<ColumnDef> &syncCardColumns()
{
    static const std::vector<ColumnDef> columns = {
        {QStringLiteral("Href"), ColumnType::Document},
        {QStringLiteral("EntryID"), ColumnType::Integer}, // null once the entry is deleted here
        {QStringLiteral("Uid"), ColumnType::Document},
        {QStringLiteral("ETag"), ColumnType::Document},
        {QStringLiteral("Card"), ColumnType::Document},   // the card as the server last gave it
        {QStringLiteral("Mapped"), ColumnType::Document}, // the entry as that sync left it
        {QStringLiteral("Status"), ColumnType::Byte},
    };
    return columns;
}

const std::vector<IndexDef> &syncCardIndexes()
{
    static const std::vector<IndexDef> indexes = {
        {QStringLiteral("Href"), {QStringLiteral("Href")}, true},
        {QStringLiteral("EntryID"), {QStringLiteral("EntryID")}},
    };
    return indexes;
}

QString columnList(const std::vector<ColumnDef> &columns, const QString &except)
{
    QStringList names;
    for (const ColumnDef &c : columns)
        if (c.name != except)
            names << quoteIdentifier(c.name);
    return names.join(QStringLiteral(", "));
}

QString insertStatement(const QString &table, const std::vector<ColumnDef> &columns)
{
    QStringList values;
    for (size_t i = 1; i <= columns.size(); ++i)
        values << QStringLiteral("?%1").arg(i);
    // One arg() call with three values fills the markers in a single pass, so a table name that
    // itself holds %2 is kept as it is.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoteIdentifier(table), columnList(columns), values.join(QStringLiteral(", ")));
}

// Integer, Byte and Document columns also give 0, so 0 does not tell a missing column from one
// without a limit.
int columnSize(const std::vector<ColumnDef> &columns, const QString &name)
{
    for (const ColumnDef &c : columns)
        if (c.name == name)
            return c.size;
    return 0;
}

// Company on PhoneBook_x becomes ~PhoneBook_x.Company, while EntryID on ReportNumbers stays
// ReportNumbers.EntryID. SyncLink_ tables are not tested for, as they have no indexes.
QString storedIndexName(const QString &table, const QString &index)
{
    // A phone book's index names begin with '~', which no table name does: a book named
    // "x.Company" then never meets book x's index (once "PhoneBook_x.Company", as older files
    // still have it, which reads the same since the program's name is the part after the last dot).
    if (table.startsWith(kBookPrefix) || table.startsWith(kNumbersPrefix) || table.startsWith(kSyncCardsPrefix))
        return QLatin1Char('~') + legacyIndexName(table, index);
    return legacyIndexName(table, index);
}

QString legacyIndexName(const QString &table, const QString &index)
{
    return table + QLatin1Char('.') + index;
}

namespace {
// Each constraint is named with a readable phrase because SQLite puts the name of a failed CHECK
// in its error text. A null passes these checks, which the EntryID of a deleted entry in
// syncCardColumns() depends on.
QString columnSql(const ColumnDef &c)
{
    const QString q = quoteIdentifier(c.name);
    switch (c.type) {
    case ColumnType::Byte:
        // Comparing the value with its own CAST turns fractions away: 2.5 casts to 2, which is not
        // equal to it, though 2.5 lies within the range.
        return QStringLiteral("%1 INTEGER CONSTRAINT %2 CHECK (%1 = CAST(%1 AS INTEGER) AND %1 BETWEEN 0 AND 255)")
            .arg(q, quoteIdentifier(c.name + QStringLiteral(": a whole number from 0 to 255")));
    case ColumnType::Integer:
        return QStringLiteral(
                   "%1 INTEGER CONSTRAINT %2 CHECK (%1 = CAST(%1 AS INTEGER) AND %1 BETWEEN -32768 AND 32767)")
            .arg(q, quoteIdentifier(c.name + QStringLiteral(": a whole number from -32768 to 32767")));
    case ColumnType::Document:
        // Without COLLATE, SQLite compares in its BINARY order. Sort keys need that: they end with
        // the name as spelled, and NOCASE would treat two spellings as equal.
        return q + QStringLiteral(" TEXT");
    case ColumnType::Text: {
        // The inner arg() puts the size into the constraint's name first; then %1 and %2 are
        // filled together and %3 last. Zip gets the check length <= 10 under the name "Zip: at
        // most 10 characters".
        QString sql = QStringLiteral("%1 TEXT COLLATE NOCASE CONSTRAINT %2 CHECK (length(%1) <= %3)")
                          .arg(q, quoteIdentifier(c.name + QStringLiteral(": at most %1 characters").arg(c.size)))
                          .arg(c.size);
        if (!c.emptyAllowed)
            sql += QStringLiteral(" CONSTRAINT %1 CHECK (%2 <> '')")
                       .arg(quoteIdentifier(c.name + QStringLiteral(": may not be empty")), q);
        return sql;
    }
    }
    return QString();
}
} // namespace

// No column is declared a primary key, so SQLite keeps a rowid of its own, by which
// refreshSortKeys() addresses rows. A unique EntryID comes only from the PrimaryKey index made
// afterwards.
void createTable(Database &db, const QString &table, const std::vector<ColumnDef> &columns, bool temporary)
{
    QStringList parts;
    for (const ColumnDef &c : columns)
        parts << columnSql(c);
    db.execute(QStringLiteral("CREATE %1TABLE %2 (%3)")
                   .arg(temporary ? QStringLiteral("TEMP ") : QString(), quoteIdentifier(table),
                        parts.join(QStringLiteral(", "))));
}

void createIndex(Database &db, const QString &table, const IndexDef &index)
{
    QStringList cols;
    for (const QString &c : index.columns)
        cols << quoteIdentifier(c);
    // SQLite uses a partial index only for a query whose WHERE implies the index's condition.
    // refreshSortKeys() therefore searches with the same staleSortKeys() text that the Unsorted
    // index is built on.
    db.execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                   .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                        quoteIdentifier(storedIndexName(table, index.name)), quoteIdentifier(table),
                        cols.join(QStringLiteral(", ")),
                        index.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.where));
}

const QStringList &fixedTableNames()
{
    static const QStringList names = {QStringLiteral("PhoneTypes"), QStringLiteral("ReportBase"),
                                      QStringLiteral("ReportNumbers")};
    return names;
}

// The pointers lead to static vectors, so a TableDef may be copied and kept. The name phonetypes
// comes back as PhoneTypes, while phonebook_x, or PhoneBook_ with nothing after it, gives an empty
// definition.
TableDef ownTable(const QString &table)
{
    static const std::vector<ColumnDef> typeColumns = {{QStringLiteral("Code"), ColumnType::Byte},
                                                       {QStringLiteral("Description"), ColumnType::Text, 10, false}};
    static const std::vector<IndexDef> typeIndexes = {{QStringLiteral("PrimaryKey"), {QStringLiteral("Code")}, true}};
    static const std::vector<IndexDef> noIndexes;
    static const std::vector<IndexDef> reportNumberIndexes = {{QStringLiteral("EntryID"), {QStringLiteral("EntryID")}}};
    // SQLite matches table names without regard to the case of ASCII letters; the catalogue
    // takes only the exact prefixes as phone books.
    if (table.compare(QLatin1String("PhoneTypes"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("PhoneTypes"), &typeColumns, &typeIndexes};
    if (table.compare(QLatin1String("ReportBase"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("ReportBase"), &entryColumns(), &noIndexes};
    if (table.compare(QLatin1String("ReportNumbers"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("ReportNumbers"), &numberColumns(), &reportNumberIndexes};
    if (table.startsWith(kBookPrefix, Qt::CaseSensitive) && table.size() > kBookPrefix.size())
        return {table, &bookEntryColumns(), &entryIndexes()};
    if (table.startsWith(kNumbersPrefix, Qt::CaseSensitive) && table.size() > kNumbersPrefix.size())
        return {table, &numberColumns(), &numberIndexes()};
    if (table.startsWith(kSyncLinkPrefix, Qt::CaseSensitive) && table.size() > kSyncLinkPrefix.size())
        return {table, &syncLinkColumns(), &noIndexes};
    if (table.startsWith(kSyncCardsPrefix, Qt::CaseSensitive) && table.size() > kSyncCardsPrefix.size())
        return {table, &syncCardColumns(), &syncCardIndexes()};
    return {};
}

// The definition has to be one ownTable() found: both pointers are followed without a test and are
// null for an unknown table. No transaction is opened here, so a caller who wants all or nothing
// opens one, as CreateDatabase() does.
void createOwnTable(Database &db, const TableDef &def)
{
    createTable(db, def.name, *def.columns);
    for (const IndexDef &index : *def.indexes)
        createIndex(db, def.name, index);
}

void createTemporaryReportTables(Database &db)
{
    db.clearCache(); // statements prepared on the file's tables would go on reading them
    for (const QString &name : {QStringLiteral("ReportBase"), QStringLiteral("ReportNumbers")}) {
        const TableDef def = ownTable(name);
        // SQLite resolves a name without a schema to the temporary one first. There is no IF NOT
        // EXISTS, so a second run on the same connection fails while these tables exist.
        createTable(db, def.name, *def.columns, true);
        // An index follows its table into the temporary schema.
        for (const IndexDef &index : *def.indexes)
            createIndex(db, def.name, index);
    }
}

bool CreateDatabase(Database &db, const QString &path)
{
    try {
        db.create(path);
        // Schema changes are transactional in SQLite, so tables, indexes and types appear together
        // at commit(). On a throw this object is destroyed before the catch block runs, and so
        // before db.close().
        Transaction transaction(db);
        createOwnTable(db, ownTable(QStringLiteral("PhoneTypes")));
        const char *types[] = {"Business", "Car", "Cellular", "Fax", "Home", "Pager", "Other"};
        // Codes run from 1 for Business to 7 for Other, the same 7 that codeForDescription() falls
        // back on, so the order of the list matters.
        for (int i = 0; i < 7; ++i)
            db.execute(QStringLiteral("INSERT INTO PhoneTypes(Code, Description) VALUES (?1, ?2)"),
                       {QVariant(i + 1), QVariant(QString::fromLatin1(types[i]))});
        createOwnTable(db, ownTable(QStringLiteral("ReportBase")));
        createOwnTable(db, ownTable(QStringLiteral("ReportNumbers")));
        transaction.commit();
        return true;
    } catch (const DbError &e) {
        logCause(lcStore(), QStringLiteral("The database %1 could not be created").arg(path), e);
        // A half-made file would be refused at every later start: leave none behind.
        const bool created = db.isOpen();
        // Whether the file was open is noted before this call, which ends that state. If create()
        // opened nothing, whatever stands at the path is left alone. Closing comes before the
        // removal because Windows does not normally delete an open file.
        db.close();
        if (created) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
        return false;
    }
}

// Objects are matched by name; their columns and SQL are not compared. Triggers and views fit
// neither branch below, so they are listed even when they belong to one of the program's tables.
std::vector<ForeignObject> foreignObjects(Database &db)
{
    std::vector<ForeignObject> found;
    Query q = db.query(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master ORDER BY rowid"));
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString table = q.value(2).toString();
        if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue; // SQLite's own
        // For an index, tbl_name is the table it belongs to, so it is judged by that table's
        // definition. On an unknown table def.indexes is null and the index is reported.
        const TableDef def = ownTable(table);
        bool own = false;
        if (type == QLatin1String("table")) {
            own = def.columns != nullptr;
        } else if (type == QLatin1String("index") && def.indexes) {
            for (const IndexDef &index : *def.indexes)
                own = own || name.compare(storedIndexName(table, index.name), Qt::CaseInsensitive) == 0
                    || name.compare(legacyIndexName(table, index.name), Qt::CaseInsensitive) == 0;
        }
        if (!own)
            found.push_back({type, name});
    }
    return found;
}

// When a fixed table is missing, the file is closed again before the throw. Adding sort keys is
// best effort: a DbError there is logged and the opening still succeeds.
void OpenPhoneDatabase(Database &db, const QString &path)
{
    db.open(path);
    for (const char *table : {"PhoneTypes", "ReportBase", "ReportNumbers"}) {
        if (!db.hasTable(QString::fromLatin1(table))) {
            db.close();
            throw DbError(QStringLiteral("%1 is not a Phonebook database: it has no table %2.")
                              .arg(path, QString::fromLatin1(table)));
        }
    }
    // A file made before names had sort keys gets them now, once; a file that cannot be written
    // is read as it is, its books in the order of their plain names.
    QStringList older;
    {
        // LIKE would ignore ASCII case and take the underscore in PhoneBook_ for any character, so
        // substr() compares the first 10 characters exactly. addSortKeys() writes LastNameKey into
        // the table's stored SQL, so the next opening passes that book over.
        Query q = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                          "substr(name, 1, %1) = ?1 AND instr(sql, '\"LastNameKey\"') = 0")
                               .arg(kBookPrefix.size()));
        q.bind(1, kBookPrefix);
        while (q.next())
            older << q.value(0).toString();
    }
    // The names are gathered first and the query ends with its block, because SQLite refuses to
    // drop an index while a read is still open. Each book has its own try, so one failure does not
    // stop the rest.
    for (const QString &table : older) {
        try {
            addSortKeys(db, table);
        } catch (const DbError &e) {
            qCWarning(lcStore(), "%s keeps its order by plain names: %s", qUtf8Printable(table),
                      qUtf8Printable(e.message()));
        }
    }
}

void PhoneTypeList::load(Database &db)
{
    m_types.clear();
    RecordSet rs(db, QStringLiteral("PhoneTypes"));
    // This is the index on Code, from which the list gets its ascending order.
    rs.setIndex(QStringLiteral("PrimaryKey"));
    const qint64 count = rs.recordCount();
    if (count == 0)
        return;
    rs.moveFirst();
    for (qint64 i = 0; i < count && !rs.eof(); ++i) {
        TPhoneTypeInfo info;
        info.Code = quint8(FieldToInt(rs.field(QStringLiteral("Code"))));
        // Another tool may have stored a longer text, so the limit is applied here again.
        info.Description = FieldToText(rs.field(QStringLiteral("Description"))).left(10);
        m_types.push_back(info);
        rs.moveNext();
    }
}

// Runs in the same order as descriptions(), so a position found by either lookup fits both lists
// and types().
QStringList PhoneTypeList::codes() const
{
    QStringList list;
    for (const auto &t : m_types)
        list << QString::number(t.Code);
    return list;
}

QStringList PhoneTypeList::descriptions() const
{
    QStringList list;
    for (const auto &t : m_types)
        list << t.Description;
    return list;
}

// Compares text, not numbers: "4" is found and "04" is not. The result is a position, not a code;
// in a new file code 4 stands at position 3.
int PhoneTypeList::indexOfCode(const QString &codeText) const
{
    for (size_t i = 0; i < m_types.size(); ++i)
        if (QString::number(m_types[i].Code) == codeText)
            return int(i);
    return -1;
}

int PhoneTypeList::indexOfDescription(const QString &description) const
{
    for (size_t i = 0; i < m_types.size(); ++i)
        if (m_types[i].Description.compare(description, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// In a new file "fax" is found at position 3 and gives code 4. "Telex" is not found, so the search
// is repeated for Other and gives 7. The written 7 also answers for a list not yet loaded.
int PhoneTypeList::codeForDescription(const QString &description) const
{
    int i = indexOfDescription(description);
    if (i < 0)
        i = indexOfDescription(QStringLiteral("Other"));
    return i >= 0 ? int(m_types[size_t(i)].Code) : 7;
}

// The stored quint8 is widened to int for the comparison, so 260 finds nothing and is not taken
// for 4.
QString PhoneTypeList::descriptionOfCode(int code) const
{
    for (const auto &t : m_types)
        if (t.Code == code)
            return t.Description;
    return QString();
}

QString PhoneTypeList::descriptionOf(const QString &codeText) const
{
    const int i = indexOfCode(codeText);
    return i < 0 ? QString() : m_types[size_t(i)].Description;
}

} // namespace store
