// The phone book window in a small host: opening, showing, writing boxes back, adding,
// navigation, sort orders and search.
#include "BookFixture.h"
#include "Desk.h"
#include "phonebook/OpenTable.h"
#include "phones/PhoneList.h"

#include <QClipboard>
#include <QProcess>
#include <QtTest>

// Drives the phone book window inside a host window and checks both what its boxes show and what
// rows the test database then holds. Each test builds its own fixture, so rows and windows do not
// carry over; the clipboard and the keyboard focus belong to the whole application. A slot ending
// in _data fills a table, and Qt Test runs the slot of the same name without the suffix once for
// each row, where QFETCH reads the columns. Some tests call the window's methods directly. Those
// that act through the person helpers need real focus, so the window has to be shown and active
// before the first key or click.
class TestPhoneBook : public QObject {
    Q_OBJECT
private slots:
    void openEmptyBookAddsFirstEntry();
    void openShowsCaptionAndMovesLists();
    void openWithMissingNumberTable();
    void zipShownFromStoredDigits();
    void enterMovesLikeTab();
    void steps_data();
    void steps();
    void orderChangeKeepsEntry();
    void leftBoxIsInTheFileAtOnce();
    void writeTestComparesWithLastWritten();
    void addInFullBookShowsEngineError();
    void search_data();
    void search();
    void searchOrderChangeAndCancel();
    void accentedNamesInOrder_data();
    void accentedNamesInOrder();
    void accentedSearch_data();
    void accentedSearch();
    // Typing as a person does: keys to the focused control, boxes reached by Tab, Enter or a click.
    void zipBoxTyping_data();
    void zipBoxTyping();
    void incompleteZipStopsCommandsAndClose();
    void stepAfterAddGoesFromShownEntry_data();
    void stepAfterAddGoesFromShownEntry();
    void maskedBoxesKeepTheirPattern();
    void boxesTakeCharactersAsTheFileCounts_data();
    void boxesTakeCharactersAsTheFileCounts();
    void everyBoxLabelledAndReachedByItsMnemonic();
    void numberDialogBoxesLabelledAndReachedByTheirMnemonics();
    void cleanup();
};

// Qt Test runs this after each test function and after each data row. A modal dialog left open
// would take the input meant for the next test, so it is reported against the one that left it.
void TestPhoneBook::cleanup()
{
    QVERIFY(!QApplication::activeModalWidget());
}

// Opening a book without entries adds a row with id 1, so the window has an entry to stand on. The
// row count below shows that the entry is in the table and not just on the screen.
void TestPhoneBook::openEmptyBookAddsFirstEntry()
{
    BookFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    QCOMPARE(b->currentEntryId(), 1);
    for (int i = 0; i < TPhoneBook::FieldCount; ++i)
        QCOMPARE(b->boxText(TPhoneBook::Field(i)), QString());
    QCOMPARE(ui<QListWidget>(b, "lbPhoneNumbers")->count(), 0);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);
    QCOMPARE(f.host->ActivePhoneBook(), b);
}

