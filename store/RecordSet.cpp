/*
 * Walks one table in the order of a chosen index, finds rows by key and writes rows through a
 * buffer of field values, all with SQL built here. The current place is m_pos with m_rowid, m_key
 * and m_deleted; takeRow() sets them from a result row and keeps a copy of the row for field(). A
 * step turns that place into a WHERE clause and, where it can, leaves its statement running as
 * m_scan, so that the next step the same way just reads on. The database's generation number
 * decides whether a scan or a cached row still counts. Writing goes from addNew() or edit()
 * through setField() to update().
 */
#include "RecordSet.h"

#include "SortKey.h"

#include <algorithm>

namespace store {

namespace {
const QString kNoCurrentRecord = QStringLiteral("No current record.");
// Numbered placeholders let one bound value stand in several places of a statement, as ?1 does in
// the range and again in the key comparison.
QString param(int n) { return QStringLiteral("?%1").arg(n); }
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }
} // namespace

// Columns keep the table's own order, because a column's position is also its place in m_cache and
// in "SELECT *". The record set registers with the database last: a constructor that throws runs
// no destructor, so nothing would take the registration back.
RecordSet::RecordSet(Database &db, const QString &table)
    : m_db(db), m_table(table), m_quoted(quoteIdentifier(table))
{
    const QStringList columns = m_db.tableShape(table).columns;
    for (const QString &name : columns) {
        m_columnByName.insert(name.toLower(), int(m_columns.size()));
        m_columnByExactName.insert(name, int(m_columns.size()));
        m_columns << name;
    }
    if (m_columns.isEmpty())
        throw DbError(QStringLiteral("The table '%1' does not exist.").arg(table));
    m_hasSortKeys = m_columnByName.contains(QStringLiteral("lastnamekey"));
    m_db.addOwner(this);
}

RecordSet::~RecordSet()
{
    releaseStatements();
    m_db.removeOwner(this);
}

void RecordSet::releaseStatements()
{
    // The scan reads through one of the statements handed back below, so it has to end first.
    endScan();
    for (auto it = m_ownStatements.cbegin(); it != m_ownStatements.cend(); ++it)
        m_db.handBack(it.key(), it.value());
    m_ownStatements.clear();
}

// Starts a scan with the text of a single step, less its limit. The key's rowid is bound from
// m_rowid, so the current row must still be the one the step leaves from. The top bit keeps this
// text apart from the limited one in the cache: 0x03020002 becomes 0x83020002.
bool RecordSet::startScan(bool forward, Shape shape, const std::vector<QVariant> &key)
{
    const QString &sql = cachedSql(shapeOf(shape, key) | 0x80000000u, [&] {
        QString text = stepSql(shape, key);
        // This relies on stepSql() ending its text with exactly these eight characters.
        text.chop(int(QStringLiteral(" LIMIT 1").size()));
        return text;
    });
    return startScan(forward, sql, bindsFor(key, true));
}

// Statements are kept by their text and used again, so going back to an earlier index finds its
// statements still prepared. When there is no first row the current place stays untouched, and the
// caller decides what that means.
bool RecordSet::startScan(bool forward, const QString &sql, const std::vector<std::pair<int, QVariant>> &binds)
{
    endScan();
    sqlite3_stmt *stmt = m_ownStatements.value(sql);
    if (!stmt) {
        stmt = m_db.prepareOwned(sql);
        m_ownStatements.insert(sql, stmt);
    }
    m_scan = std::make_unique<Query>(m_db, stmt, sql);
    for (const auto &b : binds)
        m_scan->bind(b.first, b.second);
    m_scanForward = forward;
    if (!m_scan->next()) {
        endScan();
        return false;
    }
    takeRow(*m_scan);
    // scanning() later compares this with m_rowid to notice that something else has moved the
    // current row.
    m_scanRowid = m_rowid;
    m_scanGeneration = m_db.generation();
    m_db.readKeptRunning();
    return true;
}

