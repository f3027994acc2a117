// Start-up, the main window, the toolbar rule, and the catalogue commands: new, delete,
// rename, pack and repair.
#include "AppFixture.h"
#include "WholeTexts.h"
#include "Desk.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "phones/Pictures.h"
#include "app/BoxMessages.h"
#include "report/ReportTables.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "sync/Sync.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTextBrowser>
#include <QLocalSocket>
#include <QProcess>
#include <QListWidget>
#include <QScrollBar>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <QClipboard>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleOptionTitleBar>
#include <atomic>
#include <fcntl.h>
#include <grp.h>
#include <thread>

using namespace store;

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the table for
// the slot named without that ending, which then runs once per row. The tests build their own
// folder and database, so they do not lean on their order. QVERIFY and QCOMPARE leave only the
// function they stand in: inside a lambda or helper they record the failure but the test goes on,
// which is why lambdas here often set a flag that the test checks afterwards.
class TestApp : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesDatabase();
    void secondStartCreatesNothing();
    void badFileAtStartIsReportedAndKept();
    void uncreatableDatabaseEndsStart();
    void mainWindowAtStart();
    void showBookButtonsFollowsOpenBooks();
    void viewMenuMergedWhileBookActive();
    void commandsWithoutBookDoNothing();
    void screenshot();
    void newPhoneBook_data();
    void newPhoneBook();
    void newPhoneBookRefusals();
    void deletePhoneBook();
    void renamePhoneBook();
    void renameRefusals();
    void packReplacesFileAndKeepsOld();
    void packAnswersAndMissingFile();
    void packSurvivesEveryFailedStep_data();
    void packSurvivesEveryFailedStep();
    void repairDamagedIndex();
    void repairDamagedDataPage();
    void damagedKeptFileIsReplacedOnlyWhenAllowed_data();
    void damagedKeptFileIsReplacedOnlyWhenAllowed();
    void utilitiesGreyedWhileBookOpen();
    void databaseBesideProgramOrInDataFolder_data();
    void databaseBesideProgramOrInDataFolder();
    void otherDatabaseFileByName();
    void settingsKeepPlacesOrderAndPaper();
    void brokenSettingsFileIsIgnored();
    void aboutShowsDatabaseInUse();
    void everyControlHasAnAccessibleName();
    void picturesFollowPaletteAndScale();
    void dialogsShowTheirWholeTexts_data();
    void dialogsShowTheirWholeTexts();
    void foreignTriggersAndViewsNeverRun();
    void packAndRepairKeepLinkModeAndOwner_data();
    void packAndRepairKeepLinkModeAndOwner();
    void tileKeepsFrameOnScreen();
    void focusComesBackAfterEveryMessage_data();
    void focusComesBackAfterEveryMessage();
    void keysTypedAtOnceAfterSearchReachItsBox_data();
    void keysTypedAtOnceAfterSearchReachItsBox();
    void closingOnAnIncompleteZipSaysSoOnce_data();
    void closingOnAnIncompleteZipSaysSoOnce();
    void arrangingKeepsFrameOnScreen_data();
    void arrangingKeepsFrameOnScreen();
    void namesDifferingInNonAsciiCaseAreTwoBooks();
    void renameChangingOnlyTheCase();
    void bookWithoutNumbersTableCanBeDeleted();
    void messageBoxesShowTextAsTyped();
    void nameBoxesRefuseControlCharacters_data();
    void nameBoxesRefuseControlCharacters();
    void importExportMenuItems();
    void importSummaryAndDestination();
    void importCancelKeepsNothing();
    void importProgressShowsTheNameAsText();
    void exportTaggedEntriesFromWindow();
    void dataIsNeverMarkup_data();
    void dataIsNeverMarkup();
    void longTextsFitTheScreen_data();
    void longTextsFitTheScreen();
    void messagesNameTheCauseInTheWindow();
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void startOnAnotherDatabaseIsAProgramOfItsOwn();
    void startRequestsAreCheckedBeforeUse_data();
    void startRequestsAreCheckedBeforeUse();
    void startOfAnotherUserIsRefused();
    void commandLineTakesFilesToImport();
    void numberLineKeys();
    void quitKeySavesTypedText();
    void helpKeyShowsTheGuide();
    void newAndImportOpenTheirBook();
    void filesAreTheUsersAlone_data();
    void filesAreTheUsersAlone();
    void emptyWindowSaysWhatToDo();
    void catalogueBoxesAnnouncedByTheirLabels();
    void restoredPlaceFitsTheScreen();
};

// A start in a folder without a database has to make one silently: no message, an empty catalogue
// and the seven standard phone types. The same seven are counted again after a second start and
// after a new book is made, so a change to the standard list has to be carried to those tests too.
void TestApp::firstStartCreatesDatabase()
{
    AppFixture f;
    QFile::remove(f.t.database());
    f.t.db.close();
    QFile::remove(f.t.database());
    TMain &m = f.start();
    QVERIFY(m.started());
    QVERIFY(QFile::exists(f.t.database()));
    QVERIFY(f.messages.said.isEmpty());
    QVERIFY(m.catalogue().PhoneBookNames.isEmpty());
    QVERIFY(ui<QToolButton>(&m, "btnOpenBook")->isEnabled());
    QCOMPARE(m.phoneTypes().descriptions().size(), 7);
}

void TestApp::secondStartCreatesNothing()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    const QDateTime before = QFileInfo(f.t.database()).lastModified();
    // Lets the clock move on before the second start. A start that wrote to the file at once could
    // otherwise leave a modification time equal to the old one, and the comparison below would
    // miss it.
    QTest::qWait(20);
    TMain &m = f.start();
    QVERIFY(m.started());
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList{"Home"});
    QCOMPARE(QFileInfo(f.t.database()).lastModified(), before);
    // Still seven, not fourteen: the standard types are not put in again when the file already has
    // them.
    QCOMPARE(f.t.count(QStringLiteral("PhoneTypes")), 7);
}

// 4096 bytes of the letter z carry no SQLite header, so opening must fail with SQLite's own "not a
// database". The start has to say so once, as an error, and end. The size check at the end shows
// that no new database was written over the user's file.
void TestApp::badFileAtStartIsReportedAndKept()
{
    TestDir dir;
    QFile file(dir.database());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'z'));
    file.close();
    ScriptedMessages messages;
    TMain m(dir.appDir(), &messages);
    QVERIFY(!m.started());
    QCOMPARE(messages.said.size(), 1);
    QCOMPARE(messages.said[0].kind, QStringLiteral("error"));
    QVERIFY(messages.said[0].text.contains(QLatin1String("not a database")));
    QCOMPARE(QFileInfo(dir.database()).size(), 4096);
}

void TestApp::uncreatableDatabaseEndsStart()
{
    TestDir dir;
    ScriptedMessages messages;
    // The folder given lies below a regular file, where nothing can be created, not even by root.
    // Taking away write permission would not do, since root ignores it and the test would then
    // behave differently by user.
    TMain m(dir.regularFile(QStringLiteral("file")) + QLatin1Char('/'), &messages);
    QVERIFY(!m.started());
    QCOMPARE(messages.texts(), QStringList{"Cannot create the Phonebook database!"});
}

// Pins what the frame looks like before a book is opened: its size, which buttons and menus are
// there, and the shortcuts. The window is not shown in this test, so isVisible() would be false
// for all its children; isHidden() tells whether a button itself was hidden, and is what can be
// checked here.
void TestApp::mainWindowAtStart()
{
    AppFixture f;
    TMain &m = f.start();
    QCOMPARE(m.windowTitle(), QStringLiteral("Ondrevo"));
    QCOMPARE(m.size(), QSize(745, 516));
    QCOMPARE(m.minimumSize(), QSize(745, 516));
    QVERIFY(!ui<QToolButton>(&m, "btnOpenBook")->isHidden());
    QVERIFY(!ui<QToolButton>(&m, "btnCloseBook")->isHidden() && !ui<QToolButton>(&m, "btnCloseBook")->isEnabled());
    for (QToolButton *b :
         {ui<QToolButton>(&m, "btnPrint"), ui<QToolButton>(&m, "btnCopy"), ui<QToolButton>(&m, "btnMove"),
          ui<QToolButton>(&m, "btnAdd"), ui<QToolButton>(&m, "btnDelete"), ui<QToolButton>(&m, "btnSearch"),
          ui<QToolButton>(&m, "btnFirst"), ui<QToolButton>(&m, "btnPrevious"), ui<QToolButton>(&m, "btnNext"),
          ui<QToolButton>(&m, "btnLast"), ui<QToolButton>(&m, "btnChecked"), ui<QToolButton>(&m, "btnHelp")})
        QVERIFY2(b->isHidden(), qPrintable(b->objectName()));
    // Collects only the visible menus, in menu bar order. The Edit menu exists already but is
    // hidden until a book is open, so listing the actions without the visibility check would give
    // a different result.
    QStringList menus;
    for (QAction *a : m.menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "&Window", "&Help"}));
    QCOMPARE(ui<QAction>(&m, "Open1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(ui<QAction>(&m, "Delete1")->shortcut(), QKeySequence(QStringLiteral("Shift+Del")));
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    QVERIFY(!ui<QAction>(&m, "HowtoUseHelp1")->isVisible());
    QCOMPARE(ui<QAction>(&m, "Contents1")->shortcut(), QKeySequence(QStringLiteral("F1")));
    QCOMPARE(ui<QAction>(&m, "Exit1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QVERIFY(ui<QMenu>(&m, "Utilities1")->isEnabled());
}

// Follows the toolbar through two books opened and closed one after the other. The point is the
// step in the middle: closing one of two books must leave the book buttons in place, and only the
// last one closed brings back the empty state.
void TestApp::showBookButtonsFollowsOpenBooks()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("A"));
    f.t.addBook(QStringLiteral("B"));
    TMain &m = f.start();
    f.open(QStringLiteral("A"));
    // bookState and noBookState each test several widgets, and neither is simply the other
    // negated. A toolbar switched over halfway fails both, so checking the expected one is
    // stricter than checking that the other is false.
    auto bookState = [&] {
        return !ui<QToolButton>(&m, "btnPrint")->isHidden() && !ui<QToolButton>(&m, "btnChecked")->isHidden()
            && ui<QToolButton>(&m, "btnCloseBook")->isEnabled() && ui<QMenu>(&m, "Edit1")->menuAction()->isVisible()
            && !ui<QMenu>(&m, "Utilities1")->isEnabled();
    };
    auto noBookState = [&] {
        return ui<QToolButton>(&m, "btnPrint")->isHidden() && ui<QToolButton>(&m, "btnDelete")->isHidden()
            && !ui<QToolButton>(&m, "btnCloseBook")->isEnabled() && !ui<QMenu>(&m, "Edit1")->menuAction()->isVisible()
            && ui<QMenu>(&m, "Utilities1")->isEnabled();
    };
    QVERIFY(bookState());
    f.open(QStringLiteral("B"));
    QVERIFY(bookState());
    m.Close1Click();
    // The close takes full effect only through the event loop, so the posted events are worked off
    // before the toolbar is looked at.
    QCoreApplication::processEvents();
    QVERIFY(bookState());
    m.Close1Click();
    QCoreApplication::processEvents();
    QVERIFY(noBookState());
    QVERIFY(ui<QToolButton>(&m, "btnHelp")->isHidden());
}

// The View menu belongs to the phone book window and joins the frame's menu bar only while such a
// window is active, standing between Edit and Window. The check of LastNameIndex therefore looks
// the action up in the book, not in the frame; sorting by last name is the order a book opens with
// here.
void TestApp::viewMenuMergedWhileBookActive()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("A"));
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    QStringList menus;
    for (QAction *a : m.menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
    QVERIFY(ui<QAction>(b, "LastNameIndex")->isChecked());
    m.CloseAll1Click();
    QCoreApplication::processEvents();
    menus.clear();
    for (QAction *a : m.menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "&Window", "&Help"}));
}

// Sets off the commands that need a book while none is open. They have to end quietly: no message
// is said and no dialog is left open. Search is called through its click handler, so it is reached
// whatever the state of its button.
void TestApp::commandsWithoutBookDoNothing()
{
    AppFixture f;
    TMain &m = f.start();
    for (QAction *a :
         {ui<QAction>(&m, "Close1"), ui<QAction>(&m, "Print1"), ui<QAction>(&m, "Undo1"), ui<QAction>(&m, "Redo1"),
          ui<QAction>(&m, "Add1"), ui<QAction>(&m, "Delete1"), ui<QAction>(&m, "First1"), ui<QAction>(&m, "Next1"),
          ui<QAction>(&m, "Previous1"), ui<QAction>(&m, "Last1"), ui<QAction>(&m, "Tag1"), ui<QAction>(&m, "UntagAll1"),
          ui<QAction>(&m, "Copy2"), ui<QAction>(&m, "Move1"), ui<QAction>(&m, "Cut1"), ui<QAction>(&m, "Copy1"),
          ui<QAction>(&m, "Paste1"), ui<QAction>(&m, "HowtoUseHelp1")})
        a->trigger();
    m.btnSearchClick();
    QVERIFY(f.messages.said.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// Makes sure that the frame can be drawn with and without a book and keeps its starting size. The
// pictures are written only when the environment variable names a directory, so an ordinary run
// leaves no files behind.
void TestApp::screenshot()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QStringLiteral("Tom"), QStringLiteral("Acme Tools"), QStringLiteral("Boston"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QStringLiteral("12"), 1, QStringLiteral("desk"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175550000"), QString(), 3);
    TMain &m = f.start();
    m.show();
    const QImage empty = m.grab().toImage();
    f.open(QStringLiteral("Home"));
    QCoreApplication::processEvents();
    const QImage withBook = m.grab().toImage();
    QVERIFY(!empty.isNull() && !withBook.isNull());
    // A grab holds device pixels, so on a screen of double density it is 1490 by 1032. The
    // device-independent size takes the scale out again and gives 745 by 516 on both.
    QCOMPARE(withBook.deviceIndependentSize().toSize(), QSize(745, 516));
    // Kept for a look by eye where a directory is named.
    const QString out = qEnvironmentVariable("ONDREVO_SCREENSHOTS");
    if (!out.isEmpty()) {
        empty.save(out + QStringLiteral("/main-empty.png"));
        withBook.save(out + QStringLiteral("/main-book.png"));
        // The same on a dark palette, as a dark desktop theme gives it, and the New Phone Book dialog.
        const QPalette light = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
        // The palette is set for the whole application, so the light one is put back after the
        // picture is taken; tests that run later in the same process would otherwise see dark
        // colours.
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        m.grab().toImage().save(out + QStringLiteral("/main-book-dark.png"));
        QApplication::setPalette(light);
        // The function has to be in place before exec(), which returns only when the dialog
        // closes. The function closes it after taking its picture.
        whenModal([out](QWidget *w) {
            QCoreApplication::processEvents();
            w->grab().toImage().save(out + QStringLiteral("/new-phone-book.png"));
            w->close();
        });
        ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg")->exec();
    }
    m.close();
}

// Each name must come through unchanged. The blanks must not be trimmed. The last row would end a
// quoted identifier and drop a table if the name were pasted unquoted into a statement, which the
// count of PhoneTypes at the end of the test would show.
void TestApp::newPhoneBook_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Home") << "Home";
    QTest::newRow("blanks at the ends") << "  Home  ";
    QTest::newRow("statement") << "x\"; DROP TABLE PhoneTypes; --";
}

// Drives the dialog without showing it: FormActivate prepares it, the text is set, and btnOKClick
// does what the button does. The result is then followed through the message, the two tables,
// their indexes, the catalogue and the Open dialog, up to a window that carries the very same
// name.
void TestApp::newPhoneBook()
{
    QFETCH(QString, name);
    AppFixture f;
    TMain &m = f.start();
    TNewPhoneBookDlg *d = ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg");
    d->FormActivate();
    ui<QLineEdit>(d, "edtPBName")->setText(name);
    d->btnOKClick();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("A new Phone Book (") + name + QStringLiteral(") has been added.")});
    QVERIFY(f.t.db.hasTable(QStringLiteral("PhoneBook_") + name));
    QVERIFY(f.t.db.hasTable(QStringLiteral("PhoneNumbers_") + name));
    // Counts the indexes of the new book's two tables and compares with the lists the store itself
    // defines, so an index added to those lists is expected here without a change to the test.
    // Entry and number indexes are added up because the query covers both tables.
    QCOMPARE(
        f.t.db
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name IN (?1, ?2)"),
                    {QStringLiteral("PhoneBook_") + name, QStringLiteral("PhoneNumbers_") + name})
            .toInt(),
        int(store::entryIndexes().size() + store::numberIndexes().size()));
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList{name});
    ui<TOpenTable>(&m, "OpenTable")->FormActivate();
    QCOMPARE(ui<QListWidget>(ui<TOpenTable>(&m, "OpenTable"), "lbTables")->item(0)->text(), name);
    ui<TOpenTable>(&m, "OpenTable")->btnOKClick();
    QVERIFY(m.ActivePhoneBook());
    QCOMPARE(m.ActivePhoneBook()->bookName(), name);
    QCOMPARE(f.t.count(QStringLiteral("PhoneTypes")), 7);
}

// Three names that must be refused: only blanks, one character over the limit, and one that is
// taken. After the first two the dialog's result stays 0, so it was not accepted.
void TestApp::newPhoneBookRefusals()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    TNewPhoneBookDlg *d = ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg");
    d->FormActivate();
    ui<QLineEdit>(d, "edtPBName")->setText(QStringLiteral("   "));
    d->btnOKClick();
    QCOMPARE(f.messages.texts(), QStringList{"You did not enter a name for the Phone Book."});
    QCOMPARE(d->result(), 0);
    f.messages.clear();
    ui<QLineEdit>(d, "edtPBName")->setText(QString(kMaxBookNameLength + 1, QLatin1Char('n')));
    d->btnOKClick();
    QCOMPARE(d->result(), 0);
    QVERIFY(f.messages.last().contains(QLatin1String("at most")));
    f.messages.clear();
    // The table list is taken before the attempt and compared after it: a refusal must not leave
    // half a book behind, such as an entries table without its numbers table.
    const QStringList tables = f.t.db.tableNames();
    ui<QLineEdit>(d, "edtPBName")->setText(QStringLiteral("HOME")); // taken, in other letter case
    d->btnOKClick();
    QCOMPARE(f.messages.said.size(), 1);
    QCOMPARE(f.messages.said[0].kind, QStringLiteral("error"));
    QCOMPARE(f.t.db.tableNames(), tables);
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList{"Home"});
}

