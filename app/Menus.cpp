// The main window's menu bar: each command's item, its key, and the book menus it carries.
#include "Main.h"

#include "phonebook/PhoneBook.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>

// Builds the File, Edit, Window and Help menus in the order they stand on the bar and keeps each
// command's action in a member. The local helper item() does what the commands have in common;
// whatever differs, such as a second key or a hidden or greyed item, is set on the action
// afterwards. The method is meant to run once: a second call would add the menus again and point
// the members at the new actions. The window list is not filled here but whenever the Window menu
// is about to open.
void TMain::buildMenus()
{
    // Adds one command to a menu. The menu owns the action; the window merely gets it added as
    // well. Handlers take no argument, so the checked flag that triggered() carries is dropped.
    // Without a key the default empty sequence is set, which binds nothing.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, void (TMain::*handler)(),
                       const QKeySequence &shortcut = QKeySequence()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        // With a null handler the item stays unconnected, so choosing it runs nothing here.
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        addAction(a); // shortcuts reach the command while its menu is hidden; the command then checks
        return a;
    };
    // Within this menu the letters N, O, C, D, R, I, E, Y, K, U, P, T and X are taken by the
    // captions' '&' marks. A new caption needs another one, because Qt merely moves between items
    // that share a letter instead of triggering one.
    File2 = menuBar()->addMenu(QCoreApplication::translate("TMain", "&File"));
    File2->setObjectName(QStringLiteral("File2"));
    New1 = item(File2, "New1", QCoreApplication::translate("TMain", "&New Phone Book"), &TMain::New1Click);
    Open1 = item(File2, "Open1", QCoreApplication::translate("TMain", "&Open Phone Book"), &TMain::btnOpenBookClick,
                 QKeySequence(QStringLiteral("Ctrl+O")));
    Close1 = item(File2, "Close1", QCoreApplication::translate("TMain", "&Close Phone Book"), &TMain::Close1Click);
    DeletePBTable = item(File2, "DeletePBTable", QCoreApplication::translate("TMain", "&Delete Phone Book"),
                         &TMain::DeletePBTableClick);
    Rename1 = item(File2, "Rename1", QCoreApplication::translate("TMain", "&Rename Phone Book"), &TMain::Rename1Click);
    File2->addSeparator();
    Import1 = item(File2, "Import1", QCoreApplication::translate("TMain", "&Import..."), &TMain::Import1Click);
    Export1 = item(File2, "Export1", QCoreApplication::translate("TMain", "&Export..."), &TMain::Export1Click);
    Sync1 = item(File2, "Sync1", QCoreApplication::translate("TMain", "S&ync with CardDAV..."), &TMain::Sync1Click);
    SyncLink1 =
        item(File2, "SyncLink1", QCoreApplication::translate("TMain", "CardDAV Lin&k..."), &TMain::SyncLink1Click);
    // A submenu has its own set of letters, so the P of Pack does not clash with the P of Print in
    // the File menu.
    Utilities1 = File2->addMenu(QCoreApplication::translate("TMain", "&Utilities"));
    Utilities1->setObjectName(QStringLiteral("Utilities1"));
    PackDatabase1 = item(Utilities1, "PackDatabase1", QCoreApplication::translate("TMain", "&Pack Database"),
                         &TMain::PackDatabase1Click);
    RepairDatabase1 = item(Utilities1, "RepairDatabase1", QCoreApplication::translate("TMain", "Repair Database"),
                           &TMain::RepairDatabase1Click);
    File2->addSeparator();
    Print1 = item(File2, "Print1", QCoreApplication::translate("TMain", "&Print"), &TMain::Print1Click,
                  QKeySequence(QStringLiteral("Ctrl+P")));
    PrintSetup1 =
        item(File2, "PrintSetup1", QCoreApplication::translate("TMain", "Prin&t Setup"), &TMain::PrintSetup1Click);
    File2->addSeparator();
    Exit1 = item(File2, "Exit1", QCoreApplication::translate("TMain", "E&xit"), &TMain::Exit1Click,
                 QKeySequence(QStringLiteral("Ctrl+Q")));

    Edit1 = menuBar()->addMenu(QCoreApplication::translate("TMain", "&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = item(Edit1, "Undo1", QCoreApplication::translate("TMain", "U&ndo"), &TMain::Undo1Click,
                 QKeySequence(QStringLiteral("Ctrl+Z")));
    Redo1 = item(Edit1, "Redo1", QCoreApplication::translate("TMain", "R&edo"), &TMain::Redo1Click,
                 QKeySequence(QStringLiteral("Ctrl+Y")));
    // setShortcuts() replaces the key that item() has just set, so Ctrl+Y has to be listed again.
    // It stands first because the menu shows the first of several keys.
    Redo1->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    Edit1->addSeparator();
    Add1 = item(Edit1, "Add1", QCoreApplication::translate("TMain", "&Add"), &TMain::btnAddClick,
                QKeySequence(QStringLiteral("Shift+Ins")));
    Delete1 = item(Edit1, "Delete1", QCoreApplication::translate("TMain", "&Delete..."), &TMain::btnDeleteClick,
                   QKeySequence(QStringLiteral("Shift+Del")));
    Edit1->addSeparator();
    First1 = item(Edit1, "First1", QCoreApplication::translate("TMain", "&First"), &TMain::btnFirstClick);
    Next1 = item(Edit1, "Next1", QCoreApplication::translate("TMain", "Ne&xt"), &TMain::btnNextClick,
                 QKeySequence(QStringLiteral("Ctrl+N")));
    // Ctrl+V is a working key of this command, whereas Paste further down just shows it in its
    // caption. Giving Paste1 a real Ctrl+V would make the key ambiguous within the window, and Qt
    // then triggers neither action.
    Previous1 = item(Edit1, "Previous1", QCoreApplication::translate("TMain", "Pre&vious"), &TMain::btnPreviousClick,
                     QKeySequence(QStringLiteral("Ctrl+V")));
    Last1 = item(Edit1, "Last1", QCoreApplication::translate("TMain", "La&st"), &TMain::btnLastClick);
    // The toolbar's Search, reachable from the keyboard too.
    Search1 = item(Edit1, "Search1", QCoreApplication::translate("TMain", "Sea&rch..."), &TMain::btnSearchClick,
                   QKeySequence(QStringLiteral("Ctrl+F")));
    Edit1->addSeparator();
    Tag1 = item(Edit1, "Tag1", QCoreApplication::translate("TMain", "Ta&g"), &TMain::btnCheckedClick,
                QKeySequence(QStringLiteral("Ctrl+T")));
    UntagAll1 = item(Edit1, "UntagAll1", QCoreApplication::translate("TMain", "Untag A&ll"), &TMain::UntagAll1Click);
    // Starts greyed out, and nothing in this method enables it again.
    UntagAll1->setEnabled(false);
    Copy2 = item(Edit1, "Copy2", QCoreApplication::translate("TMain", "C&opy..."), &TMain::btnCopyClick);
    Move1 = item(Edit1, "Move1", QCoreApplication::translate("TMain", "&Move..."), &TMain::btnMoveClick);
    Edit1->addSeparator();
    // No action of their own; the keys are only named so that the edit boxes keep cut, copy and paste.
    Cut1 = item(Edit1, "Cut1", QCoreApplication::translate("TMain", "Cu&t\tCtrl+X"), nullptr);
    // Text after the tab is drawn in the menu's shortcut column but registers no key.
    Copy1 = item(Edit1, "Copy1", QCoreApplication::translate("TMain", "&Copy\tCtrl+C"), nullptr);
    Paste1 = item(Edit1, "Paste1", QCoreApplication::translate("TMain", "&Paste\tCtrl+V"), nullptr);
    // Takes the whole menu off the bar. Its commands still answer their keys because item() added
    // them to the window too; First1, Last1, UntagAll1, Copy2 and Move1 have no key and so cannot
    // be reached from here while the menu is hidden.
    Edit1->menuAction()->setVisible(false);

    Window1 = menuBar()->addMenu(QCoreApplication::translate("TMain", "&Window"));
    Window1->setObjectName(QStringLiteral("Window1"));
    Tile1 = item(Window1, "Tile1", QCoreApplication::translate("TMain", "&Tile"), &TMain::Tile1Click);
    Cascade1 = item(Window1, "Cascade1", QCoreApplication::translate("TMain", "&Cascade"), &TMain::Cascade1Click);
    ArrangeIcons1 = item(Window1, "ArrangeIcons1", QCoreApplication::translate("TMain", "&Arrange Icons"),
                         &TMain::ArrangeIcons1Click);
    CloseAll1 = item(Window1, "CloseAll1", QCoreApplication::translate("TMain", "C&lose All"), &TMain::CloseAll1Click);
    // The separator is captured by the handler below, which shows it only while there are windows
    // to list. It lacks the windowListEntry property, so the clean-up there leaves it in place.
    auto *windowList = Window1->addSeparator();
    windowList->setVisible(false);
    // The window list: the titles of the open phone book windows.
    connect(Window1, &QMenu::aboutToShow, this, [this, windowList] {
        // The entries of the previous opening go first, told apart by their property; a fixed
        // command lacks it, and a missing property reads as false. The loop runs over a copy of
        // the list because removeAction() changes the menu's own.
        const auto actions = Window1->actions();
        for (QAction *a : actions)
            if (a->property("windowListEntry").toBool())
                Window1->removeAction(a), a->deleteLater();
        const auto subs = mdiArea->subWindowList();
        windowList->setVisible(!subs.isEmpty());
        int n = 1;
        for (QMdiSubWindow *sub : subs) {
            // The title as its bar shows it, with an '&' of a book's name shown, not taken as a key.
            QString title = sub->windowTitle().replace(QLatin1String("[*][*]"), QLatin1String("[*]"));
            title.replace(QLatin1Char('&'), QLatin1String("&&"));
            // The number is filled in before the title, so a %1 inside a title is left alone. A
            // second window titled R&D gives "&2 R&&D", drawn as "2 R&D" with the key 2. From the
            // tenth window on, the key is just the first digit, so 1 and 10 share it.
            QAction *a = Window1->addAction(QCoreApplication::translate("TMain", "&%1 %2").arg(n++).arg(title));
            a->setProperty("windowListEntry", true);
            a->setCheckable(true);
            a->setChecked(sub == mdiArea->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, sub] { mdiArea->setActiveSubWindow(sub); });
        }
    });

    Help1 = menuBar()->addMenu(QCoreApplication::translate("TMain", "&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 = item(Help1, "Contents1", QCoreApplication::translate("TMain", "&Contents"), &TMain::Contents1Click,
                     QKeySequence(QStringLiteral("F1")));
    HowtoUseHelp1 = item(Help1, "HowtoUseHelp1", QCoreApplication::translate("TMain", "&How to Use Help"),
                         &TMain::HowtoUseHelp1Click);
    // The hidden item still exists and stays connected, so showing it again takes no more than
    // this flag.
    HowtoUseHelp1->setVisible(false);
    About1 = item(Help1, "About1", QCoreApplication::translate("TMain", "&About..."), &TMain::About1Click);
}