// A seek on a key whose first value is set starts a forward scan at the first row at or after
// the key, so that the steps after it (through the numbers of one entry, say) go on with the
// same statement. For "=" the engine itself says whether that row equals the key, under the
// columns' own collation; the flag is the statement's last column.
bool RecordSet::seekScan(bool equal, const std::vector<QVariant> &keys)
{
    // The second highest bit marks the seek's own text, which has no limit and may carry an extra
    // column, so it can't be confused with what stepSql() builds for the same shape.
    const QString &sql = cachedSql(shapeOf(equal ? Shape::SeekEqual : Shape::SeekAtOrAfter, keys) | 0x40000000u, [&] {
        QString select = QStringLiteral("SELECT ") + selectList();
        if (equal) {
            QStringList parts;
            for (size_t i = 0; i < keys.size(); ++i)
                parts << quoteIdentifier(m_keyColumns.at(int(i))) + QStringLiteral(" = ") + param(int(i) + 1);
            select += QStringLiteral(", (") + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        // The plain range on the first column gives the engine a place to start in the index; the
        // predicate after it settles the remaining columns. For two keys it reads: a >= ?1 AND (a
        // > ?1 OR (a = ?1 AND (b > ?2 OR (b = ?2 AND 1)))).
        return select + QStringLiteral(" FROM ") + m_quoted + QStringLiteral(" WHERE ")
            + quoteIdentifier(m_keyColumns.first()) + QStringLiteral(" >= ?1 AND ") + keyPredicate(true, keys, false, true)
            + QStringLiteral(" ORDER BY ") + orderBy(true);
    });
    if (!startScan(true, sql, bindsFor(keys, false)))
        return false;
    // The row found may lie after the key instead of on it. By now takeRow() has made it the
    // current row, so seek() has to put the old place back.
    if (equal && m_scan->value(m_scan->columnCount() - 1).toInt() != 1) {
        endScan();
        return false;
    }
    return true;
}

void RecordSet::requireOpen() const
{
    if (m_closed)
        throw DbError(QStringLiteral("The record set is closed."));
}

// A deleted row still counts as a position, which is what lets steps go on from it, so reading and
// writing need the separate check for deletion.
void RecordSet::requireRow() const
{
    requireOpen();
    if (m_pos != Pos::OnRow)
        throw DbError(kNoCurrentRecord);
    if (m_deleted)
        throw DbError(QStringLiteral("Record is deleted."));
}

int RecordSet::columnIndex(const QString &name) const
{
    const auto exact = m_columnByExactName.constFind(name);
    if (exact != m_columnByExactName.constEnd())
        return exact.value();
    const auto found = m_columnByName.constFind(name.toLower());
    if (found == m_columnByName.constEnd())
        throw DbError(QStringLiteral("Item not found in this collection: field '%1' of table '%2'.").arg(name, m_table));
    return found.value();
}

void RecordSet::loadIndexes()
{
    if (m_indexesLoaded)
        return;
    // The layer names a table's indexes "<table>.<index>": the program's name is the part after the last dot.
    const Database::TableShape shape = m_db.tableShape(m_table);
    for (const QString &sqliteName : shape.indexes) {
        // Without a dot lastIndexOf() gives -1, and mid(0) keeps the whole name.
        const QString name = sqliteName.mid(sqliteName.lastIndexOf(QLatin1Char('.')) + 1);
        m_indexes.insert(name.toLower(), shape.indexColumns.value(sqliteName));
        m_indexSpelling.insert(name.toLower(), name);
    }
    m_indexesLoaded = true;
}

QStringList RecordSet::indexColumns(const QString &name)
{
    loadIndexes();
    const auto found = m_indexes.constFind(name.toLower());
    if (found == m_indexes.constEnd())
        throw DbError(QStringLiteral("'%1' isn't an index in this table.").arg(name));
    return found.value();
}

QStringList RecordSet::indexNames()
{
    loadIndexes();
    return m_indexSpelling.values();
}

void RecordSet::setIndex(const QString &name)
{
    requireOpen();
    const QStringList cols = indexColumns(name);
    m_indexName = m_indexSpelling.value(name.toLower());
    m_keyColumns = cols;
    endScan();
    // The cached texts name the old index's columns in their select lists, predicates and
    // ordering, and their cache keys don't say which index they were built for.
    m_sqlCache.clear();
    // The place has to be expressed in the new index's columns. A row still there is read again
    // for its new key; a deleted one has nothing left to read, so the place is given up and the
    // next moveNext() starts at the first row.
    if (m_pos == Pos::OnRow) {
        if (m_deleted)
            m_pos = Pos::None;
        else
            loadKeyOf(m_rowid);
    }
}

// The rowid, the key in the current index, then the whole row: a step reads its row at once.
QString RecordSet::selectList() const
{
    // takeRow() counts on this layout: with two key columns the rowid is value 0, the keys are 1
    // and 2, and the table's columns start at 3.
    QString list = QStringLiteral("rowid");
    for (const QString &c : m_keyColumns)
        list += QStringLiteral(", ") + quoteIdentifier(c);
    return list + QStringLiteral(", *");
}

QString RecordSet::orderBy(bool ascending) const
{
    const QString dir = ascending ? QString() : QStringLiteral(" DESC");
    QString order;
    for (const QString &c : m_keyColumns)
        order += quoteIdentifier(c) + dir + QStringLiteral(", ");
    // The rowid breaks ties between equal keys. Without it a step couldn't tell which of several
    // equal rows were already passed, and would skip or repeat some.
    return order + QStringLiteral("rowid") + dir;
}

// The reference stays good while other texts are added, since an unordered_map doesn't move its
// elements. It ends when setIndex() clears the cache.
const QString &RecordSet::cachedSql(quint32 key, const std::function<QString()> &build)
{
    auto found = m_sqlCache.find(key);
    if (found == m_sqlCache.end())
        found = m_sqlCache.emplace(key, build()).first;
    return found->second;
}

// Reads a single row and makes it current. With no row it returns false and changes nothing, so
// callers set m_pos themselves.
bool RecordSet::fetchSql(const QString &sql, const std::vector<std::pair<int, QVariant>> &binds)
{
    Query q = m_db.query(sql);
    for (const auto &b : binds)
        q.bind(b.first, b.second);
    if (!q.next())
        return false;
    takeRow(q);
    return true;
}

void RecordSet::takeRow(Query &q)
{
    m_rowid = q.value(0).toLongLong();
    const int keys = int(m_keyColumns.size());
    m_key.clear();
    for (int i = 0; i < keys; ++i)
        m_key.push_back(q.value(i + 1));
    m_cache.clear();
    // The end is counted from m_columns, not from the statement, because an "=" seek adds its
    // match flag as one more column behind the row.
    for (int i = keys + 1; i < keys + 1 + int(m_columns.size()); ++i)
        m_cache.push_back(q.value(i));
    m_cacheRowid = m_rowid;
    m_cacheGeneration = m_db.generation();
    m_pos = Pos::OnRow;
    m_deleted = false;
}

// The lexicographic comparison of (index columns..., rowid) against a key, with nulls first,
// written out column by column because SQL's row values do not order nulls. The text depends
// only on which keys are null; the values are bound.
QString RecordSet::keyPredicate(bool forward, const std::vector<QVariant> &key, bool withRowid, bool inclusive) const
{
    // Example: the key (Lee, null) going forward with its rowid gives (a > ?1 OR (a = ?1 AND (b IS
    // NOT NULL OR (b IS NULL AND rowid > ?3)))). The null leaves ?2 unused, and the rowid keeps
    // the number after the last key.
    const int n = int(key.size());
    QString tail;
    if (withRowid)
        tail = QStringLiteral("rowid ") + (forward ? QStringLiteral("> ") : QStringLiteral("< ")) + param(n + 1);
    else
        tail = inclusive ? QStringLiteral("1") : QStringLiteral("0");
    // Built from the last column outwards, so that each column decides only when those before it
    // are equal. The innermost tail is the rowid comparison, or a constant saying whether an equal
    // key counts.
    for (int i = n - 1; i >= 0; --i) {
        const QString c = quoteIdentifier(m_keyColumns.at(i));
        const QString p = param(i + 1);
        const bool null = isNull(key[size_t(i)]);
        // Nulls sort first: after a null come the other nulls and then all values, while before a
        // value come the nulls as well as the smaller values.
        if (forward) {
            tail = null ? QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(c, tail)
                        : QStringLiteral("(%1 > %2 OR (%1 = %2 AND %3))").arg(c, p, tail);
        } else {
            tail = null ? QStringLiteral("(%1 IS NULL AND %2)").arg(c, tail)
                        : QStringLiteral("(%1 IS NULL OR %1 < %2 OR (%1 = %2 AND %3))").arg(c, p, tail);
        }
    }
    return tail;
}

// Null keys are written into the text as IS NULL and get no value, yet the numbers don't close up:
// (Lee, null) at rowid 7 binds 1 to Lee and 3 to 7, as keyPredicate() expects.
std::vector<std::pair<int, QVariant>> RecordSet::bindsFor(const std::vector<QVariant> &key, bool withRowid) const
{
    std::vector<std::pair<int, QVariant>> binds;
    for (size_t i = 0; i < key.size(); ++i)
        if (!isNull(key[i]))
            binds.emplace_back(int(i) + 1, key[i]);
    if (withRowid)
        binds.emplace_back(int(key.size()) + 1, QVariant(m_rowid));
    return binds;
}

// Packs the shape, the number of keys and one bit per null key. Next (3) with two keys, the second
// null, gives 0x03020002. Shapes go up to 8, which leaves the two highest bits free for the marks
// of the scan texts.
quint32 RecordSet::shapeOf(Shape shape, const std::vector<QVariant> &key)
{
    quint32 mask = 0;
    for (size_t i = 0; i < key.size() && i < 16; ++i)
        if (isNull(key[i]))
            mask |= 1u << i;
    return (quint32(shape) << 24) | (quint32(key.size()) << 16) | mask;
}

// Builds text alone; the values must come from bindsFor() with the same key, or the placeholders
// won't line up.
const QString &RecordSet::stepSql(Shape shape, const std::vector<QVariant> &key)
{
    return cachedSql(shapeOf(shape, key), [&] {
        const bool firstNull = key.empty() || isNull(key[0]);
        const QString first = m_keyColumns.isEmpty() ? QString() : quoteIdentifier(m_keyColumns.first());
        QString where;
        bool ascending = true;
        switch (shape) {
        case Shape::First:
            break;
        case Shape::Last:
            ascending = false;
            break;
        // From a null first key this covers just the remaining null rows. moveNext() follows with
        // FirstNotNull to reach the others.
        case Shape::Next:
            where = keyPredicate(true, key, true, false);
            // A range on the first key column lets the engine seek into the index.
            if (!key.empty())
                where = first + (firstNull ? QStringLiteral(" IS NULL AND ") : QStringLiteral(" >= ?1 AND ")) + where;
            break;
        case Shape::FirstNotNull:
            where = first + QStringLiteral(" IS NOT NULL");
            break;
        // The range on a value leaves out rows with a null first key, although the predicate would
        // admit them. movePrevious() fetches those afterwards with LastNull.
        case Shape::Previous:
            ascending = false;
            where = keyPredicate(false, key, true, false);
            if (!key.empty())
                where = first + (firstNull ? QStringLiteral(" IS NULL AND ") : QStringLiteral(" <= ?1 AND ")) + where;
            break;
        case Shape::LastNull:
            ascending = false;
            where = first + QStringLiteral(" IS NULL");
            break;
        case Shape::SeekEqual: {
            QStringList parts;
            for (size_t i = 0; i < key.size(); ++i) {
                const QString c = quoteIdentifier(m_keyColumns.at(int(i)));
                // In SQL a comparison with "=" is never true for a null, so a null key needs IS
                // NULL.
                parts << (isNull(key[i]) ? c + QStringLiteral(" IS NULL") : c + QStringLiteral(" = ") + param(int(i) + 1));
            }
            where = parts.join(QStringLiteral(" AND "));
            break;
        }
        case Shape::SeekAtOrAfter:
            where = keyPredicate(true, key, false, true);
            if (!firstNull)
                where = first + QStringLiteral(" >= ?1 AND ") + where;
            break;
        }
        QString sql = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + m_quoted;
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql + QStringLiteral(" ORDER BY ") + orderBy(ascending) + QStringLiteral(" LIMIT 1");
    });
}

// Reads the row again to get its key as it now stands in the current index. It also clears the
// deleted mark. If the row is gone it throws and leaves the current place as it was, though the
// scan has ended.
void RecordSet::loadKeyOf(qint64 rowid)
{
    endScan();
    Query q = m_db.query(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + m_quoted
                         + QStringLiteral(" WHERE rowid = ?1"));
    q.bind(1, rowid);
    if (!q.next())
        throw DbError(QStringLiteral("Not a valid bookmark."));
    takeRow(q);
}

// Matters only when the index begins with a sort key column, and is skipped while the generation
// is the one last checked, so a run of steps without writes pays for one check.
void RecordSet::freshenSortKeys()
{
    if (!m_hasSortKeys || m_keyColumns.isEmpty() || !isSortKeyColumn(m_keyColumns.first())
        || m_sortKeysCheckedAt == m_db.generation())
        return;
    if (refreshSortKeys(m_db, m_table) > 0 && m_pos == Pos::OnRow && !m_deleted)
        loadKeyOf(m_rowid); // the row shown may have had a stale key: steps go on from its right place
    // Taken after the refresh, so that whatever the refresh itself wrote doesn't call for another
    // check.
    m_sortKeysCheckedAt = m_db.generation();
}

// An empty table leaves the record set at its end and throws. No scan is started here; the first
// moveNext() does that.
void RecordSet::moveFirst()
{
    requireOpen();
    freshenSortKeys();
    endScan();
    if (!fetchSql(stepSql(Shape::First, {}), {})) {
        m_pos = Pos::Eof;
        throw DbError(kNoCurrentRecord);
    }
}

void RecordSet::moveLast()
{
    requireOpen();
    freshenSortKeys();
    endScan();
    if (!fetchSql(stepSql(Shape::Last, {}), {})) {
        m_pos = Pos::Eof;
        throw DbError(kNoCurrentRecord);
    }
}

// The open statement may be read on only in its own direction, with no change of generation since
// it started, and while the current row is the one it delivered last. After a seek or a bookmark
// to another row the rowids differ, and the step starts afresh.
bool RecordSet::scanning(bool forward) const
{
    return m_scan && m_scanForward == forward && m_scanGeneration == m_db.generation() && m_pos == Pos::OnRow
        && !m_deleted && m_rowid == m_scanRowid;
}

// Callers check scanning() first. At the end of the rows the current place stays on the last row
// read, and the caller turns it into Eof or looks further.
bool RecordSet::scanNext()
{
    if (!m_scan->next()) {
        endScan();
        return false;
    }
    takeRow(*m_scan);
    m_scanRowid = m_rowid;
    return true;
}

void RecordSet::moveNext()
{
    requireOpen();
    freshenSortKeys();
    if (m_pos == Pos::Eof) {
        endScan();
        throw DbError(kNoCurrentRecord);
    }
    // Before the first row, or with no position yet, a step forward means the first row. An empty
    // table gives Eof here without an error.
    if (m_pos != Pos::OnRow) {
        endScan();
        if (!fetchSql(stepSql(Shape::First, {}), {}))
            m_pos = Pos::Eof;
        return;
    }
    if (scanning(true)) {
        if (!scanNext())
            m_pos = Pos::Eof;
        return;
    }
    endScan();
    const std::vector<QVariant> key = m_key;
    // With a first key that isn't null, or with no index at all, one statement covers all the rows
    // still to come, so it can be left running.
    if (key.empty() || !isNull(key[0])) {
        if (!startScan(true, Shape::Next, key))
            m_pos = Pos::Eof;
        return;
    }
    // Among null first keys the way on has two parts, read one row at a time. With rows 4 and 9
    // null and row 2 holding Abel, row 4 leads to 9 by Next, and 9 leads to 2 by FirstNotNull.
    if (fetchSql(stepSql(Shape::Next, key), bindsFor(key, true)))
        return;
    // From a row whose first key is null, every row with a first key comes after it.
    if (!fetchSql(stepSql(Shape::FirstNotNull, {QVariant()}), {}))
        m_pos = Pos::Eof;
}

void RecordSet::movePrevious()
{
    requireOpen();
    freshenSortKeys();
    if (m_pos == Pos::Bof) {
        endScan();
        throw DbError(kNoCurrentRecord);
    }
    if (m_pos != Pos::OnRow) {
        endScan();
        if (!fetchSql(stepSql(Shape::Last, {}), {}))
            m_pos = Pos::Bof;
        return;
    }
    const std::vector<QVariant> key = m_key;
    // Reads on in a running backward scan, or starts one unless the first key is null. A false
    // result doesn't yet mean the beginning of the table: rows with a null first key may still
    // come before.
    const bool found = scanning(false) ? scanNext() : (key.empty() || !isNull(key[0])) && startScan(false, Shape::Previous, key);
    if (found)
        return;
    // From a null first key the only rows before are other nulls, so one more lookup settles it.
    // Without an index the scan has already covered all the rows.
    if (key.empty() || isNull(key[0])) {
        if (!key.empty() && fetchSql(stepSql(Shape::Previous, key), bindsFor(key, true)))
            return;
        m_pos = Pos::Bof;
        return;
    }
    // Every row with a first key before this one was read: rows with a null one sort before them all.
    if (!fetchSql(stepSql(Shape::LastNull, {QVariant()}), {}))
        m_pos = Pos::Bof;
}

// Fewer keys than the index has columns are allowed and compare its leading columns. The outcome
// is in m_noMatch; a seek without a match isn't an error.
void RecordSet::seek(const QString &op, const std::vector<QVariant> &names)
{
    requireOpen();
    if (m_keyColumns.isEmpty())
        throw DbError(QStringLiteral("Operation invalid without a current index."));
    if (names.empty() || names.size() > size_t(m_keyColumns.size()))
        throw DbError(QStringLiteral("Seek needs between 1 and %1 keys.").arg(m_keyColumns.size()));
    Shape shape;
    if (op == QLatin1String("="))
        shape = Shape::SeekEqual;
    else if (op == QLatin1String(">="))
        shape = Shape::SeekAtOrAfter;
    else
        throw DbError(QStringLiteral("Seek operator '%1' is not supported.").arg(op));
    // An order of names is kept on their sort keys: a name sought is folded alike, and "=" is the
    // first row at or after it whose names fold the same.
    std::vector<QVariant> keys = names;
    bool foldedEqual = false;
    // A stored sort key can hold more than the folded name, as foldOf() below shows by cutting it
    // at character 1. Plain equality with the fold would miss it, so "=" becomes a search from the
    // fold onwards with a check of the rows found.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (isSortKeyColumn(m_keyColumns.at(int(i))) && !isNull(keys[i])) {
            keys[i] = QVariant(sortFold(keys[i].toString()));
            foldedEqual = foldedEqual || shape == Shape::SeekEqual;
        }
    }
    if (foldedEqual && std::none_of(keys.begin(), keys.end(), [](const QVariant &k) { return isNull(k); }))
        shape = Shape::SeekAtOrAfter;
    // This can reread the current row and change m_key, so it has to come before the place is
    // saved.
    freshenSortKeys();
    endScan();
    // A seek without a match leaves the current row as it was.
    const Pos oldPos = m_pos;
    const qint64 oldRowid = m_rowid;
    const std::vector<QVariant> oldKey = m_key;
    const bool oldDeleted = m_deleted;
    // A seek that starts with a value can run as a scan, which later steps continue. An "=" with a
    // null among its keys goes through stepSql(), whose text has IS NULL for it.
    const bool anyNull = std::any_of(keys.begin(), keys.end(), [](const QVariant &k) { return isNull(k); });
    if (shape == Shape::SeekAtOrAfter && isNull(keys[0]))
        m_noMatch = !fetchSql(stepSql(Shape::First, {}), {}); // every row is at or after a null
    else if (!isNull(keys[0]) && (shape == Shape::SeekAtOrAfter || !anyNull))
        m_noMatch = !seekScan(shape == Shape::SeekEqual, keys);
    else
        m_noMatch = !fetchSql(stepSql(shape, keys), bindsFor(keys, false));
    if (!m_noMatch && foldedEqual && shape == Shape::SeekAtOrAfter) {
        // On from the first row of the first name, through the rows whose first name folds alike,
        // to the one whose other names fold as sought.
        const auto foldOf = [this](size_t i) {
            // Where character 1 is missing, indexOf() gives -1 and left() returns the whole text.
            const QString stored = m_key[i].toString();
            return isSortKeyColumn(m_keyColumns.at(int(i))) ? stored.left(stored.indexOf(QChar(1))) : stored;
        };
        const auto matches = [&] {
            for (size_t i = 0; i < keys.size(); ++i)
                if (isNull(m_key[i]) || foldOf(i) != keys[i].toString())
                    return false;
            return true;
        };
        // Sought lee, ann with rows lee, abel and lee, ann: the search stops at abel, since its
        // longer first key already lies past the bare lee. The loop then steps to ann. It gives up
        // once the first name folds differently or the rows end.
        while (!matches()) {
            if (isNull(m_key[0]) || foldOf(0) != keys[0].toString()) {
                m_noMatch = true;
                break;
            }
            moveNext();
            if (m_pos != Pos::OnRow) {
                m_noMatch = true;
                break;
            }
        }
        if (m_noMatch)
            endScan();
    }
    // takeRow() and moveNext() may have overwritten all four. The cached row needs no restoring,
    // because field() sees that its rowid differs and reads the row again.
    if (m_noMatch) {
        m_pos = oldPos;
        m_rowid = oldRowid;
        m_key = oldKey;
        m_deleted = oldDeleted;
    }
}

