#include "Keyring.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace carddav {

namespace {

const QString kService = QStringLiteral("Ondrevo CardDAV");

QString keyOf(const QUrl &server, const QString &user)
{
    return user + QLatin1Char('@') + server.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery);
}

// The job is started once its finished signal is connected: without a keyring it may answer at once.
template <class Job> Task<void> finish(Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain file
    co_await signalled(&job, &QKeychain::Job::finished, [&job] { job.start(); });
}

} // namespace

Task<KeyringAnswer> readPassword(QUrl server, QString user)
{
    KeyringAnswer answer;
    const auto job = std::make_unique<QKeychain::ReadPasswordJob>(kService);
    job->setKey(keyOf(server, user));
    co_await finish(*job);
    if (job->error() == QKeychain::NoError) {
        answer.found = true;
        answer.password = job->textData();
    } else if (job->error() != QKeychain::EntryNotFound) {
        answer.problem = job->errorString();
    }
    co_return answer;
}

Task<QString> storePassword(QUrl server, QString user, QString password)
{
    const auto job = std::make_unique<QKeychain::WritePasswordJob>(kService);
    job->setKey(keyOf(server, user));
    job->setTextData(password);
    co_await finish(*job);
    co_return job->error() == QKeychain::NoError ? QString() : job->errorString();
}

Task<void> forgetPassword(QUrl server, QString user)
{
    const auto job = std::make_unique<QKeychain::DeletePasswordJob>(kService);
    job->setKey(keyOf(server, user));
    co_await finish(*job);
}

} // namespace carddav
