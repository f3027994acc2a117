#include "PageSalvage.h"

#include "FieldValues.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <optional>

namespace store {

namespace {

constexpr int kMaxDepth = 64;               // SQLite's trees are at most about 20 pages deep
constexpr quint64 kMaxPayload = 1000000000; // SQLite's longest value
constexpr size_t kMaxColumns = 32767;       // SQLite's most columns in a row
constexpr int kSchemaColumns = 5;           // type, name, tbl_name, rootpage, sql
constexpr quint8 kIndexInterior = 2;
constexpr quint8 kTableInterior = 5;
constexpr quint8 kIndexLeaf = 10;
constexpr quint8 kTableLeaf = 13;

quint32 get16(const uchar *p) { return quint32(p[0]) << 8 | p[1]; }
quint32 get32(const uchar *p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

// A varint at p that must end before end; its length, 0 when it would run past end.
int readVarint(const uchar *p, const uchar *end, quint64 &value)
{
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= end)
            return 0;
        v = (v << 7) | (p[i] & 0x7fu);
        if ((p[i] & 0x80u) == 0) {
            value = v;
            return i + 1;
        }
    }
    if (p + 8 >= end)
        return 0;
    value = (v << 8) | p[8];
    return 9;
}

// Rowids from low (excluded) to high (included); a missing end is open.
struct Bounds {
    std::optional<qint64> low;
    std::optional<qint64> high;
    bool contains(qint64 rowid) const { return (!low || rowid > *low) && (!high || rowid <= *high); }
};

struct BtreePage {
    const uchar *data = nullptr; // the whole page
    quint8 type = 0;
    int cells = 0;
    int pointers = 0; // where the cell pointer array starts
    quint32 right = 0;
    bool interior() const { return type == kIndexInterior || type == kTableInterior; }
};

// The file's pages, with the header's facts checked.
class Image {
public:
    explicit Image(const QByteArray &file)
        : m_data(reinterpret_cast<const uchar *>(file.constData())), m_size(quint64(file.size()))
    {
        if (m_size < 100 || std::memcmp(m_data, "SQLite format 3", 16) != 0) {
            problem = QCoreApplication::translate("PageSalvage", "The file is not a database: its header is damaged.");
            return;
        }
        const quint32 size = get16(m_data + 16);
        m_pageSize = size == 1 ? 65536 : size;
        if (m_pageSize < 512 || m_pageSize > 65536 || (m_pageSize & (m_pageSize - 1)) != 0) {
            problem = QCoreApplication::translate("PageSalvage",
                                                  "The database's header is damaged: it gives no valid page size.");
            return;
        }
        m_usable = m_pageSize - m_data[20];
        if (m_usable < 480) {
            problem = QCoreApplication::translate("PageSalvage",
                                                  "The database's header is damaged: it gives no valid page size.");
            return;
        }
        const quint64 filePages = m_size / m_pageSize;
        if (filePages == 0) {
            problem = QCoreApplication::translate("PageSalvage", "The database file is shorter than one page.");
            return;
        }
        const quint32 counted = get32(m_data + 28);
        // The header's count holds when it was written by the same change as the file.
        m_pageCount = quint32(std::min<quint64>(filePages, 0x7fffffff));
        if (counted > 0 && get32(m_data + 24) == get32(m_data + 92) && counted < m_pageCount)
            m_pageCount = counted;
        const quint32 encoding = get32(m_data + 56);
        m_encoding = encoding >= 1 && encoding <= 3 ? int(encoding) : 1;
    }

    QString problem;
    quint32 pageCount() const { return m_pageCount; }
    quint32 usable() const { return m_usable; }
    int encoding() const { return m_encoding; }

    const uchar *page(quint32 number) const
    {
        if (number < 1 || number > m_pageCount)
            return nullptr;
        return m_data + quint64(number - 1) * m_pageSize;
    }

    std::optional<BtreePage> btreePage(quint32 number) const
    {
        const uchar *data = page(number);
        if (!data)
            return std::nullopt;
        const int start = number == 1 ? 100 : 0;
        BtreePage p;
        p.data = data;
        p.type = data[start];
        if (p.type != kIndexInterior && p.type != kTableInterior && p.type != kIndexLeaf && p.type != kTableLeaf)
            return std::nullopt;
        const int headerSize = p.interior() ? 12 : 8;
        p.cells = int(get16(data + start + 3));
        p.pointers = start + headerSize;
        if (quint64(p.pointers) + 2 * quint64(p.cells) > m_usable)
            return std::nullopt;
        if (p.interior())
            p.right = get32(data + start + 8);
        return p;
    }

