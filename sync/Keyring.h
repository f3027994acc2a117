#pragma once
// A link's password in the desktop's keyring (through QtKeychain), never in the database or a
// plain file. Where no keyring answers, callers ask each time and say why.
#include <QString>
#include <QUrl>

namespace carddav {

struct KeyringAnswer {
    bool found = false;
    QString password;
    QString problem; // why the keyring could not be used; "" when it could
};

KeyringAnswer readPassword(const QUrl &server, const QString &user);
// "" when stored, else why not.
QString storePassword(const QUrl &server, const QString &user, const QString &password);
void forgetPassword(const QUrl &server, const QString &user);

} // namespace carddav
