/*
 * Builds the two dialogs for a CardDAV link and runs the search behind the first one. In
 * TSyncLinkDlg the find button starts the coroutine findBooks, which awaits the finder and fills
 * m_found and the list in the same order, so that chosen can turn a row back into a URL. Editing a
 * field ends a search under way. TSyncSettingsDlg shows the present link and reports the button
 * pressed as the dialog's result code.
 */
#include "SyncDialog.h"

#include <QCoreApplication>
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
    setWindowTitle(QCoreApplication::translate("SyncDialog", "Sync %1 with CardDAV").arg(book));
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
    form->addRow(QCoreApplication::translate("SyncDialog", "&Server:"), edtServer);
    form->addRow(QCoreApplication::translate("SyncDialog", "&User name:"), edtUser);
    form->addRow(QCoreApplication::translate("SyncDialog", "&Password:"), edtPassword);
    layout->addLayout(form);
    btnFind = new QPushButton(QCoreApplication::translate("SyncDialog", "&Find Address Books"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    layout->addWidget(btnFind);
    auto *listLabel = new QLabel(QCoreApplication::translate("SyncDialog", "&Address book:"), this);
    lstAddressBooks = new QListWidget(this);
    lstAddressBooks->setObjectName(QStringLiteral("lstAddressBooks"));
    lstAddressBooks->setAccessibleName(QCoreApplication::translate("SyncDialog", "Address book"));
    listLabel->setBuddy(lstAddressBooks);
    layout->addWidget(listLabel);
    layout->addWidget(lstAddressBooks);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText); // the server's words, never markup
    lblStatus->setWordWrap(true);
    layout->addWidget(lblStatus);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    btnOK->setText(QCoreApplication::translate("SyncDialog", "&Link and Sync"));
    btnOK->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnFind, &QPushButton::clicked, this, &TSyncLinkDlg::find);
    // The row is -1 when the list has no current item, so clearing the list turns OK off and the
    // setCurrentRow in findBooks turns it on.
    connect(lstAddressBooks, &QListWidget::currentRowChanged, this, [this](int row) { btnOK->setEnabled(row >= 0); });
    // What the list shows belongs to the server typed when it was filled.
    for (QLineEdit *e : {edtServer, edtUser, edtPassword})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            stopFinding();
            if (e == edtPassword)
                return;
            // Reached for the server and user name only: a corrected password ends the search but
            // keeps the books already listed.
            lstAddressBooks->clear();
            m_found.clear();
        });
    m_newName = book;
}

void TSyncLinkDlg::find()
{
    lstAddressBooks->clear();
    m_found.clear();
    lblStatus->setText(QCoreApplication::translate("SyncDialog", "Looking for address books..."));
    // Keeps a second search from being started over this one; findBooks turns the button on again
    // at its end, or stopFinding does if the search is cut short.
    btnFind->setEnabled(false);
    // Stored before it is started, so that stopFinding can reach the search from its first step.
    m_finding = findBooks();
    m_finding.start();
}

carddav::Task<void> TSyncLinkDlg::findBooks()
{
    try {
        // The finder takes the three strings by reference; as temporaries of this expression they
        // live until the co_await is over.
        m_found = co_await m_finder(server(), user(), password());
        lblStatus->setText(m_found.empty() ? QCoreApplication::translate(
                               "SyncDialog", "The server has no address book for this user yet.")
                                           : QString());
    } catch (const carddav::SyncError &e) {
        lblStatus->setText(e.message());
    }
    btnFind->setEnabled(true);
    for (const carddav::AddressBookInfo &b : m_found)
        lstAddressBooks->addItem(b.name);
    // This row stands behind the found ones and has no entry in m_found. With two books found it
    // is row 2, past the last index 1, and chosen returns an empty URL for it.
    lstAddressBooks->addItem(QCoreApplication::translate("SyncDialog", "A new address book named %1").arg(m_newName));
    lstAddressBooks->setCurrentRow(0);
    lstAddressBooks->setFocus();
}

// A search under way belongs to the values it started from: edited, they end it.
void TSyncLinkDlg::stopFinding()
{
    if (m_finding.done())
        return;
    // The ended coroutine never gets to its last lines, so the status text and the button are put
    // right here.
    m_finding.reset();
    lblStatus->clear();
    btnFind->setEnabled(true);
}

void TSyncLinkDlg::prefill(const QString &server, const QString &user)
{
    // setText does not emit textEdited, so filling the fields from here neither stops a search nor
    // clears the list.
    edtServer->setText(server);
    edtUser->setText(user);
    edtPassword->setFocus();
}

QString TSyncLinkDlg::server() const { return edtServer->text().trimmed(); }
QString TSyncLinkDlg::user() const { return edtUser->text().trimmed(); }
// Not trimmed like the other two, since a space can be part of a password.
QString TSyncLinkDlg::password() const { return edtPassword->text(); }

QUrl TSyncLinkDlg::chosen() const
{
    const int row = lstAddressBooks->currentRow();
    return row >= 0 && row < int(m_found.size()) ? m_found[size_t(row)].url : QUrl();
}

TSyncSettingsDlg::TSyncSettingsDlg(QWidget *parent, const QString &book, const QString &link, const QString &problem)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SyncSettingsDlg"));
    setWindowTitle(QCoreApplication::translate("SyncDialog", "CardDAV Link of %1").arg(book));
    auto *layout = new QVBoxLayout(this);
    lblLink = new QLabel(this);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    lblLink->setTextFormat(Qt::PlainText);
    lblLink->setWordWrap(true);
    // The two-argument arg fills both places in one pass, so a "%2" inside the book's name stays
    // as it is.
    lblLink->setText((problem.isEmpty() ? QString() : problem + QStringLiteral("\n\n"))
                     + QCoreApplication::translate("SyncDialog", "The %1 Phone Book is linked to %2.").arg(book, link));
    layout->addWidget(lblLink);
    btnRelink = new QPushButton(QCoreApplication::translate("SyncDialog", "&Link to Another Address Book..."), this);
    btnRelink->setObjectName(QStringLiteral("btnRelink"));
    btnPassword = new QPushButton(QCoreApplication::translate("SyncDialog", "Change &Password..."), this);
    btnPassword->setObjectName(QStringLiteral("btnPassword"));
    btnUnlink = new QPushButton(QCoreApplication::translate("SyncDialog", "&Unlink"), this);
    btnUnlink->setObjectName(QStringLiteral("btnUnlink"));
    for (QPushButton *b : {btnRelink, btnPassword, btnUnlink}) {
        // Otherwise the button with the focus would become the one Enter presses.
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The choices start at 10, clear of QDialog's own 0 (Rejected, which Close gives) and 1
    // (Accepted), so exec's result tells them apart.
    connect(btnRelink, &QPushButton::clicked, this, [this] { done(Relink); });
    connect(btnPassword, &QPushButton::clicked, this, [this] { done(ChangePassword); });
    connect(btnUnlink, &QPushButton::clicked, this, [this] { done(Unlink); });
    btnRelink->setFocus();
}