    // Where cell i of the page starts, or -1 when its pointer leads outside the cell area.
    int cellOffset(const BtreePage &p, int i) const
    {
        const int offset = int(get16(p.data + p.pointers + 2 * std::ptrdiff_t(i)));
        if (offset < p.pointers + 2 * p.cells || quint32(offset) >= m_usable)
            return -1;
        return offset;
    }

    // The payload of `size` bytes that starts at `at` on page p, with its overflow chain. False
    // when any part of it lies outside the file or the chain does not end where the row does.
    bool payload(const BtreePage &p, int at, quint64 size, bool tableLeaf, QByteArray &out,
                 std::vector<quint32> &overflow) const
    {
        if (size > kMaxPayload)
            return false;
        const quint64 u = m_usable;
        const quint64 maxLocal = tableLeaf ? u - 35 : (u - 12) * 64 / 255 - 23;
        const quint64 minLocal = (u - 12) * 32 / 255 - 23;
        quint64 local = size;
        if (size > maxLocal) {
            const quint64 k = minLocal + (size - minLocal) % (u - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        const quint64 room = u - quint64(at);
        if (local > room || (local < size && local + 4 > room))
            return false;
        const char *start = reinterpret_cast<const char *>(p.data + at);
        if (local == size) {
            out = QByteArray(start, qsizetype(size));
            return true;
        }
        quint64 remaining = size - local;
        if ((remaining + u - 5) / (u - 4) > m_pageCount)
            return false;
        out.clear();
        out.reserve(qsizetype(size));
        out.append(start, qsizetype(local));
        quint32 next = get32(p.data + at + local);
        // Each step takes a page's worth, so the loop ends after as many pages as the row needs.
        while (remaining > 0) {
            const uchar *o = next == 1 ? nullptr : page(next);
            if (!o)
                return false;
            overflow.push_back(next);
            const quint64 take = std::min(remaining, u - 4);
            out.append(reinterpret_cast<const char *>(o + 4), qsizetype(take));
            remaining -= take;
            next = get32(o);
        }
        return next == 0; // a whole chain ends on its last page
    }

private:
    const uchar *m_data;
    quint64 m_size;
    quint32 m_pageSize = 0;
    quint32 m_usable = 0;
    quint32 m_pageCount = 0;
    int m_encoding = 1;
};

qint64 bigEndianInt(const uchar *p, int bytes)
{
    quint64 v = (p[0] & 0x80u) ? ~quint64(0) : 0; // the sign, extended
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return qint64(v);
}

QString utf16Text(const uchar *p, quint64 size, bool bigEndian)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    QChar *out = text.data();
    for (quint64 i = 0; i + 1 < size; i += 2)
        out[i / 2] = QChar(char16_t(bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i])));
    return text;
}

// A record (SQLite's row format): its values, or false when the header or the sizes do not agree.
bool decodeRecord(const QByteArray &payload, int encoding, SalvagedRow &row)
{
    const auto *p = reinterpret_cast<const uchar *>(payload.constData());
    const uchar *end = p + payload.size();
    quint64 headerSize = 0;
    const int n = readVarint(p, end, headerSize);
    if (n == 0 || headerSize < quint64(n) || headerSize > quint64(payload.size()))
        return false;
    const uchar *type = p + n;
    const uchar *typesEnd = p + headerSize;
    const uchar *body = typesEnd;
    row.values.clear();
    row.wellFormed = true;
    while (type < typesEnd) {
        quint64 t = 0;
        const int length = readVarint(type, typesEnd, t);
        if (length == 0 || t == 10 || t == 11 || row.values.size() >= kMaxColumns)
            return false;
        type += length;
        static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        const quint64 size = t >= 12 ? (t - 12) / 2 : quint64(kIntBytes[t]);
        if (size > quint64(end - body))
            return false;
        if (t == 0) {
            row.values.emplace_back();
        } else if (t <= 6) {
            row.values.emplace_back(qlonglong(bigEndianInt(body, int(size))));
        } else if (t == 7) {
            const quint64 bits = quint64(bigEndianInt(body, 8));
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            row.values.emplace_back(d);
        } else if (t == 8 || t == 9) {
            row.values.emplace_back(qlonglong(t - 8));
        } else if (t % 2 == 0) {
            row.values.emplace_back(QByteArray(reinterpret_cast<const char *>(body), qsizetype(size)));
        } else if (encoding == 1) {
            const QByteArrayView bytes(body, qsizetype(size));
            row.wellFormed = row.wellFormed && bytes.isValidUtf8();
            row.values.emplace_back(QString::fromUtf8(bytes));
        } else {
            row.wellFormed = row.wellFormed && size % 2 == 0;
            row.values.emplace_back(utf16Text(body, size, encoding == 3));
        }
        body += size;
    }
    return body == end;
}