// Goes through three deletions: one answered No, which changes nothing; one with no scripted
// answer, which goes ahead and removes both tables; and one that fails in the database. The lists
// of all books and of closed books have to agree with the file after the successful one.
void TestApp::deletePhoneBook()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addBook(QStringLiteral("Work"));
    TMain &m = f.start();
    TDeleteTable *d = ui<TDeleteTable>(&m, "DeleteTable");
    d->FormActivate();
    QCOMPARE(d->windowTitle(), QStringLiteral("Delete Phone Book Table"));
    QCOMPARE(ui<QListWidget>(d, "lbTables")->item(0)->text(), QStringLiteral("Home"));
    f.messages.answers = {false};
    d->btnOKClick();
    QCOMPARE(f.messages.texts(), QStringList{"You are about to DELETE the Home Phone Book.  Press OK if you are certain you wish to do this."});
    QVERIFY(f.t.db.hasTable(QStringLiteral("PhoneBook_Home")));
    f.messages.clear();
    // The dialog is prepared again before each run, because its list has to be read anew from the
    // catalogue after the one before.
    d->FormActivate();
    d->btnOKClick();
    QCOMPARE(f.messages.last(), QStringLiteral("Home Phone Book has been deleted."));
    QVERIFY(!f.t.db.hasTable(QStringLiteral("PhoneBook_Home")));
    QVERIFY(!f.t.db.hasTable(QStringLiteral("PhoneNumbers_Home")));
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList{"Work"});
    QCOMPARE(m.catalogue().ClosedBookNames, QStringList{"Work"});
    // A failed drop leaves the lists as they are (the entries table went behind the program's back).
    f.t.db.execute(QStringLiteral("DROP TABLE \"PhoneBook_Work\""));
    f.messages.clear();
    d->FormActivate();
    d->btnOKClick();
    QCOMPARE(f.messages.said.last().kind, QStringLiteral("error"));
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList{"Work"});
    // The entries table was already missing, so the deletion failed; that the numbers table is
    // still there shows that a failed deletion does not take away one half. The reverse case, a
    // missing numbers table, is allowed and has a test of its own further down.
    QVERIFY(f.t.db.hasTable(QStringLiteral("PhoneNumbers_Work")));
}

// Walks the two dialogs of a rename: the list where the book is picked and the box for the new
// name, which opens from inside the first one's OK. The entry and its number have to be found
// under the new table names afterwards.
void TestApp::renamePhoneBook()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Alpha"));
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"));
    TMain &m = f.start();
    bool shown = false;
    // Registered before btnOKClick, because that call shows the rename dialog and comes back only
    // when it is closed. The result is stored in shown and checked outside, since a failing check
    // in the lambda would not end the test.
    whenModal([&](QWidget *w) {
        auto *r = qobject_cast<TRenameTable *>(w);
        QVERIFY(r);
        shown = ui<QLineEdit>(r, "edtOldName")->text() == QLatin1String("Home")
            && ui<QLineEdit>(r, "edtNewName")->text().isEmpty();
        ui<QLineEdit>(r, "edtNewName")->setText(QStringLiteral("Office"));
        ui<QPushButton>(r, "btnOK")->click();
    });
    ui<TRenameTableChoices>(&m, "RenameTableChoices")->FormActivate();
    // Row 1 is the second line. The list is sorted by name, Alpha before Home, so this picks Home,
    // the book that has the entry and the number.
    ui<QListWidget>(ui<TRenameTableChoices>(&m, "RenameTableChoices"), "lbTables")->setCurrentRow(1);
    ui<TRenameTableChoices>(&m, "RenameTableChoices")->btnOKClick();
    QVERIFY(shown);
    QCOMPARE(f.messages.texts(), QStringList{"Phone Book \"Home\" has been renamed to \"Office\"."});
    QCOMPARE(m.catalogue().PhoneBookNames, (QStringList{"Alpha", "Office"}));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Office")), 1);
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Office")), 1);
    QVERIFY(!f.t.db.hasTable(QStringLiteral("PhoneBook_Home")));
}

// An unchanged name is accepted without a word, a name already in use gives an error, and a blank
// one gives the same message as in the New dialog. FormShow is called before each try, as showing
// the dialog would do, so each begins afresh.
void TestApp::renameRefusals()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addBook(QStringLiteral("Office"));
    TMain &m = f.start();
    TRenameTable *r = ui<TRenameTable>(&m, "RenameTable");
    r->setOldName(QStringLiteral("Home"));
    r->FormShow();
    ui<QLineEdit>(r, "edtNewName")->setText(QStringLiteral("Home")); // unchanged
    r->btnOKClick();
    QVERIFY(f.messages.said.isEmpty());
    const QStringList tables = f.t.db.tableNames();
    r->FormShow();
    ui<QLineEdit>(r, "edtNewName")->setText(QStringLiteral("Office"));
    r->btnOKClick();
    QCOMPARE(f.messages.said.size(), 1);
    QCOMPARE(f.messages.said[0].kind, QStringLiteral("error"));
    // Compared with the list taken after the silent first try, so it proves that the refused
    // rename touched neither Home's tables nor Office's.
    QCOMPARE(f.t.db.tableNames(), tables);
    QCOMPARE(m.catalogue().PhoneBookNames, (QStringList{"Home", "Office"}));
    f.messages.clear();
    r->FormShow();
    ui<QLineEdit>(r, "edtNewName")->setText(QStringLiteral(" "));
    r->btnOKClick();
    QCOMPARE(f.messages.texts(), QStringList{"You did not enter a name for the Phone Book."});
    QCOMPARE(f.t.db.tableNames(), tables);
}

namespace {
void fillMany(TestDatabase &t, const QString &book, int n)
{
    // Fills a book with n entries, one number each. All rows go into one transaction: as separate
    // statements each would be committed and synced by itself, which makes thousands of rows slow.
    // Without the commit at the end the rows would not be kept.
    t.addBook(book);
    Transaction tx(t.db);
    for (int i = 1; i <= n; ++i) {
        t.addEntry(book, i, QStringLiteral("Name%1").arg(i), QStringLiteral("First"), QStringLiteral("Company %1").arg(i % 50),
                   QStringLiteral("City"));
        // The running number is padded to four digits, so entry 7 gets 6175550007 and entry 2000
        // gets 6175552000, ten digits each time. The modulo keeps the length from 10000 on, where
        // the numbers begin to repeat.
        t.addNumber(book, i, QStringLiteral("617555%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
    }
    tx.commit();
}
} // namespace

// Deleting rows leaves free pages inside a SQLite file, so after 2800 of 3000 entries are gone the
// file is much larger than its contents need. Pack must make it smaller, keep the former file
// beside it, and leave no working copy under the new file's name.
void TestApp::packReplacesFileAndKeepsOld()
{
    AppFixture f;
    fillMany(f.t, QStringLiteral("Home"), 3000);
    f.t.addBook(QStringLiteral("Work"));
    f.t.db.execute(QStringLiteral("DELETE FROM \"PhoneBook_Home\" WHERE EntryID > 200"));
    f.t.db.execute(QStringLiteral("DELETE FROM \"PhoneNumbers_Home\" WHERE EntryID > 200"));
    // Closed before the size is taken and before the program starts, so that the fixture's own
    // connection does not hold the file that Pack is about to replace.
    f.t.db.close();
    const qint64 sizeBefore = QFileInfo(f.t.database()).size();
    TMain &m = f.start();
    m.PackDatabase1Click();
    QCOMPARE(f.messages.texts(), (QStringList{"Are you sure you wish to PACK the database now?", "The Phone Book database has been PACKED."}));
    QVERIFY(QFileInfo(f.t.database()).size() < sizeBefore);
    QCOMPARE(QFileInfo(f.t.appDir() + kOldFile).size(), sizeBefore);
    QVERIFY(!QFile::exists(f.t.appDir() + kNewFile));
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    // The book opens on an entry that survived the deletion, and its one number must have come
    // along with it.
    QCOMPARE(ui<QListWidget>(b, "lbPhoneNumbers")->count(), 1);
    QVERIFY(f.open(QStringLiteral("Work")));
    m.CloseAll1Click();
    QCoreApplication::processEvents();
    // A second pack keeps the file as it was before it.
    const qint64 packed = QFileInfo(f.t.database()).size();
    // The kept file now has to be the one the first pack made, not the original of 3000 entries:
    // only one generation is kept, the one just before the latest run.
    m.PackDatabase1Click();
    QCOMPARE(QFileInfo(f.t.appDir() + kOldFile).size(), packed);
    // Opened anew because the path now leads to another file than the one the fixture had open
    // before.
    f.t.db.open(f.t.database());
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 200);
}

// No to the question leaves the folder as it was, with no kept file. Then the database is moved
// away under the running program, and Repair, confirmed this time, must report that it cannot be
// found instead of making an empty one.
void TestApp::packAnswersAndMissingFile()
{
    AppFixture f;
    f.t.db.close();
    TMain &m = f.start();
    f.messages.answers = {false};
    m.PackDatabase1Click();
    QCOMPARE(f.messages.said.size(), 1);
    QVERIFY(!QFile::exists(f.t.appDir() + kOldFile));
    QFile::rename(f.t.database(), f.t.appDir() + QStringLiteral("elsewhere"));
    f.messages.clear();
    m.RepairDatabase1Click();
    QCOMPARE(f.messages.texts(), (QStringList{"Are you sure you wish to REPAIR the database now?",
                                              "ERROR - Phone Book database cannot be found."}));
}

namespace {
// The step that failAt lets fail. It is a plain variable so that the test can choose the step
// without failAt having to carry any state; it is set before the function is handed to the store.
MaintenanceStep g_failAt;
bool failAt(MaintenanceStep s) { return s == g_failAt; }
} // namespace

// Ten rows: five steps, each for Pack and for Repair. The loop index is cast to MaintenanceStep in
// the test, so the names here must stand in the order of that enumeration's values, and a new step
// needs both a name and a larger bound.
void TestApp::packSurvivesEveryFailedStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("repair");
    const char *names[] = {"compact", "check", "keep old", "replace", "reopen"};
    for (int s = 0; s < 5; ++s) {
        QTest::addRow("pack, %s", names[s]) << s << false;
        QTest::addRow("repair, %s", names[s]) << s << true;
    }
}

// Whatever step fails, the user must end with a whole database, an open connection and no working
// copy in the folder. The last part runs Pack again without a fault, to show that the failed run
// left nothing that stands in the way of the next.
void TestApp::packSurvivesEveryFailedStep()
{
    QFETCH(int, step);
    QFETCH(bool, repair);
    AppFixture f;
    fillMany(f.t, QStringLiteral("Home"), 50);
    f.t.db.close();
    // A copy left by an earlier failed run must not block this one.
    QFile stale(f.t.appDir() + kNewFile);
    // The content is not a database at all, so a run that tried to go on from an existing copy,
    // rather than make its own, would trip over it.
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    TMain &m = f.start();
    g_failAt = MaintenanceStep(step);
    setMaintenanceFault(failAt);
    repair ? m.RepairDatabase1Click() : m.PackDatabase1Click();
    // Taken out at once: the functions called further down go through the same steps, and the
    // final Pack has to succeed.
    setMaintenanceFault(nullptr);
    // When only the reopening fails, the file has already been replaced, so the message about a
    // failed pack or repair is not expected in that row. The state of the file and the connection
    // is still checked.
    const bool reopenOnly = step == int(MaintenanceStep::Reopen);
    if (!reopenOnly)
        QCOMPARE(f.messages.last(), (repair ? QStringLiteral("Error while trying to repair Phone Book database.")
                                            : QStringLiteral("Error while trying to pack Phone Book database."))
                                        + QStringLiteral("\nThe cause: Injected failure."));
    QVERIFY(!QFile::exists(f.t.appDir() + kNewFile));
    // The program goes on without a restart, on a whole file.
    QVERIFY(m.PhoneDb().isOpen());
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    {
        store::Database after; // the file in place now, not the one the fixture opened
        after.open(f.t.database());
        QCOMPARE(after.scalar(QStringLiteral("SELECT count(*) FROM \"PhoneBook_Home\"")).toInt(), 50);
    }
    m.CloseAll1Click();
    QCoreApplication::processEvents();
    f.messages.clear();
    m.PackDatabase1Click();
    QCOMPARE(f.messages.last(), QStringLiteral("The Phone Book database has been PACKED."));
}

namespace {
// Writes garbage over one page of the file.
void damagePage(const QString &path, qint64 page, int pageSize)
{
    // SQLite counts pages from 1, so page 3 of a file with 4096-byte pages starts at byte 8192.
    // Only that page is overwritten, and the file keeps its length. The file must not be open in a
    // connection at this time, or a cached page could hide the damage.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek((page - 1) * pageSize);
    QByteArray junk(pageSize, '\0');
    // Gives 11, 48, 85, 122 and so on, wrapping at 256; the eighth byte is 14. The pattern is
    // fixed, so runs are alike, and it starts with 11, which is not one of the values that mark a
    // B-tree page in a SQLite file, so the page cannot be taken for a valid one.
    for (int i = 0; i < pageSize; ++i)
        junk[i] = char((i * 37 + 11) % 256);
    file.write(junk);
}
} // namespace

// An index holds only copies of what is in the table, so damage to an index page must cost
// nothing: all 2000 entries and 2000 numbers are reported as recovered, and the rebuilt file
// passes SQLite's integrity check.
void TestApp::repairDamagedIndex()
{
    AppFixture f;
    fillMany(f.t, QStringLiteral("Home"), 2000);
    const int pageSize = f.t.db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    // dbstat is SQLite's virtual table that lists the pages of each table and index. It is asked
    // while the file is still whole and open; a leaf page is taken because leaves carry the index
    // entries themselves.
    const qint64 page = f.t.db.scalar(QStringLiteral("SELECT max(pageno) FROM dbstat WHERE name = '~PhoneBook_Home.LastName' AND pagetype = 'leaf'")).toLongLong();
    f.t.db.close();
    damagePage(f.t.database(), page, pageSize);
    TMain &m = f.start();
    // A start reads the file too; damage in an index must not keep the program from coming up,
    // since Repair is reached only from its menu.
    QVERIFY(m.started());
    m.RepairDatabase1Click();
    QCOMPARE(f.messages.last(),
             QStringLiteral("The Phone Book database has been REPAIRED.\n"
                            "The file was damaged; every row still whole in it was copied.\n"
                            "Phone books (1):\n"
                            "  \"Home\": 2000 entries recovered, 0 lost; 2000 phone numbers recovered, 0 lost.\n"
                            "The file as it was is kept as OldPB.mdb; Pack and Repair ask before they replace it."));
    f.t.db.open(f.t.database());
    QCOMPARE(f.t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 2000);
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home")), 2000);
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
}

void TestApp::repairDamagedDataPage()
{
    AppFixture f;
    fillMany(f.t, QStringLiteral("Home"), 2000);
    const int pageSize = f.t.db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    // Takes the sixth leaf page of the table in file order. The book has 2000 entries so that
    // there are enough leaves for this offset; with a handful of rows the query would find no
    // page.
    const qint64 page = f.t.db.scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'PhoneBook_Home' AND pagetype = 'leaf' "
                                                     "ORDER BY pageno LIMIT 1 OFFSET 5")).toLongLong();
    // ncell is the number of cells on the page, and on a leaf of a table each cell is one row, so
    // this is how many entries the damage will cost. If it were 40, the report would have to say
    // 1960 recovered and 40 lost, and the 40 numbers of those entries would be kept.
    const qint64 onPage = f.t.db.scalar(QStringLiteral("SELECT ncell FROM dbstat WHERE pageno = ?1"), {page}).toLongLong();
    f.t.db.close();
    damagePage(f.t.database(), page, pageSize);
    TMain &m = f.start();
    m.RepairDatabase1Click();
    const qint64 kept = 2000 - onPage;
    QCOMPARE(f.messages.last(),
             QStringLiteral("The Phone Book database has been REPAIRED.\n"
                            "The file was damaged; every row still whole in it was copied.\n"
                            "Phone books (1):\n"
                            "  \"Home\": %1 entries recovered, %2 lost; 2000 phone numbers recovered, 0 lost. The %2 "
                            "phone numbers of %2 lost entries are kept under entries named \"Recovered numbers\".\n"
                            "The file as it was is kept as OldPB.mdb; Pack and Repair ask before they replace it.")
                 .arg(kept)
                 .arg(onPage));
    f.t.db.open(f.t.database());
    QCOMPARE(f.t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Every row but those of the damaged page is still there; the numbers of the lost entries
    // stay under entries of their own, so that no new entry takes a lost person's numbers.
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home"), QStringLiteral("LastName LIKE 'Name%'")), kept);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home"), QStringLiteral("LastName = 'Recovered numbers'")), onPage);
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home")), 2000);
    // No number may point to an entry that does not exist: such a number would be out of reach,
    // and would fall to whichever new entry was given that EntryID later.
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home"), QStringLiteral("EntryID NOT IN (SELECT EntryID FROM \"PhoneBook_Home\")")), 0);
    QVERIFY(QFile::exists(f.t.appDir() + kOldFile));
    // The user finds them in the book, each with its number.
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    // The book is sorted by last name, and "Recovered numbers" comes after the names that begin
    // with "Name", so the last entry is one of those that Repair made.
    b->MoveToLast();
    QCOMPARE(ui<QLineEdit>(b, "edtLastName")->text(), QStringLiteral("Recovered numbers"));
    QCOMPARE(ui<QListWidget>(b, "lbPhoneNumbers")->count(), 1);
}

void TestApp::damagedKeptFileIsReplacedOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("repair");
    QTest::newRow("pack") << false;
    QTest::newRow("repair") << true;
}

// OldPB.mdb that holds a damaged file is what Repair could not recover: Pack and Repair replace
// it only when the user says so.
void TestApp::damagedKeptFileIsReplacedOnlyWhenAllowed()
{
    // First a repair of a damaged file puts the damaged one in the place of the kept file. Then
    // the same command is run three times: refused at the second question, allowed at it, and once
    // more when the kept file is whole. The hashes show which file lies where after each.
    QFETCH(bool, repair);
    AppFixture f;
    fillMany(f.t, QStringLiteral("Home"), 2000);
    const int pageSize = f.t.db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    const qint64 page =
        f.t.db
            .scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'PhoneBook_Home' AND pagetype = 'leaf' "
                                   "ORDER BY pageno LIMIT 1 OFFSET 5"))
            .toLongLong();
    f.t.db.close();
    damagePage(f.t.database(), page, pageSize);
    TMain &m = f.start();
    m.RepairDatabase1Click();
    QVERIFY(f.messages.last().startsWith(QLatin1String("The Phone Book database has been REPAIRED.")));
    // Hashes of the kept damaged file and of the repaired database, taken right after the repair.
    // What happens later is judged by comparing whole contents with these two, which catches a
    // replacement even when the sizes are equal.
    const QByteArray damaged = fileHash(f.t.appDir() + kOldFile);
    const QByteArray repaired = fileHash(f.t.database());
    const QString word = repair ? QStringLiteral("REPAIR") : QStringLiteral("PACK");
    const QString question =
        QStringLiteral("OldPB.mdb holds a damaged database file, as it was before a repair: rows that the "
                       "repair could not recover may still be read from it. If you %1 the database now, "
                       "OldPB.mdb is replaced and those rows are gone for good. To keep it, answer No and "
                       "copy OldPB.mdb to another folder first.\n\nDo you want to %1 the database anyway?")
            .arg(word);
    const auto run = [&] { repair ? m.RepairDatabase1Click() : m.PackDatabase1Click(); };
    f.messages.clear();
    // The answers are used up in order: yes to the usual question, no to the one about the kept
    // file. Exactly these two texts may appear, and neither file may change, so the No has to stop
    // the command before it touches anything.
    f.messages.answers = {true, false};
    run();
    QCOMPARE(f.messages.texts(),
             (QStringList{QStringLiteral("Are you sure you wish to %1 the database now?").arg(word), question}));
    QCOMPARE(fileHash(f.t.appDir() + kOldFile), damaged);
    QCOMPARE(fileHash(f.t.database()), repaired);
    f.messages.clear();
    f.messages.answers = {true, true};
    run();
    // Three messages: the two questions and the result.
    QCOMPARE(f.messages.said.size(), 3);
    QCOMPARE(f.messages.said[1].text, question);
    QVERIFY(fileHash(f.t.appDir() + kOldFile) != damaged); // the file as it was before this run
    // Pack keeps the database it replaces byte for byte, so the kept file must now equal the
    // repaired one. For Repair only the difference from the damaged file is checked.
    if (!repair)
        QCOMPARE(fileHash(f.t.appDir() + kOldFile), repaired);
    // A whole kept file is replaced without a question, as before.
    f.messages.clear();
    run();
    // One question and the result: the kept file is no longer a damaged one, so the extra question
    // must not come.
    QCOMPARE(f.messages.said.size(), 2);
    // The word is built into the text: "PACK" gives "PACKED" and "REPAIR" gives "REPAIRED".
    QVERIFY(f.messages.last().startsWith(QStringLiteral("The Phone Book database has been %1ED.").arg(word)));
}

void TestApp::utilitiesGreyedWhileBookOpen()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    f.open(QStringLiteral("Home"));
    QVERIFY(!ui<QMenu>(&m, "Utilities1")->isEnabled());
    m.PackDatabase1Click(); // reached anyway: does nothing
    // Not even the question whether to go on may come, since the command has to stop before it
    // while a book is open.
    QVERIFY(f.messages.said.isEmpty());
    QVERIFY(!QFile::exists(f.t.appDir() + kOldFile));
}


// The program's folder is given as a key word, or as a path when it starts with a slash. Beside
// the program means that the database goes into that same folder; otherwise it goes into the
// user's data folder, which must then exist afterwards.
void TestApp::databaseBesideProgramOrInDataFolder_data()
{
    QTest::addColumn<QString>("folder"); // where the program lies
    QTest::addColumn<bool>("beside");    // its database beside it, else in the data folder
    QTest::newRow("a folder it may write") << "writable" << true;
    QTest::newRow("a folder that already holds one") << "holds one" << true;
    QTest::newRow("a folder that cannot be written") << "missing" << false;
    QTest::newRow("a folder installed programs share") << "/usr/bin/" << false;
}

void TestApp::databaseBesideProgramOrInDataFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, beside);
    QStandardPaths::setTestModeEnabled(true); // the data folder under ~/.qttest, never the user's own
    TestDir t;
    QString dir = t.appDir();
    // The temporary QFile only has to create the file, which stays empty: the choice of the folder
    // is expected to depend on whether a file of that name is there, and its contents are not read
    // here.
    if (folder == QLatin1String("holds one"))
        QFile(dir + kDatabaseFile).open(QIODevice::WriteOnly);
    else if (folder == QLatin1String("missing"))
        dir = t.regularFile(QStringLiteral("file")) + QStringLiteral("/below/"); // no folder can be there
    else if (folder.startsWith(QLatin1Char('/')))
        dir = folder;
    // For the row with /usr/bin/ the data folder is expected for every user, also for root, who
    // could write there. A test for write permission alone would therefore not be enough to pass.
    const QString chosen = startup::defaultDatabase(dir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(chosen, beside ? dir + kDatabaseFile : QDir(data).filePath(kDatabaseFile));
    if (!beside)
        QVERIFY(QFileInfo(data).isDir()); // made when missing
}

void TestApp::otherDatabaseFileByName()
{
    // The program is given a file name other than the usual one. Everything that goes with the
    // database has to follow that name: the start, the path it reports, Pack, and the kept file
    // beside it. The usual file must not appear in the folder.
    TestDir t;
    const QString file = t.appDir() + QStringLiteral("contacts.db");
    ScriptedMessages messages;
    {
        // The window lives in a block of its own so that it has let go of the database before the
        // files are looked at.
        TMain m(t.appDir(), &messages, nullptr, QStringLiteral("contacts.db"));
        QVERIFY(m.started());
        QCOMPARE(m.databasePath(), file);
        // Pack works on it too, and keeps the old file beside it.
        m.PackDatabase1Click();
        QCOMPARE(messages.last(), QStringLiteral("The Phone Book database has been PACKED."));
        QVERIFY(QFile::exists(t.appDir() + kOldFile));
        QVERIFY(m.PhoneDb().isOpen());
    }
    QVERIFY(QFile::exists(file));
    QVERIFY(!QFile::exists(t.database()));
    // The command line names it; relative names are taken from the current folder.
    const startup::Options o = startup::parse({QStringLiteral("ondrevo"), QStringLiteral("--database"), file}, t.appDir());
    QVERIFY(!o.done);
    QCOMPARE(o.database, file);
    const startup::Options bad = startup::parse({QStringLiteral("ondrevo"), QStringLiteral("--no-such-option")}, t.appDir());
    QVERIFY(bad.done);
    QCOMPARE(bad.exitCode, 2);
}

void TestApp::settingsKeepPlacesOrderAndPaper()
{
    TestDir settingsDir;
    // Sends the settings to a temporary folder so that the user's own are neither read nor
    // changed. This has to happen before the program makes its QSettings object, which fixes its
    // path when it is created.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.dir.path());
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    // QSettings takes both slashes as separators between groups and keys, so a book of this name
    // needs an encoded key. It is opened and closed with the others, so its place is written too.
    f.t.addBook(QStringLiteral("a/b\\c")); // a name with the settings' own separators
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QString(), QStringLiteral("Zeta"));
    f.t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Baker"), QString(), QStringLiteral("Alpha"));
    QRect geometry;
    {
        TMain &m = f.start();
        m.restoreSettings();
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.resize(780, 600); // larger than at the start, and on the screen (offscreen is 800 wide)
        QCoreApplication::processEvents();
        geometry = m.geometry();
        TPhoneBook *b = f.open(QStringLiteral("Home"));
        ui<QAction>(b, "CompanyIndex")->trigger();
        // The parent of the book is its frame in the window area; that is what has a position,
        // while the book itself fills the frame.
        b->parentWidget()->move(40, 30);
        QVERIFY(f.open(QStringLiteral("a/b\\c")));
        m.printer().setPageSize(QPageSize(QPageSize::A5));
        m.printer().setPageOrientation(QPageLayout::Landscape);
        // No printer dialog runs in this test, so the two values are put into the settings
        // directly, under the keys that the next start has to read.
        m.settings()->setValue(QStringLiteral("printer/pageSize"), int(QPageSize::A5));
        m.settings()->setValue(QStringLiteral("printer/orientation"), int(QPageLayout::Landscape));
        m.close();
    }
    // The first window must be gone before the second is made, so that the second start learns of
    // the places and the order only from what was written to the file.
    f.main.reset();
    TMain &again = f.start();
    again.restoreSettings();
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // Only the size is compared; the position may be changed by the window system or by fitting
    // the frame to the screen.
    QCOMPARE(again.size(), geometry.size());
    QCOMPARE(again.printer().pageLayout().pageSize().id(), QPageSize::A5);
    QCOMPARE(again.printer().pageLayout().orientation(), QPageLayout::Landscape);
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(ui<QAction>(b, "CompanyIndex")->isChecked());
    QCOMPARE(ui<QLineEdit>(b, "edtLastName")->text(), QStringLiteral("Baker")); // Alpha comes first by company
    // The place of the book's window was set by hand to 40, 30 in the first run, so finding it
    // here shows that it was stored by book and used again on opening.
    QCOMPARE(b->parentWidget()->pos(), QPoint(40, 30));
    again.close();
}

// Puts a file of control characters, a cut-off section name and values of the wrong kind where the
// program looks for its settings. The start must work all the same, a book must open, and the
// paper must fall back to portrait.
void TestApp::brokenSettingsFileIsIgnored()
{
    TestDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.dir.path());
    QDir().mkpath(settingsDir.dir.path() + QStringLiteral("/Ondrevo"));
    // QSettings builds the path from the organisation and the program name, so the file has to lie
    // in a folder Ondrevo under the path set above and be called Ondrevo.ini. Under another name
    // it would not be read and the test would prove nothing.
    QFile broken(settingsDir.dir.path() + QStringLiteral("/Ondrevo/Ondrevo.ini"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\x01\x02[main\ngeometry=@ByteArray(\\xff\\xfe)\nprinter/pageSize=9999\nprinter/orientation=banana\n"
                 "[books]\n6b=@Point(zz)\n");
    broken.close();
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    m.restoreSettings();
    QVERIFY(m.started());
    QVERIFY(f.open(QStringLiteral("Home")));
    QCOMPARE(m.printer().pageLayout().orientation(), QPageLayout::Portrait);
    m.close();
}

void TestApp::aboutShowsDatabaseInUse()
{
    AppFixture f;
    TMain &m = f.start();
    // About1Click comes back only when the dialog is closed, so the closing is arranged first. The
    // dialog is a child of the frame and still exists afterwards, so its label can be read after
    // it is closed.
    whenModal([](QWidget *w) { w->close(); });
    m.About1Click();
    QVERIFY(ui<QLabel>(ui<TAboutPB>(&m, "AboutPB"), "lblDatabase")->text().contains(f.t.database()));
}

// Screen readers announce a control by its accessible name and explain it by its description. This
// test goes through the frame, an open book and the dialogs, and asks Qt's accessibility interface
// what it would report for each control.
void TestApp::everyControlHasAnAccessibleName()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    m.show();
    QVERIFY(f.open(QStringLiteral("Home")));
    QStringList unnamed, undescribed;
    // Every control of the frame, the phone book window and the dialogs (children of the frame).
    for (QWidget *w : m.findChildren<QWidget *>()) {
        // Scroll bars and the widgets inside combo boxes and lists are reached through the control
        // they belong to. The last condition looks two levels up because a combo box's popup list
        // sits in a container of its own.
        if (qobject_cast<QScrollBar *>(w) || qobject_cast<QComboBox *>(w->parentWidget())
            || qobject_cast<QAbstractItemView *>(w->parentWidget()) || (w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()->parentWidget())))
            continue; // parts of a control, not controls
        // Line edits and lists take input or hold a choice, so they need a description as well as
        // a name. Buttons and combo boxes need only the name, and other widgets are passed over.
        const bool box = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w);
        if (!box && !qobject_cast<QAbstractButton *>(w) && !qobject_cast<QComboBox *>(w))
            continue;
        if (w->objectName() == QLatin1String("btnHelp") || w->objectName().startsWith(QLatin1String("qt_")))
            continue; // never shown, or a part of Qt's own (the menu bar's overflow button)
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        QVERIFY(face);
        const QString id = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // Faults are collected as name@window rather than checked one by one, so a single run
        // lists all the controls that still lack a text instead of stopping at the first.
        if (face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << id + QLatin1Char('@') + w->window()->objectName();
        if (box && face->text(QAccessible::Description).trimmed().isEmpty())
            undescribed << id + QLatin1Char('@') + w->window()->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(QLatin1String(", "))));
    m.close();
}

// The icons are drawn from shapes, not loaded as pictures, so they have to take their colour from
// the palette and their detail from the screen's density. Each is drawn once on a dark palette and
// once on the usual one.
void TestApp::picturesFollowPaletteAndScale()
{
    const QPalette before = QApplication::palette();
    // Returns the darkest and the lightest grey value in a picture. Pixels with an alpha below 200
    // are left out: the smoothed edges of a line are partly see-through, and their colour says
    // little about the ink.
    auto inkOf = [](const QImage &image) {
        int darkest = 255, lightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 200)
                    continue;
                darkest = std::min(darkest, qGray(c.rgb()));
                lightest = std::max(lightest, qGray(c.rgb()));
            }
        return std::pair{darkest, lightest};
    };
    for (const char *name : {"Close", "First", "Prev", "Next", "Last", "Search", "Tag"}) {
        QPalette dark = before;
        dark.setColor(QPalette::Button, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
        QApplication::setPalette(dark);
        // One icon object is used under both palettes. It is made while the dark one is set and
        // asked again after the change, so it passes only if it looks at the palette when it is
        // drawn and does not keep its first picture.
        const QIcon icon = VectorIcon(QString::fromLatin1(name));
        // Drawn anew for a screen of twice the density: twice the pixels, not a blown-up picture.
        const QPixmap twice = icon.pixmap(QSize(16, 16), 2.0);
        QCOMPARE(twice.deviceIndependentSize().toSize(), QSize(16, 16));
        QCOMPARE(twice.size(), QSize(32, 32));
        // The button text is grey 240 here, so even the darkest solid pixel must be above 180. Ink
        // left in a dark colour would be far below.
        QVERIFY2(inkOf(twice.toImage()).first > 180, name); // light ink on the dark toolbar
        QApplication::setPalette(before);
        QVERIFY2(inkOf(icon.pixmap(16, 16).toImage()).second < 120, name); // dark ink on a light one
    }
}

void TestApp::dialogsShowTheirWholeTexts_data()
{
    // The sizes go beyond the usual one because texts grow with the font while a box placed by
    // fixed coordinates does not; the larger sizes show whether the dialogs make room.
    QTest::addColumn<double>("points"); // 0: the platform's font, as the places were made for
    QTest::addRow("platform font") << 0.0;
    QTest::addRow("12 pt") << 12.0;
    QTest::addRow("14 pt") << 14.0;
    QTest::addRow("18 pt") << 18.0;
}

void TestApp::dialogsShowTheirWholeTexts()
{
    QFETCH(double, points);
    wholetexts::checkWholeTexts(points);
}

