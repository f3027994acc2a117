#include "Keyring.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace carddav {

namespace {

const QString kService = QStringLiteral("Ondrevo CardDAV");

QString keyOf(const QUrl &server, const QString &user)
{
    return user + QLatin1Char('@') + server.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery);
}

// Waits for a keychain job without blocking the windows.
void finish(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain file
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

KeyringAnswer readPassword(const QUrl &server, const QString &user)
{
    KeyringAnswer answer;
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(keyOf(server, user));
    finish(job);
    if (job.error() == QKeychain::NoError) {
        answer.found = true;
        answer.password = job.textData();
    } else if (job.error() != QKeychain::EntryNotFound) {
        answer.problem = job.errorString();
    }
    return answer;
}

QString storePassword(const QUrl &server, const QString &user, const QString &password)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(keyOf(server, user));
    job.setTextData(password);
    finish(job);
    return job.error() == QKeychain::NoError ? QString() : job.errorString();
}

void forgetPassword(const QUrl &server, const QString &user)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(keyOf(server, user));
    finish(job);
}

} // namespace carddav
