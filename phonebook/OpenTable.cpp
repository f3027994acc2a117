#include "OpenTable.h"

#include "PhoneBook.h"
#include "phones/Pictures.h"

TOpenTable::TOpenTable(BookHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("OpenTable"));
    setWindowTitle(QStringLiteral("Open Phone Book Table"));
    setFixedSize(250, 242);
    lbTables = new QListWidget(this);
    lbTables->setObjectName(QStringLiteral("lbTables"));
    lbTables->setGeometry(25, 24, 192, 129);
    Describe(lbTables, QStringLiteral("Phone books"), QStringLiteral("Choose a phone book"));
    lbTables->setSortingEnabled(false); // filled in order: the list's own sort puts "Banana" before "apple"
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(29, 172, 77, 27);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(133, 172, 77, 27);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(lbTables, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TOpenTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToTexts(this);
    FormActivate();
}

void TOpenTable::FormActivate()
{
    lbTables->clear();
    lbTables->addItems(store::Catalogue::sorted(m_host.catalogue().ClosedBookNames));
    if (lbTables->count() > 0)
        lbTables->setCurrentRow(0);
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
    if (!name.isEmpty())
        TPhoneBook::Open(m_host, name);
    accept();
}
