#include "BookListDialog.h"

#include "phones/Pictures.h"

#include <QLabel>

TBookListDialog::TBookListDialog(BookHost &host, const char *objectName, const QString &title, const QString &listName,
                                 const QString &listDescription, QWidget *parent)
    : QDialog(parent), m_host(host)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(title);
    setFixedSize(250, 242);
    lbTables = new QListWidget(this);
    lbTables->setObjectName(QStringLiteral("lbTables"));
    lbTables->setGeometry(25, 24, 192, 129);
    Describe(lbTables, listName, listDescription);
    lbTables->setSortingEnabled(false); // filled in order: the list's own sort puts "Banana" before "apple"
    btnOK = new QPushButton(tr("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(29, 172, 77, 27);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(133, 172, 77, 27);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    lblEmpty = new QLabel(lbTables->viewport());
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setTextFormat(Qt::PlainText);
    lblEmpty->setWordWrap(true);
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->setEnabled(false); // drawn in the palette's quieter colour: it is a hint, not a name
    lblEmpty->hide();
}

void TBookListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToTexts(this);
    FormActivate();
}

void TBookListDialog::fill(const QStringList &names, const QString &emptyHint)
{
    lbTables->clear();
    lbTables->addItems(store::Catalogue::sorted(names));
    lblEmpty->setText(emptyHint);
    lblEmpty->setGeometry(lbTables->viewport()->rect().adjusted(4, 4, -4, -4));
    lblEmpty->setVisible(names.isEmpty() && !emptyHint.isEmpty());
    btnOK->setEnabled(!names.isEmpty());
    if (lbTables->count() > 0)
        lbTables->setCurrentRow(0);
    // Each showing starts fresh: the first name chosen and the list focused, wherever the focus was left.
    lbTables->scrollToTop();
    lbTables->setFocus(Qt::OtherFocusReason);
}
