#include "SyncDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSyncLinkDlg::TSyncLinkDlg(QWidget *parent, const QString &book, Finder finder)
    : QDialog(parent), m_finder(std::move(finder))
{
    setObjectName(QStringLiteral("SyncLinkDlg"));
    setWindowTitle(QStringLiteral("Sync %1 with CardDAV").arg(book));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtServer = new QLineEdit(this);
    edtServer->setObjectName(QStringLiteral("edtServer"));
    edtServer->setPlaceholderText(QStringLiteral("https://dav.example.org/"));
    edtUser = new QLineEdit(this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Server:"), edtServer);
    form->addRow(QStringLiteral("&User name:"), edtUser);
    form->addRow(QStringLiteral("&Password:"), edtPassword);
    layout->addLayout(form);
    btnFind = new QPushButton(QStringLiteral("&Find Address Books"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    layout->addWidget(btnFind);
    auto *listLabel = new QLabel(QStringLiteral("&Address book:"), this);
    lstAddressBooks = new QListWidget(this);
    lstAddressBooks->setObjectName(QStringLiteral("lstAddressBooks"));
    lstAddressBooks->setAccessibleName(QStringLiteral("Address book"));
    listLabel->setBuddy(lstAddressBooks);
    layout->addWidget(listLabel);
    layout->addWidget(lstAddressBooks);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    layout->addWidget(lblStatus);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    btnOK->setText(QStringLiteral("&Link and Sync"));
    btnOK->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnFind, &QPushButton::clicked, this, &TSyncLinkDlg::find);
    connect(lstAddressBooks, &QListWidget::currentRowChanged, this, [this](int row) { btnOK->setEnabled(row >= 0); });
    // What the list shows belongs to the server typed when it was filled.
    for (QLineEdit *e : {edtServer, edtUser})
        connect(e, &QLineEdit::textEdited, this, [this] {
            lstAddressBooks->clear();
            m_found.clear();
        });
    m_newName = book;
}

void TSyncLinkDlg::find()
{
    lstAddressBooks->clear();
    m_found.clear();
    lblStatus->setText(QStringLiteral("Looking for address books..."));
    btnFind->setEnabled(false);
    try {
        m_found = m_finder(server(), user(), password());
        lblStatus->setText(m_found.empty() ? QStringLiteral("The server has no address book for this user yet.")
                                           : QString());
    } catch (const carddav::SyncError &e) {
        lblStatus->setText(e.message());
    }
    btnFind->setEnabled(true);
    for (const carddav::AddressBookInfo &b : m_found)
        lstAddressBooks->addItem(b.name);
    lstAddressBooks->addItem(QStringLiteral("A new address book named %1").arg(m_newName));
    lstAddressBooks->setCurrentRow(0);
    lstAddressBooks->setFocus();
}

QString TSyncLinkDlg::server() const { return edtServer->text().trimmed(); }
QString TSyncLinkDlg::user() const { return edtUser->text().trimmed(); }
QString TSyncLinkDlg::password() const { return edtPassword->text(); }

QUrl TSyncLinkDlg::chosen() const
{
    const int row = lstAddressBooks->currentRow();
    return row >= 0 && row < int(m_found.size()) ? m_found[size_t(row)].url : QUrl();
}