// One cell of a table leaf: its row, when all of it could be read.
struct LeafCell {
    bool whole = false;
    SalvagedRow row;
    std::vector<quint32> overflow;
};

struct TableState {
    SalvagedTable out;
    const std::vector<ColumnDef> *columns = nullptr;
    quint32 root = 0;
    bool book = false;
    int keyColumn = -1; // the column of the first index's first key
    std::vector<Bounds> holes;
    std::vector<SalvagedRow> cutOff; // rows from leaves outside the tree
    QHash<qint64, size_t> cutOffAt;
    // The rowids the table's own tree holds, sorted.
    std::vector<qint64> reached;
    bool hasReached(qint64 rowid) const { return std::binary_search(reached.begin(), reached.end(), rowid); }
    // The holes sorted and merged, so that a rowid is looked up in as many steps as the log of their number.
    void mergeHoles()
    {
        std::sort(holes.begin(), holes.end(), [](const Bounds &a, const Bounds &b) {
            return a.low.has_value() < b.low.has_value() || (a.low.has_value() && b.low.has_value() && *a.low < *b.low);
        });
        std::vector<Bounds> merged;
        for (const Bounds &h : holes) {
            Bounds *last = merged.empty() ? nullptr : &merged.back();
            if (last && (!last->high || !h.low || *h.low < *last->high)) {
                if (!h.high || (last->high && *h.high > *last->high))
                    last->high = h.high;
            } else {
                merged.push_back(h);
            }
        }
        holes = std::move(merged);
    }
    bool inHole(qint64 rowid) const
    {
        // The first hole that starts at or after the rowid; the one before it is the only one that may hold it.
        const auto after = std::partition_point(holes.begin(), holes.end(),
                                                [rowid](const Bounds &b) { return !b.low || *b.low < rowid; });
        return after != holes.begin() && std::prev(after)->contains(rowid);
    }
    // The table's indexes list this row with the same key.
    bool listed(const SalvagedRow &row) const
    {
        if (!out.knownRowids.contains(row.rowid))
            return false;
        const auto key = out.firstKey.constFind(row.rowid);
        return key == out.firstKey.constEnd() || keyColumn < 0 || size_t(keyColumn) >= row.values.size()
            || key.value() == row.values[size_t(keyColumn)];
    }
};

struct IndexState {
    size_t table = 0;
    quint32 root = 0;
    int columns = 0; // key columns and the rowid
    bool first = false;
};

class Salvager {
public:
    explicit Salvager(const QByteArray &file) : m_image(file) {}

