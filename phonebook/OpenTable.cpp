/*
 * Lists the closed phone books afresh at each activation and passes the chosen name to
 * TPhoneBook::Open, which builds and registers the window.
 */
#include "OpenTable.h"

#include "PhoneBook.h"

TOpenTable::TOpenTable(BookHost &host, QWidget *parent)
    : TBookListDialog(host, "OpenTable", tr("Open Phone Book Table"), tr("Phone books"), tr("Choose a phone book"),
                      parent)
{
    // Both signals call the virtual btnOKClick, so a derived chooser's override answers them too.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(lbTables, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
}

void TOpenTable::FormActivate()
{
    const store::Catalogue &books = m_host.catalogue();
    // With two books, both open, PhoneBookNames is not empty and the second text is picked.
    fill(books.ClosedBookNames,
         books.PhoneBookNames.isEmpty() ? tr("There is no phone book yet. File > New Phone Book makes one; "
                                                         "File > Import... reads contacts into a new one.")
                                        : tr("Every phone book is open already."));
}

QString TOpenTable::selectedName() const
{
    const auto items = lbTables->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void TOpenTable::btnOKClick()
{
    hide();
    const QString name = selectedName();
    // Open reports its own failure and returns null, so the dialog is accepted either way.
    if (!name.isEmpty())
        TPhoneBook::Open(m_host, name);
    accept();
}
