#pragma once
// The phone book report's data feed: one line per phone number (one for an entry without
// numbers), read from the work tables with one seek per entry and sequential steps.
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

// The name column: company; else first name when there is no last name; else last name
// when there is no first name; else "last, first".
QString ReportName(const QString &company, const QString &lastName, const QString &firstName);

} // namespace report
