#include "OpenTable.h"

#include "PhoneBook.h"

TOpenTable::TOpenTable(BookHost &host, QWidget *parent)
    : TBookListDialog(host, "OpenTable", tr("Open Phone Book Table"), tr("Phone books"), tr("Choose a phone book"),
                      parent)
{
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(lbTables, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
}

void TOpenTable::FormActivate() { fill(m_host.catalogue().ClosedBookNames); }

QString TOpenTable::selectedName() const
{
    const auto items = lbTables->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void TOpenTable::btnOKClick()
{
    hide();
    const QString name = selectedName();
    if (!name.isEmpty())
        TPhoneBook::Open(m_host, name);
    accept();
}