    PageSalvage run()
    {
        PageSalvage result;
        if (!m_image.problem.isEmpty()) {
            result.problem = m_image.problem;
            return result;
        }
        m_seen.assign(size_t(m_image.pageCount()) + 1, false);
        m_free.assign(size_t(m_image.pageCount()) + 1, false);
        readFreeList();
        const auto first = m_image.btreePage(1);
        if (!first || (first->type != kTableLeaf && first->type != kTableInterior)) {
            result.problem = QCoreApplication::translate(
                "PageSalvage", "The first page of the database, which lists its tables, is damaged.");
            return result;
        }
        std::vector<SalvagedRow> schema;
        {
            std::vector<UnreadCells> unread;
            std::vector<Bounds> holes;
            walkTable(1, kSchemaColumns, schema, unread, holes);
            result.schemaDamaged = !holes.empty() || !unread.empty();
        }
        readSchema(schema, result.leftOut);
        for (TableState &t : m_tables) {
            std::vector<SalvagedRow> rows;
            if (t.root == 0)
                t.holes.push_back(Bounds{}); // its schema row is lost: every row of it is cut off
            else
                walkTable(t.root, int(t.columns->size()), rows, t.out.unreadCells, t.holes);
            std::stable_sort(rows.begin(), rows.end(),
                             [](const SalvagedRow &a, const SalvagedRow &b) { return a.rowid < b.rowid; });
            rows.erase(std::unique(rows.begin(), rows.end(),
                                   [](const SalvagedRow &a, const SalvagedRow &b) { return a.rowid == b.rowid; }),
                       rows.end());
            t.reached.reserve(rows.size());
            for (const SalvagedRow &r : rows)
                t.reached.push_back(r.rowid);
            t.out.rows = std::move(rows);
            t.mergeHoles();
        }
        for (const IndexState &index : m_indexes)
            walkIndex(index);
        takeBackCutOffLeaves();
        for (TableState &t : m_tables) {
            t.out.cutOffRows = qint64(t.cutOff.size());
            if (!t.cutOff.empty()) {
                std::vector<SalvagedRow> merged;
                merged.reserve(t.out.rows.size() + t.cutOff.size());
                std::sort(t.cutOff.begin(), t.cutOff.end(),
                          [](const SalvagedRow &a, const SalvagedRow &b) { return a.rowid < b.rowid; });
                std::merge(std::make_move_iterator(t.out.rows.begin()), std::make_move_iterator(t.out.rows.end()),
                           std::make_move_iterator(t.cutOff.begin()), std::make_move_iterator(t.cutOff.end()),
                           std::back_inserter(merged),
                           [](const SalvagedRow &a, const SalvagedRow &b) { return a.rowid < b.rowid; });
                t.out.rows = std::move(merged);
            }
            result.tables.push_back(std::move(t.out));
        }
        result.damagedPages = m_damagedPages;
        result.cutOffLeaves = m_cutOffLeaves;
        return result;
    }

private:
    // Free pages may still hold rows deleted long ago: they are never taken for cut-off leaves.
    void readFreeList()
    {
        quint32 trunk = get32(m_image.page(1) + 32);
        const quint32 mostLeaves = m_image.usable() / 4 - 2;
        for (quint32 steps = 0; trunk != 0 && steps < m_image.pageCount(); ++steps) {
            const uchar *page = m_image.page(trunk);
            if (!page || m_free[trunk])
                return;
            m_free[trunk] = true;
            const quint32 leaves = get32(page + 4);
            if (leaves > mostLeaves)
                return; // a damaged trunk: its list is not to be trusted
            for (quint32 i = 0; i < leaves; ++i) {
                const quint32 leaf = get32(page + 8 + 4 * size_t(i));
                if (leaf >= 2 && leaf <= m_image.pageCount())
                    m_free[leaf] = true;
            }
            trunk = get32(page);
        }
    }

    // Reads every cell of a table leaf.
    std::vector<LeafCell> readLeaf(const BtreePage &page) const
    {
        std::vector<LeafCell> cells(size_t(page.cells));
        QByteArray payload;
        for (int i = 0; i < page.cells; ++i) {
            LeafCell &cell = cells[size_t(i)];
            const int at = m_image.cellOffset(page, i);
            if (at < 0)
                continue;
            const uchar *end = page.data + m_image.usable();
            quint64 size = 0;
            quint64 rowid = 0;
            const int n = readVarint(page.data + at, end, size);
            const int m = n == 0 ? 0 : readVarint(page.data + at + n, end, rowid);
            if (m == 0)
                continue;
            cell.row.rowid = qint64(rowid);
            cell.whole = m_image.payload(page, at + n + m, size, true, payload, cell.overflow)
                && decodeRecord(payload, m_image.encoding(), cell.row);
        }
        return cells;
    }

    void markSeen(quint32 page)
    {
        if (page < m_seen.size())
            m_seen[page] = true;
    }

