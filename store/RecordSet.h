#pragma once
// A table-type record set: a cursor over one table in the order of one of its indexes.
// The current row is its rowid (the bookmark) plus its key in the current index, so a
// step still works after the row was deleted underneath it. Every step and seek is one
// indexed query with LIMIT 1; nothing reads the whole table.
#include "Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace store {

class RecordSet final : public StatementOwner {
public:
    RecordSet(Database &db, const QString &table);
    ~RecordSet() override;
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;
    void releaseStatements() override;
    void stopReading() override { endScan(); }

    QString table() const { return m_table; }
    QString index() const { return m_indexName; }
    void setIndex(const QString &name); // keeps the current row
    QStringList indexColumns(const QString &name);
    QStringList indexNames();

    // op is "=" or ">="; one key per leading index column. In an order of names (kept on their sort
    // keys) a key is a name, or its leading letters for ">=", compared without accents and case.
    void seek(const QString &op, const std::vector<QVariant> &names);
    bool noMatch() const { return m_noMatch; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const { return m_pos == Pos::Bof; }
    bool eof() const { return m_pos == Pos::Eof; }
    qint64 recordCount();

    QVariant field(const QString &name);
    QVariant field(int column); // by position, as columnIndex() gives it
    int columnIndex(const QString &name) const;
    void setField(const QString &name, const QVariant &value);
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRow();

    QVariant lastModified() const;
    QVariant bookmark() const;
    void setBookmark(const QVariant &bookmark); // also "Move 0 rows from a bookmark"
    bool hasCurrentRow() const { return m_pos == Pos::OnRow && !m_deleted; }

    void close()
    {
        endScan();
        m_pos = Pos::None;
        m_closed = true;
    }

private:
    enum class Pos { None, OnRow, Bof, Eof };
    enum class Mode { None, Add, Edit };

    void requireOpen() const;
    void requireRow() const;
    QString orderBy(bool ascending) const;
    QString selectList() const;
    bool fetchSql(const QString &sql, const std::vector<std::pair<int, QVariant>> &binds);
    void takeRow(Query &q);
    // The statement text of one kind of step or seek, built once per index and null pattern.
    const QString &cachedSql(quint32 key, const std::function<QString()> &build);
    enum class Shape { First = 1, Last, Next, Previous, LastNull, FirstNotNull, SeekEqual, SeekAtOrAfter };
    QString keyPredicate(bool forward, const std::vector<QVariant> &key, bool withRowid, bool inclusive) const;
    std::vector<std::pair<int, QVariant>> bindsFor(const std::vector<QVariant> &key, bool withRowid) const;
    static quint32 shapeOf(Shape shape, const std::vector<QVariant> &key);
    const QString &stepSql(Shape shape, const std::vector<QVariant> &key);
    void loadKeyOf(qint64 rowid);
    // Steps in one direction go on reading the statement of the first step, as long as
    // nothing was written and nothing else moved the record set in between.
    bool scanning(bool forward) const;
    bool scanNext();
    bool startScan(bool forward, Shape shape, const std::vector<QVariant> &key);
    bool startScan(bool forward, const QString &sql, const std::vector<std::pair<int, QVariant>> &binds);
    bool seekScan(bool equal, const std::vector<QVariant> &keys);
    void endScan() { m_scan.reset(); }
    // Before a read in the order of names: rows another writer left without fitting sort keys get them.
    void freshenSortKeys();
    void loadIndexes();

    Database &m_db;
    QString m_table;
    QString m_quoted;
    QStringList m_columns;
    QHash<QString, int> m_columnByName; // lower-case name -> position
    QHash<QString, int> m_columnByExactName;
    std::unordered_map<quint32, QString> m_sqlCache;
    QHash<QString, QStringList> m_indexes; // lower-case index name -> columns
    QHash<QString, QString> m_indexSpelling;
    bool m_indexesLoaded = false;
    bool m_hasSortKeys = false;      // an entry table: its names' sort keys are kept with them
    qint64 m_sortKeysCheckedAt = -1; // the generation at which no key was stale

    QString m_indexName;
    QStringList m_keyColumns;

    Pos m_pos = Pos::None;
    qint64 m_rowid = 0;
    std::vector<QVariant> m_key;
    bool m_deleted = false;
    bool m_noMatch = false;
    bool m_closed = false;

    Mode m_mode = Mode::None;
    std::vector<std::pair<int, QVariant>> m_buffer;
    qint64 m_lastModified = 0;
    bool m_hasLastModified = false;

    QHash<QString, sqlite3_stmt *> m_ownStatements;
    std::unique_ptr<Query> m_scan;
    bool m_scanForward = true;
    qint64 m_scanGeneration = -1;
    qint64 m_scanRowid = 0;

    qint64 m_cacheRowid = -1;
    qint64 m_cacheGeneration = -1;
    std::vector<QVariant> m_cache;
};

} // namespace store
