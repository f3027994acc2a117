#pragma once
// The print command's work tables: ReportBase and ReportNumbers hold a copy of one phone
// book, entries in company-then-name order.
#include "store/Database.h"

namespace report {

// Replaces the rows of both work tables with the phone book's, in one transaction.
void FillReportTables(store::Database &db, const QString &bookName);

} // namespace report
