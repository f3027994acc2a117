#include "Database.h"

#include "SortKey.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace store {

namespace {
// A connection is only ever used by the thread that opened it (the program has no other), so
// it needs no mutex of its own: without one, each call of the engine (every column of every
// row read) saves a lock and an unlock.
constexpr int kThreading = SQLITE_OPEN_NOMUTEX;

QString errorText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// A few failures the engine states in its own terms are said here in the user's, once for every
// command that meets them.
QString causeText(int extendedCode, const QString &engineText)
{
    switch (extendedCode) {
    case SQLITE_READONLY_DBMOVED:
        return QCoreApplication::translate(
            "Database",
            "The Phone Book database file was replaced or moved by another program after this "
            "program opened it, so the change was not saved. Close this program and start it "
            "again to use the file now in its place.");
    case SQLITE_FULL:
        return QCoreApplication::translate(
                   "Database",
                   "The disk is full (%1): the change could not be written. Make room on the disk, then "
                   "try again.")
            .arg(engineText);
    case SQLITE_CONSTRAINT_CHECK:
        // A new entry takes the number after the highest one, and numbers end at 32,767.
        if (engineText.startsWith(QLatin1String("CHECK constraint failed: EntryID:")))
            return QCoreApplication::translate("Database", "The phone book is full (32,767 entries).");
        break;
    default:
        break;
    }
    return engineText;
}

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The file a path names now, through links; none when nothing is there.
std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}
} // namespace

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// ---- Query ---------------------------------------------------------------

Query::Query(Database &db, sqlite3_stmt *stmt, const QString &sql, bool finalizeAtEnd)
    : m_db(db), m_stmt(stmt), m_sql(sql), m_finalizeAtEnd(finalizeAtEnd)
{
}

Query::~Query()
{
    if (m_finalizeAtEnd) {
        sqlite3_finalize(m_stmt);
        return;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_db.released(m_stmt);
}

Query &Query::bind(int index, const QVariant &value)
{
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            // The text stays here, in this Query, while the statement may read it (until the
            // parameter is bound again or the Query ends, which clears the bindings first): SQLite
            // reads it where it is instead of copying it. A text without NUL characters is bound up
            // to its terminating NUL (length -1), so that SQLite knows it is terminated and need
            // not copy it for each function that reads it (the columns' length checks).
            QByteArray text = value.toString().toUtf8();
            if (text.size() < std::numeric_limits<int>::max() && !std::memchr(text.constData(), 0, size_t(text.size())))
                rc = sqlite3_bind_text(m_stmt, index, text.constData(), -1, SQLITE_STATIC);
            else
                rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_STATIC,
                                         SQLITE_UTF8);
            if (rc == SQLITE_OK) { // else the statement still holds the text bound before
                if (size_t(index) >= m_texts.size())
                    m_texts.resize(size_t(index) + 1);
                m_texts[size_t(index)] = std::move(text);
            }
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db.fail(QString(), m_sql);
    return *this;
}

Query &Query::bindAll(const std::vector<QVariant> &values)
{
    for (size_t i = 0; i < values.size(); ++i)
        bind(int(i) + 1, values[i]);
    return *this;
}

bool Query::next()
{
    // Whether a read left running sees a write is undefined: reads end before any write starts.
    if (!sqlite3_stmt_busy(m_stmt) && !sqlite3_stmt_readonly(m_stmt))
        m_db.stopReads();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail(QString(), m_sql);
}

void Query::reset() { sqlite3_reset(m_stmt); }

void Query::run()
{
    while (next()) {
    }
}

int Query::columnCount() const { return sqlite3_column_count(m_stmt); }

QVariant Query::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                          sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant();
    }
}

QString Query::text(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_FLOAT:
    case SQLITE_BLOB:
        return value(column).toString(); // as QVariant writes a real number, and a blob's bytes
    default: {
        const char *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(utf8, sqlite3_column_bytes(m_stmt, column));
    }
    }
}

// ---- Database ------------------------------------------------------------

