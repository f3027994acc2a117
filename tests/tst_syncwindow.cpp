// The Sync command in the window, as a person uses it: the link form by keyboard, the password
// asked for when no keyring keeps it, and the shown entry refreshed after the sync.
#include "AppFixture.h"
#include "Radicale.h"

#include "sync/Sync.h"

#include <QElapsedTimer>
#include <QInputDialog>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace radicale;

namespace {
// The sync command goes on in the background once triggered: the test waits for its end.
bool ended(const TMain &main) { return QTest::qWaitFor([&] { return !main.syncRunning(); }, 60000); }
} // namespace

class TestSyncWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); } // links confirmed under ~/.qttest only
    // Each test starts on a machine where no link was confirmed yet.
    void init()
    {
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                      + QStringLiteral("/Ondrevo/SyncLinks.ini"));
    }

    void linkSyncAndRefresh()
    {
        AppFixture app;
        Radicale server(app.t.appDir() + QStringLiteral("server"));
        QVERIFY2(server.start(), qPrintable(server.log()));
        app.t.addBook(QStringLiteral("Friends"));
        app.t.addEntry(QStringLiteral("Friends"), 1, QStringLiteral("Lee"), QStringLiteral("Ann"));
        TMain &main = app.start();
        main.show();
        TPhoneBook *book = app.open(QStringLiteral("Friends"));
        QVERIFY(book);
        QVERIFY(person::activate(book));
        QAction *sync = main.findChild<QAction *>(QStringLiteral("Sync1"));
        QVERIFY(sync && sync->isEnabled());

        // Text typed in a box is written before the sync takes the entry.
        person::click(ui<QLineEdit>(book, "edtFirstName"));
        ui<QLineEdit>(book, "edtFirstName")->selectAll();
        person::type(QStringLiteral("Anna"));
        bool linked = false;
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || dialog->objectName() != QLatin1String("SyncLinkDlg"))
                return;
            const auto closeOnFailure = qScopeGuard([dialog] {
                if (QTest::currentTestFailed())
                    dialog->reject();
            });
            QVERIFY(person::activate(dialog));
            auto *edtServer = dialog->findChild<QLineEdit *>(QStringLiteral("edtServer"));
            QCOMPARE(person::focus(), edtServer);
            person::type(server.url().toString());
            person::press(Qt::Key_Tab);
            person::type(kUser);
            person::press(Qt::Key_Tab);
            person::type(kPassword);
            person::click(dialog->findChild<QPushButton *>(QStringLiteral("btnFind")));
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstAddressBooks"));
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, 30000);
            QCOMPARE(list->item(0)->text(), QStringLiteral("A new address book named Friends"));
            QTRY_COMPARE(person::focus(), list);
            person::press(Qt::Key_Return);
            linked = true;
        });
        sync->trigger();
        QVERIFY(ended(main));
        QVERIFY(linked);
        QVERIFY2(app.messages.texts().join('\n').contains(QStringLiteral("Friends synced: 1 new, 0 changed and 0 deleted entries sent")),
                 qPrintable(app.messages.texts().join('\n')));
        // The password is nowhere in the file.
        QFile file(app.t.database());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(kPassword.toUtf8()));
        file.close();

        // Another client renames the entry; the next sync asks for the password (no keyring
        // here) and shows the entry as the server has it, the focus where it was.
        const std::optional<carddav::Link> link = carddav::readLink(app.t.db, QStringLiteral("Friends"));
        QVERIFY(link);
        QByteArray listing;
        QCOMPARE(curl({QStringLiteral("-X"), QStringLiteral("PROPFIND"), QStringLiteral("-H"), QStringLiteral("Depth: 1"),
                       link->collection.toString()},
                      &listing),
                 207);
        const QRegularExpression href(QStringLiteral("<href>([^<]+\\.vcf)</href>"));
        const QString cardHref = href.match(QString::fromUtf8(listing)).captured(1);
        QVERIFY(!cardHref.isEmpty());
        QByteArray text;
        QCOMPARE(curl({server.url(cardHref).toString()}, &text), 200);
        QVERIFY(text.contains("Anna"));
        text.replace("Anna", "Annie");
        QVERIFY(curl({QStringLiteral("-X"), QStringLiteral("PUT"), QStringLiteral("--data-binary"), QStringLiteral("@-"),
                      QStringLiteral("-H"), QStringLiteral("Content-Type: text/vcard"), server.url(cardHref).toString()},
                     nullptr, text)
                    / 100
                == 2);
        person::click(ui<QLineEdit>(book, "edtCity"));
        bool asked = false;
        whenModal([&](QWidget *w) {
            auto *input = qobject_cast<QInputDialog *>(w);
            if (!input)
                return;
            asked = true;
            QVERIFY(person::activate(input));
            person::type(kPassword);
            person::press(Qt::Key_Return);
        });
        app.messages.clear();
        sync->trigger();
        QVERIFY(ended(main));
        QVERIFY(asked);
        QVERIFY2(app.messages.last().contains(QStringLiteral("0 new, 1 changed and 0 deleted entries received")),
                 qPrintable(app.messages.last()));
        QCOMPARE(ui<QLineEdit>(book, "edtFirstName")->text(), QStringLiteral("Annie"));
        QVERIFY(person::activate(book)); // as the window manager does once the message closes
        QCOMPARE(person::focus(), ui<QLineEdit>(book, "edtCity"));
        main.close();
    }

    // A link that came inside the file is shown and used only once confirmed; an address book
    // gone offers the link settings, where Unlink ends the link.
    void receivedLinkConfirmedAndGoneBookUnlinked()
    {
        AppFixture app;
        Radicale server(app.t.appDir() + QStringLiteral("server"));
        QVERIFY2(server.start(), qPrintable(server.log()));
        app.t.addBook(QStringLiteral("Friends"));
        app.t.addEntry(QStringLiteral("Friends"), 1, QStringLiteral("Lee"), QStringLiteral("Ann"));
        carddav::saveLink(app.t.db, QStringLiteral("Friends"),
                          {server.url(), server.url(QStringLiteral("/ann/gone/")), kUser, QString()});
        TMain &main = app.start();
        main.show();
        TPhoneBook *book = app.open(QStringLiteral("Friends"));
        QVERIFY(book);
        QVERIFY(person::activate(book));
        QAction *sync = main.findChild<QAction *>(QStringLiteral("Sync1"));
        app.messages.answers = {false};
        sync->trigger();
        QVERIFY2(app.messages.last().contains(QStringLiteral("not made on this machine"))
                     && app.messages.last().contains(QStringLiteral("/ann/gone/ on http://127.0.0.1")),
                 qPrintable(app.messages.last()));

        QString offered;
        whenModal([&](QWidget *w) {
            auto *input = qobject_cast<QInputDialog *>(w);
            if (!input)
                return;
            QVERIFY(person::activate(input));
            person::type(kPassword);
            whenModal([&](QWidget *settings) {
                if (settings->objectName() != QLatin1String("SyncSettingsDlg")) {
                    settings->close();
                    return;
                }
                QVERIFY(person::activate(settings));
                offered = settings->findChild<QLabel *>(QStringLiteral("lblLink"))->text();
                person::click(settings->findChild<QPushButton *>(QStringLiteral("btnUnlink")));
            });
            person::press(Qt::Key_Return);
        });
        app.messages.answers = {true, true}; // use the link; unlink
        sync->trigger();
        QVERIFY(ended(main));
        QVERIFY2(offered.contains(QStringLiteral("no such address book")), qPrintable(offered));
        QVERIFY(!carddav::readLink(app.t.db, QStringLiteral("Friends")));
        QVERIFY(main.close());
    }

    // A server that takes a second for each answer: the command hands the event loop back at once
    // and the sync goes on in the background; timers fire and the window repaints while the
    // server thinks, the status area follows the steps, and the sync ends with its summary. A
    // request left waiting on a server that would take half a minute ends at Cancel.
    void staysResponsiveWhileTheServerIsSlow()
    {
        AppFixture app;
        HostileDav dav(app.t.appDir() + QStringLiteral("slow"));
        QVERIFY2(dav.start(), qPrintable(dav.log()));
        dav.set(QStringLiteral("mode"), QStringLiteral("slow"));
        dav.set(QStringLiteral("delay"), QStringLiteral("1"));
        app.t.addBook(QStringLiteral("Friends"));
        app.t.addEntry(QStringLiteral("Friends"), 1, QStringLiteral("Lee"), QStringLiteral("Ann"));
        app.t.addEntry(QStringLiteral("Friends"), 2, QStringLiteral("Roe"), QStringLiteral("Bob"));
        const carddav::Link link{dav.url(), dav.collection(), kUser, QString()};
        carddav::saveLink(app.t.db, QStringLiteral("Friends"), link);
        carddav::confirmLink(link);
        TMain &main = app.start();
        main.show();
        TPhoneBook *book = app.open(QStringLiteral("Friends"));
        QVERIFY(book);
        QVERIFY(person::activate(book));
        auto *sync = main.findChild<QAction *>(QStringLiteral("Sync1"));
        auto answerPassword = [] {
            whenModal([](QWidget *w) {
                auto *input = qobject_cast<QInputDialog *>(w);
                if (!input)
                    return;
                QVERIFY(person::activate(input));
                person::type(kPassword);
                person::press(Qt::Key_Return);
            });
        };

        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &timer, [&] { ticks += main.syncRunning() ? 1 : 0; });
        timer.start(20);
        QStringList steps;
        struct PaintWatch : QObject {
            const TMain *main = nullptr;
            int paints = 0;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && main->syncRunning())
                    ++paints;
                return QObject::eventFilter(watched, event);
            }
        } watch;
        watch.main = &main;
        main.installEventFilter(&watch);
        answerPassword();
        app.messages.clear();
        sync->trigger();
        // The command did not hold its caller: the sync runs on, said in the status area.
        QVERIFY(main.syncRunning());
        QVERIFY(main.findChild<QLabel *>(QStringLiteral("lblSyncStatus")) && main.statusBar()->isVisible());
        QTimer stepWatch;
        connect(&stepWatch, &QTimer::timeout, &stepWatch, [&] {
            if (auto *l = main.findChild<QLabel *>(QStringLiteral("lblSyncStatus")); l && !steps.contains(l->text()))
                steps << l->text();
        });
        stepWatch.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 30000);
        main.update();
        QTRY_VERIFY_WITH_TIMEOUT(watch.paints > 0, 30000);
        QVERIFY(ended(main));
        QVERIFY2(app.messages.last().contains(QStringLiteral("2 new, 0 changed and 0 deleted entries sent")),
                 qPrintable(app.messages.texts().join('\n')));
        QVERIFY2(steps.contains(QStringLiteral("Syncing Friends: Asking for changes..."))
                     && steps.contains(QStringLiteral("Syncing Friends: Sending changes...")),
                 qPrintable(steps.join('\n')));
        QCOMPARE(dav.cardCount(), 2);

        // Cancel while the server holds a request: the sync ends at once, not with the answer.
        dav.set(QStringLiteral("delay"), QStringLiteral("30"));
        const qsizetype before = dav.requests().size();
        auto inFlight = [&] {
            const QList<QJsonObject> all = dav.requests();
            for (qsizetype i = before; i < all.size(); ++i)
                if (all[i][QStringLiteral("auth")].toBool())
                    return true;
            return false;
        };
        answerPassword();
        app.messages.clear();
        sync->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(inFlight(), 30000);
        QVERIFY(main.syncRunning());
        QElapsedTimer clock;
        clock.start();
        person::click(main.findChild<QPushButton *>(QStringLiteral("btnCancelSync")));
        QTRY_VERIFY_WITH_TIMEOUT(!main.syncRunning(), 20000);
        QVERIFY2(clock.elapsed() < 20000, "the sync waited for the server's answer");
        QVERIFY2(app.messages.last().contains(QStringLiteral("The sync was cancelled")),
                 qPrintable(app.messages.texts().join('\n')));
        QVERIFY(main.menuBar()->isEnabled() && !main.statusBar()->isVisible());
        main.removeEventFilter(&watch);
        QVERIFY(main.close());
    }

    // The session ends (the main window goes without being closed) while a sync waits on a
    // server that never answers: the sync ends with it, nothing of it runs on, and the file is
    // whole and free for the next start.
    void programEndsUnderASync()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        std::vector<std::unique_ptr<QTcpSocket>> held;
        connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            while (QTcpSocket *socket = silent.nextPendingConnection())
                held.emplace_back(socket);
        });
        AppFixture app;
        app.t.addBook(QStringLiteral("Friends"));
        app.t.addEntry(QStringLiteral("Friends"), 1, QStringLiteral("Lee"), QStringLiteral("Ann"));
        const QUrl server(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
        const carddav::Link link{server, server.resolved(QUrl(QStringLiteral("user/friends/"))), QStringLiteral("user"),
                                 QString()};
        carddav::saveLink(app.t.db, QStringLiteral("Friends"), link);
        carddav::confirmLink(link);
        TMain &main = app.start();
        main.show();
        QVERIFY(app.open(QStringLiteral("Friends")));
        main.findChild<QAction *>(QStringLiteral("Sync1"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!held.empty(), 30000);
        QVERIFY(main.syncRunning());
        app.main.reset();
        QTest::qWait(100);
        QCOMPARE(app.t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(app.start().started());
    }

    void cancelFromTheStatusArea_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel clicked") << QStringLiteral("click");
        QTest::newRow("Escape pressed") << QStringLiteral("escape");
        QTest::newRow("program closed") << QStringLiteral("close");
    }

    // A server that takes the connection and never answers: the windows stay painted, the
    // progress and its Cancel sit in the status area, nothing else takes input until the sync
    // ends, and Cancel, Escape or closing the program ends it (the program stays open).
    void cancelFromTheStatusArea()
    {
        QFETCH(QString, how);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        std::vector<std::unique_ptr<QTcpSocket>> held;
        connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            while (QTcpSocket *socket = silent.nextPendingConnection())
                held.emplace_back(socket);
        });
        AppFixture app;
        app.t.addBook(QStringLiteral("Friends"));
        app.t.addEntry(QStringLiteral("Friends"), 1, QStringLiteral("Lee"), QStringLiteral("Ann"));
        const QUrl server(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
        carddav::saveLink(
            app.t.db, QStringLiteral("Friends"),
            {server, server.resolved(QUrl(QStringLiteral("user/friends/"))), QStringLiteral("user"), QString()});
        const QString entries = store::entryTable(QStringLiteral("Friends"));
        TMain &main = app.start();
        main.show();
        TPhoneBook *book = app.open(QStringLiteral("Friends"));
        QVERIFY(book);
        QVERIFY(person::activate(book));
        person::click(ui<QLineEdit>(book, "edtCity"));
        QCOMPARE(person::focus(), ui<QLineEdit>(book, "edtCity"));
        auto *sync = main.findChild<QAction *>(QStringLiteral("Sync1"));
        QVERIFY(sync && sync->isEnabled());

        bool seen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *progress = main.findChild<QProgressBar *>(QStringLiteral("SyncProgress"));
            auto *cancel = main.findChild<QPushButton *>(QStringLiteral("btnCancelSync"));
            if (!progress || !progress->isVisible() || held.empty())
                return;
            poll.stop();
            seen = true;
            const auto cancelOnFailure = qScopeGuard([cancel] {
                if (QTest::currentTestFailed())
                    cancel->click();
            });
            QVERIFY(cancel && cancel->isVisible() && cancel->isEnabled());
            QVERIFY(main.statusBar()->isVisible());
            // Nothing else takes input: the boxes, the toolbar, the menus and their shortcuts.
            QVERIFY(!ui<QLineEdit>(book, "edtCity")->isEnabled());
            QVERIFY(!main.menuBar()->isEnabled());
            QVERIFY(!main.findChild<QWidget *>(QStringLiteral("Panel1"))->isEnabled());
            const qint64 before = app.t.count(entries);
            person::press(Qt::Key_Insert, Qt::ShiftModifier); // Add's shortcut
            QCOMPARE(app.t.count(entries), before);
            if (how == QLatin1String("click")) {
                person::click(cancel);
            } else if (how == QLatin1String("escape")) {
                person::press(Qt::Key_Escape);
            } else {
                QVERIFY(!main.close());
                QVERIFY(main.isVisible());
            }
            QVERIFY(!cancel->isEnabled()); // asked to stop once
        });
        poll.start(20);
        app.messages.clear();
        sync->trigger();
        QVERIFY(ended(main));
        QVERIFY(seen);
        QVERIFY2(!app.messages.texts().isEmpty()
                     && app.messages.last().contains(QStringLiteral("The sync was cancelled")),
                 qPrintable(app.messages.texts().join('\n')));
        // Everything takes input again, the focus back in the box it was in.
        QVERIFY(main.menuBar()->isEnabled() && ui<QLineEdit>(book, "edtCity")->isEnabled());
        QVERIFY(!main.statusBar()->isVisible());
        QVERIFY(person::activate(book));
        QCOMPARE(person::focus(), ui<QLineEdit>(book, "edtCity"));
        QVERIFY(main.close());
    }
};

QTEST_MAIN(TestSyncWindow)
#include "tst_syncwindow.moc"
