#include "ReportTables.h"

#include "store/PhoneBookTables.h"

namespace report {

void FillReportTables(store::Database &db, const QString &bookName)
{
    const QString entries = store::quoteIdentifier(store::entryTable(bookName));
    const QString numbers = store::quoteIdentifier(store::numberTable(bookName));
    store::Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM ReportBase;"));
    db.execute(QStringLiteral("DELETE FROM ReportNumbers;"));
    // The sort text runs company, last and first name together; a null in any of them sorts first.
    db.execute(QStringLiteral("INSERT INTO ReportBase (EntryID, LastName, FirstName, Company, Address1, Address2, "
                              "City, State, Zip, EMailAddress, Comment) "
                              "SELECT EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, "
                              "EMailAddress, Comment FROM %1 "
                              "ORDER BY (Company || LastName || FirstName) COLLATE NOCASE, EntryID")
                   .arg(entries));
    // "SELECT *" lets SQLite copy the numbers as they are stored, and the EntryID index from the
    // book's own, rather than decode, check and insert each row. It takes the columns by their
    // place, so only when the book's numbers table has the work table's columns in the same order
    // (always in a file of this program's); else each column is named.
    if (db.tableShape(store::numberTable(bookName)).columns == db.tableShape(QStringLiteral("ReportNumbers")).columns)
        db.execute(QStringLiteral("INSERT INTO ReportNumbers SELECT * FROM %1").arg(numbers));
    else
        db.execute(QStringLiteral("INSERT INTO ReportNumbers (EntryID, PhoneNumber, PhoneType, Extension, Notes) "
                                  "SELECT EntryID, PhoneNumber, PhoneType, Extension, Notes FROM %1")
                       .arg(numbers));
    transaction.commit();
}

} // namespace report
