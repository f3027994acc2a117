// The Sync command in the window, as a person uses it: the link form by keyboard, the password
// asked for when no keyring keeps it, and the shown entry refreshed after the sync.
#include "AppFixture.h"
#include "Radicale.h"

#include "sync/Sync.h"

#include <QInputDialog>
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
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), QStringLiteral("A new address book named Friends"));
            QCOMPARE(person::focus(), list);
            person::press(Qt::Key_Return);
            linked = true;
        });
        sync->trigger();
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
        QVERIFY2(offered.contains(QStringLiteral("no such address book")), qPrintable(offered));
        QVERIFY(!carddav::readLink(app.t.db, QStringLiteral("Friends")));
        QVERIFY(main.close());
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