Database::~Database() { close(); }

void Database::fail(const QString &context, const QString &statement) const
{
    const QString text = m_db ? causeText(sqlite3_extended_errcode(m_db), errorText(m_db)) : errorText(m_db);
    const QString message = context.isEmpty() ? text : context + QStringLiteral(": ") + text;
    throw DbError(message, m_db ? sqlite3_errcode(m_db) : SQLITE_NOMEM,
                  m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM, statement);
}

void Database::open(const QString &path)
{
    close();
    if (QFileInfo(path).isDir())
        throw DbError(QStringLiteral("%1 is a directory, not a database file.").arg(path));
    const std::optional<FileIdentity> before = identityOf(path);
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | kThreading, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = errorText(db);
        const int ext = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw DbError(QCoreApplication::translate("Database", "Cannot open %1: %2").arg(path, text), rc, ext);
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    guard();
    try {
        // SQLite opens nearly any file without complaint; the first read of the schema tells.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        configure();
    } catch (const DbError &e) {
        close();
        throw DbError(QCoreApplication::translate("Database", "Cannot open %1: %2").arg(path, e.message()), e.code(),
                      e.extendedCode(), e.statement());
    }
    // The same file before and after opening: then it is the one the connection has.
    if (!before || identityOf(path) != before) {
        close();
        throw DbError(QCoreApplication::translate(
                          "Database", "Cannot open %1: another program replaced the file while it was being opened.")
                          .arg(path));
    }
    m_device = before->device;
    m_inode = before->inode;
}

void Database::create(const QString &path)
{
    close();
    if (QFileInfo::exists(path))
        throw DbError(QCoreApplication::translate("Database", "Cannot create %1: the file exists already.").arg(path));
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kThreading, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = errorText(db);
        sqlite3_close_v2(db);
        throw DbError(QCoreApplication::translate("Database", "Cannot create %1: %2").arg(path, text), rc, rc);
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    guard();
    try {
        configure();
    } catch (...) {
        close();
        throw;
    }
    const std::optional<FileIdentity> made = identityOf(path);
    m_device = made ? made->device : 0;
    m_inode = made ? made->inode : 0;
}

// A file may come from someone else: what it stores may be looked at, never run. Triggers and
// views are not the program's (it makes none), and functions in the schema are refused.
void Database::guard()
{
    int dummy = 0;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, &dummy);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &dummy);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &dummy);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &dummy);
}

void Database::configure()
{
    sqlite3_busy_timeout(m_db, 2000);
    // A rollback journal with full syncs: a box the user has left survives a crash or power cut.
    execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    execute(QStringLiteral("PRAGMA synchronous=FULL"));
    execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    execute(QStringLiteral("PRAGMA temp_store=MEMORY"));
    // A page cache of up to 16 MiB holds a full phone book with its indexes and the report's
    // copy of it, so printing does not read the file again page by page (the default is 2 MiB).
    execute(QStringLiteral("PRAGMA cache_size=-16384;"));
    // The fold of a name that sorts it (store/SortKey.h), for orders a statement computes as it
    // reads (the report's). Known only to this connection: nothing stored in the file names it.
    sqlite3_create_function_v2(
        m_db, "ondrevo_sortfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
        [](sqlite3_context *context, int, sqlite3_value **values) {
            if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
                sqlite3_result_null(context);
                return;
            }
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
            const QByteArray folded = sortFold(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
            sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
        },
        nullptr, nullptr, nullptr);
}

// One statement; text after it (but blanks) is refused, so that a call never runs more than the
// one statement its caller meant.
sqlite3_stmt *Database::prepareOne(const QString &sql, unsigned flags)
{
    if (!m_db)
        throw DbError(QStringLiteral("The database is not open."));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), flags, &stmt, &tail) != SQLITE_OK)
        fail(QString(), sql);
    if (!stmt)
        throw DbError(QStringLiteral("Empty statement."));
    const char *end = utf8.constData() + utf8.size();
    while (tail && tail < end && (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r' || *tail == ';'))
        ++tail;
    if (tail && tail < end) {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("Only one statement can be run at a time; refused: %1").arg(sql), 1, 1, sql);
    }
    return stmt;
}