// A file from someone else with triggers on editing, adding and printing, and a view: the user
// hears of them at start, and none of them runs.
void TestApp::foreignTriggersAndViewsNeverRun()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addBook(QStringLiteral("Work"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    f.t.addEntry(QStringLiteral("Work"), 1, QStringLiteral("Worker"));
    f.t.db.close();
    int exitCode = -1;
    // The triggers and the view are made by a separate SQLite tool, with the fixture's connection
    // closed, just as a file prepared elsewhere would bring them. Each trigger would damage or
    // change the book Work, which the test itself never edits, so any change there shows that one
    // ran.
    const QString out = sqliteTool(
        f.t.database(),
        QStringLiteral("CREATE TRIGGER \"Wipe\" AFTER UPDATE ON \"PhoneBook_Home\" BEGIN DELETE FROM \"PhoneBook_Work\"; END;\n"
                       "CREATE TRIGGER \"OnAdd\" AFTER INSERT ON \"PhoneBook_Home\" BEGIN DELETE FROM \"PhoneBook_Work\"; END;\n"
                       "CREATE TRIGGER \"OnPrint\" AFTER INSERT ON \"ReportBase\" "
                       "BEGIN UPDATE \"PhoneBook_Work\" SET LastName = 'Printed'; END;\n"
                       "CREATE VIEW \"<b>Look</b>\" AS SELECT * FROM \"PhoneBook_Work\";\n"),
        &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(out));
    TMain &m = f.start();
    QVERIFY(m.started());
    QCOMPARE(f.messages.said.size(), 1);
    const QString said = f.messages.last();
    // The single message must name all four objects, in quotes, and say what the program does
    // about them. The view's name contains markup on purpose; it has to be shown letter for
    // letter.
    for (const char *part : {"trigger \"Wipe\"", "trigger \"OnAdd\"", "trigger \"OnPrint\"", "view \"<b>Look</b>\"",
                             "did not make", "never runs them"})
        QVERIFY2(said.contains(QLatin1String(part)), qPrintable(said));
    f.t.db.open(f.t.database());

    m.show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    QVERIFY(QTest::qWaitForWindowActive(&m));
    // Edits the way a person does, with a click, a selected text, typing and Tab, so that the save
    // goes the program's normal way. It updates a row of Home, which is what the trigger Wipe
    // waits for.
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Boston")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    // Adds an entry, the event for OnAdd; filling the report tables further down is the event for
    // OnPrint.
    ui<QToolButton>(&m, "btnAdd")->click();
    QCOMPARE(f.t.count(entryTable(QStringLiteral("Home"))), 2);
    report::FillReportTables(m.PhoneDb(), QStringLiteral("Home"));
    QCOMPARE(f.t.count(QStringLiteral("ReportBase")), 2);
    // Wipe and OnAdd would have emptied this table, and OnPrint would have renamed its one entry.
    // The entry is still there under its own name, so none of the three ran.
    QCOMPARE(f.t.count(entryTable(QStringLiteral("Work"))), 1);
    QCOMPARE(f.t.field(QStringLiteral("Work"), 1, QStringLiteral("LastName")), QStringLiteral("Worker"));
    QCOMPARE(f.messages.said.size(), 1);
    // The objects stay in the file as they were.
    QCOMPARE(f.t.db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')")).toInt(), 4);
    m.close();
}

void TestApp::packAndRepairKeepLinkModeAndOwner_data()
{
    QTest::addColumn<bool>("repair");
    QTest::newRow("pack") << false;
    QTest::newRow("repair") << true;
}

// PhoneBook.mdb a symbolic link to a private file elsewhere: the link still points there after
// the command, the file keeps its mode (and, where the test may change it, its owner), and later
// edits reach it.
void TestApp::packAndRepairKeepLinkModeAndOwner()
{
    QFETCH(bool, repair);
    AppFixture f;
    fillMany(f.t, QStringLiteral("Home"), 20);
    f.t.db.close();
    QTemporaryDir elsewhere;
    const QString real = elsewhere.path() + QStringLiteral("/private.mdb");
    // The file is moved to another folder and a link put in its place. A command that simply
    // renamed a new file over the database path would replace the link with a plain file, and the
    // private file would stay as it was.
    QVERIFY(QFile::rename(f.t.database(), real));
    QVERIFY(QFile::link(real, f.t.database()));
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    // Only root may give a file to another user, so the check of the owner runs only then; the
    // link and the mode are checked for everybody.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(real.toLocal8Bit().constData(), 65534, 65534), 0);
    TMain &m = f.start();
    QVERIFY(m.started());
    repair ? m.RepairDatabase1Click() : m.PackDatabase1Click();
    QCOMPARE(f.messages.last(), repair ? QStringLiteral("The Phone Book database has been REPAIRED.")
                                       : QStringLiteral("The Phone Book database has been PACKED."));
    QVERIFY(QFileInfo(f.t.database()).isSymLink());
    QCOMPARE(QFileInfo(f.t.database()).symLinkTarget(), real);
    struct stat st {};
    QCOMPARE(::stat(real.toLocal8Bit().constData(), &st), 0);
    // 07777 keeps the permission bits and drops the file type that stat returns in the same field.
    // Owner read and write alone is 0600, as set above.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    if (root) {
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
    }
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    ui<QToolButton>(&m, "btnAdd")->click();
    // Opened through the real path and not the link. The 20 entries from the start and the one
    // just added make 21, so the edit after the command reached the file the link points to.
    Database other;
    OpenPhoneDatabase(other, real);
    QCOMPARE(other.scalar(QStringLiteral("SELECT count(*) FROM \"PhoneBook_Home\"")).toInt(), 21);
    m.close();
}

// Window > Tile with many phone book windows: the frame stays within the screen.
void TestApp::tileKeepsFrameOnScreen()
{
    // Nine windows need more room than the frame has at its starting size, so tiling them could
    // make the frame grow past the screen. Only the size is checked here; the frame's position has
    // a test of its own further down.
    AppFixture f;
    for (int i = 1; i <= 9; ++i)
        f.t.addBook(QStringLiteral("Book %1").arg(i));
    TMain &m = f.start();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    for (int i = 1; i <= 9; ++i)
        QVERIFY(f.open(QStringLiteral("Book %1").arg(i)));
    ui<QAction>(&m, "Tile1")->trigger();
    QCoreApplication::processEvents();
    const QSize screen = m.screen()->size();
    QVERIFY2(m.width() <= screen.width() && m.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2 on a %3x%4 screen").arg(m.width()).arg(m.height()).arg(screen.width()).arg(screen.height())));
    m.close();
}

namespace {
// Answers the dialogs a command shows, one after the other, as a person does: each new one is
// made active and its keys typed, or its OK or Yes clicked (the next one may open while the keys are
// being handled).
void answerInTurn(QStringList steps, int tries = 1000)
{
    // Works through the list by timers, one step for each dialog. A look every 10 ms and 1000
    // tries give each step at least ten seconds, since the count starts afresh when a step has
    // been taken.
    if (steps.isEmpty())
        return;
    if (tries == 0) {
        // Never left waiting: a dialog no step reached is closed, and the test fails on its text.
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
        return;
    }
    QTimer::singleShot(10, [steps, tries]() mutable {
        // A dialog is known by a mark, not by its address: the next message box is often made
        // where the last one was.
        // A progress dialog is waited out, as a person does; it asks nothing.
        QWidget *w = QApplication::activeModalWidget();
        // Looks again later when there is no dialog, when it is still the one already answered, or
        // when it is a progress dialog. The dialog may stay open for a moment after its key was
        // sent, so without the mark it would use up the next step too.
        if (!w || !w->isVisible() || w->property("answeredInTurn").toBool() || qobject_cast<QProgressDialog *>(w)) {
            answerInTurn(steps, tries - 1);
            return;
        }
        if (!person::activate(w)) { // not active yet (a busy machine): tried again
            answerInTurn(steps, tries - 1);
            return;
        }
        w->setProperty("answeredInTurn", true);
        const QString keys = steps.takeFirst();
        // The next step is set up before this one's keys are sent. A key such as Enter may open
        // the next dialog from inside its own handling and come back only when that one is closed,
        // so a step set up afterwards would come too late.
        answerInTurn(steps);
        auto *box = qobject_cast<QMessageBox *>(w);
        // Real clicks are used where the default button is not the wanted one or has to be hit on
        // purpose; all other steps are keys, sent to the dialog that was just made active.
        if (box && keys == QLatin1String("<click ok>"))
            person::click(box->button(QMessageBox::Ok));
        else if (box && keys == QLatin1String("<click yes>"))
            person::click(box->button(QMessageBox::Yes));
        else
            person::runKeys(keys);
    });
}
} // namespace

// Each row lists one answer for each dialog in the order they appear. New, for example, gets the
// name and Enter in its dialog and then Enter for the message. In the import rows, Yes puts the
// card into Home, while Escape counts as No and makes a new book named Cards after the file.
void TestApp::focusComesBackAfterEveryMessage_data()
{
    QTest::addColumn<QString>("command");   // the menu item
    QTest::addColumn<bool>("bookOpen");     // book Home open and active before it
    QTest::addColumn<QStringList>("steps"); // the keys for each dialog and message in turn
    QTest::addColumn<QString>("said");      // part of the last message
    QTest::newRow("New") << "New1" << true << QStringList{"Fresh<return>", "<return>"} << "has been added";
    QTest::newRow("Rename") << "Rename1" << true << QStringList{"<return>", "Older<return>", "<return>"}
                            << "has been renamed";
    QTest::newRow("Delete Phone Book") << "DeletePBTable" << true << QStringList{"<return>", "<click ok>", "<return>"}
                                       << "has been deleted";
    QTest::newRow("Delete an entry") << "Delete1" << true << QStringList{"<click yes>", "<return>"}
                                     << "record(s) deleted";
    QTest::newRow("Pack") << "PackDatabase1" << false << QStringList{"<click yes>", "<return>"} << "PACKED";
    QTest::newRow("Repair") << "RepairDatabase1" << false << QStringList{"<click yes>", "<return>"} << "REPAIRED";
    QTest::newRow("Import into the book")
        << "Import1" << true << QStringList{"<click yes>", "<return>"} << "Imported into Home: 1 entries";
    QTest::newRow("Import into a new book")
        << "Import1" << true << QStringList{"<esc>", "<return>"} << "Imported into Cards: 1 entries";
    QTest::newRow("Sync") << "Sync1" << true << QStringList{"<return>"} << "could not be reached";
}

// After a command's last message closes, the frame and its active book are the active window
// again, with the focus in the book, so that the next key works: here beside a busy loop.
void TestApp::focusComesBackAfterEveryMessage()
{
    QFETCH(QString, command);
    QFETCH(bool, bookOpen);
    QFETCH(QStringList, steps);
    QFETCH(QString, said);
    // The shell loop keeps a processor busy, so that window changes arrive late, as on a loaded
    // machine. The guard ends it however the test leaves, including after a failed check.
    QProcess busy;
    busy.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    QVERIFY(busy.waitForStarted());
    auto stopBusy = qScopeGuard([&busy] {
        busy.kill();
        busy.waitForFinished();
    });
    AppFixture f;
    fillABC(f.t);
    f.t.addBook(QStringLiteral("Old"));
    if (command == QLatin1String("Sync1")) {
        // Home is linked to a server on this machine that is not there (nothing listens on its port).
        QStandardPaths::setTestModeEnabled(true); // the link's confirmation under ~/.qttest
        // Listening for a moment lets the system choose a free port; closing it again leaves an
        // address where a connection is refused at once, so the sync fails quickly and without any
        // real server.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QUrl server(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
        probe.close();
        const carddav::Link link{server, server.resolved(QUrl(QStringLiteral("book/"))), QStringLiteral("ann"),
                                 QString()};
        // The link is stored in the database and confirmed for this user before the program
        // starts, so that the sync goes straight to the connection and does not ask first.
        carddav::saveLink(f.t.db, QStringLiteral("Home"), link);
        carddav::confirmLink(link);
    }
    TMain m(f.t.appDir(), nullptr); // the real message boxes
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    TPhoneBook *book = bookOpen ? TPhoneBook::Open(m, QStringLiteral("Home")) : nullptr;
    QVERIFY(!bookOpen || m.ActivePhoneBook() == book);
    // What Import reads: the file is chosen as the file dialog would return it.
    const QString cards = f.t.dir.filePath(QStringLiteral("Cards.vcf"));
    QFile card(cards);
    QVERIFY(card.open(QIODevice::WriteOnly));
    card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Imported;Ida;;;\r\nFN:Ida Imported\r\nEND:VCARD\r\n");
    card.close();
    m.setImportFileAsker([&cards]() -> const QString & { return cards; }); // m ends before cards
    QString lastText;
    // The text of each message box as it is shown.
    QTimer watch;
    // Looks at the open dialog every 5 ms and overwrites the text each time, so after the command
    // lastText holds what the last message said. A progress dialog or a form has neither kind of
    // text and leaves it alone.
    connect(&watch, &QTimer::timeout, &m, [&lastText] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            lastText = box->text();
        else if (auto *modal = QApplication::activeModalWidget()) // a long text is shown scrolled
            if (auto *view = modal->findChild<QPlainTextEdit *>())
                lastText = view->toPlainText();
    });
    watch.start(5);
    // Set going before the command, because the dialogs it opens hold up the call until they are
    // answered.
    answerInTurn(steps);
    QVERIFY(person::activate(&m));
    // This command is given by its key, Shift+Delete, so it also checks that the shortcut reaches
    // the frame while a book is active; the others are triggered through their menu item.
    if (command == QLatin1String("Delete1"))
        QVERIFY(person::press(Qt::Key_Delete, Qt::ShiftModifier));
    else
        m.findChild<QAction *>(command)->trigger();
    // A sync runs beside the windows: its messages come when it ends.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !m.syncRunning(), 20000);
    watch.stop();
    // Shows that the command really ran to the end the row describes; a dialog closed for lack of
    // an answer would leave another text here.
    QVERIFY2(lastText.contains(said), qPrintable(lastText));
    // Waits for the window system to hand activity back to the frame. The check has to come before
    // the one for the focus, because a window that is not active has no focus widget for the
    // application.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &m, 10000);
    // The focus is in the active book: Home, or the book New made and opened.
    if (book)
        QTRY_VERIFY_WITH_TIMEOUT(person::focus() && m.ActivePhoneBook()
                                     && m.ActivePhoneBook()->isAncestorOf(person::focus()),
                                 10000);
    // The next Ctrl+O opens its dialog at once.
    bool opened = false;
    // Registered before the key is pressed; it notes whether it is the Open dialog and closes it.
    // Ctrl+O is a shortcut of the frame, so it works only if the frame has truly become active
    // again.
    whenModal([&opened](QWidget *w) {
        opened = w->objectName() == QLatin1String("OpenTable");
        w->close(); // what the dialog does is not this test's: it is only seen to open
    });
    QVERIFY(person::press(Qt::Key_O, Qt::ControlModifier));
    QTRY_VERIFY_WITH_TIMEOUT(opened, 10000);
    m.close();
}

namespace {
// A loop on every core, beside the test, for as long as it lives.
struct BusyCores {
    std::vector<std::unique_ptr<QProcess>> loops;
    BusyCores()
    {
        for (int i = 0; i < QThread::idealThreadCount(); ++i) {
            loops.push_back(std::make_unique<QProcess>());
            loops.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            loops.back()->waitForStarted();
        }
    }
    ~BusyCores()
    {
        // Each loop is ended and waited for, so no shell goes on running into the next test, where
        // it would change the timing.
        for (auto &loop : loops) {
            loop->kill();
            loop->waitForFinished();
        }
    }
    BusyCores(const BusyCores &) = delete;
    BusyCores &operator=(const BusyCores &) = delete;
};
} // namespace

// The first row types three letters, which leaves only Clark. In the second, "Bz" is typed, the z
// is taken back and an a follows, so the box must hold "Ba" and find Baker; if the Backspace
// overtook a letter or was lost, the text would differ.
void TestApp::keysTypedAtOnceAfterSearchReachItsBox_data()
{
    QTest::addColumn<QString>("keys"); // typed right after Ctrl+F, then Enter; <bs> is Backspace
    QTest::addColumn<QString>("text"); // what the search box then holds
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("gap"); // milliseconds between the keys on X11 (offscreen they come at once)
    QTest::newRow("first letters at once") << "Cla"
                                           << "Cla"
                                           << "Clark" << 0;
    QTest::newRow("a letter taken back, 5 ms apart") << "Bz<bs>a"
                                                     << "Ba"
                                                     << "Baker" << 5;
}

// A person presses Ctrl+F and types the name at once, before the search dialog has the keyboard
// (on X11 the window manager hands it over a moment later, longer with the cores busy): every key
// reaches the search box, in order, and Enter shows the entry.
void TestApp::keysTypedAtOnceAfterSearchReachItsBox()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, gap);
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // On X11 only a tool outside the process sends keys the way a keyboard does, through the
    // server to the window that has the keyboard. Without it the test fails there instead of
    // passing untested.
    QVERIFY2(!x11 || !xdotool.isEmpty(), "xdotool types as a keyboard does on X11");
    BusyCores busy;
    AppFixture f;
    fillABC(f.t);
    TMain &m = f.start();
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    TPhoneBook *book = f.open(QStringLiteral("Home"));
    QVERIFY(book);
    // Puts the focus into a box of the book first. Keys that arrive before the search dialog is
    // ready would then land there, and the first names compared at the end would show it.
    person::click(ui<QLineEdit>(book, "edtFirstName"));
    auto *search = m.findChild<TPhoneSearch *>();
    bool closed = false;
    connect(search, &QDialog::finished, &m, [&closed] { closed = true; });
    // Never left waiting: a dialog that never got its Enter is closed, and the test fails on its text.
    QTimer stuck;
    // A limit for the whole exchange: if Enter does not reach the dialog within 30 seconds it is
    // rejected, which sets closed and lets the waits below end before their own 60 seconds.
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, search, &QDialog::reject);
    stuck.start(30000);
    // Splits the typed text into single keys. The marks stand before the dot, so "Bz<bs>a" becomes
    // B, z, Backspace, a and the mark is not broken into four letters.
    static const QRegularExpression token(QStringLiteral("<bs>|<ret>|."));
    if (x11) {
        // Real keys through the X server, to the window that has the keyboard.
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(gap),
                         QStringLiteral("ctrl+f")};
        for (auto it = token.globalMatch(keys); it.hasNext();) {
            const QString t = it.next().captured();
            args << (t == QLatin1String("<bs>") ? QStringLiteral("BackSpace") : t);
        }
        args << QStringLiteral("Return");
        QProcess typist;
        typist.start(xdotool, args);
        QVERIFY(typist.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(closed, 60000);
        typist.waitForFinished();
    } else {
        // The keys right behind Ctrl+F, all at once, to the window that has the keyboard, as a
        // window system hands them over (QTest's own key functions would wait between them).
        QTimer::singleShot(0, &m, [&keys] {
            // Run from the event loop right after Ctrl+F was pressed, so the window with the
            // keyboard may still be the frame. That is the case being tested: keys given to the
            // frame at this moment belong to the search box.
            QWindow *window = QGuiApplication::focusWindow();
            for (auto it = token.globalMatch(keys + QLatin1String("<ret>")); it.hasNext();) {
                const QString t = it.next().captured();
                // A letter's key code comes from its upper case form, so "l" gives Key_L, while
                // the text of the event keeps the case. Backspace and Enter carry no text. Shift
                // is set only for capitals, as a keyboard would report it.
                const int key = t == QLatin1String("<bs>") ? int(Qt::Key_Backspace)
                    : t == QLatin1String("<ret>")          ? int(Qt::Key_Return)
                                                           : QKeySequence(t.toUpper())[0].key();
                const QString typed = t.size() == 1 ? t : QString();
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent event(type, key, t.at(0).isUpper() ? Qt::ShiftModifier : Qt::NoModifier, typed);
                    QCoreApplication::sendEvent(window, &event);
                }
            }
        });
        // The timer was set before this line, so its keys follow as soon as the dialog's event
        // loop starts.
        QVERIFY(person::press(Qt::Key_F, Qt::ControlModifier));
        QTRY_VERIFY_WITH_TIMEOUT(closed, 60000);
    }
    QCOMPARE(ui<QLineEdit>(search, "edtSearch")->text(), text);
    // Accepted means that Enter closed the dialog; the time limit would have left it rejected. The
    // entry shown is then compared as well, since the search has to have moved the book to it.
    QCOMPARE(search->result(), int(QDialog::Accepted));
    QCOMPARE(shownLast(book), shown);
    // Nothing went into the book's boxes.
    QCOMPARE(
        f.t.db
            .scalar(QStringLiteral(
                "SELECT group_concat(FirstName, ',') FROM (SELECT FirstName FROM \"PhoneBook_Home\" ORDER BY EntryID)"))
            .toString(),
        QStringLiteral("Zoe,Yan,Xavier"));
    m.close();
}

