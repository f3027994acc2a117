/*
 * Lets the user choose the phone book that receives entries: the list is filled without the active
 * book, and OK stores the chosen name before closing the dialog.
 */
#include "DestTable.h"

#include "phonebook/PhoneBook.h"

TDestTable::TDestTable(BookHost &host, QWidget *parent)
    : TBookListDialog(host, "DestTable", tr("Destination Tables"), tr("Destination phone books"),
                      tr("The phone book that takes the entries"), parent)
{
    move(443, 250);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        btnOKClick();
        accept();
    });
    // A double click records the name and leaves the dialog open.
    connect(lbTables, &QListWidget::itemDoubleClicked, this, &TDestTable::btnOKClick);
}

void TDestTable::FormActivate()
{
    QStringList names = m_host.catalogue().PhoneBookNames;
    if (const TPhoneBook *active = m_host.ActivePhoneBook())
        names.removeAll(active->bookName());
    fill(names);
}

void TDestTable::btnOKClick()
{
    // With no current item the name from an earlier choice stays in place.
    if (QListWidgetItem *item = lbTables->currentItem())
        DestBookName = item->text();
}
