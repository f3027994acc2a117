#include "DestTable.h"

#include "phonebook/PhoneBook.h"
#include "phones/Pictures.h"

TDestTable::TDestTable(BookHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("DestTable"));
    setWindowTitle(QStringLiteral("Destination Tables"));
    setFixedSize(250, 242);
    move(443, 250);
    lbTables = new QListWidget(this);
    lbTables->setObjectName(QStringLiteral("lbTables"));
    lbTables->setGeometry(25, 24, 192, 129);
    Describe(lbTables, QStringLiteral("Destination phone books"),
             QStringLiteral("The phone book that takes the entries"));
    lbTables->setSortingEnabled(false); // filled in order: the list's own sort puts "Banana" before "apple"
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(29, 172, 77, 27);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(133, 172, 77, 27);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        btnOKClick();
        accept();
    });
    // A double click records the name and leaves the dialog open.
    connect(lbTables, &QListWidget::itemDoubleClicked, this, &TDestTable::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDestTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToTexts(this);
    FormActivate();
}

void TDestTable::FormActivate()
{
    lbTables->clear();
    const TPhoneBook *active = m_host.ActivePhoneBook();
    for (const QString &name : store::Catalogue::sorted(m_host.catalogue().PhoneBookNames))
        if (!active || name != active->bookName())
            lbTables->addItem(name);
    if (lbTables->count() > 0)
        lbTables->setCurrentRow(0);
}

void TDestTable::btnOKClick()
{
    if (QListWidgetItem *item = lbTables->currentItem())
        DestBookName = item->text();
}
