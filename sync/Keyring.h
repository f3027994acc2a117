#pragma once
// A link's password in the desktop's keyring (through QtKeychain), never in the database or a
// plain file. Where no keyring answers, callers ask each time and say why. Each call is a
// keychain job awaited on its finished signal: a keyring that asks the user to unlock it keeps
// no window from painting.
#include "Task.h"

#include <QString>
#include <QUrl>

namespace carddav {

struct KeyringAnswer {
    bool found = false;
    QString password;
    QString problem; // why the keyring could not be used; "" when it could
};

Task<KeyringAnswer> readPassword(QUrl server, QString user);
// "" when stored, else why not.
Task<QString> storePassword(QUrl server, QString user, QString password);
Task<void> forgetPassword(QUrl server, QString user);

} // namespace carddav