// Follows two books between the catalogue's closed and open name lists: opening moves a name from
// the first to the second, and closing moves it back.
void TestPhoneBook::openShowsCaptionAndMovesLists()
{
    BookFixture f;
    f.t.addBook(QStringLiteral("Smith"));
    // The apostrophe is deliberate: the name becomes part of table names and of the caption, and a
    // quote in the wrong place would break an SQL statement.
    f.t.addBook(QStringLiteral("O'Brien"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Smith"));
    QCOMPARE(b->windowTitle(), QStringLiteral("Smith's Phonebook"));
    QCOMPARE(f.host->catalogue().ClosedBookNames, QStringList{"O'Brien"});
    QCOMPARE(f.host->catalogue().OpenBookNames, QStringList{"Smith"});
    TOpenTable openDialog(*f.host);
    openDialog.FormActivate();
    // One book is open and one is closed at this point, so a single row shows that the dialog does
    // not list both.
    QCOMPARE(ui<QListWidget>(&openDialog, "lbTables")->count(), 1);
    TPhoneBook *o = f.open(QStringLiteral("O'Brien"));
    QCOMPARE(o->windowTitle(), QStringLiteral("O'Brien's Phonebook"));
    f.closeActive(); // closes the active one, O'Brien
    // Lets events posted by the close run before the lists and the subwindows are counted.
    QCoreApplication::processEvents();
    QCOMPARE(f.host->catalogue().ClosedBookNames, QStringList{"O'Brien"});
    QCOMPARE(f.host->subWindowList().size(), 1);
}

// A book needs both of its tables. With the number table gone the opening fails as a whole: one
// message, the name still among the closed books, no book buttons and no active window.
void TestPhoneBook::openWithMissingNumberTable()
{
    BookFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.db.execute(QStringLiteral("DROP TABLE \"PhoneNumbers_Home\""));
    f.start();
    QVERIFY(!f.open(QStringLiteral("Home")));
    QCOMPARE(f.messages.texts(), QStringList{"Error while trying to opening Phonebook tables."});
    QCOMPARE(f.host->catalogue().ClosedBookNames, QStringList{"Home"});
    QVERIFY(f.host->catalogue().OpenBookNames.isEmpty());
    QVERIFY(!f.host->bookButtonsShown);
    QVERIFY(!f.host->ActivePhoneBook());
    // Opening an empty book normally adds its first entry. A count of 0 shows that the failed
    // opening left no such row behind.
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 0);
}

// The file holds bare digits and the box adds the pattern: 021381234 is shown as 02138-1234.
void TestPhoneBook::zipShownFromStoredDigits()
{
    BookFixture f;
    fillABC(f.t);
    f.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = '021381234' WHERE EntryID = 1"));
    f.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = '02138' WHERE EntryID = 2"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QCOMPARE(ui<ZipCodeEdit>(b, "edtZipCode")->displayText(), QStringLiteral("02138-1234"));
    // The remembered entry keeps the stored form without the dash, so it can be compared with the
    // column as it stands.
    QCOMPARE(b->savedEntry()[TPhoneBook::Zip], QStringLiteral("021381234"));
    b->MoveToNext();
    // With five digits the dash and four blank places of the pattern stay visible; boxText()
    // leaves them out and gives 02138.
    QCOMPARE(ui<ZipCodeEdit>(b, "edtZipCode")->displayText(), QStringLiteral("02138-    "));
    QCOMPARE(b->boxText(TPhoneBook::Zip), QStringLiteral("02138"));
}

void TestPhoneBook::enterMovesLikeTab()
{
    BookFixture f;
    fillABC(f.t);
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    // Key presses go to the focused control of the active window, so typing has to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(f.host.get()));
    person::click(ui<QLineEdit>(b, "edtState"));
    QVERIFY(person::press(Qt::Key_Return));
    QCOMPARE(person::focus(), ui<ZipCodeEdit>(b, "edtZipCode"));
    person::click(ui<QLineEdit>(b, "edtComment"));
    // Key_Return above is the main key and Key_Enter the one on the keypad; both have to move the
    // focus.
    QVERIFY(person::press(Qt::Key_Enter));
    QCOMPARE(person::focus(), ui<QToolButton>(b, "cmdAddNumber"));
    // Enter in a box writes it, as leaving it does.
    person::click(ui<QLineEdit>(b, "edtCity"));
    // Selects the old city so that the typed text replaces it instead of being inserted into it.
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Return));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
}

void TestPhoneBook::steps_data()
{
    QTest::addColumn<QString>("order"); // the sort item to choose
    QTest::addColumn<QStringList>("sequence"); // last names in that order
    // The three sequences all differ, so stepping by the wrong index shows up: first-name order is
    // the exact reverse of last-name order, and company order is neither.
    QTest::newRow("last name") << "LastName" << QStringList{"Adams", "Baker", "Clark"};
    QTest::newRow("first name") << "FirstName" << QStringList{"Clark", "Baker", "Adams"};
    QTest::newRow("company") << "Company" << QStringList{"Clark", "Adams", "Baker"};
}

