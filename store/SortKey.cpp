#include "SortKey.h"

#include "Log.h"
#include "Schema.h"

#include <array>
#include <utility>

namespace store {

namespace {
// The names a key is made from and the key columns beside them, in the same order.
constexpr std::array<std::pair<const char *, const char *>, 3> kKeyed = {{
    {"LastName", "LastNameKey"},
    {"FirstName", "FirstNameKey"},
    {"Company", "CompanyKey"},
}};

// Letters that no decomposition takes apart, spelled as people sort them.
QString spelledOut(char32_t c)
{
    switch (c) {
    case U'ß':
        return QStringLiteral("ss");
    case U'æ':
        return QStringLiteral("ae");
    case U'œ':
        return QStringLiteral("oe");
    case U'ø':
        return QStringLiteral("o");
    case U'đ':
    case U'ð':
        return QStringLiteral("d");
    case U'ł':
        return QStringLiteral("l");
    case U'ı':
        return QStringLiteral("i");
    case U'þ':
        return QStringLiteral("th");
    case U'ħ':
        return QStringLiteral("h");
    default:
        return QString();
    }
}
} // namespace

QString sortFold(const QString &text)
{
    // Most names are plain ASCII: lower case is all their fold needs.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    QString out;
    out.reserve(text.size());
    if (ascii) {
        for (const QChar c : text)
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                out += c.toLower();
        return out;
    }
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toLower();
    for (const char32_t c : decomposed.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Other_Control
            || category == QChar::Other_Format)
            continue;
        const QString spelled = spelledOut(c);
        if (!spelled.isEmpty())
            out += spelled;
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QVariant sortKeyOf(const QVariant &name)
{
    if (!name.isValid() || name.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    const QString text = name.toString();
    return QVariant(sortFold(text) + QChar(1) + text);
}

QString sortSearchKey(const QString &typed) { return sortFold(typed); }

bool isSortKeyColumn(const QString &column)
{
    for (const auto &keyed : kKeyed)
        if (column.compare(QLatin1String(keyed.second), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString staleSortKeys()
{
    // The key ends with the name it was made from: a key that ends otherwise (a name changed
    // by another tool) or is missing (a row it added) is stale. Compared byte for byte, so a
    // change of letter case counts too.
    QStringList terms;
    for (const auto &keyed : kKeyed)
        terms << QStringLiteral("substr(%2, instr(%2, char(1)) + 1) COLLATE BINARY IS NOT %1")
                     .arg(quoteIdentifier(QLatin1String(keyed.first)), quoteIdentifier(QLatin1String(keyed.second)));
    return terms.join(QStringLiteral(" OR "));
}

qint64 refreshSortKeys(Database &db, const QString &table)
{
    struct Stale {
        qint64 rowid;
        std::array<QVariant, 3> names;
    };
    std::vector<Stale> stale;
    {
        QStringList names;
        for (const auto &keyed : kKeyed)
            names << quoteIdentifier(QLatin1String(keyed.first));
        Query q = db.query(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3")
                               .arg(names.join(QStringLiteral(", ")), quoteIdentifier(table), staleSortKeys()));
        while (q.next())
            stale.push_back({q.value(0).toLongLong(), {q.value(1), q.value(2), q.value(3)}});
    }
    if (stale.empty())
        return 0;
    try {
        Savepoint savepoint(db, QStringLiteral("sortkeys"));
        QStringList sets;
        for (size_t i = 0; i < kKeyed.size(); ++i)
            sets << QStringLiteral("%1 = ?%2").arg(quoteIdentifier(QLatin1String(kKeyed[i].second))).arg(i + 1);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?4")
                                .arg(quoteIdentifier(table), sets.join(QStringLiteral(", ")));
        for (const Stale &row : stale)
            db.execute(
                sql, {sortKeyOf(row.names[0]), sortKeyOf(row.names[1]), sortKeyOf(row.names[2]), QVariant(row.rowid)});
        savepoint.release();
    } catch (const DbError &e) {
        qCWarning(lcStore(), "The sort keys of %s stay as they were: %s", qUtf8Printable(table),
                  qUtf8Printable(e.message()));
        return 0;
    }
    return qint64(stale.size());
}

bool addSortKeys(Database &db, const QString &table)
{
    const QStringList columns = db.tableShape(table).columns;
    if (columns.isEmpty() || columns.contains(QLatin1String(kKeyed[0].second), Qt::CaseInsensitive))
        return false;
    db.clearCache(); // statements prepared on the table's old shape
    Savepoint savepoint(db, QStringLiteral("addsortkeys"));
    for (const auto &keyed : kKeyed)
        db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                       .arg(quoteIdentifier(table), quoteIdentifier(QLatin1String(keyed.second))));
    // The order's indexes are made anew on the keys, under the names they had.
    for (const IndexDef &index : entryIndexes()) {
        if (index.unique)
            continue;
        for (const QString &name : {storedIndexName(table, index.name), legacyIndexName(table, index.name)})
            db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + quoteIdentifier(name));
        createIndex(db, table, index);
    }
    refreshSortKeys(db, table);
    savepoint.release();
    return true;
}

} // namespace store
