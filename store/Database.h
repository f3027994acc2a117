#pragma once
// A connection to one database file, with cached prepared statements, identifier
// quoting, transactions and savepoints. <sqlite3.h> stays out of this header.
#include "DbError.h"

#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Database;

// One step of a prepared statement; reset on destruction. A statement of the database's cache
// is handed to one Query at a time; finalizeAtEnd: the Query owns a statement of its own.
class Query {
public:
    Query(Database &db, sqlite3_stmt *stmt, const QString &sql, bool finalizeAtEnd = false);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Query &bind(int index, const QVariant &value); // 1-based
    Query &bindAll(const std::vector<QVariant> &values);
    bool next();       // true while a row is available
    void run();        // steps to the end
    void reset();      // ready to run again: bind the values anew, then run() or next()
    int columnCount() const;
    QVariant value(int column) const;
    // The column as text, without a QVariant in between: a null QString for NULL, else the
    // value as SQLite gives it in UTF-8 (numbers in their decimal form, as value().toString()).
    QString text(int column) const;

private:
    Database &m_db;
    sqlite3_stmt *m_stmt;
    QString m_sql;
    bool m_finalizeAtEnd;
    std::vector<QByteArray> m_texts; // the texts bound, by parameter index
};

// Something that holds statements of its own on a database (a record set's running scan):
// the database asks it to let them go before a schema change or closing.
class StatementOwner {
public:
    virtual ~StatementOwner() = default;
    virtual void releaseStatements() = 0;
    // Ends a running read before a write, so that no read spans a change of the file.
    virtual void stopReading() = 0;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file for reading and writing; refuses files that are not databases.
    void open(const QString &path);
    // Creates a new, empty database file; fails if the file exists.
    void create(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs exactly one statement (text after it is refused); any failure raises DbError.
    void execute(const QString &sql);
    void execute(const QString &sql, const std::vector<QVariant> &values);
    // A cached prepared statement, reset and ready to bind; while another Query still holds the
    // same text's statement (a loop over its results), a statement of its own.
    Query query(const QString &sql);
    QVariant scalar(const QString &sql, const std::vector<QVariant> &values = {});

    QStringList tableNames();          // every table, in the order the file lists them
    bool hasTable(const QString &name);
    void dropTable(const QString &name);
    void renameTable(const QString &from, const QString &to);

    // Writes a compacted copy of this database to a new file.
    void compactInto(const QString &destination);

    qint64 lastInsertRowId() const;
    qint64 totalChanges() const;
    bool inTransaction() const;
    bool isReadOnly() const; // the file could be opened for reading only
    // Whether path names the file this connection has open (the same device and inode): false
    // once another program has replaced, moved or deleted it.
    bool isFileAt(const QString &path) const;
    // Changes whenever a row of this connection may have changed (writes and rollbacks).
    qint64 generation() const { return totalChanges() + m_rollbacks; }
    void noteRollback() { ++m_rollbacks; }

    sqlite3 *handle() const { return m_db; }
    // Raises the connection's last error; statement: the text that failed, kept in the error.
    [[noreturn]] void fail(const QString &context = QString(), const QString &statement = QString()) const;
    QStringList preparedSql() const; // every statement now prepared on the connection
    // A statement outside the cache, for an owner that keeps it across calls; finalize() frees it.
    // An owner that is done with it may hand it back instead (reset): the next owner of the same
    // text takes it without preparing it again (a phone book window opened again, say).
    sqlite3_stmt *prepareOwned(const QString &sql);
    void handBack(const QString &sql, sqlite3_stmt *stmt);
    static void finalize(sqlite3_stmt *stmt);

    // A table's columns and indexes as the schema has them. Read once and kept until the schema
    // changes, whoever changes it (SQLite's schema version tells).
    struct TableShape {
        QStringList columns;                      // in the table's order; none when there is no such table
        QStringList indexes;                      // the indexes' names as stored, in SQLite's order
        QHash<QString, QStringList> indexColumns; // stored name -> its columns in order
    };
    TableShape tableShape(const QString &table);
    void addOwner(StatementOwner *owner) { m_owners.push_back(owner); }
    void removeOwner(StatementOwner *owner) { std::erase(m_owners, owner); }
    void stopReads()
    {
        for (StatementOwner *owner : m_owners)
            owner->stopReading();
    }
    // An owner keeps a read running across calls (steps that go on reading one statement): it is
    // ended once the program is back in its event loop, so no lock on the file is held while the
    // program waits for the user.
    void readKeptRunning();
    // Drops every cached statement (before a schema change that the cache could pin).
    void clearCache();
    void released(sqlite3_stmt *stmt); // a Query is done with a cached statement

private:
    void guard();
    void configure();
    sqlite3_stmt *prepare(const QString &sql);
    sqlite3_stmt *prepareOne(const QString &sql, unsigned flags);
    void checkSchemaVersion(); // forgets what was read of the schema when it has changed since

    sqlite3 *m_db = nullptr;
    quint64 m_device = 0; // the open file's identity, read when it was opened
    quint64 m_inode = 0;
    QHash<QString, sqlite3_stmt *> m_cache;
    QMultiHash<QString, sqlite3_stmt *> m_handedBack; // owned statements no owner holds now
    QHash<QString, TableShape> m_shapes;
    std::optional<QSet<QString>> m_tableNames; // every table's name, ASCII letters in lower case
    qint64 m_shapesVersion = -1;               // the schema version m_shapes and m_tableNames were read at
    QSet<sqlite3_stmt *> m_inUse;     // cached statements a Query holds
    QSet<sqlite3_stmt *> m_dropLater; // dropped from the cache while in use
    std::vector<StatementOwner *> m_owners;
    qint64 m_rollbacks = 0;
    std::unique_ptr<QObject> m_idle; // context of the pending end of reads
    bool m_endReadsPending = false;
};

// Double quotes around a name, inner double quotes doubled.
QString quoteIdentifier(const QString &name);

// Commits explicitly; rolls back in its destructor unless committed. Never throws from the destructor.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// A savepoint: nests inside a transaction, or starts one when none is open.
class Savepoint {
public:
    Savepoint(Database &db, const QString &name);
    ~Savepoint();
    void release();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
};

} // namespace store