// Walks the three entries to both ends in the chosen order, going one step too far at each end to
// show that the window stays on the outermost entry.
void TestPhoneBook::steps()
{
    QFETCH(QString, order);
    QFETCH(QStringList, sequence);
    BookFixture f;
    fillABC(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    // Last-name order needs no click because the window opens in it; the check on the menu item
    // below confirms that.
    if (order == QLatin1String("FirstName"))
        b->FirstNameIndexClick();
    else if (order == QLatin1String("Company"))
        b->CompanyIndexClick();
    QCOMPARE(ui<QAction>(b, "LastNameIndex")->isChecked(), order == QLatin1String("LastName"));
    b->MoveToFirst();
    QCOMPARE(shownLast(b), sequence[0]);
    b->MoveToPrior(); // at the start: the first again
    QCOMPARE(shownLast(b), sequence[0]);
    b->MoveToNext();
    QCOMPARE(shownLast(b), sequence[1]);
    b->MoveToNext();
    QCOMPARE(shownLast(b), sequence[2]);
    b->MoveToNext(); // at the end: the last again
    QCOMPARE(shownLast(b), sequence[2]);
    b->MoveToPrior();
    QCOMPARE(shownLast(b), sequence[1]);
    b->MoveToLast();
    QCOMPARE(shownLast(b), sequence[2]);
    // After Add the new empty entry comes first in every order; Next goes on from it.
    f.add();
    // The three entries have ids 1 to 3, so the added one gets 4.
    QCOMPARE(b->currentEntryId(), 4);
    b->MoveToNext();
    QCOMPARE(shownLast(b), sequence[0]);
}

// Choosing another order changes what Next and Prior lead to, but not the entry shown.
void TestPhoneBook::orderChangeKeepsEntry()
{
    BookFixture f;
    fillABC(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->MoveToNext();
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    ui<QAction>(b, "CompanyIndex")->trigger();
    // The order items exclude each other: checking one has to uncheck the one before.
    QVERIFY(ui<QAction>(b, "CompanyIndex")->isChecked() && !ui<QAction>(b, "LastNameIndex")->isChecked());
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    b->MoveToNext(); // Baker's company Gamma is the last in company order
    // In last-name order Next would have led from Baker to Clark, so staying on Baker proves that
    // the company order is in use.
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    b->MoveToPrior();
    QCOMPARE(shownLast(b), QStringLiteral("Adams"));
}

// A box is written when the focus leaves it, not when the window moves to another entry or closes.
// The test reads the row back through the fixture's own database object after each Tab.
void TestPhoneBook::leftBoxIsInTheFileAtOnce()
{
    BookFixture f;
    fillABC(f.t);
    f.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Comment = ?1 WHERE EntryID = 1"), {QString(60, QLatin1Char('c'))});
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(QTest::qWaitForWindowActive(f.host.get()));
    b->MoveToNext(); // steps leave a read running; the write must not wait for it
    b->MoveToPrior();
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    // SQLite shows a change to other connections only after its commit, so a transaction left open
    // would keep the new city from them.
    QVERIFY(!f.host->PhoneDb().inTransaction());
    // A number written right after steps, while they may still be reading, is in the file at once too.
    b->MoveToNext();
    b->MoveToPrior();
    QVERIFY(b->AddPhoneRecord(TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QString(), QString())));
    QVERIFY(!f.host->PhoneDb().inTransaction());
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home")), 1);
    // A box left without typing writes nothing: the row keeps its null.
    person::click(ui<QLineEdit>(b, "edtAddress1"));
    QVERIFY(person::press(Qt::Key_Tab));
    // Writing an empty text here would turn the null into '' and make IS NULL false, so this tells
    // an unwritten column from one written with nothing.
    QVERIFY(f.t.db.scalar(QStringLiteral("SELECT Address1 IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toBool());
    // The running count of changed rows also reveals a write that stores the same value again,
    // which reading the columns could not show.
    const qint64 changes = f.host->PhoneDb().totalChanges();
    // Tabs through the boxes on the way to the comment box, so each one passed is left without
    // typing.
    QVERIFY(person::tabTo(ui<QLineEdit>(b, "edtComment")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.host->PhoneDb().totalChanges(), changes);
    // State letters are upper case as typed.
    person::click(ui<QLineEdit>(b, "edtState"));
    QVERIFY(person::type(QStringLiteral("ma")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("State")), QStringLiteral("MA"));
}

// Decides which text a left box is compared with: the one last written, not the one loaded with
// the entry. City goes from Boston to Austin and back to Boston.
void TestPhoneBook::writeTestComparesWithLastWritten()
{
    Desk<BookFixture> d;
    QVERIFY(d.ready());
    // Replaces the whole city as a person would and leaves the box with Tab, which triggers the
    // write.
    auto retype = [&](const QString &text) {
        person::click(ui<QLineEdit>(d.b, "edtCity"));
        person::press(Qt::Key_A, Qt::ControlModifier);
        person::type(text);
        person::press(Qt::Key_Tab);
    };
    retype(QStringLiteral("Austin"));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    retype(QStringLiteral("Boston")); // the text shown when the entry was shown
    // Compared with the text loaded at first, Boston would look unchanged, the write would be
    // skipped and the file would still say Austin.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    // Changed and changed back before leaving: nothing to write.
    const qint64 changes = d.host->PhoneDb().totalChanges();
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::type(QStringLiteral("X")));
    // The click may put the cursor anywhere in the word; Backspace takes out just the X, so the
    // box again holds the last written text.
    QVERIFY(person::press(Qt::Key_Backspace));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(d.host->PhoneDb().totalChanges(), changes);
}

// The book's one entry has id 32767, the largest signed 16-bit number. Add is refused with an
// error although the table holds a single row.
void TestPhoneBook::addInFullBookShowsEngineError()
{
    BookFixture f;
    TPhoneBook *b = f.openOnly(32767, QStringLiteral("Last"));
    f.add();
    // A failed comparison returns from the test, so the element read on the next line is known to
    // exist.
    QCOMPARE(f.messages.said.size(), 1);
    QCOMPARE(f.messages.said[0].kind, QStringLiteral("error"));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);
    // The window shows the row it stands on, so later writes reach that row.
    QCOMPARE(b->currentEntryId(), 32767);
    QCOMPARE(shownLast(b), QStringLiteral("Last"));
    // The failed Add must also leave the sort order as it was.
    QCOMPARE(b->entries().index(), QStringLiteral("LastName"));
}

// Each row gives a search text and the last name shown afterwards, with Baker shown before the
// search.
void TestPhoneBook::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("B") << "B" << "Baker";
    QTest::newRow("Ba") << "Ba" << "Baker";
    // The search goes to the first name at or after the text. Baker sorts before Bar because k
    // comes before r, so Barnes is the first that qualifies.
    QTest::newRow("Bar") << "Bar" << "Barnes";
    // No name begins with Bz; the next one in order is Clark.
    QTest::newRow("Bz") << "Bz" << "Clark";
    QTest::newRow("empty") << "" << "Adams";
    // No name sorts at or after Zz, so there is nowhere to go and Baker stays.
    QTest::newRow("Zz keeps the entry shown") << "Zz" << "Baker";
}

// Uses the search dialog without running it modally: the test calls its handlers itself and looks
// at the entry shown in the book window behind it.
void TestPhoneBook::search()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    BookFixture f;
    f.t.addBook(QStringLiteral("Home"));
    int id = 1;
    for (const char *name : {"Adams", "Baker", "Barnes", "Clark"})
        f.t.addEntry(QStringLiteral("Home"), id++, QString::fromLatin1(name));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->MoveToNext(); // Baker
    TPhoneSearch *s = &f.searchDialog();
    s->FormShow();
    ui<QLineEdit>(s, "edtSearch")->setText(text);
    // setText() sends no key event, so the handler that does the search is called by hand.
    s->edtSearchKeyUp();
    QCOMPARE(shownLast(b), shown);
}

namespace {
// Names with accents, letter case, digits and an empty company. The fixture writes its rows
// without sort keys, as another tool would; the last one is written by the sqlite3 tool itself.
void fillAccented(TestDatabase &t)
{
    // The ids follow none of the three sort orders, so a window stepping by id would fail in each
    // of them.
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Zola"), QStringLiteral("Éloïse"), QStringLiteral("İpek Ltd"));
    t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Čapek"), QStringLiteral("Zoe"), QStringLiteral("Ñúñez & Co"));
    t.addEntry(QStringLiteral("Home"), 3, QStringLiteral("Ñúñez"), QStringLiteral("Carl"), QStringLiteral("Zeta"));
    t.addEntry(QStringLiteral("Home"), 4, QStringLiteral("İpek"), QStringLiteral("Nina"), QStringLiteral("Čedok"));
    t.addEntry(QStringLiteral("Home"), 5, QStringLiteral("eaton"), QStringLiteral("ian"), QStringLiteral("2nd Street"));
    t.addEntry(QStringLiteral("Home"), 6, QStringLiteral("Ortiz"), QStringLiteral("Óscar"), QString(QLatin1String("")));
    // Runs the command line tool as a separate process, so the row goes in without passing through
    // this program's code. The tests that use this need sqlite3 on the search path.
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"),
               {t.database(),
                QStringLiteral("INSERT INTO \"PhoneBook_Home\" (EntryID, LastName, FirstName, Company) "
                               "VALUES (7, 'Ábel', 'Åsa', 'Émaux');")});
    // False if the tool cannot be started or takes longer than 30 seconds. A failed check in this
    // helper marks the test as failed but returns only from the helper.
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
}
} // namespace

