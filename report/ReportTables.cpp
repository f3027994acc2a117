#include "ReportTables.h"

#include "store/PhoneBookTables.h"
#include "store/Schema.h"

namespace report {

void FillReportTables(store::Database &db, const QString &bookName)
{
    const QString entries = store::quoteIdentifier(store::entryTable(bookName));
    const QString numbers = store::quoteIdentifier(store::numberTable(bookName));
    store::Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM ReportBase;"));
    db.execute(QStringLiteral("DELETE FROM ReportNumbers;"));
    // The sort text runs company, last and first name together; a null in any of them sorts first.
    // Folded as the window's orders fold names: accented letters with their plain ones, no case.
    db.execute(QStringLiteral("INSERT INTO ReportBase (%2) SELECT %2 FROM %1 "
                              "ORDER BY ondrevo_sortfold(Company || LastName || FirstName), EntryID")
                   .arg(entries, store::columnList(store::entryColumns())));
    // "SELECT *" lets SQLite copy the numbers as they are stored, and the EntryID index from the
    // book's own, rather than decode, check and insert each row. It takes the columns by their
    // place, so only when the book's numbers table has the work table's columns in the same order
    // (always in a file of this program's); else each column is named. The table's shape leaves
    // out generated columns, which "*" takes: the count of what "*" gives is checked too.
    const QStringList columns = db.tableShape(QStringLiteral("ReportNumbers")).columns;
    if (db.tableShape(store::numberTable(bookName)).columns == columns
        && db.query(QStringLiteral("SELECT * FROM %1").arg(numbers)).columnCount() == columns.size())
        db.execute(QStringLiteral("INSERT INTO ReportNumbers SELECT * FROM %1").arg(numbers));
    else
        db.execute(QStringLiteral("INSERT INTO ReportNumbers (%2) SELECT %2 FROM %1")
                       .arg(numbers, store::columnList(store::numberColumns())));
    transaction.commit();
}

} // namespace report
