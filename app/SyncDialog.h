#pragma once
// The form that links a phone book to a CardDAV address book: the server, the user name and
// password, and a list of the user's address books to pick one from (or a new one). The form only
// asks; the main window reads it once it is finished and links.
#include "sync/CardDav.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TSyncLinkDlg : public QDialog {
    Q_OBJECT
public:
    // finder lists the address books for the values typed, while the form stays usable; it
    // throws SyncError.
    using Finder = std::function<carddav::Task<std::vector<carddav::AddressBookInfo>>(
        const QString &server, const QString &user, const QString &password)>;
    TSyncLinkDlg(QWidget *parent, const QString &book, Finder finder);

    // Re-linking starts from the server and user of the old link.
    void prefill(const QString &server, const QString &user);
    QString server() const;
    QString user() const;
    QString password() const;
    // The address book picked; empty for a new one named after the phone book.
    QUrl chosen() const;

private:
    QLineEdit *edtServer, *edtUser, *edtPassword;
    QPushButton *btnFind, *btnOK;
    QListWidget *lstAddressBooks;
    QLabel *lblStatus;

    void find();
    carddav::Task<void> findBooks();
    void stopFinding();
    Finder m_finder;
    std::vector<carddav::AddressBookInfo> m_found;
    QString m_newName;
    carddav::Task<void> m_finding; // after the finder it uses
};

// The link settings of a linked phone book: link it to another address book, change the
// password kept in the keyring, or unlink it. Also offered when a sync finds the address book
// gone or the password refused (the reason stands at the top).
class TSyncSettingsDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { Relink = 10, ChangePassword, Unlink };
    TSyncSettingsDlg(QWidget *parent, const QString &book, const QString &link, const QString &problem = QString());

private:
    QLabel *lblLink;
    QPushButton *btnRelink, *btnPassword, *btnUnlink;
};