void TestPhoneBook::accentedNamesInOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("sequence"); // last names in that order
    // Accents and letter case do not count: Ábel sorts as abel, Čapek as capek, and eaton stands
    // between C and I. Plain code point order would put eaton after Zola and the accented names
    // last.
    QTest::newRow("last name") << "LastName" << QStringList{"Ábel", "Čapek", "eaton", "İpek", "Ñúñez", "Ortiz", "Zola"};
    // By first name this is Åsa, Carl, Éloïse, ian, Nina, Óscar, Zoe.
    QTest::newRow("first name") << "FirstName"
                                << QStringList{"Ábel", "Ñúñez", "Zola", "eaton", "İpek", "Ortiz", "Čapek"};
    // By company this is the empty one, 2nd Street, Čedok, Émaux, İpek Ltd, Ñúñez & Co, Zeta:
    // empty comes first and digits come before letters.
    QTest::newRow("company") << "Company" << QStringList{"Ortiz", "eaton", "İpek", "Ábel", "Zola", "Čapek", "Ñúñez"};
}

// Collects the last names going forward and then going back. Both lists have to match, as stepping
// up and stepping down could each go wrong on its own with rows that lack sort keys.
void TestPhoneBook::accentedNamesInOrder()
{
    QFETCH(QString, order);
    QFETCH(QStringList, sequence);
    BookFixture f;
    fillAccented(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    if (order == QLatin1String("FirstName"))
        b->FirstNameIndexClick();
    else if (order == QLatin1String("Company"))
        b->CompanyIndexClick();
    b->MoveToFirst();
    QStringList forward{shownLast(b)};
    for (int i = 1; i < sequence.size(); ++i) {
        b->MoveToNext();
        forward << shownLast(b);
    }
    QCOMPARE(forward, sequence);
    b->MoveToLast();
    QStringList backward{shownLast(b)};
    for (int i = 1; i < sequence.size(); ++i) {
        b->MoveToPrior();
        // Put in front, so that the names met from last to first end up in forward order.
        backward.prepend(shownLast(b));
    }
    QCOMPARE(backward, sequence);
    // A last name typed in the window takes its place at once: Öz with the O's, after Ortiz.
    b->MoveToFirst();
    auto *last = ui<QLineEdit>(b, "edtLastName");
    last->setFocus();
    last->selectAll();
    // keyClicks sends the keys straight to the box, so the host need not be shown. The box is not
    // left before the step; MoveToNext has to write it first.
    QTest::keyClicks(last, QStringLiteral("Öz"));
    b->MoveToNext();
    const bool byLast = order == QLatin1String("LastName");
    // In last-name order the entry moves from first place to between Ortiz and Zola, so Next shows
    // Zola. In the other two orders the last name does not decide the place, and Next leads to the
    // second entry as before.
    QCOMPARE(shownLast(b), byLast ? QStringLiteral("Zola") : sequence[1]);
    if (byLast) {
        b->MoveToPrior();
        QCOMPARE(shownLast(b), QStringLiteral("Öz"));
        b->MoveToPrior();
        QCOMPARE(shownLast(b), QStringLiteral("Ortiz"));
    }
}

// Search texts are compared like the names, without accents or case, so e and É both find eaton.
void TestPhoneBook::accentedSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain e") << "e"
                             << "eaton";
    QTest::newRow("accented E") << "É"
                                << "eaton";
    QTest::newRow("C finds Č") << "C"
                               << "Čapek";
    QTest::newRow("Č") << "Č"
                       << "Čapek";
    QTest::newRow("ca, lower case") << "ca"
                                    << "Čapek";
    QTest::newRow("N finds Ñ") << "N"
                               << "Ñúñez";
    QTest::newRow("Ñú") << "Ñú"
                        << "Ñúñez";
    // Ñúñez compares as nunez, which begins with nun.
    QTest::newRow("nun") << "nun"
                         << "Ñúñez";
    QTest::newRow("I finds İ") << "I"
                               << "İpek";
    // eaton sorts before el because a comes before l, and no name begins with el, so the search
    // goes on to İpek.
    QTest::newRow("el goes on to the next name") << "el"
                                                 << "İpek";
    // This row came from outside the program without a sort key and still has to be found.
    QTest::newRow("ab, written by the sqlite3 tool") << "ab"
                                                     << "Ábel";
    QTest::newRow("empty") << ""
                           << "Ábel";
    QTest::newRow("zz keeps the entry shown") << "zz"
                                              << "Čapek";
}