    // Walks a table's tree from its root. Rows of the leaves reached go to rows; a page that is
    // not whole leaves a hole, the rowids its parent gives it, where cut-off leaves may fit.
    void walkTable(quint32 root, int columns, std::vector<SalvagedRow> &rows, std::vector<UnreadCells> &unread,
                   std::vector<Bounds> &holes)
    {
        struct Step {
            quint32 page;
            Bounds range;
            int depth;
        };
        std::vector<Step> stack{{root, Bounds{}, 0}};
        const auto damaged = [&](const Bounds &range) {
            holes.push_back(range);
            ++m_damagedPages;
        };
        while (!stack.empty()) {
            const Step step = stack.back();
            stack.pop_back();
            std::optional<BtreePage> page;
            if (step.depth < kMaxDepth && step.page < m_seen.size() && !m_seen[step.page])
                page = m_image.btreePage(step.page);
            if (!page || (page->type != kTableInterior && page->type != kTableLeaf)) {
                damaged(step.range);
                continue;
            }
            if (page->interior()) {
                std::vector<Step> children;
                std::optional<qint64> low = step.range.low;
                bool whole = page->right != 0;
                for (int i = 0; i < page->cells && whole; ++i) {
                    const int at = m_image.cellOffset(*page, i);
                    quint64 key = 0;
                    whole = at >= 0 && quint32(at) + 4 < m_image.usable()
                        && readVarint(page->data + at + 4, page->data + m_image.usable(), key) > 0;
                    // Keys rise within the range the parent gives: else the page is not this tree's.
                    whole = whole && (!low || qint64(key) > *low) && step.range.contains(qint64(key));
                    if (whole) {
                        children.push_back({get32(page->data + at), Bounds{low, qint64(key)}, step.depth + 1});
                        low = qint64(key);
                    }
                }
                if (!whole) {
                    damaged(step.range);
                    continue;
                }
                m_seen[step.page] = true;
                stack.push_back({page->right, Bounds{low, step.range.high}, step.depth + 1});
                for (auto c = children.rbegin(); c != children.rend(); ++c)
                    stack.push_back(*c);
                continue;
            }
            std::vector<LeafCell> cells = readLeaf(*page);
            const auto fits = [&](const LeafCell &c) {
                return c.whole && step.range.contains(c.row.rowid)
                    && valueCountFits(c.row.values.size(), size_t(columns));
            };
            const auto fitting = std::count_if(cells.begin(), cells.end(), fits);
            const auto whole = std::count_if(cells.begin(), cells.end(), [](const LeafCell &c) { return c.whole; });
            // A leaf most of whose rows belong elsewhere (another table's, reached through a
            // damaged pointer) is left for its own table; cells that cannot be read have no say.
            if (page->cells > 0 && (fitting == 0 || fitting * 2 < whole)) {
                damaged(step.range);
                continue;
            }
            m_seen[step.page] = true;
            if (fitting < qsizetype(cells.size()))
                unread.push_back({step.range.low, step.range.high, qint64(cells.size()) - fitting});
            for (LeafCell &c : cells) {
                if (!fits(c))
                    continue;
                for (quint32 o : c.overflow)
                    markSeen(o);
                rows.push_back(std::move(c.row));
            }
        }
    }

    // Walks an index's tree: every entry whole enough to read names a rowid of its table.
    void walkIndex(const IndexState &index)
    {
        TableState &table = m_tables[index.table];
        std::vector<std::pair<quint32, int>> stack{{index.root, 0}};
        QByteArray payload;
        std::vector<quint32> overflow;
        SalvagedRow entry;
        std::vector<SalvagedRow> entries;
        while (!stack.empty()) {
            const auto [number, depth] = stack.back();
            stack.pop_back();
            std::optional<BtreePage> page;
            if (depth < kMaxDepth && number < m_seen.size() && !m_seen[number])
                page = m_image.btreePage(number);
            if (!page || (page->type != kIndexInterior && page->type != kIndexLeaf)) {
                ++m_damagedPages;
                continue;
            }
            entries.clear();
            std::vector<quint32> children;
            std::vector<quint32> pages;
            qsizetype strangers = 0;
            for (int i = 0; i < page->cells; ++i) {
                int at = m_image.cellOffset(*page, i);
                if (at < 0)
                    continue;
                if (page->interior()) {
                    if (quint32(at) + 4 >= m_image.usable())
                        continue;
                    children.push_back(get32(page->data + at));
                    at += 4;
                }
                quint64 size = 0;
                const int n = readVarint(page->data + at, page->data + m_image.usable(), size);
                overflow.clear();
                if (n == 0 || !m_image.payload(*page, at + n, size, false, payload, overflow)
                    || !decodeRecord(payload, m_image.encoding(), entry))
                    continue;
                if (int(entry.values.size()) != index.columns || entry.values.back().typeId() != QMetaType::LongLong) {
                    ++strangers;
                    continue;
                }
                pages.insert(pages.end(), overflow.begin(), overflow.end());
                entries.push_back(entry);
            }
            // Like a table's leaf: a page whose entries are another index's is left alone.
            if (qsizetype(entries.size()) < strangers) {
                ++m_damagedPages;
                continue;
            }
            m_seen[number] = true;
            for (quint32 o : pages)
                markSeen(o);
            for (const SalvagedRow &e : entries) {
                const qint64 rowid = e.values.back().toLongLong();
                table.out.knownRowids.insert(rowid);
                if (index.first && !table.out.firstKey.contains(rowid))
                    table.out.firstKey.insert(rowid, e.values.front());
            }
            if (page->interior()) {
                stack.emplace_back(page->right, depth + 1);
                for (auto c = children.rbegin(); c != children.rend(); ++c)
                    stack.emplace_back(*c, depth + 1);
            }
        }
    }

