// The sync command of the main window: linking a phone book to an address book, the link
// settings, and the sync itself with its progress and Cancel in the status area.
#include "Main.h"

#include "SyncDialog.h"
#include "phones/BusyCursor.h"
#include "sync/Keyring.h"
#include "sync/Sync.h"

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
    m_button = new QPushButton(QStringLiteral("Cancel"), bar);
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
    m_label->setText(QStringLiteral("Cancelling the sync..."));
    m_cancel();
}

// Plain HTTP to another machine only when the user says so, each time; the command line asks
// for --allow-http in the same place.
bool TMain::plainHttpAllowed(const QUrl &server)
{
    if (server.scheme() != QLatin1String("http") || carddav::CardDavClient::isLocal(server))
        return true;
    return m_messages->yesNo(QStringLiteral("%1 is not encrypted: your password and contacts would travel in "
                                            "the clear. Use it anyway?")
                                 .arg(server.toString(QUrl::RemoveUserInfo)));
}

// The link form, then the link saved (confirmed on this machine) and the password kept in the
// keyring. A password written in the server's address is taken as typed and left out of the
// address.
bool TMain::linkSyncBook(const QString &book, const QString &server, const QString &user, QString &typedPassword)
{
    TSyncLinkDlg dialog(this, book, [this](const QString &text, const QString &name, const QString &password) {
        const QUrl url = carddav::CardDavClient::serverUrl(text);
        if (!plainHttpAllowed(url))
            throw carddav::SyncError(carddav::SyncError::Insecure, QStringLiteral("Not used: not encrypted."));
        const carddav::CardDavClient::UserInfo written = carddav::CardDavClient::userInfoOf(text);
        const QString pw = password.isEmpty() ? written.password : password;
        BusyCursor busy;
        carddav::CardDavClient finder(
            url, name.isEmpty() ? written.user : name, [pw] { return QString(pw); }, true);
        return finder.discover();
    });
    if (!server.isEmpty())
        dialog.prefill(server, user);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QUrl url = carddav::CardDavClient::serverUrl(dialog.server());
    if (!plainHttpAllowed(url))
        return false;
    const carddav::CardDavClient::UserInfo written = carddav::CardDavClient::userInfoOf(dialog.server());
    const QString name = dialog.user().isEmpty() ? written.user : dialog.user();
    typedPassword = dialog.password().isEmpty() ? written.password : dialog.password();
    const QString pw = typedPassword;
    std::optional<SyncUnderWay> underWay;
    std::unique_ptr<carddav::CardDavClient> client;
    underWay.emplace(*this, QStringLiteral("Linking %1...").arg(book), [&client] {
        if (client)
            client->cancel();
    });
    const bool ok = reportErrors(*m_messages, [&] {
        client = std::make_unique<carddav::CardDavClient>(
            url, name, [pw] { return QString(pw); }, true);
        QUrl collection = dialog.chosen();
        if (collection.isEmpty()) {
            client->discover();
            collection = client->createAddressBook(book).url;
        }
        const carddav::Link link{url, collection, name, QString()};
        carddav::saveLink(Db, book, link);
        carddav::confirmLink(link);
    });
    underWay.reset();
    if (ok && !typedPassword.isEmpty()) {
        const QString why = carddav::storePassword(url, name, typedPassword);
        if (!why.isEmpty())
            m_messages->information(QStringLiteral("No keyring could keep the password (%1): it will be asked "
                                                   "for at each sync.")
                                        .arg(why));
    }
    return ok;
}

void TMain::SyncLink1Click()
{
    TPhoneBook *active = ActivePhoneBook();
    if (!active || m_readOnly)
        return;
    syncSettings(active->bookName(), QString());
}

void TMain::syncSettings(const QString &book, const QString &problem)
{
    std::optional<carddav::Link> link;
    if (!reportErrors(*m_messages, [&] { link = carddav::readLink(Db, book); }))
        return;
    if (!link) {
        m_messages->information(QStringLiteral("The %1 Phone Book is not linked to an address book: File > Sync with "
                                               "CardDAV links it.")
                                    .arg(book));
        return;
    }
    TSyncSettingsDlg dialog(this, book, carddav::describeLink(*link), problem);
    switch (dialog.exec()) {
    case TSyncSettingsDlg::Relink: {
        QString typed;
        if (linkSyncBook(book, link->server.toString(QUrl::RemoveUserInfo), link->user, typed))
            m_messages->information(QStringLiteral("The %1 Phone Book is now linked to %2; the next sync sends its "
                                                   "entries there.")
                                        .arg(book, carddav::describeLink(*carddav::readLink(Db, book))));
        break;
    }
    case TSyncSettingsDlg::ChangePassword: {
        bool ok = false;
        const QString password =
            QInputDialog::getText(this, QStringLiteral("Password"),
                                  QStringLiteral("New password for %1 on %2:").arg(link->user, link->server.host()),
                                  QLineEdit::Password, QString(), &ok);
        if (!ok)
            break;
        const QString why = carddav::storePassword(link->server, link->user, password);
        m_messages->information(why.isEmpty() ? QStringLiteral("The password is kept in the keyring.")
                                              : QStringLiteral("No keyring could keep the password (%1): it will be "
                                                               "asked for at each sync.")
                                                    .arg(why));
        break;
    }
    case TSyncSettingsDlg::Unlink:
        if (!m_messages->yesNo(QStringLiteral("Unlink the %1 Phone Book from %2? Its entries stay here and on the "
                                              "server; they are no longer synced.")
                                   .arg(book, carddav::describeLink(*link))))
            break;
        if (reportErrors(*m_messages, [&] { carddav::removeLink(Db, book); }))
            carddav::forgetPassword(link->server, link->user);
        break;
    default:
        break;
    }
}