void TestPhoneBook::accentedSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    BookFixture f;
    fillAccented(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->MoveToNext(); // Čapek
    QCOMPARE(shownLast(b), QStringLiteral("Čapek"));
    TPhoneSearch *s = &f.searchDialog();
    s->FormShow();
    ui<QLineEdit>(s, "edtSearch")->setText(text);
    s->edtSearchKeyUp();
    QCOMPARE(shownLast(b), shown);
}

// Changes the sort order inside the search dialog, searches, and cancels. Cancel brings back the
// entry shown before, but the new order stays.
void TestPhoneBook::searchOrderChangeAndCancel()
{
    BookFixture f;
    fillABC(f.t);
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->CompanyIndexClick();
    b->MoveToLast(); // Baker (Gamma)
    // Stays false if the dialog never opens or the handler below returns early, so the test cannot
    // pass without its checks having run.
    bool checked = false;
    // Has to be set up before the search starts, because f.search() does not return until the
    // modal dialog is closed.
    whenModal([&](QWidget *w) {
        auto *s = qobject_cast<TPhoneSearch *>(w);
        // The dialog takes over the window's current order; item 2 is the company order chosen
        // above, and item 1 is the first-name order clicked next.
        QCOMPARE(s->sortItem(), 2);
        ui<QRadioButton>(s, "rbItems1")->click(); // first-name order
        QTest::keyClicks(ui<QLineEdit>(s, "edtSearch"), QStringLiteral("X"));
        // The result is kept in a flag instead of being checked here: a failed check would return
        // before Cancel is clicked and leave the dialog open.
        checked = shownLast(b) == QLatin1String("Clark") && ui<QAction>(b, "FirstNameIndex")->isChecked();
        ui<QPushButton>(s, "btnCancel")->click();
    });
    f.search();
    QVERIFY(checked);
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    QVERIFY(ui<QAction>(b, "FirstNameIndex")->isChecked());
}