void TestApp::closingOnAnIncompleteZipSaysSoOnce_data()
{
    QTest::addColumn<QString>("window"); // whose title bar's close button is clicked
    QTest::newRow("the book's") << "book";
    QTest::newRow("the program's") << "frame";
}

// The close button of a title bar while the ZIP box holds an incomplete ZIP: the refusal is said
// once, in one message box, and the window stays open with the focus back in the ZIP box.
void TestApp::closingOnAnIncompleteZipSaysSoOnce()
{
    // The close button is pressed where a person would press it, in the title bar of the book's
    // window or of the frame. Both ways lead through the same refusal, and a close that was
    // handled twice would say its message twice.
    QFETCH(QString, window);
    AppFixture f;
    fillABC(f.t);
    TMain m(f.t.appDir(), nullptr); // the real message boxes
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    TPhoneBook *book = TPhoneBook::Open(m, QStringLiteral("Home"));
    QVERIFY(book);
    auto *zip = ui<ZipCodeEdit>(book, "edtZipCode");
    person::click(zip, QPoint(3, 5));
    // Three digits are fewer than a ZIP code needs, so the box is in a state that may not be left.
    QVERIFY(person::type(QStringLiteral("123")));
    // Every message box shown is counted, and answered with Enter once it is active.
    QStringList said;
    QTimer answer;
    connect(&answer, &QTimer::timeout, &m, [&said] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box is counted once, by a mark on it, and only when it is active, since a key sent
        // earlier could be lost. The texts are kept in a list so that a repeated message shows up
        // as a second element.
        if (!box || !box->isVisible() || box->property("counted").toBool() || !box->isActiveWindow())
            return;
        box->setProperty("counted", true);
        said << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(5);
    auto *sub = qobject_cast<QMdiSubWindow *>(book->parentWidget());
    QVERIFY(sub);
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    QPoint where; // the close button, on the screen
    if (window == QLatin1String("book")) {
        // A subwindow draws its own title bar, so its close button is not a widget that can be
        // looked up. The style is asked where the button is, with the options filled in from the
        // subwindow's flags, state and title bar height.
        QStyleOptionTitleBar bar;
        bar.initFrom(sub);
        bar.subControls = QStyle::SC_All;
        bar.titleBarFlags = sub->windowFlags();
        bar.titleBarState = uint(sub->windowState());
        bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
        const QRect button =
            sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub);
        QVERIFY(!button.isEmpty());
        where = sub->mapToGlobal(button.center());
        if (!x11)
            QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, button.center());
    } else {
        // The window manager's button at the right end of the frame's title bar.
        const int title = m.geometry().top() - m.frameGeometry().top();
        where = QPoint(m.frameGeometry().right() - title / 2, m.frameGeometry().top() + title / 2);
        if (!x11) { // no window manager: what its button sends to the program's window
            QCloseEvent close;
            QCoreApplication::sendEvent(m.windowHandle(), &close);
        }
    }
    // Moves the real pointer and clicks, so that the window manager and Qt handle the click as
    // they would a person's. The wait for the first message comes before the wait for the tool to
    // end.
    if (x11) {
        QProcess mouse;
        mouse.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                    {QStringLiteral("mousemove"), QString::number(where.x()), QString::number(where.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY(mouse.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), 20000);
        mouse.waitForFinished();
    }
    // A second message would come while the first is shown (the close is refused inside the
    // click): once no box is left, all were said.
    QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty() && !QApplication::activeModalWidget(), 20000);
    answer.stop();
    // Exactly one text: the list would hold the same sentence twice if the refusal had been said
    // twice.
    QCOMPARE(said, QStringList{QStringLiteral("Invalid input value.  Use escape key to abandon changes")});
    QVERIFY(m.isVisible());
    QVERIFY(sub->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(person::focus(), zip, 10000);
    // Gives up the incomplete value. Otherwise the close on the next line would be refused in the
    // same way and the window would stay open at the end of the test.
    zip->revert();
    m.close();
}

// Nine windows make the frame grow, two leave more room, and the right edge is the side it would
// grow over. The row at the left edge tells growth alone apart from growth that also needs the
// frame to be moved.
void TestApp::arrangingKeepsFrameOnScreen_data()
{
    QTest::addColumn<QString>("command"); // the Window menu item
    QTest::addColumn<int>("books");
    QTest::addColumn<bool>("atRightEdge"); // the frame put against the right edge of the screen first
    QTest::newRow("Tile of nine at the right edge") << "Tile1" << 9 << true;
    QTest::newRow("Tile of nine at the left edge") << "Tile1" << 9 << false;
    QTest::newRow("Tile of two at the right edge") << "Tile1" << 2 << true;
    QTest::newRow("Cascade of nine at the right edge") << "Cascade1" << 9 << true;
}

// Tile and Cascade leave the whole frame on the screen, moved in where it grew past an edge.
void TestApp::arrangingKeepsFrameOnScreen()
{
    QFETCH(QString, command);
    QFETCH(int, books);
    QFETCH(bool, atRightEdge);
    AppFixture f;
    for (int i = 1; i <= books; ++i)
        f.t.addBook(QStringLiteral("Book %1").arg(i));
    TMain &m = f.start();
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    const QRect room = m.screen()->availableGeometry();
    // QRect's right() is the last pixel inside, one less than left plus width, hence the 1. With a
    // screen of 800 pixels from 0 and a frame 745 wide the left edge is put at 799 + 1 - 745 = 55.
    const QPoint place(atRightEdge ? room.right() + 1 - m.frameGeometry().width() : room.left(), room.top());
    m.move(place);
    // A move is only a request to the window manager, so the test waits until the frame is really
    // there before it opens books; otherwise the arranging would start from another place than the
    // row says.
    QTRY_COMPARE_WITH_TIMEOUT(m.frameGeometry().topLeft(), place, 10000);
    for (int i = 1; i <= books; ++i)
        QVERIFY(f.open(QStringLiteral("Book %1").arg(i)));
    QVERIFY(person::activate(&m));
    m.findChild<QAction *>(command)->trigger();
    // The whole frame, with its title bar and borders, must lie in the available area, which
    // leaves out panels of the desktop. It is waited for, since the frame may grow first and be
    // moved afterwards.
    QTRY_VERIFY2_WITH_TIMEOUT(room.contains(m.frameGeometry()),
                              qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8")
                                             .arg(m.frameGeometry().x())
                                             .arg(m.frameGeometry().y())
                                             .arg(m.frameGeometry().width())
                                             .arg(m.frameGeometry().height())
                                             .arg(room.x())
                                             .arg(room.y())
                                             .arg(room.width())
                                             .arg(room.height())),
                              10000);
    // Closing the windows leaves the frame where it is, on the screen (its place is what a restart takes).
    m.findChild<QAction *>(QStringLiteral("CloseAll1"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m.catalogue().OpenBookNames.isEmpty(), 10000);
    // Checked again after all the books are closed, since the frame may change its size once more
    // when the windows in it go away.
    QVERIFY(room.contains(m.frameGeometry()));
    m.close();
}

// The file tells "müller" and "MÜLLER" apart (only A to Z have a case for it): so do the lists.
// Opening one leaves the other closed, and deleting the other keeps the open one.
void TestApp::namesDifferingInNonAsciiCaseAreTwoBooks()
{
    // The two names differ only in ü and Ü apart from plain letters, which is what makes them two
    // tables for SQLite. A comparison in the program that folded Unicode case would treat them as
    // one and refuse the second, or close and delete the wrong one.
    AppFixture f;
    const QString lower = QString::fromUtf8("müller"), upper = QString::fromUtf8("MÜLLER");
    f.t.addBook(lower);
    f.t.addEntry(lower, 1, QStringLiteral("Kept"));
    TMain &m = f.start();
    ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg")->FormActivate();
    ui<QLineEdit>(ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg"), "edtPBName")->setText(upper);
    ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg")->btnOKClick();
    QCOMPARE(f.messages.last(), QStringLiteral("A new Phone Book (") + upper + QStringLiteral(") has been added."));
    QVERIFY(f.open(lower));
    QCOMPARE(m.catalogue().OpenBookNames, QStringList{lower});
    // Opening the lower case book must move only that name from the closed to the open list.
    QCOMPARE(m.catalogue().ClosedBookNames, QStringList{upper});
    ui<TDeleteTable>(&m, "DeleteTable")->FormActivate();
    // The Delete dialog offers only closed books, so with one of the two open there must be
    // exactly one line, the upper case name, and row 0 is safe to pick.
    QCOMPARE(ui<QListWidget>(ui<TDeleteTable>(&m, "DeleteTable"), "lbTables")->count(), 1);
    ui<QListWidget>(ui<TDeleteTable>(&m, "DeleteTable"), "lbTables")->setCurrentRow(0);
    ui<TDeleteTable>(&m, "DeleteTable")->btnOKClick();
    QCOMPARE(f.messages.last(), upper + QStringLiteral(" Phone Book has been deleted."));
    QVERIFY(!f.t.db.hasTable(entryTable(upper)));
    // The entry made at the start is still in the lower case book's table, so the deletion dropped
    // the tables of the other one only.
    QCOMPARE(f.t.count(entryTable(lower)), 1);
    QCOMPARE(m.catalogue().OpenBookNames, QStringList{lower});
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList{lower});
    m.CloseAll1Click();
}

void TestApp::renameChangingOnlyTheCase()
{
    // The new name equals the old one for SQLite, which ignores the case of A to Z, so a plain
    // check whether the name is taken would find the book itself and refuse. The rename has to go
    // through and change tables, indexes and lists.
    AppFixture f;
    f.t.addBook(QStringLiteral("Office"));
    f.t.addEntry(QStringLiteral("Office"), 1, QStringLiteral("Adams"));
    f.t.addNumber(QStringLiteral("Office"), 1, QStringLiteral("6175551234"));
    TMain &m = f.start();
    ui<TRenameTable>(&m, "RenameTable")->setOldName(QStringLiteral("Office"));
    ui<TRenameTable>(&m, "RenameTable")->FormShow();
    ui<QLineEdit>(ui<TRenameTable>(&m, "RenameTable"), "edtNewName")->setText(QStringLiteral("OFFICE"));
    ui<TRenameTable>(&m, "RenameTable")->btnOKClick();
    QCOMPARE(f.messages.texts(), QStringList{"Phone Book \"Office\" has been renamed to \"OFFICE\"."});
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList{"OFFICE"});
    // A second catalogue reads the file from scratch, so this shows the new spelling in the
    // database itself and not only in the list the window keeps.
    Catalogue fresh;
    fresh.read(f.t.db);
    QCOMPARE(fresh.PhoneBookNames, QStringList{"OFFICE"});
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_OFFICE")), 1);
    // The index names contain the table's name, so they have to be renamed along with it; the
    // lookup compares the exact spelling.
    QVERIFY(f.t.db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '~PhoneBook_OFFICE.LastName'"))
                .toInt()
            == 1);
    TPhoneBook *b = f.open(QStringLiteral("OFFICE"));
    QVERIFY(b);
    QCOMPARE(ui<QLineEdit>(b, "edtLastName")->text(), QStringLiteral("Adams"));
    m.CloseAll1Click();
}

void TestApp::bookWithoutNumbersTableCanBeDeleted()
{
    // Such a half book could not be got rid of if its deletion insisted on both tables. Leaving
    // out the missing one is right here, whereas a missing entries table counts as a failure in
    // the deletion test above.
    AppFixture f;
    f.t.addBook(QStringLiteral("Half"));
    f.t.db.execute(QStringLiteral("DROP TABLE \"PhoneNumbers_Half\""));
    TMain &m = f.start();
    ui<TDeleteTable>(&m, "DeleteTable")->FormActivate();
    ui<QListWidget>(ui<TDeleteTable>(&m, "DeleteTable"), "lbTables")->setCurrentRow(0);
    ui<TDeleteTable>(&m, "DeleteTable")->btnOKClick();
    QCOMPARE(f.messages.last(), QStringLiteral("Half Phone Book has been deleted."));
    QVERIFY(!f.t.db.hasTable(QStringLiteral("PhoneBook_Half")));
    QVERIFY(m.catalogue().PhoneBookNames.isEmpty());
}

// A name in a message is shown as typed: markup in it is never rendered, so it cannot hide the
// rest of a warning.
void TestApp::messageBoxesShowTextAsTyped()
{
    QWidget parent;
    BoxMessages boxes(&parent);
    // Rendered as markup, the text would put the x in bold and hide everything behind the opening
    // of the comment, including what OK would do. The check for the plain format below is what
    // rules that out.
    const QString text = QStringLiteral("You are about to DELETE the <b>x</b><!-- Phone Book.  Press OK if you are certain you wish to do this.");
    QString shown;
    // Starts as the value that must not come back, so the comparison fails if the lambda was not
    // reached or did not read the format.
    Qt::TextFormat format = Qt::RichText;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        shown = box->text();
        format = box->textFormat();
        person::activate(w);
        // Escape stands for Cancel, so okCancel has to return false. The key goes to the widget
        // that has the focus, or to the box itself when none has it.
        QTest::keyClick(person::focus() ? person::focus() : box, Qt::Key_Escape);
    });
    QVERIFY(!boxes.okCancel(text));
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
}

void TestApp::nameBoxesRefuseControlCharacters_data()
{
    QTest::addColumn<QString>("pasted");
    // Built from three UTF-16 units with the length given, because a text made from a plain C
    // string would end at the NUL and the row would test only the letter a.
    QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000b", 3);
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("line break") << QStringLiteral("a\nb");
    QTest::newRow("escape") << QStringLiteral("a\x1b[31mb");
}

// Pasted text with a control character in it does not enter the name boxes of New and Rename.
void TestApp::nameBoxesRefuseControlCharacters()
{
    // The New dialog is tested with a real paste by Ctrl+V into a box that already holds a text,
    // the Rename box with paste() while it is empty. In both, the box must stay as it was, not
    // take the text with the character removed.
    QFETCH(QString, pasted);
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    bool checked = false;
    whenModal([&](QWidget *w) {
        QLineEdit *box = w->findChild<QLineEdit *>(QStringLiteral("edtPBName"));
        QVERIFY(box);
        QVERIFY(person::activate(w));
        QTRY_COMPARE(person::focus(), box);
        person::type(QStringLiteral("Kept"));
        QGuiApplication::clipboard()->setText(pasted);
        person::press(Qt::Key_V, Qt::ControlModifier);
        // The result is read first, then Enter is pressed, and only then is it checked. A failing
        // check leaves the lambda at once, and if that came before Enter the dialog would stay
        // open and New1Click would not return.
        const bool kept = box->text() == QLatin1String("Kept");
        person::press(Qt::Key_Return);
        QVERIFY(kept);
        checked = true;
    });
    m.New1Click();
    QVERIFY(checked);
    QCOMPARE(m.catalogue().PhoneBookNames, (QStringList{"Home", "Kept"}));
    ui<TRenameTable>(&m, "RenameTable")->setOldName(QStringLiteral("Kept"));
    ui<TRenameTable>(&m, "RenameTable")->FormShow();
    ui<QLineEdit>(ui<TRenameTable>(&m, "RenameTable"), "edtNewName")->setFocus();
    ui<QLineEdit>(ui<TRenameTable>(&m, "RenameTable"), "edtNewName")->paste();
    QCOMPARE(ui<QLineEdit>(ui<TRenameTable>(&m, "RenameTable"), "edtNewName")->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("Fine")); // the same way, a name without one goes in
    ui<QLineEdit>(ui<TRenameTable>(&m, "RenameTable"), "edtNewName")->paste();
    QCOMPARE(ui<QLineEdit>(ui<TRenameTable>(&m, "RenameTable"), "edtNewName")->text(), QStringLiteral("Fine"));
}

void TestApp::importExportMenuItems()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    // Import works without a book, since it can make a new one; Export needs an open book to read
    // from, and goes back to grey when the last one is closed.
    QVERIFY(ui<QAction>(&m, "Import1")->isEnabled());
    QVERIFY(!ui<QAction>(&m, "Export1")->isEnabled());
    TPhoneBook *book = f.open(QStringLiteral("Home"));
    QVERIFY(ui<QAction>(&m, "Export1")->isEnabled());
    book->parentWidget()->close();
    QCoreApplication::processEvents();
    QVERIFY(!ui<QAction>(&m, "Export1")->isEnabled());
    // Every item of the File menu has its own letter, and no two commands share a key.
    QSet<QChar> letters;
    // Takes the letter behind the '&' of each item, in lower case, and fails when a second item
    // has the same one, since Alt with that letter could then not choose clearly. Items without a
    // mark, such as separators, are left out.
    std::function<void(QMenu *)> collect = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
            if (amp < 0)
                continue;
            const QChar letter = a->text().at(amp + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
            letters.insert(letter);
        }
    };
    collect(ui<QMenu>(&m, "File2"));
    QSet<QString> keys;
    // Checks the shortcuts among all actions of the frame by their written form. Qt sets off
    // neither of two actions that share a key in the same window, so a duplicate would make both
    // useless.
    for (QAction *a : m.actions()) {
        if (a->shortcut().isEmpty())
            continue;
        QVERIFY2(!keys.contains(a->shortcut().toString()), qPrintable(a->text()));
        keys.insert(a->shortcut().toString());
    }
    QVERIFY(ui<QAction>(&m, "Import1")->shortcut().isEmpty() && ui<QAction>(&m, "Export1")->shortcut().isEmpty());
}

