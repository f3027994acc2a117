#pragma once
// The phone book report's data feed: one line per phone number (one for an entry without
// numbers), read from the work tables with one seek per entry and sequential steps.
// The report reads it a page at a time (ReportTableLines), so only the lines on their way
// to a page are ever held in memory.
#include "store/RecordSet.h"
#include "store/Schema.h"

#include <memory>
#include <vector>

namespace report {

struct ReportLine {
    QString name, address, city, state, zip, phoneType, phoneNumber, comment;
};

class TQRPhoneReport {
public:
    TQRPhoneReport(store::Database &db, const store::PhoneTypeList &types) : m_db(db), m_types(types) {}

    QString lblTitle;
    void PBRptBeforePrint(const QString &bookName);
    bool PBRptNeedData(ReportLine &line); // false when the data have ended
    void PBRptAfterPrint();
    // Puts the feed on the first line of the ReportBase row with this rowid.
    void MoveToEntry(qint64 rowid);

    // Runs the three events over the whole work tables.
    std::vector<ReportLine> produce(const QString &bookName);

private:
    store::Database &m_db;
    const store::PhoneTypeList &m_types;
    std::unique_ptr<store::RecordSet> BaseRecords;
    std::unique_ptr<store::RecordSet> NumberRecords;
    bool MoreNumbers = false;
    // Column positions, found once per production: the feed reads them for every line.
    int m_company = 0, m_last = 0, m_first = 0, m_address = 0, m_city = 0, m_state = 0, m_zip = 0, m_comment = 0,
        m_entryId = 0, m_number = 0, m_notes = 0, m_type = 0, m_numberEntryId = 0;
};

// Where the report's lines come from: counted up front, read a run of lines at a time.
class ReportLines {
public:
    virtual ~ReportLines() = default;
    virtual int count() const = 0;
    // Lines first .. first + n - 1 (fewer at the end of the report).
    virtual std::vector<ReportLine> read(int first, int n) = 0;
};

// Lines already in memory.
class ReportLineVector : public ReportLines {
public:
    explicit ReportLineVector(std::vector<ReportLine> lines) : m_lines(std::move(lines)) {}
    int count() const override { return int(m_lines.size()); }
    std::vector<ReportLine> read(int first, int n) override;

private:
    std::vector<ReportLine> m_lines;
};

// The lines of the work tables, read through the feed when a page needs them. A pass over
// the tables' keys counts the lines and notes where every few entries start, so that any page
// is reached with one bookmark and a few lines skipped; reading on from the last page read
// needs neither. The tables must not change while it is in use (the print command's preview
// is modal, and nothing else writes them).
class ReportTableLines : public ReportLines {
public:
    ReportTableLines(store::Database &db, const store::PhoneTypeList &types, const QString &bookName);
    ~ReportTableLines() override;
    const QString &title() const { return m_feed.lblTitle; }
    int count() const override { return m_count; }
    std::vector<ReportLine> read(int first, int n) override;

private:
    struct Mark {
        int line;     // the first line of the entry
        qint64 rowid; // its ReportBase row
    };
    TQRPhoneReport m_feed;
    std::vector<Mark> m_marks;
    int m_count = 0;
    int m_next = -1; // the line the feed stands on; -1 when not known
};

// The name column: company; else first name when there is no last name; else last name
// when there is no first name; else "last, first".
QString ReportName(const QString &company, const QString &lastName, const QString &firstName);

} // namespace report