namespace {
// Puts the focus into the ZIP box the way a row names.
bool reachZip(TPhoneBook *b, const QString &way)
{
    using namespace person;
    QWidget *zip = ui<ZipCodeEdit>(b, "edtZipCode");
    if (way == QLatin1String("tab")) {
        click(ui<QLineEdit>(b, "edtState"));
        press(Qt::Key_Tab);
    } else if (way == QLatin1String("backtab")) {
        click(ui<QLineEdit>(b, "edtEMailAddress"));
        // The e-mail box follows the ZIP box in the tab order, so going backwards from it lands on
        // the ZIP.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (way == QLatin1String("enter")) {
        click(ui<QLineEdit>(b, "edtState"));
        press(Qt::Key_Return);
    } else if (way == QLatin1String("click right")) {
        // Four pixels from the right edge, to click past the digits at the empty end of the box.
        click(zip, QPoint(zip->width() - 4, zip->height() / 2));
    } else if (way == QLatin1String("ctrl+a")) {
        click(zip);
        press(Qt::Key_A, Qt::ControlModifier);
    } else if (way == QLatin1String("click left")) {
        click(zip, QPoint(3, zip->height() / 2));
    }
    // Tells the caller whether the box was really reached. A way that matches no branch moves
    // nothing.
    return focus() == zip;
}

} // namespace

// Each row starts from a stored ZIP, reaches the box in the named way, plays the keys and leaves
// with Tab. A refused row expects the stored digits to remain.
void TestPhoneBook::zipBoxTyping_data()
{
    QTest::addColumn<QString>("stored"); // the ZIP of the entry shown
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected"); // in the file after Tab
    QTest::addColumn<bool>("refused");
    QTest::newRow("tab selects all: five digits") << "02138" << "tab" << "12345" << "" << "12345" << false;
    QTest::newRow("tab: nine digits") << "02138" << "tab" << "123456789" << "" << "123456789" << false;
    QTest::newRow("shift+tab: five digits") << "02138" << "backtab" << "98765" << "" << "98765" << false;
    QTest::newRow("enter from ST: five digits") << "" << "enter" << "98765" << "" << "98765" << false;
    QTest::newRow("click right of an empty box") << "" << "click right" << "12345" << "" << "12345" << false;
    // The typed digits are added to the five already there: 02138 and 1234 become 021381234.
    QTest::newRow("click right goes on after the digits") << "02138" << "click right" << "1234" << "" << "021381234" << false;
    // The keys go to the first place and select five, so 12345 takes the place of 01970 instead of
    // pushing it along.
    QTest::newRow("selection replaced from its first place") << "01970" << "click left" << "<home><sel5>12345" << "" << "12345" << false;
    QTest::newRow("ctrl+a, backspace empties") << "021381234" << "ctrl+a" << "<bs>" << "" << "" << false;
    QTest::newRow("ctrl+a, delete empties") << "021381234" << "ctrl+a" << "<del>" << "" << "" << false;
    // The pasted dash belongs to the pattern and does not reach the file.
    QTest::newRow("paste over all") << "01970" << "ctrl+a" << "<paste>" << "02138-1234" << "021381234" << false;
    // Tab selects the whole ZIP, so typing 123 leaves three digits, which is neither a five-digit
    // nor a nine-digit ZIP.
    QTest::newRow("incomplete is refused") << "02138" << "tab" << "123" << "" << "02138" << true;
    QTest::newRow("four digits and an extension are refused") << "02138" << "tab" << "1234" << "" << "02138" << true;
}