// Imports the same file three times: with no book open, into the open book, and under a name that
// is taken by then. The summary is checked for its counts and for the reasons it gives for what
// was left out.
void TestApp::importSummaryAndDestination()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 4, QStringLiteral("Adams"));
    const QString path = f.t.appDir() + QStringLiteral("Phone contacts.vcf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first card gives one entry named Müller, one number that is taken, one refused
        // because 999 is no calling code, and a state too long for its field. The second card
        // holds nothing the book could use. That is the 1 entry, 1 number, 1 refused, 1 shortened
        // and 1 skipped in the summary.
        file.write("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen\r\n"
                   "TEL;CELL:617-555-0101\r\nTEL;HOME:+999 555 0100\r\n"
                   "ADR;HOME:;;1 Main St;Boston;Massachusetts;02110;\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nX-EMPTY:1\r\nEND:VCARD\r\n");
    }
    TMain &m = f.start();
    // NOLINTNEXTLINE(performance-no-automatic-move): path is the test's, which no return in the lambda could move
    m.setImportFileAsker([&] { return path; });
    // No window open: a new phone book named after the file.
    ui<QAction>(&m, "Import1")->trigger();
    QCOMPARE(f.messages.said.size(), 1);
    // Only one message, and of the information kind: with no book open there is nothing to ask.
    QCOMPARE(f.messages.said[0].kind, QStringLiteral("info"));
    const QString summary = f.messages.last();
    QVERIFY2(summary.startsWith(QStringLiteral("Imported into Phone contacts: 1 entries, 1 phone numbers.\n"
                                               "Phone numbers not imported: 1. Fields shortened: 1. Cards skipped: 1.")),
             qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("Jürgen Müller: +999 555 0100 (no country has this calling code)")));
    QVERIFY(summary.contains(QStringLiteral("Jürgen Müller: State (Massachusetts)")));
    QVERIFY(m.catalogue().PhoneBookNames.contains(QStringLiteral("Phone contacts")));
    QCOMPARE(f.t.field(QStringLiteral("Phone contacts"), 1, QStringLiteral("LastName")), QStringLiteral("Müller"));
    const QString shots = qEnvironmentVariable("ONDREVO_SCREENSHOTS");
    if (!shots.isEmpty()) {
        m.show();
        QMessageBox box(QMessageBox::Information, m.windowTitle(), summary, QMessageBox::Ok, &m);
        box.show();
        QCoreApplication::processEvents();
        box.grab().save(shots + QStringLiteral("/import-summary.png"));
    }
    // With a window open the user chooses: Yes fills the active book after its highest EntryID.
    f.open(QStringLiteral("Home"));
    f.messages.clear();
    f.messages.answers = {true};
    ui<QAction>(&m, "Import1")->trigger();
    QCOMPARE(f.messages.said[0].kind, QStringLiteral("yesNo"));
    QVERIFY(f.messages.last().startsWith(QStringLiteral("Imported into Home: 1 entries")));
    // Home's highest EntryID was 4, so the imported entry must get 5, and the entry with 4 must be
    // left alone.
    QCOMPARE(f.t.field(QStringLiteral("Home"), 5, QStringLiteral("FirstName")), QStringLiteral("Jürgen"));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 4, QStringLiteral("LastName")), QStringLiteral("Adams"));
    // No: a new book named after the file, which exists by now: the same refusal as New Phone Book.
    f.messages.clear();
    f.messages.answers = {false};
    // Taken before the third import so that the comparison shows that the refused import added no
    // tables; the book of that name still has its single entry.
    const QStringList tables = f.t.db.tableNames();
    ui<QAction>(&m, "Import1")->trigger();
    QCOMPARE(f.messages.said.size(), 2);
    QCOMPARE(f.messages.said[1].kind, QStringLiteral("error"));
    QCOMPARE(f.t.db.tableNames(), tables);
    QCOMPARE(f.t.count(store::entryTable(QStringLiteral("Phone contacts"))), 1);
}

// Presses Cancel while an import is running and expects no trace of it: not the new book, not a
// part of the entries, and no name in the catalogue. The message says that nothing was kept, so
// the file and the lists have to bear it out.
void TestApp::importCancelKeepsNothing()
{
    AppFixture f;
    const QString path = f.t.appDir() + QStringLiteral("many.csv");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Last Name,Mobile Phone\n");
        // 5000 rows make the import long enough for its progress dialog to appear and be found.
        // The numbers run from 6175510000 to 6175514999, ten digits each, so no row is turned away
        // for its number.
        for (int i = 0; i < 5000; ++i)
            file.write("Person" + QByteArray::number(i) + ",61755" + QByteArray::number(10000 + i) + "\n");
    }
    TMain &m = f.start();
    m.show();
    // NOLINTNEXTLINE(performance-no-automatic-move): path is the test's, which no return in the lambda could move
    m.setImportFileAsker([&] { return path; });
    bool pressed = false;
    QTimer poll;
    // A timer of 0 ms runs whenever the import lets the event loop work, so Cancel is pressed soon
    // after the dialog shows. The flag makes sure that it is pressed once.
    connect(&poll, &QTimer::timeout, [&] {
        auto *progress = m.findChild<QProgressDialog *>(QStringLiteral("ImportProgress"));
        if (!progress || !progress->isVisible() || pressed)
            return;
        auto *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        pressed = true;
    });
    poll.start(0);
    ui<QAction>(&m, "Import1")->trigger();
    poll.stop();
    // Without this the test could pass its later checks for the wrong reason, for example if the
    // import had failed before any dialog came up.
    QVERIFY(pressed);
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("The import was cancelled: nothing of it was kept.")});
    QVERIFY(!f.t.db.hasTable(store::entryTable(QStringLiteral("many"))));
    QVERIFY(!m.catalogue().PhoneBookNames.contains(QStringLiteral("many")));
}

// The file's name is shown as it is written, never read as markup: a name that rich text would
// take for an image to load from a FIFO (which waits for ever) goes through the progress and the
// summary as plain text, and the import ends.
void TestApp::importProgressShowsTheNameAsText()
{
    AppFixture f;
    const QString before = QDir::currentPath();
    // The picture source in the name is relative, so it would be looked for in the current folder.
    // The test makes its own folder the current one and puts the FIFO there; the guard goes back
    // even when a check fails.
    QVERIFY(QDir::setCurrent(f.t.appDir()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    QCOMPARE(::mkfifo("fifo", 0644), 0);
    const QString name = QStringLiteral("<img src=fifo><font color=red>&#65;");
    const QString path = f.t.appDir() + name + QStringLiteral(".csv");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Last Name,Mobile Phone\n");
        for (int i = 0; i < 3000; ++i)
            file.write("Person" + QByteArray::number(i) + ",61755" + QByteArray::number(10000 + i) + "\n");
    }
    TMain &m = f.start();
    m.show();
    // NOLINTNEXTLINE(performance-no-automatic-move): path is the test's, which no return in the lambda could move
    m.setImportFileAsker([&] { return path; });
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *progress = m.findChild<QProgressDialog *>(QStringLiteral("ImportProgress"));
        // Only the first sight of the dialog is recorded; after that shown is no longer empty and
        // the poll returns early.
        if (!progress || !progress->isVisible() || !shown.isEmpty())
            return;
        auto *label = progress->findChild<QLabel *>(QStringLiteral("lblImportProgress"));
        QVERIFY(label);
        shown = label->text();
        format = label->textFormat();
    });
    poll.start(0);
    ui<QAction>(&m, "Import1")->trigger();
    poll.stop();
    QCOMPARE(shown, QStringLiteral("Importing %1.csv...").arg(name));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(f.messages.said.size(), 1);
    QVERIFY2(f.messages.last().startsWith(QStringLiteral("Imported into %1: 3000 entries").arg(name)),
             qPrintable(f.messages.last()));
    // The book takes its name from the file without the ending, so the odd characters have to get
    // through as the book's name as well.
    QVERIFY(m.catalogue().PhoneBookNames.contains(name));
}

void TestApp::exportTaggedEntriesFromWindow()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    for (int id = 1; id <= 3; ++id) {
        f.t.addEntry(QStringLiteral("Home"), id, QStringLiteral("Name%1").arg(id));
        f.t.addNumber(QStringLiteral("Home"), id, QStringLiteral("617555000%1").arg(id));
    }
    TMain &m = f.start();
    f.open(QStringLiteral("Home"));
    const QString path = f.t.appDir() + QStringLiteral("out.csv");
    // Takes the place of the file dialog: it returns the path and sets the format through the
    // reference. It gives the path only for Home, so an export asked for under another book's name
    // would get an empty answer and make no file.
    m.setExportFileAsker([&](const QString &book, interchange::FileFormat &format) {
        format = interchange::FileFormat::Csv;
        return book == QLatin1String("Home") ? path : QString();
    });
    ui<QAction>(&m, "Export1")->trigger();
    QCOMPARE(f.messages.last(), QStringLiteral("Exported 3 entries and 3 phone numbers of Home to %1.").arg(path));
    // Tagged entries only, once some are tagged.
    m.btnLastClick();
    // Tags the entry shown, which after going to the last one is the third. From then on the
    // export covers the tagged entries only, here one entry with its one number.
    m.btnCheckedClick();
    ui<QAction>(&m, "Export1")->trigger();
    QCOMPARE(f.messages.last(), QStringLiteral("Exported 1 entries and 1 phone numbers of Home to %1.").arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The heading line, one entry and the empty piece after the last line break make three. A file
    // left over from the first export would give five.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).startsWith("Name3,"));
}

namespace {
// Where a piece of data was shown, and what rendered it as markup.
struct Shown {
    int places = 0;
    QStringList faults;
};

// A menu item's text as the menu shows it: "&x" underlines x, "&&" is an '&'.
QString menuShown(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' is skipped and the character after it taken as it is, so "R&&D" gives "R&D" and
        // "&File" gives "File". A single '&' at the very end has nothing to mark and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

// Every widget of a window that shows the data: a label renders it as plain text (or as nothing
// Qt would take for markup) and never grows to a picture's size; a tooltip carries it escaped.
void look(QWidget *top, const QString &data, Shown &shown)
{
    // The window itself is added to its children, since its title and tooltip count too. A widget
    // may count more than once, for instance a label that also has the data in its window title.
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : std::as_const(widgets)) {
        const QString name =
            QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        if (auto *label = qobject_cast<QLabel *>(w); label && label->text().contains(data)) {
            ++shown.places;
            // With the automatic format Qt decides by its own guess whether a text is markup, so
            // such a label is allowed only if that same guess says no. The height limit catches a
            // picture that was loaded after all: the large one is 900 pixels high.
            const bool plain = label->textFormat() == Qt::PlainText
                || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
            if (!plain || label->sizeHint().height() >= 400)
                shown.faults << name + QStringLiteral(" renders it as markup");
        }
        // Plain text views, line edits and lists do not render markup, so for them finding the
        // data is enough and no format is checked.
        if (auto *edit = qobject_cast<QPlainTextEdit *>(w); edit && edit->toPlainText().contains(data))
            ++shown.places;
        if (auto *line = qobject_cast<QLineEdit *>(w); line && line->text().contains(data))
            ++shown.places;
        if (auto *list = qobject_cast<QListWidget *>(w); list && !list->findItems(data, Qt::MatchContains).isEmpty())
            ++shown.places;
        if (w->windowTitle().contains(data))
            ++shown.places;
        // Tooltips have no format of their own; Qt guesses from the text. Finding the raw data in
        // one that Qt takes for markup means that it was not escaped. It is noted as a fault but
        // not counted as a place.
        if (w->toolTip().contains(data) && Qt::mightBeRichText(w->toolTip()))
            shown.faults << name + QStringLiteral(": its tooltip renders it as markup");
    }
}

// Notices whenever something opens the FIFO for reading (a picture's source read as markup
// would, and would then wait for ever): it opens the other end, so that the reader goes on.
class FifoWatch {
public:
    explicit FifoWatch(const QByteArray &path) : m_path(path)
    {
        // Opening a FIFO for writing without waiting fails as long as nobody has it open for
        // reading, so a successful open is proof of a reader. Closing it again at once gives that
        // reader the end of the file, and it goes on instead of hanging the test.
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoWatch()
    {
        // The flag must be set before join(), or the loop would not end; and the thread has to be
        // joined, since destroying one that is still joinable ends the program. Both flags are
        // atomic because the two threads share them.
        m_stop = true;
        m_thread.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false}, m_opened{false};
    std::thread m_thread;
};
} // namespace

// The rows cover what Qt might read into a text: pictures, which would also open a file,
// formatting, and character references. In the last row '&' marks a shortcut letter in menus, and
// "[*]" is Qt's placeholder for the modified sign in window titles.
void TestApp::dataIsNeverMarkup_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("picture from a FIFO") << "<img src=fifo>";
    QTest::newRow("large picture") << "<img src=big.png>";
    QTest::newRow("font") << "<font size=7 color=red>Big</font>";
    QTest::newRow("character references") << "&#x2588;&#65;&lt;b&gt;";
    QTest::newRow("key and title marks") << "R&D [*] 1";
}

