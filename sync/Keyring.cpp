#include "Keyring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <qt6keychain/keychain.h>

#include <memory>

namespace carddav {

namespace {

const QString kService = QStringLiteral("Ondrevo CardDAV");

QString keyOf(const QUrl &server, const QString &user)
{
    return user + QLatin1Char('@') + server.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery);
}

// Whether a Secret Service can answer: one runs, or the session bus starts one when asked.
bool secretServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return false;
    const QString service = QStringLiteral("org.freedesktop.secrets");
    if (names->isServiceRegistered(service).value())
        return true;
    const QDBusReply<QStringList> startable = names->activatableServiceNames();
    return startable.isValid() && startable.value().contains(service);
}

// Why a job failed, in words that name what is missing: QtKeychain says only "Unknown error" when
// no Secret Service runs.
QString problemOf(const QKeychain::Job &job)
{
    return secretServiceAvailable() ? job.errorString() : noSecretService();
}

// The job is started once its finished signal is connected: without a keyring it may answer at once.
template <class Job> Task<void> finish(Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a plain file
    co_await signalled(&job, &QKeychain::Job::finished, [&job] { job.start(); });
}

} // namespace

QString noSecretService() { return QCoreApplication::translate("Keyring", "No Secret Service is running"); }

QString passwordAskedText(const QString &problem)
{
    return problem == noSecretService()
        ? problem + QCoreApplication::translate("Keyring", ": the password will be asked at each sync")
        : QCoreApplication::translate("Keyring",
                                      "No keyring could be used (%1): the password will be asked at each sync")
              .arg(problem);
}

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
        answer.problem = problemOf(*job);
    }
    co_return answer;
}

Task<QString> storePassword(QUrl server, QString user, QString password)
{
    const auto job = std::make_unique<QKeychain::WritePasswordJob>(kService);
    job->setKey(keyOf(server, user));
    job->setTextData(password);
    co_await finish(*job);
    co_return job->error() == QKeychain::NoError ? QString() : problemOf(*job);
}

Task<void> forgetPassword(QUrl server, QString user)
{
    const auto job = std::make_unique<QKeychain::DeletePasswordJob>(kService);
    job->setKey(keyOf(server, user));
    co_await finish(*job);
}

} // namespace carddav