    // The schema's rows name the tables and their roots; only the program's own tables are read.
    void readSchema(const std::vector<SalvagedRow> &schema, QStringList &leftOut)
    {
        const auto text = [](const SalvagedRow &row, size_t i) {
            return row.values[i].typeId() == QMetaType::QString ? row.values[i].toString() : QString();
        };
        const auto rootOf = [&](const SalvagedRow &row) {
            const QVariant &v = row.values[3];
            const qlonglong root = v.typeId() == QMetaType::LongLong ? v.toLongLong() : 0;
            return root >= 2 && root <= m_image.pageCount() ? quint32(root) : 0u;
        };
        QHash<QString, size_t> byName; // the program's spelling of each table read
        std::vector<std::pair<QString, const SalvagedRow *>> indexRows;
        const auto addTable = [&](const QString &name, quint32 root) -> std::optional<size_t> {
            const TableDef def = ownTable(name);
            if (!def.columns)
                return std::nullopt;
            if (byName.contains(def.name))
                return std::nullopt;
            TableState t;
            t.out.name = name;
            t.columns = def.columns;
            t.root = root;
            t.book = name.startsWith(kBookPrefix) || name.startsWith(kNumbersPrefix);
            if (!def.indexes->empty())
                t.keyColumn =
                    int(std::find_if(def.columns->begin(), def.columns->end(),
                                     [&](const ColumnDef &c) { return c.name == def.indexes->front().columns.front(); })
                        - def.columns->begin());
            byName.insert(def.name, m_tables.size());
            m_tables.push_back(std::move(t));
            return m_tables.size() - 1;
        };
        for (const SalvagedRow &row : schema) {
            const QString type = text(row, 0);
            const QString name = text(row, 1);
            if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue; // SQLite's own
            if (type == QLatin1String("index")) {
                indexRows.emplace_back(text(row, 2), &row);
            } else if (type == QLatin1String("table") && !addTable(name, rootOf(row)) && !leftOut.contains(name)) {
                leftOut << name;
            }
        }
        for (const auto &[tableName, row] : indexRows) {
            const TableDef def = ownTable(tableName);
            if (!def.columns)
                continue;
            // A table whose schema row is lost is known still from its indexes' rows.
            std::optional<size_t> table =
                byName.contains(def.name) ? std::optional(byName.value(def.name)) : addTable(tableName, 0);
            if (!table)
                continue;
            const QString name = text(*row, 1);
            for (size_t i = 0; i < def.indexes->size(); ++i) {
                const IndexDef &own = (*def.indexes)[i];
                if (name.compare(storedIndexName(tableName, own.name), Qt::CaseInsensitive) != 0
                    && name.compare(legacyIndexName(tableName, own.name), Qt::CaseInsensitive) != 0)
                    continue;
                if (const quint32 root = rootOf(*row))
                    m_indexes.push_back({*table, root, int(own.columns.size()) + 1, i == 0});
            }
        }
    }

