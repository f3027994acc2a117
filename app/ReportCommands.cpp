// File > Print and File > Print Setup: the active book as a report, and the page it is printed on.
#include "Main.h"

#include "phonebook/PhoneBook.h"
#include "phones/BusyCursor.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"

#include <QPageSetupDialog>

void TMain::Print1Click()
{
    onActive([this](TPhoneBook &book) {
        std::unique_ptr<report::ReportLayout> layout;
        {
            BusyCursor busy;
            book.WritePendingBox(); // the report shows what the window shows
            layout = report::BookReport(Db, PhoneTypes, book.bookName(), Printer.pageLayout());
        }
        showReport(*layout, Printer);
    });
}

void TMain::PrintSetup1Click()
{
    QPageSetupDialog dialog(&Printer, this);
    if (dialog.exec() == QDialog::Accepted && m_settings) {
        m_settings->setValue(QStringLiteral("printer/pageSize"), Printer.pageLayout().pageSize().id());
        m_settings->setValue(QStringLiteral("printer/orientation"), int(Printer.pageLayout().orientation()));
    }
}