// Counted anew at each call. SQLite walks the table or an index for this, so the cost grows with
// the number of rows.
qint64 RecordSet::recordCount()
{
    requireOpen();
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM ") + m_quoted).toLongLong();
}

QVariant RecordSet::field(const QString &name) { return field(columnIndex(name)); }

QVariant RecordSet::field(int column)
{
    if (column < 0 || column >= m_columns.size())
        throw DbError(QStringLiteral("Item not found in this collection: field %1 of table '%2'.").arg(column).arg(m_table));
    // While a row is being added or edited, values set but not yet written come first. In a new
    // row a field not set reads as an invalid QVariant, never as the current row's value.
    if (m_mode != Mode::None) {
        for (const auto &b : m_buffer)
            if (b.first == column)
                return b.second;
        if (m_mode == Mode::Add)
            return QVariant();
    }
    requireRow();
    // takeRow() has normally filled the cache already. The row is read again after a change of
    // generation, or when a failed seek has put back another row.
    if (m_cacheRowid != m_rowid || m_cacheGeneration != m_db.generation()) {
        Query q = m_db.query(QStringLiteral("SELECT * FROM ") + m_quoted + QStringLiteral(" WHERE rowid = ?1"));
        q.bind(1, m_rowid);
        if (!q.next())
            throw DbError(QStringLiteral("Record is deleted."));
        m_cache.clear();
        for (int i = 0; i < q.columnCount(); ++i)
            m_cache.push_back(q.value(i));
        m_cacheRowid = m_rowid;
        m_cacheGeneration = m_db.generation();
    }
    return m_cache.at(size_t(column));
}