    // Table leaves that no tree reached: each goes to the damaged table of its shape whose
    // indexes list its rows, or into whose holes its rows fall; rows its table already holds,
    // or that fit no hole and no index (a stale copy), are not taken.
    void takeBackCutOffLeaves()
    {
        if (std::none_of(m_tables.begin(), m_tables.end(), [](const TableState &t) { return !t.holes.empty(); }))
            return;
        for (quint32 number = 2; number <= m_image.pageCount(); ++number) {
            if (m_seen[number] || m_free[number])
                continue;
            const auto page = m_image.btreePage(number);
            if (!page || page->type != kTableLeaf || page->cells == 0)
                continue;
            std::vector<LeafCell> cells = readLeaf(*page);
            TableState *best = nullptr;
            std::pair<qint64, qint64> bestScore{0, 0};
            for (TableState &t : m_tables) {
                if (t.holes.empty())
                    continue;
                qint64 fitting = 0;
                qint64 whole = 0;
                std::pair<qint64, qint64> score{0, 0};
                for (const LeafCell &c : cells) {
                    whole += c.whole ? 1 : 0;
                    if (!c.whole || !c.row.wellFormed || !rowFits(c.row, *t.columns))
                        continue;
                    ++fitting;
                    if (t.hasReached(c.row.rowid))
                        continue;
                    if (t.listed(c.row))
                        ++score.first;
                    else if (t.inHole(c.row.rowid))
                        ++score.second;
                }
                if (fitting == 0 || fitting * 2 < whole)
                    continue; // not this table's shape
                // The most rows an index lists, then the most that fill a hole; a phone book's
                // table before a work table that copies it.
                if (score > bestScore || (score == bestScore && best && t.book && !best->book)) {
                    if (score.first + score.second > 0) {
                        best = &t;
                        bestScore = score;
                    }
                }
            }
            if (!best)
                continue;
            ++m_cutOffLeaves;
            m_seen[number] = true;
            for (LeafCell &c : cells) {
                if (!c.whole || !c.row.wellFormed || !rowFits(c.row, *best->columns) || best->hasReached(c.row.rowid))
                    continue;
                const bool listed = best->listed(c.row);
                if (!listed && !best->inHole(c.row.rowid))
                    continue;
                for (quint32 o : c.overflow)
                    markSeen(o);
                const auto at = best->cutOffAt.constFind(c.row.rowid);
                if (at == best->cutOffAt.constEnd()) {
                    best->cutOffAt.insert(c.row.rowid, best->cutOff.size());
                    best->cutOff.push_back(std::move(c.row));
                } else if (listed && !best->listed(best->cutOff[at.value()])) {
                    best->cutOff[at.value()] = std::move(c.row); // the copy the indexes know
                }
            }
        }
    }

    Image m_image;
    std::vector<bool> m_seen; // pages read as part of a tree or an overflow chain
    std::vector<bool> m_free;
    std::vector<TableState> m_tables;
    std::vector<IndexState> m_indexes;
    qint64 m_damagedPages = 0;
    qint64 m_cutOffLeaves = 0;
};

} // namespace

bool valueCountFits(size_t values, size_t columns)
{
    // A phone book's rows written before its names had sort keys end where the keys would begin.
    return values == columns || (columns == bookEntryColumns().size() && values == entryColumns().size());
}

bool rowFits(const SalvagedRow &row, const std::vector<ColumnDef> &columns)
{
    if (!valueCountFits(row.values.size(), columns.size()))
        return false;
    for (size_t i = 0; i < row.values.size(); ++i) {
        const QVariant &v = row.values[i];
        if (v.isNull())
            continue;
        const ColumnDef &c = columns[i];
        switch (c.type) {
        case ColumnType::Byte:
        case ColumnType::Integer: {
            if (v.typeId() != QMetaType::LongLong)
                return false;
            const qlonglong n = v.toLongLong();
            if (c.type == ColumnType::Byte ? (n < 0 || n > 255) : (n < -32768 || n > 32767))
                return false;
            break;
        }
        case ColumnType::Text: {
            if (v.typeId() != QMetaType::QString)
                return false;
            const QString text = v.toString();
            if (!fitsIn(text, c.size) || (!c.emptyAllowed && text.isEmpty()))
                return false;
            break;
        }
        case ColumnType::Document:
            if (v.typeId() != QMetaType::QString)
                return false;
            break;
        }
    }
    return true;
}

PageSalvage salvagePages(const QByteArray &file) { return Salvager(file).run(); }

} // namespace store
