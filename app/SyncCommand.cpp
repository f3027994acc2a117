// The sync command of the main window: linking a phone book to an address book, the link
// settings, and the sync itself with its progress and Cancel in the status area.
#include "Main.h"

#include "SyncDialog.h"
#include "sync/Keyring.h"
#include "sync/Sync.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <optional>

using store::reportErrors;

TMain::SyncUnderWay::SyncUnderWay(TMain &main, const QString &text, std::function<void()> stop)
    : m_main(main), m_cancel(std::move(stop))
{
    QStatusBar *bar = main.statusBar();
    m_label = new QLabel(text, bar);
    m_label->setObjectName(QStringLiteral("lblSyncStatus"));
    m_label->setTextFormat(Qt::PlainText); // a book's name is the user's text, never markup
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("SyncProgress"));
    m_progress->setRange(0, 0); // busy until the first count is known
    m_progress->setMaximumWidth(200);
    m_button = new QPushButton(QCoreApplication::translate("TMain", "Cancel"), bar);
    m_button->setObjectName(QStringLiteral("btnCancelSync"));
    QObject::connect(m_button, &QPushButton::clicked, m_button, [this] { cancel(); });
    // Escape cancels too, wherever the focus went when the windows were disabled.
    m_escape = new QShortcut(
        QKeySequence(Qt::Key_Escape), &main, [this] { cancel(); }, Qt::WindowShortcut);
    bar->addWidget(m_label, 1);
    bar->addPermanentWidget(m_progress);
    bar->addPermanentWidget(m_button);
    bar->show();
    main.menuBar()->setEnabled(false);
    main.centralWidget()->setEnabled(false);
    // A disabled menu bar still lets its actions' shortcuts through: the actions are disabled too.
    for (QAction *action : main.findChildren<QAction *>())
        if (action->isEnabled()) {
            action->setEnabled(false);
            m_actions.emplace_back(action);
        }
    m_button->setFocus(Qt::OtherFocusReason);
    main.m_syncUnderWay = this;
}

TMain::SyncUnderWay::~SyncUnderWay()
{
    m_main.m_syncUnderWay = nullptr;
    delete m_escape;
    delete m_label;
    delete m_progress;
    delete m_button;
    m_main.statusBar()->hide();
    for (const QPointer<QAction> &action : m_actions)
        if (action)
            action->setEnabled(true);
    m_main.menuBar()->setEnabled(true);
    m_main.centralWidget()->setEnabled(true);
    // Disabling took the focus from the box it was in: it goes back there.
    if (TPhoneBook *active = m_main.ActivePhoneBook())
        active->FormActivate();
}

void TMain::SyncUnderWay::show(const QString &text, int done, int total)
{
    m_label->setText(text);
    m_progress->setRange(0, total);
    m_progress->setValue(done);
}

void TMain::SyncUnderWay::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_button->setEnabled(false);
    m_label->setText(QCoreApplication::translate("TMain", "Cancelling the sync..."));
    m_cancel();
}

// Plain HTTP to another machine only when the user says so, each time; the command line asks
// for --allow-http in the same place.
bool TMain::plainHttpAllowed(const QUrl &server)
{
    if (server.scheme() != QLatin1String("http") || carddav::CardDavClient::isLocal(server))
        return true;
    return m_messages->yesNo(
        QCoreApplication::translate("TMain",
                                    "%1 is not encrypted: your password and contacts would travel in "
                                    "the clear. Use it anyway?")
            .arg(server.toString(QUrl::RemoveUserInfo)));
}

namespace {

// The address books for what the link form holds, with a client of their own.
carddav::Task<std::vector<carddav::AddressBookInfo>> findAddressBooks(QUrl url, QString user, QString password)
{
    carddav::CardDavClient finder(url, user, carddav::knownPassword(password), true);
    co_return co_await finder.discover();
}

// The failure of a step (kept while the step's progress went away) said as every command says it.
bool reportFailure(store::Messages &messages, const std::exception_ptr &failure)
{
    return reportErrors(messages, [&] {
        if (failure)
            std::rethrow_exception(failure);
    });
}

} // namespace