void TestPhoneBook::zipBoxTyping()
{
    QFETCH(QString, stored);
    QFETCH(QString, way);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(bool, refused);
    Desk<BookFixture> d;
    // Runs before ready(), so the window already shows this ZIP when it opens.
    d.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = ?1 WHERE EntryID = 1"), {stored});
    QVERIFY(d.ready());
    if (!clipboard.isEmpty())
        QApplication::clipboard()->setText(clipboard);
    QVERIFY(reachZip(d.b, way));
    person::runKeys(keys);
    QVERIFY(person::press(Qt::Key_Tab));
    if (refused) {
        // Waits for the message, which may come only after the key press has returned.
        QTRY_COMPARE(d.messages.last(), QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
        QCOMPARE(person::focus(), ui<ZipCodeEdit>(d.b, "edtZipCode"));
        // Esc abandons the typing; leaving then writes nothing.
        QVERIFY(person::press(Qt::Key_Escape));
        QCOMPARE(d.b->boxText(TPhoneBook::Zip), stored);
        QVERIFY(person::press(Qt::Key_Tab));
    } else {
        QVERIFY(d.messages.said.isEmpty());
        QCOMPARE(person::focus(), ui<QLineEdit>(d.b, "edtEMailAddress"));
    }
    // For refused rows the expected value is the stored one, so this also shows that nothing
    // incomplete was written.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("Zip")), expected);
}

void TestPhoneBook::incompleteZipStopsCommandsAndClose()
{
    Desk<BookFixture> d;
    QVERIFY(d.ready());
    person::click(ui<ZipCodeEdit>(d.b, "edtZipCode"), QPoint(3, 5));
    QVERIFY(person::type(QStringLiteral("123")));
    // Next, Add and closing the window each stop at the incomplete ZIP, which keeps the focus.
    for (auto command : {+[](BookFixture &f) { f.next(); }, +[](BookFixture &f) { f.add(); },
                         +[](BookFixture &f) { f.closeActive(); }}) {
        // Cleared on each pass so that the comparison below sees the message of this command
        // alone.
        d.messages.clear();
        // The unary plus turns each lambda into a plain function pointer, which gives the three
        // the same type, as the braced list requires.
        command(d);
        QCoreApplication::processEvents();
        QCOMPARE(d.messages.texts(), QStringList{"Invalid input value.  Use escape key to abandon changes"});
        QCOMPARE(d.host->ActivePhoneBook(), d.b);
        QCOMPARE(shownLast(d.b), QStringLiteral("Adams"));
        QCOMPARE(person::focus(), ui<ZipCodeEdit>(d.b, "edtZipCode"));
    }
    // Still the three entries from the start, so the stopped Add inserted no row.
    QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 3);
    // The column is still null: the three digits stayed in the box through all the stopped
    // commands.
    QVERIFY(d.t.db.scalar(QStringLiteral("SELECT Zip IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toBool());
    // Esc abandons it; the step then goes on.
    QVERIFY(person::press(Qt::Key_Escape));
    d.messages.clear();
    d.next();
    QVERIFY(d.messages.said.isEmpty());
    QCOMPARE(shownLast(d.b), QStringLiteral("Baker"));
}

// Both commands move away from the added entry. Next must then go on from what is shown: from
// Clark, the last, it stays on Clark, and from Baker it goes to Clark. Starting from the added
// entry it would show Adams.
void TestPhoneBook::stepAfterAddGoesFromShownEntry_data()
{
    QTest::addColumn<QString>("command"); // run after Add, before Next
    QTest::addColumn<QString>("shown");   // after that Next
    QTest::newRow("Last") << "last" << "Clark";
    QTest::newRow("search") << "search" << "Clark";
}

void TestPhoneBook::stepAfterAddGoesFromShownEntry()
{
    QFETCH(QString, command);
    QFETCH(QString, shown);
    Desk<BookFixture> d;
    QVERIFY(d.ready());
    d.add();
    if (command == QLatin1String("last")) {
        d.command([](TPhoneBook &b) { b.MoveToLast(); });
    } else if (command == QLatin1String("search")) {
        // Prepared before d.search(), which waits on the modal dialog while this types Ba and
        // confirms with Enter, leaving Baker shown.
        whenModal([](QWidget *w) {
            QVERIFY(person::activate(w));
            QVERIFY(person::type(QStringLiteral("Ba")));
            QVERIFY(person::press(Qt::Key_Return));
        });
        d.search();
    }
    d.next();
    QCOMPARE(shownLast(d.b), shown);
}

// A blank place of the ZIP box is as wide as a digit: the pattern stands still as it is filled.
void TestPhoneBook::maskedBoxesKeepTheirPattern()
{
    Desk<BookFixture> d;
    QVERIFY(d.ready());
    auto *zip = ui<ZipCodeEdit>(d.b, "edtZipCode");
    const QFontMetrics metrics(zip->font());
    // In a font where a blank is narrower than a digit, the dash and the places after it would
    // shift with each digit typed.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral(" ")), metrics.horizontalAdvance(QStringLiteral("0")));
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("-")), metrics.horizontalAdvance(QStringLiteral("8")));
}

void TestPhoneBook::boxesTakeCharactersAsTheFileCounts_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored"); // Last Name (20 characters) afterwards
    QTest::addColumn<QString>("said");   // what the status bar says afterwards, in part; empty: nothing
    // One character for SQLite's length() but two UTF-16 units in a QString, so a limit counted in
    // QString units would cut the text too early or in the middle of a pair.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("20 emoji fit") << smile.repeated(20) << smile.repeated(20) << "";
    QTest::newRow("21 emoji are cut to 20, none split")
        << smile.repeated(21) << smile.repeated(20) << "1 character(s) that did not fit left out";
    // 21 characters in 41 units: the A and 19 emoji make the 20 that fit, and one is left out. The
    // odd unit count would expose a cut made by units.
    QTest::newRow("a letter and 20 emoji: 19 of them")
        << "A" + smile.repeated(20) << "A" + smile.repeated(19) << "1 character(s) that did not fit left out";
    // Each letter takes two bytes in UTF-8, so 20 letters are 40 bytes and still fit: the limit
    // counts characters, not bytes.
    QTest::newRow("20 accented letters") << QString(20, QChar(0xE9)) << QString(20, QChar(0xE9)) << "";
    // The parts on either side of the NUL are joined without a blank, unlike those around a tab or
    // line break.
    QTest::newRow("a NUL is left out") << QStringLiteral("Ada") + QChar(0) + QStringLiteral("ms") << "Adams"
                                       << "control characters left out";
    QTest::newRow("a copied line's break is left out") << "Smithers\n"
                                                       << "Smithers"
                                                       << "line break or tab at its end";
    QTest::newRow("Windows line ends and tabs at both ends") << "\t\r\nSmithers\r\n"
                                                             << "Smithers"
                                                             << "line break or tab at its end";
    QTest::newRow("an inner tab is a blank") << "Ada\tms"
                                             << "Ada ms"
                                             << "";
    QTest::newRow("an inner line break is a blank") << "Ada\nms"
                                                    << "Ada ms"
                                                    << "";
    // The three characters between the words become a single blank, which needs no message; the
    // break at the end is removed and reported.
    QTest::newRow("a run of breaks inside is one blank") << "Van\r\n\tDyke\n"
                                                         << "Van Dyke"
                                                         << "at its end";
    QTest::newRow("only a line break: nothing") << "\n"
                                                << ""
                                                << "at its end";
}