// A phone book's name and the database's path go through every message box, the summary, the
// book's window and the Window menu, About, the catalogue dialogs and the preview: each shows
// them as typed, never as markup.
void TestApp::dataIsNeverMarkup()
{
    QFETCH(QString, data);
    // Markup would read a picture's source from the current folder: a FIFO and a large picture.
    QTemporaryDir here;
    struct CurrentFolder {
        // The old folder is stored when the object is made, before setCurrent() is called, and set
        // again when the test returns by whatever way.
        QString was = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(was); }
    } restore; // also when a check fails
    QVERIFY(QDir::setCurrent(here.path()));
    QVERIFY(::mkfifo("fifo", 0600) == 0);
    QImage big(900, 900, QImage::Format_RGB32);
    big.fill(Qt::red);
    QVERIFY(big.save(QStringLiteral("big.png")));
    FifoWatch watch(QFile::encodeName(here.path() + QStringLiteral("/fifo")));

    TestDir dir;
    // For "<b>x</b>" this would give "<b>x<|b>". The folder's name therefore differs from the data
    // where a slash occurs, and the About dialog is searched for the folder's name and not for the
    // data.
    const QString folderName = QString(data).replace(QLatin1Char('/'), QLatin1Char('|')); // a file name cannot hold '/'
    const QString folder = dir.appDir() + folderName + QLatin1Char('/');
    QVERIFY(QDir().mkpath(folder));
    // A CardDAV server on this machine that wants a password for everything, and the book linked
    // to it under a user name that is the data (it came with the file).
    QStandardPaths::setTestModeEnabled(true); // the link's confirmation under ~/.qttest
    QTcpServer unauthorised;
    QVERIFY(unauthorised.listen(QHostAddress::LocalHost));
    connect(&unauthorised, &QTcpServer::newConnection, &unauthorised, [&unauthorised] {
        while (QTcpSocket *socket = unauthorised.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // The answer is the same for each request, so a sync cannot get anywhere without
                // asking for a password. That question is one of the places where the user name is
                // shown.
                socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"book\"\r\n"
                              "Content-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
    });
    const QUrl server(QStringLiteral("http://127.0.0.1:%1/").arg(unauthorised.serverPort()));
    const carddav::Link link{server, server.resolved(QUrl(QStringLiteral("book/"))), data, QString()};
    {
        Database db;
        QVERIFY(CreateDatabase(db, folder + kDatabaseFile));
        createPhoneBook(db, QStringLiteral("Home"));
        db.execute(QStringLiteral("INSERT INTO \"PhoneBook_Home\" (EntryID, LastName) VALUES (1, 'Adams')"));
        carddav::saveLink(db, QStringLiteral("Home"), link);
    }
    carddav::confirmLink(link);
    TMain m(folder); // real message boxes
    QVERIFY(m.started());
    m.show();
    Shown shown, about;
    // Prepares for the next dialog: the data is looked for in it, and then it is dismissed without
    // accepting. It has to be called before the command that opens the dialog, and again for each
    // further one.
    auto inspect = [&](Shown &into) {
        whenModal([&into, &data](QWidget *w) {
            look(w, data, into);
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            else
                w->close();
        });
    };
    auto inspectPath = [&] {
        whenModal([&about, &folderName](QWidget *w) {
            look(w, folderName, about);
            qobject_cast<QDialog *>(w)->reject();
        });
    };

    // A message box: the new book's name in the text saying it was made.
    inspect(shown);
    ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg")->FormActivate();
    ui<QLineEdit>(ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg"), "edtPBName")->setText(data);
    ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg")->btnOKClick();
    QVERIFY(m.catalogue().PhoneBookNames.contains(data));
    // The number of places after the first message is the mark against which the next steps are
    // measured. It must be above zero, or the message did not show the name at all.
    const int inBox = shown.places;
    QVERIFY(inBox > 0);

    // A summary and a message too long for a box.
    BoxMessages boxes(&m);
    inspect(shown);
    boxes.summary(QStringLiteral("1 contact imported into %1.\nLeft out: none.").arg(data));
    inspect(shown);
    boxes.error(QStringLiteral("The value of %1 is too long: ").arg(data) + QString(5000, QLatin1Char('9')));
    // Two more windows came, the summary and the long error, so the count has to rise by at least
    // two. The 5000 digits make the error too long for an ordinary message box and force the other
    // way of showing it.
    QVERIFY(shown.places > inBox + 1);

    // The book's window, its title, and its entry in the Window menu.
    TPhoneBook *book = TPhoneBook::Open(m, data);
    QVERIFY(book);
    look(book, data, shown);
    const int beforeMenu = shown.places;
    auto *windowMenu = m.findChild<QMenu *>(QStringLiteral("Window1"));
    // The menu lists the open windows when it is about to be shown. Sending the signal fills it
    // without opening it, which would hold up the test.
    emit windowMenu->aboutToShow();
    for (QAction *a : windowMenu->actions())
        if (a->property("windowListEntry").toBool()
            && menuShown(a->text()).endsWith(data + QStringLiteral("'s Phonebook")))
            ++shown.places;
    QVERIFY2(shown.places > beforeMenu, "the Window menu does not show the name as typed");

    // The catalogue dialogs list it; Copy's destination list too; the preview prints it.
    for (void (TMain::*command)() : {&TMain::btnOpenBookClick, &TMain::DeletePBTableClick, &TMain::Rename1Click}) {
        // One look for each of Open, Delete and Rename. The last of them shows the list to choose
        // from; the dialog is rejected there, so nothing is deleted or renamed.
        inspect(shown);
        (m.*command)();
    }
    TPhoneBook *home = TPhoneBook::Open(m, QStringLiteral("Home"));
    QVERIFY(home);
    inspect(shown);
    m.btnCopyClick();
    inspect(shown);
    m.Print1Click();

    // The link's user name in the link settings, in the new password's question, and in a sync's
    // when the server asks for one (not answered: the sync is cancelled and says so).
    QVERIFY(person::activate(home));
    QCOMPARE(m.ActivePhoneBook(), home);
    const int beforeLink = shown.places;
    // The link settings come first. If they have a button for the password, the next look is set
    // up and the button pressed, so that the question for the new password is searched as well
    // while the settings are still open.
    whenModal([&](QWidget *w) {
        look(w, data, shown);
        auto *password = w->findChild<QPushButton *>(QStringLiteral("btnPassword"));
        if (!password) {
            w->close();
            return;
        }
        inspect(shown);
        password->click();
    });
    m.SyncLink1Click();
    QTRY_VERIFY_WITH_TIMEOUT(!m.syncRunning(), 30000);
    // One place in the settings and one in the password question. The count is exact, so a dialog
    // that showed the name twice or not at all would be noticed.
    QCOMPARE(shown.places, beforeLink + 2);
    // The sync is refused by the server and asks for the password. That question is searched and
    // rejected, and the look set up in between takes the message that the cancelled sync then
    // gives. Only the question adds a place, hence three in all.
    whenModal([&](QWidget *w) {
        look(w, data, shown);
        inspect(shown); // what the cancelled sync says
        qobject_cast<QDialog *>(w)->reject();
    });
    m.Sync1Click();
    QTRY_VERIFY_WITH_TIMEOUT(!m.syncRunning(), 30000);
    QCOMPARE(shown.places, beforeLink + 3);

    // About names the database, in a folder named after the data.
    inspectPath();
    m.About1Click();
    QVERIFY(about.places > 0);

    QVERIFY2(shown.faults.isEmpty() && about.faults.isEmpty(),
             qPrintable((shown.faults + about.faults).join(QLatin1Char('\n'))));
    // Checked at the end, over the whole run: even if no label looked wrong, reading the FIFO
    // would show that some text had been treated as markup.
    QVERIFY2(!watch.opened(), "a FIFO named in the data was opened");
}

// The texts go from one short line to 5000 lines and to a single line of 1,048,576 digits. The
// last is the one that is not shown whole, because laying out one line of that length would take
// too long; its row checks the beginning and the stated length.
void TestApp::longTextsFitTheScreen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole"); // else a line too long to lay out, shown by its beginning and its length
    QString lines = QStringLiteral("12 contacts imported, 5,000 left out.\n");
    for (int i = 1; i <= 5000; ++i)
        lines +=
            QStringLiteral("Line %1: the number %2 is not a phone number.\n").arg(i).arg(QString(40, QLatin1Char('7')));
    QTest::newRow("summary of 5,000 lines") << "summary" << lines << true;
    QTest::newRow("short summary") << "summary" << QStringLiteral("3 contacts imported.") << true;
    QTest::newRow("a number of a megabyte")
        << "information" << QStringLiteral("Left out: ") + QString(1 << 20, QLatin1Char('5')) << false;
    QTest::newRow("an error of many lines") << "error" << lines << true;
    QTest::newRow("a question of many lines") << "yesNo" << lines << true;
}

// However long the text, its window fits the screen, can be resized and scrolled, starts at the
// text's first line (the counts), and Enter gives the box's default answer.
void TestApp::longTextsFitTheScreen()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QWidget parent;
    parent.show();
    BoxMessages boxes(&parent);
    QRect frame, room;
    // The starting values are ones that must not remain: an empty frame, no text, a scroll
    // position of -1. If the window had no text view, the comparisons below would fail instead of
    // passing by chance.
    QString shownText;
    int scrolledTo = -1;
    bool resizable = false;
    whenModal([&](QWidget *w) {
        QVERIFY(person::activate(w));
        frame = w->frameGeometry();
        room = w->screen()->availableGeometry();
        auto *dialog = qobject_cast<QDialog *>(w);
        // A window whose smallest and largest size are equal cannot be resized, whatever its grip
        // looks like, so both are checked.
        resizable = dialog && dialog->isSizeGripEnabled() && w->minimumSize() != w->maximumSize();
        if (auto *view = w->findChild<QPlainTextEdit *>(QStringLiteral("summaryText"))) {
            shownText = view->toPlainText();
            scrolledTo = view->verticalScrollBar()->value();
        }
        QVERIFY(person::press(Qt::Key_Return));
    });
    bool answer = false;
    if (kind == QLatin1String("summary"))
        boxes.summary(text);
    else if (kind == QLatin1String("information"))
        boxes.information(text);
    else if (kind == QLatin1String("error"))
        boxes.error(text);
    else
        answer = boxes.yesNo(text);
    QVERIFY(!frame.isEmpty());
    QVERIFY2(frame.height() <= room.height() && frame.width() <= room.width(),
             qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(room.width())
                            .arg(room.height())));
    QVERIFY(resizable);
    if (whole)
        QCOMPARE(shownText, text);
    else
        QVERIFY(shownText.startsWith(text.left(1000))
                && shownText.endsWith(QStringLiteral("(%1 characters)").arg(text.size())));
    QCOMPARE(scrolledTo, 0);
    // For the kinds that ask nothing the variable keeps its starting value. For the question,
    // Enter must choose No, so that a key pressed without reading a long text does not agree to
    // anything.
    QVERIFY(!answer); // Enter: No, the question's default
}

// A save in the window names the cause: a book full at 32,767 entries, a file replaced underneath.
void TestApp::messagesNameTheCauseInTheWindow()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    // One entry is enough to fill the book: a new one gets the highest EntryID plus 1, and that
    // would be 32768, above the limit of 32767. The message speaks of entries, but the deciding
    // figure is the highest number given out, and the count of rows stays at 1.
    f.t.addEntry(QStringLiteral("Home"), 32767, QStringLiteral("Last"));
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    m.btnAddClick();
    QCOMPARE(f.messages.last(), QStringLiteral("The phone book is full (32,767 entries)."));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);

    // Copies the database, deletes the original and gives the copy its name. The contents are
    // equal, but it is another file, while the program still holds the deleted one open; a change
    // saved there would be lost. So the save has to notice the exchange and be refused.
    f.t.db.close();
    const QString copy = f.t.appDir() + QStringLiteral("copy.mdb");
    QVERIFY(QFile::copy(f.t.database(), copy));
    QVERIFY(QFile::remove(f.t.database()));
    QVERIFY(QFile::rename(copy, f.t.database()));
    f.messages.clear();
    ui<QLineEdit>(b, "edtCity")->setText(QStringLiteral("Somewhere"));
    // reportErrors returns false when the function threw and its message was given, so this line
    // checks both that the save failed and that the failure was reported.
    QVERIFY(!reportErrors(m.messages(), [&] { b->FieldExit(TPhoneBook::City); }));
    QVERIFY2(f.messages.last().startsWith(
                 QLatin1String("The Phone Book database file was replaced or moved by another program")),
             qPrintable(f.messages.last()));
}

namespace {
// A private runtime folder (where the programs of a database meet) and a home of their own for the
// test and the programs it starts.
struct Session {
    TestDir home;
    // Read when the object is made, before the constructor's body changes the variable. A null
    // array means that the variable was not set, which the destructor tells apart from an empty
    // value and answers by removing it again.
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    Session()
    {
        // The folder is made with access for its owner only, as a desktop session gives its
        // runtime folder.
        QDir(home.dir.path()).mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.appDir() + QStringLiteral("run")));
    }
    ~Session()
    {
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    // The program started as a file manager starts it, on the database.
    void startProgram(QProcess &program, const QStringList &arguments) const
    {
        // Copied after the constructor has changed the runtime folder, so a started program meets
        // the test under the same one. Home, configuration and data are replaced as well, so it
        // finds none of the user's settings or databases.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.appDir() + QStringLiteral("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.appDir() + QStringLiteral("data"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ONDREVO_PROGRAM), arguments);
    }
};

QString writeCard(const QString &path, const QString &last)
{
    QFile file(path);
    // Writes a card with one home number; for "Miller" the entry is Ann Miller. The path is
    // returned even when the file could not be opened, so that the call can stand directly in an
    // argument list.
    if (file.open(QIODevice::WriteOnly))
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last.toUtf8() + ";Ann;;;\r\nFN:Ann " + last.toUtf8()
                   + "\r\nTEL;TYPE=HOME:617-555-0101\r\nEND:VCARD\r\n");
    return path;
}

bool endsWithin(QProcess &program, int ms)
{
    QElapsedTimer waited;
    waited.start();
    // Waits in short turns of the event loop instead of with waitForFinished(), which would stop
    // this process's loop. The started program waits for an answer from the instance served in
    // this very process, so blocking here would keep both waiting for each other.
    while (program.state() != QProcess::NotRunning && waited.elapsed() < ms)
        QTest::qWait(20);
    return program.state() == QProcess::NotRunning;
}
} // namespace

// The second column has a dialog open in the running program. A file handed over then must wait
// until the dialog is closed, and the dialog, not the frame, must have the focus.
void TestApp::secondStartHandsOver_data()
{
    QTest::addColumn<bool>("withFile"); // ondrevo FILE.vcf, as the file manager starts it
    QTest::addColumn<bool>("busy");     // the running program shows a dialog
    QTest::newRow("nothing") << false << false;
    QTest::newRow("a vCard file") << true << false;
    QTest::newRow("a vCard file while a dialog is open") << true << true;
    QTest::newRow("nothing while a dialog is open") << false << true;
}

void TestApp::secondStartHandsOver()
{
    QFETCH(bool, withFile);
    QFETCH(bool, busy);
    Session session;
    AppFixture f;
    TMain &m = f.start();
    m.show();
    // The test itself plays the program that is already running: it takes the place of the first
    // instance for the database and connects it to its window. The program started below is a real
    // second process.
    SingleInstance instance(f.t.database());
    QCOMPARE(instance.start({}), SingleInstance::Start::First);
    serveMainWindow(instance, m);
    // Another window in front, as when the user works elsewhere.
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    // Another window is made active first; otherwise the frame would be active already, and the
    // check that it comes to the front would prove nothing.
    QVERIFY(person::activate(&elsewhere));
    QDialog dialog(&m);
    if (busy) {
        dialog.open();
        QTRY_VERIFY(dialog.isVisible());
    }
    QStringList arguments{QStringLiteral("--database"), f.t.database()};
    if (withFile)
        arguments << writeCard(session.home.appDir() + QStringLiteral("Friends.vcf"), QStringLiteral("Miller"));
    QProcess second;
    session.startProgram(second, arguments);
    // The second program must end by itself, normally and with code 0, once it has handed over its
    // start. If it had opened its own window instead, it would still be running when the time is
    // up.
    QVERIFY2(endsWithin(second, 60000), "the second start never ended");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    // The running program comes to the front; a dialog open in it keeps the focus.
    QTRY_VERIFY_WITH_TIMEOUT((busy ? static_cast<QWidget *>(&dialog) : &m)->isActiveWindow(), 20000);
    if (busy) {
        QTest::qWait(300); // a few of the waiting file's turns
        // The file has been taken but must not be imported behind an open dialog. Closing the
        // dialog below lets the import go ahead.
        QVERIFY(!m.catalogue().PhoneBookNames.contains(QStringLiteral("Friends")));
        dialog.accept();
    }
    if (withFile) {
        // Imported as File > Import does, into a new book named after the file, which opens.
        QTRY_VERIFY_WITH_TIMEOUT(m.ActivePhoneBook() && m.ActivePhoneBook()->bookName() == QLatin1String("Friends"),
                                 20000);
        QVERIFY2(f.messages.last().startsWith(QStringLiteral("Imported into Friends: 1 entries, 1 phone numbers.")),
                 qPrintable(f.messages.last()));
        QCOMPARE(f.t.field(QStringLiteral("Friends"), 1, QStringLiteral("LastName")), QStringLiteral("Miller"));
    } else {
        // A start without a file only brings the window to the front: it makes no book and says
        // nothing.
        QCOMPARE(m.catalogue().PhoneBookNames, QStringList());
        QVERIFY(f.messages.said.isEmpty());
    }
}