sqlite3_stmt *Database::prepareOwned(const QString &sql)
{
    const auto kept = m_handedBack.find(sql);
    if (kept != m_handedBack.end()) {
        sqlite3_stmt *stmt = kept.value();
        m_handedBack.erase(kept);
        return stmt;
    }
    return prepareOne(sql, SQLITE_PREPARE_PERSISTENT);
}

void Database::handBack(const QString &sql, sqlite3_stmt *stmt)
{
    // A few dozen are plenty for the windows a person opens again; beyond that they are freed.
    constexpr qsizetype kKept = 64;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!m_db || m_handedBack.size() >= kKept)
        sqlite3_finalize(stmt);
    else
        m_handedBack.insert(sql, stmt);
}

Database::TableShape Database::tableShape(const QString &table)
{
    checkSchemaVersion();
    const auto known = m_shapes.constFind(table);
    if (known != m_shapes.constEnd())
        return known.value();
    TableShape shape;
    {
        Query q = query(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
        q.bind(1, table);
        while (q.next())
            shape.columns << q.value(0).toString();
    }
    {
        Query list = query(QStringLiteral("SELECT name FROM pragma_index_list(?1)"));
        list.bind(1, table);
        while (list.next())
            shape.indexes << list.value(0).toString();
    }
    for (const QString &index : std::as_const(shape.indexes)) {
        Query info = query(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        info.bind(1, index);
        QStringList columns;
        while (info.next())
            columns << info.value(0).toString();
        shape.indexColumns.insert(index, columns);
    }
    return m_shapes.insert(table, shape).value();
}

void Database::finalize(sqlite3_stmt *stmt) { sqlite3_finalize(stmt); }

QStringList Database::preparedSql() const
{
    QStringList list;
    for (sqlite3_stmt *stmt = sqlite3_next_stmt(m_db, nullptr); stmt; stmt = sqlite3_next_stmt(m_db, stmt))
        list << QString::fromUtf8(sqlite3_sql(stmt));
    return list;
}

void Database::clearCache()
{
    for (StatementOwner *owner : m_owners)
        owner->releaseStatements();
    for (sqlite3_stmt *stmt : std::as_const(m_handedBack))
        sqlite3_finalize(stmt);
    m_handedBack.clear();
    m_shapes.clear();
    m_tableNames.reset();
    m_shapesVersion = -1;
    for (sqlite3_stmt *stmt : std::as_const(m_cache)) {
        if (m_inUse.contains(stmt))
            m_dropLater.insert(stmt); // its Query still reads it
        else
            sqlite3_finalize(stmt);
    }
    m_cache.clear();
}

void Database::readKeptRunning()
{
    if (m_endReadsPending || !QCoreApplication::instance())
        return;
    if (!m_idle)
        m_idle = std::make_unique<QObject>();
    m_endReadsPending = true;
    QTimer::singleShot(0, m_idle.get(), [this] {
        m_endReadsPending = false;
        stopReads();
    });
}

void Database::released(sqlite3_stmt *stmt)
{
    // A cached statement is held by one Query at a time, which gives it back here; a statement a
    // record set owns comes back here too, though it was never marked in use.
    m_inUse.remove(stmt);
    if (m_dropLater.remove(stmt))
        sqlite3_finalize(stmt);
}

void Database::close()
{
    if (!m_db)
        return;
    clearCache();
    // A statement that a Query still holds is freed when the Query ends; the connection then goes too.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    if (!m_db)
        throw DbError(QStringLiteral("The database is not open."));
    const auto found = m_cache.constFind(sql);
    if (found != m_cache.constEnd())
        return found.value();
    sqlite3_stmt *stmt = prepareOne(sql, SQLITE_PREPARE_PERSISTENT);
    m_cache.insert(sql, stmt);
    return stmt;
}

Query Database::query(const QString &sql)
{
    sqlite3_stmt *stmt = prepare(sql);
    // Resetting a statement that a loop is still reading would start that loop again.
    if (m_inUse.contains(stmt))
        return Query(*this, prepareOne(sql, 0), sql, true);
    // One Query per cached statement: one that no Query holds was reset when it was given back.
    Q_ASSERT(!sqlite3_stmt_busy(stmt));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_inUse.insert(stmt);
    return Query(*this, stmt, sql);
}

void Database::execute(const QString &sql)
{
    // Not cached: these are schema changes and one-off statements.
    Query q(*this, prepareOne(sql, 0), sql, true);
    stopReads(); // also before COMMIT, which counts as reading only
    q.run();
}

void Database::execute(const QString &sql, const std::vector<QVariant> &values)
{
    Query q = query(sql);
    q.bindAll(values);
    q.run();
}

QVariant Database::scalar(const QString &sql, const std::vector<QVariant> &values)
{
    Query q = query(sql);
    q.bindAll(values);
    return q.next() ? q.value(0) : QVariant();
}

QStringList Database::tableNames()
{
    QStringList names;
    Query q = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

namespace {
// SQLite matches table names without regard to the case of ASCII letters only.
QString asciiFolded(const QString &name)
{
    QString folded = name;
    for (QChar &c : folded)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}
} // namespace

void Database::checkSchemaVersion()
{
    const qint64 version = scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    if (version != m_shapesVersion) {
        m_shapes.clear();
        m_tableNames.reset();
        m_shapesVersion = version;
    }
}

bool Database::hasTable(const QString &name)
{
    // Asked once per entry deleted (is the book linked to a server?): the names are read once per
    // schema version rather than the catalogue searched each time.
    checkSchemaVersion();
    if (!m_tableNames) {
        m_tableNames.emplace();
        Query q = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (q.next())
            m_tableNames->insert(asciiFolded(q.value(0).toString()));
    }
    return m_tableNames->contains(asciiFolded(name));
}

void Database::dropTable(const QString &name)
{
    clearCache();
    execute(QStringLiteral("DROP TABLE ") + quoteIdentifier(name));
}

void Database::renameTable(const QString &from, const QString &to)
{
    clearCache();
    execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(from), quoteIdentifier(to)));
}

void Database::compactInto(const QString &destination)
{
    clearCache(); // no statement may be running while the file is copied
    execute(QStringLiteral("VACUUM INTO ?1"), {destination});
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }
qint64 Database::totalChanges() const { return m_db ? sqlite3_total_changes64(m_db) : 0; }
bool Database::isReadOnly() const { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }
bool Database::isFileAt(const QString &path) const
{
    const std::optional<FileIdentity> now = identityOf(path);
    return m_db && now && now->device == m_device && now->inode == m_inode;
}

bool Database::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

// ---- Transaction and Savepoint --------------------------------------------

Transaction::Transaction(Database &db) : m_db(db) { m_db.execute(QStringLiteral("BEGIN IMMEDIATE")); }

void Transaction::commit()
{
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
}

Transaction::~Transaction()
{
    if (!m_done && m_db.inTransaction()) {
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_db.noteRollback();
    }
}

// Savepoints run as cached statements: a loop over thousands of entries takes one each.
Savepoint::Savepoint(Database &db, const QString &name) : m_db(db), m_name(quoteIdentifier(name))
{
    m_db.execute(QStringLiteral("SAVEPOINT ") + m_name, {});
}

void Savepoint::release()
{
    m_db.execute(QStringLiteral("RELEASE ") + m_name, {});
    m_done = true;
}

Savepoint::~Savepoint()
{
    if (m_done || !m_db.inTransaction())
        return;
    const QByteArray sql = (QStringLiteral("ROLLBACK TO ") + m_name + QStringLiteral("; RELEASE ") + m_name).toUtf8();
    sqlite3_exec(m_db.handle(), sql.constData(), nullptr, nullptr, nullptr);
    m_db.noteRollback();
}

} // namespace store