// Pastes over the whole last name and leaves the box, then checks the stored text and the status
// bar. Shortening or tidying a paste is told in the status bar and must not raise a message box.
void TestPhoneBook::boxesTakeCharactersAsTheFileCounts()
{
    QFETCH(QString, pasted);
    QFETCH(QString, stored);
    QFETCH(QString, said);
    Desk<BookFixture> d;
    QVERIFY(d.ready());
    QApplication::clipboard()->setText(pasted);
    person::click(ui<QLineEdit>(d.b, "edtLastName"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::press(Qt::Key_V, Qt::ControlModifier));
    QVERIFY(person::press(Qt::Key_Tab));
    QVERIFY(d.messages.said.isEmpty());
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), stored);
    if (said.isEmpty())
        QCOMPARE(d.host->status, QString());
    else
        QVERIFY2(d.host->status.contains(said), qPrintable(d.host->status));
}

// Every input box is announced by a label that is its buddy or by a name of its own, and Alt with
// the label's underlined letter moves the focus to the box.
void TestPhoneBook::everyBoxLabelledAndReachedByItsMnemonic()
{
    BookFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    QVERIFY(QTest::qWaitForWindowActive(f.host.get()));
    const QList<QLabel *> labels = b->findChildren<QLabel *>();
    for (QLineEdit *box : b->findChildren<QLineEdit *>()) {
        const bool labelled = std::any_of(labels.begin(), labels.end(), [box](QLabel *l) { return l->buddy() == box; });
        // Passes the object name along so that a failure tells which box has no label.
        QVERIFY2(labelled || !box->accessibleName().isEmpty(), qPrintable(box->objectName()));
    }
    // Starts in the box that comes last in the table, so each mnemonic, the first included, has to
    // move the focus from a different box.
    person::click(ui<QLineEdit>(b, "edtComment"));
    const std::pair<Qt::Key, const char *> mnemonics[] = {
        {Qt::Key_L, "edtLastName"}, {Qt::Key_R, "edtFirstName"},    {Qt::Key_C, "edtCompany"},
        {Qt::Key_A, "edtAddress1"}, {Qt::Key_T, "edtCity"},         {Qt::Key_S, "edtState"},
        {Qt::Key_Z, "edtZipCode"},  {Qt::Key_M, "edtEMailAddress"}, {Qt::Key_N, "edtComment"}};
    for (const auto &[key, box] : mnemonics) {
        QVERIFY(person::press(key, Qt::AltModifier));
        // Retried for up to 5 seconds, since the focus may move only after later events have run.
        QTRY_COMPARE_WITH_TIMEOUT(person::focus(), ui<QWidget>(b, box), 5000);
    }
}

void TestPhoneBook::numberDialogBoxesLabelledAndReachedByTheirMnemonics()
{
    BookFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.start();
    TAddPhoneDlg *dialog = f.host->addPhoneDlg();
    // show() returns at once, unlike a modal run, so the test can go on to press keys in the
    // dialog.
    dialog->show();
    QVERIFY(person::activate(dialog));
    // The Phone Type combo is announced by its label, not only by the type it shows.
    QCOMPARE(ui<QLabel>(dialog, "Label1")->buddy(), ui<QWidget>(dialog, "cboPhoneTypes"));
    QVERIFY(!ui<QWidget>(dialog, "cboPhoneTypes")->accessibleName().isEmpty());
    const std::pair<Qt::Key, const char *> mnemonics[] = {{Qt::Key_N, "edtPhoneNumber"},
                                                          {Qt::Key_X, "edtExtension"},
                                                          {Qt::Key_E, "edtNotes"},
                                                          {Qt::Key_T, "cboPhoneTypes"}};
    for (const auto &[key, box] : mnemonics) {
        QVERIFY(person::press(key, Qt::AltModifier));
        QTRY_COMPARE_WITH_TIMEOUT(person::focus(), ui<QWidget>(dialog, box), 5000);
    }
    // The dialog was obtained from the host, so it is hidden here and not deleted.
    dialog->hide();
}

// Supplies main() with a QApplication and runs the private slots. The moc file has to be included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPhoneBook)
#include "tst_phonebook.moc"