void TMain::Sync1Click()
{
    TPhoneBook *active = ActivePhoneBook();
    if (!active || m_readOnly || !reportErrors(*m_messages, [&] { active->WritePendingBox(); }))
        return;
    const QString book = active->bookName();
    std::optional<carddav::Link> link;
    if (!reportErrors(*m_messages, [&] { link = carddav::readLink(Db, book); }))
        return;
    QString typedPassword;
    if (!link) {
        if (!linkSyncBook(book, QString(), QString(), typedPassword))
            return;
        if (!reportErrors(*m_messages, [&] { link = carddav::readLink(Db, book); }) || !link)
            return;
    } else if (!carddav::linkConfirmed(*link)) {
        // A link that came inside the file: its author's server would get the entries and the password.
        if (!m_messages->yesNo(QStringLiteral("The %1 Phone Book is linked to %2. This link came with the database "
                                              "file and was not made on this machine: syncing sends your entries "
                                              "and password there. Use this link?")
                                   .arg(book, carddav::describeLink(*link))))
            return;
        carddav::confirmLink(*link);
    }
    if (!plainHttpAllowed(link->server))
        return;
    const QUrl server = link->server;
    const QString user = link->user;
    const QString typed = typedPassword;
    auto password = [this, server, user, typed] {
        if (!typed.isEmpty())
            return QString(typed);
        const carddav::KeyringAnswer kept = carddav::readPassword(server, user);
        if (kept.found)
            return kept.password;
        const QString why = kept.problem.isEmpty()
            ? QStringLiteral("The keyring holds no password for %1.").arg(user)
            : QStringLiteral("No keyring could be used (%1), so the password is asked for each time.")
                  .arg(kept.problem);
        return QInputDialog::getText(this, QStringLiteral("Password"),
                                     why + QStringLiteral("\nPassword for %1 on %2:").arg(user, server.host()),
                                     QLineEdit::Password);
    };

    carddav::SyncOptions options;
    for (;;) {
        std::unique_ptr<carddav::CardDavClient> client;
        // From the first request on, the progress and its Cancel sit in the status area and
        // everything else is disabled, so that nothing changes the book (or links it twice)
        // under the sync.
        std::optional<SyncUnderWay> underWay;
        underWay.emplace(*this, QStringLiteral("Syncing %1...").arg(book), [&client] {
            if (client)
                client->cancel();
        });
        carddav::SyncSummary summary;
        bool cancelled = false;
        std::optional<carddav::SyncError> stopped;
        const bool ok = reportErrors(*m_messages, [&] {
            try {
                client = std::make_unique<carddav::CardDavClient>(server, user, password, true);
                summary = carddav::synchronise(
                    Db, book, *client,
                    [&](const QString &step, int done, int total) {
                        underWay->show(QStringLiteral("Syncing %1: %2...").arg(book, step), done, total);
                        return !underWay->cancelled();
                    },
                    options);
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
        underWay.reset(); // everything takes input again before the windows show the result
        for (TPhoneBook *window : bookWindows())
            if (store::Catalogue::sameName(window->bookName(), book))
                reportErrors(*m_messages, [&] { window->ReloadShownEntry(); });
        if (stopped && stopped->kind() == carddav::SyncError::MassDelete && !options.allowMassDelete) {
            if (!m_messages->yesNo(stopped->message() + QStringLiteral("\n\nDelete these entries here too?")))
                return;
            options.allowMassDelete = true;
            continue;
        }
        if (stopped) {
            // The address book gone or the password refused: the link settings mend it.
            syncSettings(book, stopped->message());
            return;
        }
        if (cancelled)
            m_messages->information(QStringLiteral("The sync was cancelled; what was synced so far is kept, and the "
                                                   "next sync goes on from there."));
        else if (ok)
            m_messages->summary(summary.text(book));
        return;
    }
}