// Needs no current row and doesn't leave the one there is. Values pending from an earlier addNew()
// or edit() are dropped.
void RecordSet::addNew()
{
    requireOpen();
    m_mode = Mode::Add;
    m_buffer.clear();
}

// The row isn't noted here: update() writes to whichever row is current by then, so don't move in
// between.
void RecordSet::edit()
{
    requireRow();
    m_mode = Mode::Edit;
    m_buffer.clear();
}

void RecordSet::cancelUpdate()
{
    m_mode = Mode::None;
    m_buffer.clear();
}

void RecordSet::setField(const QString &name, const QVariant &value)
{
    if (m_mode == Mode::None)
        throw DbError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int column = columnIndex(name);
    // A column set twice keeps its last value and its single place; a second entry would name the
    // column twice in the statement.
    for (auto &b : m_buffer) {
        if (b.first == column) {
            b.second = value;
            return;
        }
    }
    m_buffer.emplace_back(column, value);
}

void RecordSet::update()
{
    if (m_mode == Mode::None)
        throw DbError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const Mode mode = m_mode;
    auto buffer = std::move(m_buffer);
    if (m_hasSortKeys) {
        // A name is written with its sort key, in the same statement.
        const size_t written = buffer.size();
        // The count is fixed beforehand because the loop appends to the list it reads. A column
        // LastName is looked up as LastNameKey, and gets a key only if that is a sort key column.
        for (size_t i = 0; i < written; ++i) {
            const QString key = m_columns.at(buffer[i].first) + QStringLiteral("Key");
            if (isSortKeyColumn(key))
                buffer.emplace_back(columnIndex(key), sortKeyOf(buffer[i].second));
        }
    }
    // Adding or editing ends before the statement runs. If the write then fails, the values are
    // gone and the caller has to begin again.
    m_mode = Mode::None;
    m_buffer.clear();
    if (mode == Mode::Add) {
        QString sql;
        // SQL allows no empty column list, so a row without values has its own form.
        if (buffer.empty()) {
            sql = QStringLiteral("INSERT INTO ") + m_quoted + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList cols, params;
            for (size_t i = 0; i < buffer.size(); ++i) {
                cols << quoteIdentifier(m_columns.at(buffer[i].first));
                params << param(int(i) + 1);
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_quoted, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        }
        Query q = m_db.query(sql);
        for (size_t i = 0; i < buffer.size(); ++i)
            q.bind(int(i) + 1, buffer[i].second);
        q.run();
        // The new row doesn't become current. To go there, pass lastModified() to setBookmark().
        m_lastModified = m_db.lastInsertRowId();
        m_hasLastModified = true;
        return;
    }
    requireRow();
    if (!buffer.empty()) {
        QStringList sets;
        for (size_t i = 0; i < buffer.size(); ++i)
            sets << quoteIdentifier(m_columns.at(buffer[i].first)) + QStringLiteral(" = ") + param(int(i) + 1);
        // The rowid takes the number after the values: with two fields they are ?1 and ?2, and the
        // row is ?3.
        const int rowParam = int(buffer.size()) + 1;
        Query q = m_db.query(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = %3")
                                 .arg(m_quoted, sets.join(QStringLiteral(", ")), param(rowParam)));
        for (size_t i = 0; i < buffer.size(); ++i)
            q.bind(int(i) + 1, buffer[i].second);
        q.bind(rowParam, m_rowid);
        q.run();
    }
    // An edit with no fields set writes nothing but still counts as the last modified row.
    m_lastModified = m_rowid;
    m_hasLastModified = true;
    // A changed key moves the row within the index: steps go on from its new place.
    if (!m_keyColumns.isEmpty())
        loadKeyOf(m_rowid);
}

void RecordSet::deleteRow()
{
    requireRow();
    m_db.execute(QStringLiteral("DELETE FROM ") + m_quoted + QStringLiteral(" WHERE rowid = ?1"), {QVariant(m_rowid)});
    // m_pos, m_rowid and m_key stay as they are, so moveNext() and movePrevious() can go on from
    // where the row was. Reading it or deleting it again throws.
    m_deleted = true;
}

QVariant RecordSet::lastModified() const
{
    if (!m_hasLastModified)
        throw DbError(kNoCurrentRecord);
    return QVariant(m_lastModified);
}

// The bookmark is the plain rowid, so it doesn't depend on the current index and stays usable
// after setIndex().
QVariant RecordSet::bookmark() const
{
    requireRow();
    return QVariant(m_rowid);
}

// Something that isn't a number and a row that no longer exists give the same error, and both
// leave the current row in place.
void RecordSet::setBookmark(const QVariant &bookmark)
{
    requireOpen();
    bool ok = false;
    const qint64 rowid = bookmark.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("Not a valid bookmark."));
    loadKeyOf(rowid);
}

} // namespace store