void TestApp::startOnAnotherDatabaseIsAProgramOfItsOwn()
{
    // Instances are told apart by their database. The test serves one database itself, a third
    // process runs on another, and a fourth start with a file is aimed at that other one. The file
    // has to reach the third and leave this window untouched.
    Session session;
    AppFixture f;
    TMain &m = f.start();
    m.show();
    SingleInstance instance(f.t.database());
    QCOMPARE(instance.start({}), SingleInstance::Start::First);
    serveMainWindow(instance, m);
    TestDir other;
    QProcess third;
    session.startProgram(third, {QStringLiteral("--database"), other.database()});
    // The third program has a window and would go on for ever, so it is ended when the test
    // returns, also after a failed check.
    auto stop = qScopeGuard([&] {
        third.kill();
        third.waitForFinished();
    });
    // The file appears once the third program has started far enough to make its database; only
    // then is the next start sent after it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(other.database()), 30000);
    // A start on that database goes to that program, and this one takes nothing.
    QProcess fourth;
    session.startProgram(fourth,
                         {QStringLiteral("--database"), other.database(),
                          writeCard(other.appDir() + QStringLiteral("Club.vcf"), QStringLiteral("Baker"))});
    QVERIFY2(endsWithin(fourth, 60000), "the start on the other database never ended");
    QVERIFY2(fourth.exitCode() == 0, fourth.readAllStandardError().constData());
    // The fourth start ended with code 0 while the third still runs, so the third took it over; if
    // it had ended, the fourth could have become a program of its own.
    QCOMPARE(third.state(), QProcess::Running);
    // Read beside the program that writes it: a read that meets its write is tried again.
    const auto imported = [&] {
        // The database belongs to another process that may be writing just now, in which case a
        // read can fail with a lock. Such an error counts as not yet, and the caller asks again
        // until its time is up.
        try {
            store::Database otherDb;
            otherDb.open(other.database());
            return otherDb.tableNames().contains(store::entryTable(QStringLiteral("Club")));
        } catch (const DbError &) {
            return false;
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT(imported(), 30000);
    QCOMPARE(m.catalogue().PhoneBookNames, QStringList());
    QVERIFY(f.messages.said.isEmpty());
}

// A request is a greeting line, then one percent-encoded absolute path per line, then an empty
// line as the end. Each row breaks one of these rules: another protocol, a path without a leading
// slash, more text after the end, a coded NUL, and a length without end. 2 << 20 bytes are
// 2,097,152.
void TestApp::startRequestsAreCheckedBeforeUse_data()
{
    QTest::addColumn<QByteArray>("request");
    const QByteArray greeting = "ONDREVO 1\n";
    QTest::newRow("not a start of this program") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    QTest::newRow("a relative name") << greeting + "Friends.vcf\n\n";
    QTest::newRow("an empty line among the names") << greeting + "%2Ftmp%2Fa.vcf\n\n%2Ftmp%2Fb.vcf\n\n";
    QTest::newRow("a name with a NUL") << greeting + "%2Ftmp%2Fa%00.vcf\n\n";
    QTest::newRow("longer than any start sends") << greeting + QByteArray(2 << 20, 'a');
}

void TestApp::startRequestsAreCheckedBeforeUse()
{
    // Speaks to the server directly over its socket, so that requests can be sent that the program
    // itself would not make. For each, the connection has to be closed without the word TAKEN, and
    // neither the window nor the import may be touched.
    QFETCH(QByteArray, request);
    Session session;
    TestDir t;
    SingleInstance instance(t.database());
    QCOMPARE(instance.start({}), SingleInstance::Start::First);
    QStringList taken;
    int fronts = 0;
    // The functions take the place of the real window: the first counts how often it would come to
    // the front, the second returns false, and the third collects the files handed over.
    instance.serve({[&] { ++fronts; }, [] { return false; }, [&](const QString &file) { taken << file; }});
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverPath(t.database(), ::getuid()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write(request);
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 20000);
    // Read after the connection was closed from the other end, so whatever the server wanted to
    // say has arrived by now.
    QVERIFY(!socket.readAll().contains("TAKEN"));
    QCOMPARE(fronts, 0);
    QCOMPARE(taken, QStringList());
    // The program goes on answering its own starts.
    QLocalSocket good;
    good.connectToServer(SingleInstance::serverPath(t.database(), ::getuid()));
    QVERIFY(good.waitForConnected(5000));
    good.write("ONDREVO 1\n%2Ftmp%2Fa%0Ab.vcf\n\n");
    QTRY_COMPARE_WITH_TIMEOUT(good.state(), QLocalSocket::UnconnectedState, 20000);
    QCOMPARE(good.readAll(), QByteArray("TAKEN\n"));
    QCOMPARE(fronts, 1);
    // The coded line break in the path comes out as a real one in the file name. This works only
    // if the request is split into lines first and decoded afterwards; the other way round the
    // name would fall apart into two.
    QTRY_COMPARE(taken, QStringList{QStringLiteral("/tmp/a\nb.vcf")});
}

// A start of another user, where folder and socket would let it in (a file system that keeps no
// modes): the running program hears its credentials and closes the connection.
void TestApp::startOfAnotherUserIsRefused()
{
    // Only root can change to another user for the child process, so for anyone else the test is
    // skipped rather than failed.
    if (::geteuid() != 0)
        QSKIP("only root starts a process as another user");
    Session session;
    TestDir t;
    SingleInstance instance(t.database());
    QCOMPARE(instance.start({}), SingleInstance::Start::First);
    QStringList taken;
    int fronts = 0;
    instance.serve({[&] { ++fronts; }, [] { return false; }, [&](const QString &file) { taken << file; }});
    const QString path = SingleInstance::serverPath(t.database(), ::getuid());
    // Opens the way for the other user: each folder from the socket's up to the test's home gets
    // the right to pass through, and the loop ends as soon as it has climbed above that home.
    // Together with the open mode of the socket this leaves the check of the caller's identity as
    // the only thing that can refuse.
    for (QDir dir = QFileInfo(path).dir(); dir.absolutePath().startsWith(session.home.dir.path()); dir.cdUp())
        QVERIFY(::chmod(QFile::encodeName(dir.absolutePath()).constData(), 0711) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0);

    QProcess other;
    other.setChildProcessModifier([] {
        constexpr uid_t kNobody = 65534;
        // The order matters: once the user has been changed, the process has no right left to
        // change its groups. If any of the three fails the child ends with 126 instead of going on
        // as root, which would make the test pass for the wrong reason or fail oddly.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(126);
    });
    // The system's own Python: a user's installation may lie in a home that nobody can enter.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        QSKIP("no /usr/bin/python3 to start as another user");
    // The script sends a request that would be accepted from the right user, and prints the answer
    // it got. It says "connected" first, so the test can tell a refusal by the program from a
    // connection that was not possible at all. Errors while sending are swallowed because the
    // program may close first.
    other.start(python,
                {QStringLiteral("-c"),
                 QStringLiteral("import socket, sys\n"
                                "s = socket.socket(socket.AF_UNIX)\n"
                                "s.connect(sys.argv[1])\n"
                                "print('connected', flush=True)\n"
                                "s.settimeout(20)\n"
                                "answer = b''\n"
                                "try:\n"
                                "    s.sendall(b'ONDREVO 1\\n%2Ftmp%2Fa.vcf\\n\\n')\n"
                                "    while chunk := s.recv(64):\n"
                                "        answer += chunk\n"
                                "except OSError:\n"
                                "    pass\n"
                                "print(answer)\n"),
                 path});
    QVERIFY(other.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(other.state(), QProcess::NotRunning, 30000);
    const QByteArray out = other.readAllStandardOutput();
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    QVERIFY2(out.startsWith("connected"), out.constData()); // it reached the program
    QVERIFY2(!out.contains("TAKEN"), out.constData());
    QCOMPARE(fronts, 0);
    QCOMPARE(taken, QStringList());
}

// A path behind the options is a file to import, as a file manager passes it. Together with an
// export, which runs without a window, such a path has no meaning, so the command line is refused
// with code 2.
void TestApp::commandLineTakesFilesToImport()
{
    TestDir t;
    const QString card = t.appDir() + QStringLiteral("Friends.vcf");
    const startup::Options o =
        startup::parse({QStringLiteral("ondrevo"), QStringLiteral("--database"), t.database(), card}, t.appDir());
    QVERIFY(!o.done);
    QCOMPARE(o.files, QStringList{card});
    // The commands without a window take no such file.
    const startup::Options bad =
        startup::parse({QStringLiteral("ondrevo"), QStringLiteral("--export"), QStringLiteral("Home"),
                        QStringLiteral("--to"), t.appDir() + QStringLiteral("out.vcf"), card},
                       t.appDir());
    QVERIFY(bad.done);
    QCOMPARE(bad.exitCode, 2);
}

// Uses the list of numbers by keyboard alone: Down selects a line, Enter opens it and Delete
// removes it. The first part changes nothing, which the count after closing the dialog shows.
void TestApp::numberLineKeys()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175550101"), QString(), 1, QStringLiteral("one"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175550102"), QString(), 2, QStringLiteral("two"));
    f.start().show();
    QVERIFY(person::activate(f.main.get()));
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    auto *list = ui<QListWidget>(b, "lbPhoneNumbers");
    QVERIFY(person::tabTo(list));
    QVERIFY(person::press(Qt::Key_Down)); // a line, selected
    QCOMPARE(list->selectedItems().size(), 1);
    // Enter opens the line in the number dialog, as a double click does.
    QString shown;
    // The notes tell which of the two numbers was opened, since the test does not assume the order
    // of the list. The dialog is closed without OK, so the number stays as it is.
    whenModal([&](QWidget *w) {
        if (auto *dlg = qobject_cast<TAddPhoneDlg *>(w))
            shown = ui<QLineEdit>(dlg, "edtNotes")->text();
        w->close();
    });
    QVERIFY(person::press(Qt::Key_Return));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(shown == QLatin1String("one") || shown == QLatin1String("two"), qPrintable(shown));
    QCOMPARE(list->count(), 2);
    // Delete asks first; No keeps the number, Yes deletes it.
    f.messages.answers = {false};
    QVERIFY(person::activate(f.main.get()));
    // After the dialog is closed the focus must be back in the list, or the Delete key would go to
    // another widget.
    QTRY_COMPARE(QApplication::focusWidget(), list); // back where it was
    QVERIFY(person::press(Qt::Key_Delete));
    QCOMPARE(f.messages.texts(), QStringList{"Are you sure you wish to delete this Phone Number?"});
    QCOMPARE(f.t.count(store::numberTable(QStringLiteral("Home"))), 2);
    f.messages.answers = {true};
    QVERIFY(person::press(Qt::Key_Delete));
    QCOMPARE(f.t.count(store::numberTable(QStringLiteral("Home"))), 1);
    QCOMPARE(list->count(), 1);
    // One number is left and it must be the other one: if "one" was opened from the selected line,
    // the same line was deleted and "two" remains. This ties the key to the selection and not just
    // to any line.
    QCOMPARE(f.t.db
                 .scalar(QStringLiteral("SELECT Notes FROM %1")
                             .arg(store::quoteIdentifier(store::numberTable(QStringLiteral("Home")))))
                 .toString(),
             shown == QLatin1String("one") ? QStringLiteral("two") : QStringLiteral("one"));
}

void TestApp::quitKeySavesTypedText()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QString(), QString(), QStringLiteral("Boston"));
    f.start().show();
    QVERIFY(person::activate(f.main.get()));
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    // The text was typed and its box not left, so no save has happened so far. Quitting by key
    // must treat this like leaving the box; the city is then read from the database after the
    // window is gone.
    QVERIFY(person::press(Qt::Key_Q, Qt::ControlModifier));
    QTRY_VERIFY(!f.main->isVisible());
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
}

void TestApp::helpKeyShowsTheGuide()
{
    AppFixture f;
    f.start().show();
    QVERIFY(person::activate(f.main.get()));
    QString title, text;
    whenModal([&](QWidget *w) {
        title = w->objectName();
        if (auto *guide = w->findChild<QTextBrowser *>(QStringLiteral("txtGuide")))
            text = guide->toPlainText();
        // Waits until the guide is active before Escape is pressed, so that the key reaches the
        // guide and not the window behind it. Title and text are read before that, while the
        // dialog is surely there.
        if (!QTest::qWaitFor([w] { return w->isActiveWindow(); }, 20000))
            return;
        person::press(Qt::Key_Escape);
    });
    QVERIFY(person::press(Qt::Key_F1));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(title, QStringLiteral("UserGuide"));
    // Two pieces of text from different parts, a menu path and a key, show that the guide was
    // loaded with its contents and is not an empty window.
    QVERIFY2(text.contains(QStringLiteral("File > New Phone Book")) && text.contains(QStringLiteral("Ctrl+Q")),
             qPrintable(text));
}

void TestApp::newAndImportOpenTheirBook()
{
    AppFixture f;
    TMain &m = f.start();
    m.show();
    QVERIFY(person::activate(&m));
    // Answers the New dialog: once it is active, a name and Enter. The new book has to be open and
    // active afterwards, without the user opening it.
    whenModal([](QWidget *w) {
        if (!QTest::qWaitFor([w] { return w->isActiveWindow(); }, 20000))
            return;
        person::type(QStringLiteral("Friends"));
        person::press(Qt::Key_Return);
    });
    ui<QAction>(&m, "New1")->trigger();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(m.ActivePhoneBook());
    QCOMPARE(m.ActivePhoneBook()->bookName(), QStringLiteral("Friends"));
    // Import into a new book (No to the open one): that book opens.
    f.messages.answers = {false};
    const QString path = writeCard(f.t.appDir() + QStringLiteral("Club.vcf"), QStringLiteral("Baker"));
    // NOLINTNEXTLINE(performance-no-automatic-move): path is the test's, which no return in the lambda could move
    m.setImportFileAsker([path] { return path; });
    ui<QAction>(&m, "Import1")->trigger();
    // The import goes into a new book called Club after its file, and that book opens on its
    // imported entry. The book opened before stays open, so there are two windows in the end.
    QTRY_VERIFY(m.ActivePhoneBook() && m.ActivePhoneBook()->bookName() == QLatin1String("Club"));
    QCOMPARE(ui<QLineEdit>(m.ActivePhoneBook(), "edtLastName")->text(), QStringLiteral("Baker"));
    QCOMPARE(m.bookWindows().size(), 2);
}

namespace {
QFile::Permissions modeOf(const QString &path)
{
    // Wraps the plain mode bits, such as octal 0600, in QFile's type without translating them, so
    // the result is good only for comparing with values made in the same way and not with Qt's own
    // permission names. When the file is missing it returns 0, which matches none of the expected
    // values.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QFile::Permissions(int(st.st_mode & 0777))
                                                                 : QFile::Permissions();
}
} // namespace

// In the first row the files do not exist and are made by the program; in the second they are
// there with mode 0644. What the program makes must be closed to others, while the mode of a file
// the user already had is left as it is.
void TestApp::filesAreTheUsersAlone_data()
{
    QTest::addColumn<bool>("existing"); // the database and settings were there, readable by all
    QTest::newRow("made by the program") << false;
    QTest::newRow("there before, readable by all") << true;
}

void TestApp::filesAreTheUsersAlone()
{
    QFETCH(bool, existing);
    // With this mask new files would normally get mode 0644, so the narrower modes expected below
    // can only come from the program. The mask and the environment belong to the whole process,
    // and the guard puts them back for the tests that follow.
    const mode_t before = ::umask(022); // as a desktop session sets it
    const bool testMode = QStandardPaths::isTestModeEnabled();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    auto restore = qScopeGuard([&] {
        ::umask(before);
        QStandardPaths::setTestModeEnabled(testMode);
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    });
    startup::keepFilesPrivate();
    TestDir home;
    // Qt's test mode would send the data folder to a fixed place and ignore XDG_DATA_HOME, so it
    // is switched off for this test and the folder is redirected by the variable.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.appDir() + QStringLiteral("share")));
    // An installed program's data folder, made at its first start.
    const QString chosen = startup::defaultDatabase(QStringLiteral("/usr/bin/"));
    QVERIFY2(chosen.startsWith(home.appDir() + QStringLiteral("share/")), qPrintable(chosen));
    QCOMPARE(modeOf(QFileInfo(chosen).absolutePath()), QFile::Permissions(0700));

    TestDir t;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.appDir() + QStringLiteral("config"));
    const QString settingsFile = home.appDir() + QStringLiteral("config/Ondrevo/Ondrevo.ini");
    const QFile::Permissions open = QFile::Permissions(0644);
    if (existing) {
        {
            // Made in a block of its own, so that the connection is closed before the mode is
            // changed and the program opens the file.
            store::Database db;
            QVERIFY(store::CreateDatabase(db, t.database()));
        }
        QVERIFY(QDir().mkpath(QFileInfo(settingsFile).absolutePath()));
        QFile settings(settingsFile);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[main]\n");
        settings.close();
        QVERIFY(::chmod(QFile::encodeName(t.database()).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(settingsFile).constData(), 0644) == 0);
    }
    const QFile::Permissions expected = existing ? open : QFile::Permissions(0600);
    ScriptedMessages messages;
    {
        TMain m(t.appDir(), &messages);
        QVERIFY(m.started());
        m.restoreSettings();
        m.show();
        QCOMPARE(modeOf(t.database()), expected);
        // The lock file is made by the program in both rows, so it is private even beside a
        // database that others may read.
        QCOMPARE(modeOf(t.database() + QStringLiteral(".lock")), QFile::Permissions(0600));
        // The journal of a change under way.
        m.PhoneDb().execute(QStringLiteral("BEGIN IMMEDIATE"));
        m.PhoneDb().execute(QStringLiteral("CREATE TABLE Scratch (a)"));
        QCOMPARE(modeOf(t.database() + QStringLiteral("-journal")), expected);
        m.PhoneDb().execute(QStringLiteral("ROLLBACK"));
        m.close();
    }
    // The settings are written when the window closes, so their mode is looked at only after the
    // block has ended.
    QCOMPARE(modeOf(settingsFile), expected);
    QVERIFY(messages.said.isEmpty());
}

// Each name box of the catalogue dialogs is its label's buddy: screen readers announce it by the label.
void TestApp::catalogueBoxesAnnouncedByTheirLabels()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    TRenameTable rename(m);
    // Both dialogs are searched for line edits, and for each one some label has to name it as its
    // buddy. A box without a label would be reported with its own name and that of its dialog.
    for (QDialog *d : std::initializer_list<QDialog *>{ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg"), &rename}) {
        const auto labels = d->findChildren<QLabel *>();
        for (auto *box : d->findChildren<QLineEdit *>())
            QVERIFY2(std::any_of(labels.begin(), labels.end(), [box](QLabel *l) { return l->buddy() == box; }),
                     qPrintable(box->objectName() + QLatin1Char('@') + d->objectName()));
    }
}

void TestApp::emptyWindowSaysWhatToDo()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    TMain &m = f.start();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    // The hint lies in the empty window area. It must be seen when there is no open book, go away
    // when one opens, and come back after the last is closed, and it has to fit into the area it
    // lies in.
    auto *hint = ui<QLabel>(&m, "lblEmptyHint");
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->textFormat(), Qt::PlainText);
    for (const char *way : {"File > New Phone Book", "File > Import", "File > Open Phone Book"})
        QVERIFY2(hint->text().contains(QLatin1String(way)), way);
    QVERIFY(ui<QMdiArea>(&m, "mdiArea")->rect().contains(hint->geometry()));
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(!hint->isVisible());
    ui<QAction>(&m, "Close1")->trigger();
    QTRY_VERIFY(!b || !b->isVisible());
    QTRY_VERIFY(hint->isVisible());

    // The Open list says why it is empty: every book open, or no book at all.
    const auto openListSays = [](TMain &frame, const QString &expected) {
        // Opens the dialog by its key, reads the label for the empty list if it is visible, and
        // notes whether OK is off, since there is nothing to open. The checks stand outside the
        // lambda, after the dialog has been closed.
        QString said;
        bool okOff = false;
        whenModal([&](QWidget *w) {
            auto *empty = w->findChild<QLabel *>(QStringLiteral("lblEmpty"));
            if (empty && empty->isVisible())
                said = empty->text();
            okOff = !ui<QPushButton>(w, "btnOK")->isEnabled();
            w->close();
        });
        QVERIFY(person::activate(&frame));
        QVERIFY(person::press(Qt::Key_O, Qt::ControlModifier));
        QTRY_VERIFY2(said.contains(expected), qPrintable(said));
        QVERIFY(okOff);
    };
    QVERIFY(f.open(QStringLiteral("Home")));
    openListSays(m, QStringLiteral("Every phone book is open already."));
    // A second program on a database without any books: the list is empty here for another reason,
    // and the text must say how to make the first book instead of claiming that all are open.
    AppFixture none;
    TMain &first = none.start();
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    openListSays(first, QStringLiteral("File > New Phone Book makes one"));
}

void TestApp::restoredPlaceFitsTheScreen()
{
    TestDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.dir.path());
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // A place kept on a larger screen: beyond this one's corner and larger than it.
        QWidget elsewhere;
        // On a screen 800 pixels wide that starts at 0, this puts the left edge at 799 - 100 = 699
        // and makes the window 1200 wide, so it both starts near the corner and is larger than the
        // screen. Moving it alone would not be enough; it has to shrink as well.
        elsewhere.setGeometry(room.right() - 100, room.bottom() - 80, room.width() + 400, room.height() + 300);
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ondrevo"),
                           QStringLiteral("Ondrevo"));
        // saveGeometry() gives the same form of data that the program keeps for its frame, and
        // this is the key under which it looks for it. It is written before the program starts.
        settings.setValue(QStringLiteral("main/geometry"), elsewhere.saveGeometry());
    }
    AppFixture f;
    TMain &m = f.start();
    m.restoreSettings();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    // Waited for, because a window manager may place or resize the frame a moment after it is
    // shown. The text gives the place and both sizes, which are needed to tell a wrong position
    // from a wrong size.
    QTRY_VERIFY2(room.contains(m.geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(m.x())
                                .arg(m.y())
                                .arg(m.width())
                                .arg(m.height())
                                .arg(room.width())
                                .arg(room.height())));
}

// Makes a main function with a QApplication, as the tests need widgets, and runs the slots of
// TestApp. The class is declared in a source file, so the code that Qt's moc makes for it has to
// be included here as well.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