void TMain::runSyncCommand(carddav::Task<void> command)
{
    if (syncRunning())
        return;
    m_syncCommand = std::move(command);
    m_syncCommand.start();
}

// The command's password question: a dialog of its own, awaited, its label plain text (the
// user's name and the server's come from the file). Nothing when it was cancelled.
carddav::Task<std::optional<QString>> TMain::askPassword(QString text)
{
    const auto dialog = std::make_unique<QInputDialog>(this);
    dialog->setObjectName(QStringLiteral("SyncPasswordDlg"));
    dialog->setWindowTitle(QCoreApplication::translate("TMain", "Password"));
    dialog->setLabelText(text);
    dialog->setTextEchoMode(QLineEdit::Password);
    for (QLabel *label : dialog->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    m_syncDialog = dialog.get();
    co_await carddav::signalled(dialog.get(), &QDialog::finished, [&dialog] { dialog->open(); });
    if (dialog->result() != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->textValue();
}

// The link form, then the link saved (confirmed on this machine) and the password kept in the
// keyring. A password written in the server's address is taken as typed and left out of the
// address.
carddav::Task<std::optional<QString>> TMain::linkSyncBook(QString book, QString server, QString user)
{
    const auto dialog = std::make_unique<TSyncLinkDlg>(
        this, book, [this](const QString &text, const QString &name, const QString &password) {
            const QUrl url = carddav::CardDavClient::serverUrl(text);
            if (!plainHttpAllowed(url))
                throw carddav::SyncError(carddav::SyncError::Insecure,
                                         QCoreApplication::translate("TMain", "Not used: not encrypted."));
            const carddav::CardDavClient::UserInfo written = carddav::CardDavClient::userInfoOf(text);
            return findAddressBooks(url, name.isEmpty() ? written.user : name,
                                    password.isEmpty() ? written.password : password);
        });
    if (!server.isEmpty())
        dialog->prefill(server, user);
    m_syncDialog = dialog.get();
    co_await carddav::signalled(dialog.get(), &QDialog::finished, [&dialog] { dialog->open(); });
    if (dialog->result() != QDialog::Accepted)
        co_return std::nullopt;
    const QUrl url = carddav::CardDavClient::serverUrl(dialog->server());
    if (!plainHttpAllowed(url))
        co_return std::nullopt;
    const carddav::CardDavClient::UserInfo written = carddav::CardDavClient::userInfoOf(dialog->server());
    const QString name = dialog->user().isEmpty() ? written.user : dialog->user();
    const QString typedPassword = dialog->password().isEmpty() ? written.password : dialog->password();
    const QUrl chosen = dialog->chosen();
    std::unique_ptr<carddav::CardDavClient> client;
    std::optional<SyncUnderWay> underWay;
    underWay.emplace(*this, QCoreApplication::translate("TMain", "Linking %1...").arg(book), [&client] {
        if (client)
            client->cancel();
    });
    std::exception_ptr failure;
    QString keyringProblem;
    try {
        client = std::make_unique<carddav::CardDavClient>(url, name, carddav::knownPassword(typedPassword), true);
        QUrl collection = chosen;
        if (collection.isEmpty()) {
            co_await client->discover();
            const carddav::AddressBookInfo made = co_await client->createAddressBook(book);
            collection = made.url;
        }
        const carddav::Link link{url, collection, name, QString()};
        carddav::saveLink(Db, book, link);
        carddav::confirmLink(link);
        if (!typedPassword.isEmpty())
            keyringProblem = co_await carddav::storePassword(url, name, typedPassword);
    } catch (...) {
        failure = std::current_exception();
    }
    underWay.reset();
    if (!reportFailure(*m_messages, failure))
        co_return std::nullopt;
    if (!keyringProblem.isEmpty())
        m_messages->information(carddav::passwordAskedText(keyringProblem));
    co_return typedPassword;
}

void TMain::SyncLink1Click()
{
    TPhoneBook *active = ActivePhoneBook();
    if (!active || m_readOnly || syncRunning())
        return;
    runSyncCommand(syncSettings(active->bookName(), QString()));
}

carddav::Task<void> TMain::syncSettings(QString book, QString problem)
{
    std::optional<carddav::Link> link;
    if (!reportErrors(*m_messages, [&] { link = carddav::readLink(Db, book); }))
        co_return;
    if (!link) {
        m_messages->information(
            QCoreApplication::translate("TMain",
                                        "The %1 Phone Book is not linked to an address book: File > Sync with "
                                        "CardDAV links it.")
                .arg(book));
        co_return;
    }
    int choice = QDialog::Rejected;
    {
        const auto dialog = std::make_unique<TSyncSettingsDlg>(this, book, carddav::describeLink(*link), problem);
        m_syncDialog = dialog.get();
        co_await carddav::signalled(dialog.get(), &QDialog::finished, [&dialog] { dialog->open(); });
        choice = dialog->result();
    }
    switch (choice) {
    case TSyncSettingsDlg::Relink: {
        const std::optional<QString> typed =
            co_await linkSyncBook(book, link->server.toString(QUrl::RemoveUserInfo), link->user);
        if (typed)
            m_messages->information(
                QCoreApplication::translate("TMain",
                                            "The %1 Phone Book is now linked to %2; the next sync sends its "
                                            "entries there.")
                    .arg(book, carddav::describeLink(*carddav::readLink(Db, book))));
        break;
    }
    case TSyncSettingsDlg::ChangePassword: {
        const std::optional<QString> password = co_await askPassword(
            QCoreApplication::translate("TMain", "New password for %1 on %2:").arg(link->user, link->server.host()));
        if (!password)
            break;
        const QString why = co_await carddav::storePassword(link->server, link->user, *password);
        m_messages->information(why.isEmpty()
                                    ? QCoreApplication::translate("TMain", "The password is kept in the keyring.")
                                    : carddav::passwordAskedText(why));
        break;
    }
    case TSyncSettingsDlg::Unlink:
        if (!m_messages->yesNo(
                QCoreApplication::translate("TMain",
                                            "Unlink the %1 Phone Book from %2? Its entries stay here and on the "
                                            "server; they are no longer synced.")
                    .arg(book, carddav::describeLink(*link))))
            break;
        if (reportErrors(*m_messages, [&] { carddav::removeLink(Db, book); }))
            co_await carddav::forgetPassword(link->server, link->user);
        break;
    default:
        break;
    }
}

// The password of a sync, asked for only when the server wants one: the one just typed in the
// link form, the keyring's, or the user's answer (no answer cancels the sync).
carddav::Task<QString> TMain::syncPassword(QUrl server, QString user, QString typed)
{
    if (!typed.isEmpty())
        co_return typed;
    const carddav::KeyringAnswer kept = co_await carddav::readPassword(server, user);
    if (kept.found)
        co_return kept.password;
    const QString why = kept.problem.isEmpty()
        ? QCoreApplication::translate("TMain", "The keyring holds no password for %1.").arg(user)
        : carddav::passwordAskedText(kept.problem) + QLatin1Char('.');
    const std::optional<QString> answer = co_await askPassword(
        why + QCoreApplication::translate("TMain", "\nPassword for %1 on %2:").arg(user, server.host()));
    if (!answer)
        throw carddav::SyncError(carddav::SyncError::Cancelled,
                                 QCoreApplication::translate("TMain", "The sync was cancelled."));
    co_return *answer;
}

void TMain::Sync1Click()
{
    TPhoneBook *active = ActivePhoneBook();
    if (!active || m_readOnly || syncRunning() || !reportErrors(*m_messages, [&] { active->WritePendingBox(); }))
        return;
    runSyncCommand(syncBook(active->bookName()));
}

carddav::Task<void> TMain::syncBook(QString book)
{
    std::optional<carddav::Link> link;
    if (!reportErrors(*m_messages, [&] { link = carddav::readLink(Db, book); }))
        co_return;
    QString typedPassword;
    if (!link) {
        const std::optional<QString> typed = co_await linkSyncBook(book, QString(), QString());
        if (!typed)
            co_return;
        typedPassword = *typed;
        if (!reportErrors(*m_messages, [&] { link = carddav::readLink(Db, book); }) || !link)
            co_return;
    } else if (!carddav::linkConfirmed(*link)) {
        // A link that came inside the file: its author's server would get the entries and the password.
        if (!m_messages->yesNo(
                QCoreApplication::translate("TMain",
                                            "The %1 Phone Book is linked to %2. This link came with the database "
                                            "file and was not made on this machine: syncing sends your entries "
                                            "and password there. Use this link?")
                    .arg(book, carddav::describeLink(*link))))
            co_return;
        carddav::confirmLink(*link);
    }
    if (!plainHttpAllowed(link->server))
        co_return;
    const QUrl server = link->server;
    const QString user = link->user;

    carddav::SyncOptions options;
    for (;;) {
        // From the first request on, the progress and its Cancel sit in the status area and
        // everything else is disabled, so that nothing changes the book (or links it twice)
        // under the sync.
        std::optional<SyncUnderWay> underWay;
        std::unique_ptr<carddav::SyncJob> job;
        std::exception_ptr failure;
        try {
            job = std::make_unique<carddav::SyncJob>(
                Db, book,
                std::make_unique<carddav::CardDavClient>(
                    server, user, [this, server, user, typedPassword] { return syncPassword(server, user, typedPassword); },
                    true),
                options);
        } catch (...) {
            failure = std::current_exception();
        }
        if (job) {
            underWay.emplace(*this, QCoreApplication::translate("TMain", "Syncing %1...").arg(book), [this, &job] {
                job->cancel();
                if (m_syncDialog)
                    m_syncDialog->reject(); // the password question
            });
            connect(job.get(), &carddav::SyncJob::progress, job.get(),
                    [&underWay, book](const QString &step, int done, int total) {
                        underWay->show(QCoreApplication::translate("TMain", "Syncing %1: %2...").arg(book, step), done,
                                       total);
                    });
            co_await carddav::signalled(job.get(), &carddav::SyncJob::finished, [&job] { job->start(); });
        }
        underWay.reset(); // everything takes input again before the windows show the result
        carddav::SyncSummary summary;
        bool cancelled = false;
        std::optional<carddav::SyncError> stopped;
        const bool ok = reportErrors(*m_messages, [&] {
            if (failure)
                std::rethrow_exception(failure);
            try {
                summary = job->result();
            } catch (const carddav::SyncError &e) {
                if (e.kind() == carddav::SyncError::Cancelled)
                    cancelled = true;
                else if (e.kind() == carddav::SyncError::MassDelete || e.kind() == carddav::SyncError::NotFound
                         || e.kind() == carddav::SyncError::Refused)
                    stopped = e;
                else
                    throw;
            }
        });
        for (TPhoneBook *window : bookWindows())
            if (store::Catalogue::sameName(window->bookName(), book))
                reportErrors(*m_messages, [&] { window->ReloadShownEntry(); });
        if (stopped && stopped->kind() == carddav::SyncError::MassDelete && !options.allowMassDelete) {
            if (!m_messages->yesNo(stopped->message()
                                   + QCoreApplication::translate("TMain", "\n\nDelete these entries here too?")))
                co_return;
            options.allowMassDelete = true;
            continue;
        }
        if (stopped) {
            // The address book gone or the password refused: the link settings mend it.
            co_await syncSettings(book, stopped->message());
            co_return;
        }
        if (cancelled)
            m_messages->information(
                QCoreApplication::translate("TMain",
                                            "The sync was cancelled; what was synced so far is kept, and the "
                                            "next sync goes on from there."));
        else if (ok)
            m_messages->summary(summary.text(book));
        co_return;
    }
}
