/*
 * Turns the ReportBase and ReportNumbers tables into report lines, one per phone number and one
 * for an entry without numbers. The feed steps through both record sets: it is opened with
 * PBRptBeforePrint, asked with PBRptNeedData until that gives false, and closed with
 * PBRptAfterPrint; produce does this in one go. ReportTableLines instead counts the lines
 * beforehand and reads a stretch of them on demand, jumping to a marked entry and stepping on from
 * there. Its count must follow the same rule as the feed, or line numbers and lines drift apart.
 */
#include "PhoneReport.h"

#include "Log.h"
#include "phones/NumberText.h"
#include "phones/PhoneFormat.h"
#include "store/FieldValues.h"

#include <QCoreApplication>
#include <algorithm>

using store::FieldToInt;
using store::FieldToText;

namespace report {

// A name of blanks counts as missing, but a name that is used comes back untrimmed. With all three
// blank the result is the first name as it stands.
QString ReportName(const QString &company, const QString &lastName, const QString &firstName)
{
    if (!company.trimmed().isEmpty())
        return company;
    if (lastName.trimmed().isEmpty())
        return firstName;
    if (firstName.trimmed().isEmpty())
        return lastName;
    return lastName + QStringLiteral(", ") + firstName;
}

void TQRPhoneReport::PBRptBeforePrint(const QString &bookName)
{
    BaseRecords = std::make_unique<store::RecordSet>(m_db, QStringLiteral("ReportBase"));
    NumberRecords = std::make_unique<store::RecordSet>(m_db, QStringLiteral("ReportNumbers"));
    // The order by EntryID lets a seek find an entry's first number and moveNext reach the others.
    NumberRecords->setIndex(QStringLiteral("EntryID"));
    try {
        BaseRecords->moveFirst();
    } catch (const store::DbError &e) {
        // An empty table simply gives no lines; a statement that failed is the engine's fault.
        if (!e.statement().isEmpty())
            store::logCause(lcReport(), QStringLiteral("The report's first entry could not be read"), e);
    }
    lblTitle = QCoreApplication::translate("PhoneReport", "%1's Phone Book").arg(bookName);
    MoreNumbers = false;
    m_company = BaseRecords->columnIndex(QStringLiteral("Company"));
    m_last = BaseRecords->columnIndex(QStringLiteral("LastName"));
    m_first = BaseRecords->columnIndex(QStringLiteral("FirstName"));
    m_address = BaseRecords->columnIndex(QStringLiteral("Address1"));
    m_city = BaseRecords->columnIndex(QStringLiteral("City"));
    m_state = BaseRecords->columnIndex(QStringLiteral("State"));
    m_zip = BaseRecords->columnIndex(QStringLiteral("Zip"));
    m_comment = BaseRecords->columnIndex(QStringLiteral("Comment"));
    m_entryId = BaseRecords->columnIndex(QStringLiteral("EntryID"));
    m_number = NumberRecords->columnIndex(QStringLiteral("PhoneNumber"));
    m_notes = NumberRecords->columnIndex(QStringLiteral("Notes"));
    m_type = NumberRecords->columnIndex(QStringLiteral("PhoneType"));
    m_numberEntryId = NumberRecords->columnIndex(QStringLiteral("EntryID"));
}

// Gives one line per call and keeps its place between calls in the record sets and MoreNumbers. An
// entry with three numbers takes three calls: the first seeks its numbers, and only the third
// moves on to the next entry, once no further number belongs to this one.
bool TQRPhoneReport::PBRptNeedData(ReportLine &line)
{
    if (!BaseRecords || BaseRecords->eof())
        return false;
    auto text = [this](int column) { return FieldToText(BaseRecords->field(column)); };
    line.name = ReportName(text(m_company), text(m_last), text(m_first));
    line.address = text(m_address);
    line.city = text(m_city);
    line.state = text(m_state);
    line.zip = text(m_zip);
    const int id = FieldToInt(BaseRecords->field(m_entryId));
    if (!MoreNumbers) {
        NumberRecords->seek(QStringLiteral("="), {QVariant(id)});
        MoreNumbers = !NumberRecords->noMatch();
    }
    QString phoneText, notes, description;
    if (MoreNumbers) {
        phoneText = FormatPhoneNumber(storedNumber(FieldToText(NumberRecords->field(m_number))));
        notes = FieldToText(NumberRecords->field(m_notes));
        description = m_types.descriptionOfCode(FieldToInt(NumberRecords->field(m_type))).left(10);
        NumberRecords->moveNext();
        MoreNumbers = !NumberRecords->eof() && FieldToInt(NumberRecords->field(m_numberEntryId)) == id;
        // A code missing from the phone types shows as "?:" rather than a bare colon.
        line.phoneType = (description.isEmpty() ? QStringLiteral("?") : description.left(1)) + QLatin1Char(':');
    } else {
        line.phoneType.clear();
    }
    line.phoneNumber = phoneText;
    // The number's own notes take the place of the entry's comment unless they are blank.
    line.comment = notes.trimmed().isEmpty() ? text(m_comment) : notes;
    if (!MoreNumbers)
        BaseRecords->moveNext();
    return true;
}

void TQRPhoneReport::PBRptAfterPrint()
{
    BaseRecords.reset();
    NumberRecords.reset();
}

// Clearing MoreNumbers makes the next line seek the entry's numbers afresh, instead of going on
// with those of the entry left behind.
void TQRPhoneReport::MoveToEntry(qint64 rowid)
{
    BaseRecords->setBookmark(QVariant(rowid));
    MoreNumbers = false;
}

std::vector<ReportLine> TQRPhoneReport::produce(const QString &bookName)
{
    std::vector<ReportLine> lines;
    PBRptBeforePrint(bookName);
    try {
        ReportLine line;
        while (PBRptNeedData(line))
            lines.push_back(line);
    } catch (...) {
        PBRptAfterPrint();
        throw;
    }
    PBRptAfterPrint();
    return lines;
}

std::vector<ReportLine> ReportLineVector::read(int first, int n)
{
    if (first < 0 || n <= 0 || first >= count())
        return {};
    const auto from = m_lines.begin() + first;
    return std::vector<ReportLine>(from, from + std::min(n, count() - first));
}

namespace {
constexpr int kEntriesPerMark = 16;
}

ReportTableLines::ReportTableLines(store::Database &db, const store::PhoneTypeList &types, const QString &bookName)
    : m_feed(db, types)
{
    {
        // The feed's rule over the tables' keys: an entry gives a line per number that its
        // EntryID (0 when it has none) finds, or one line when it finds none. The numbers are
        // counted per EntryID first (in the order of their index), then looked up per entry.
        std::vector<std::pair<qint64, int>> numbers;
        store::Query counts = db.query(QStringLiteral(
            "SELECT EntryID, count(*) FROM ReportNumbers WHERE EntryID IS NOT NULL GROUP BY EntryID ORDER BY EntryID"));
        while (counts.next())
            numbers.emplace_back(counts.value(0).toLongLong(), counts.value(1).toInt());
        store::Query entries = db.query(QStringLiteral("SELECT rowid, ifnull(EntryID, 0) FROM ReportBase ORDER BY rowid"));
        int n = 0;
        while (entries.next()) {
            // The mark is taken before the entry's own lines are added, so it holds the number of
            // its first line, counted from 0. Entries 0, 16, 32 and so on get one.
            if (n++ % kEntriesPerMark == 0)
                m_marks.push_back({m_count, entries.value(0).toLongLong()});
            const qint64 id = entries.value(1).toLongLong();
            // Counts are at least 1, so a search for (id, 0) stops at the id's own pair if there
            // is one. With (3, 2) and (7, 1), id 3 adds 2 lines; id 5 stops at 7, does not match
            // and adds 1.
            const auto found = std::lower_bound(numbers.begin(), numbers.end(), std::make_pair(id, 0));
            m_count += found != numbers.end() && found->first == id ? std::max(1, found->second) : 1;
        }
    }
    m_feed.PBRptBeforePrint(bookName);
    m_next = 0;
}

ReportTableLines::~ReportTableLines() { m_feed.PBRptAfterPrint(); }

std::vector<ReportLine> ReportTableLines::read(int first, int n)
{
    std::vector<ReportLine> lines;
    if (first < 0 || n <= 0 || first >= m_count)
        return lines;
    const int wanted = std::min(n, m_count - first);
    const int at = m_next;
    m_next = -1; // unknown until this read has ended well
    // A read that starts where the last one ended goes on without moving. After a failure m_next
    // is -1, which no valid first equals, so the next read finds its place again.
    if (first != at) {
        const auto mark = std::prev(std::upper_bound(m_marks.begin(), m_marks.end(), first,
                                                     [](int line, const Mark &m) { return line < m.line; }));
        m_feed.MoveToEntry(mark->rowid);
        ReportLine skipped;
        for (int line = mark->line; line < first; ++line)
            if (!m_feed.PBRptNeedData(skipped))
                return lines;
    }
    lines.reserve(size_t(wanted));
    ReportLine line;
    while (int(lines.size()) < wanted && m_feed.PBRptNeedData(line))
        lines.push_back(line);
    m_next = first + int(lines.size());
    return lines;
}

} // namespace report
