// The phone book window: opening, showing, writing boxes back, adding, deleting, undo,
// navigation, sort orders and search.
#include "AppFixture.h"
#include "phones/PhoneList.h"

#include <QClipboard>
#include <QtTest>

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
    void pendingBoxWrittenBeforeStep();
    void leftBoxIsInTheFileAtOnce();
    void writeTestComparesWithLastWritten();
    void addAfterTypingKeepsText();
    void addGivesNextIdAndReusesFreedOne();
    void addInFullBookShowsEngineError();
    void deleteWithoutTags();
    void deleteDiscardsPendingBox();
    void deleteOnlyEntryLeavesNewEmptyOne();
    void undoRestoresFieldsAndNumbers();
    void search_data();
    void search();
    void searchOrderChangeAndCancel();
    void closeWritesPendingBoxAndReturnsName();
    // Typing as a person does: keys to the focused control, boxes reached by Tab, Enter or a click.
    void zipBoxTyping_data();
    void zipBoxTyping();
    void commandKeysWinOverBoxes_data();
    void commandKeysWinOverBoxes();
    void openGivesLastNameTheFocus();
    void windowMenuGivesTheFocusBack();
    void incompleteZipStopsCommandsAndClose();
    void undoKeepsValuesItNeverShowed_data();
    void undoKeepsValuesItNeverShowed();
    void stepAfterAddGoesFromShownEntry_data();
    void stepAfterAddGoesFromShownEntry();
    void bookNamesListedRegardlessOfCase();
    void searchOpensOnTheEntryShown();
    void typingKeptWhenAnotherBookIsOpened();
    void boxesTakeCharactersAsTheFileCounts_data();
    void boxesTakeCharactersAsTheFileCounts();
    void cleanup();
};

namespace {
// Adams, Baker, Clark with companies and first names that give different orders.
void fillABC(AppFixture &f)
{
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QStringLiteral("Zoe"), QStringLiteral("Beta"), QStringLiteral("Boston"));
    f.t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Baker"), QStringLiteral("Yan"), QStringLiteral("Gamma"));
    f.t.addEntry(QStringLiteral("Home"), 3, QStringLiteral("Clark"), QStringLiteral("Xavier"), QStringLiteral("Alpha"));
}

QString shownLast(TPhoneBook *b) { return ui<QLineEdit>(b, "edtLastName")->text(); }

// The main window shown and active, Home open on Adams, the focus where opening leaves it.
struct Desk : AppFixture {
    TPhoneBook *b = nullptr;
    Desk() { fillABC(*this); }
    bool ready()
    {
        start().show();
        if (!QTest::qWaitForWindowActive(main.get()))
            return false;
        b = open(QStringLiteral("Home"));
        QCoreApplication::processEvents();
        return b != nullptr;
    }
    ~Desk()
    {
        if (main) {
            // Nothing may keep the program open at the end of a test: an incomplete ZIP is abandoned.
            for (TPhoneBook *book : main->bookWindows())
                if (ui<ZipCodeEdit>(book, "edtZipCode")->revertible())
                    ui<ZipCodeEdit>(book, "edtZipCode")->revert();
            main->close();
        }
    }
};

} // namespace

void TestPhoneBook::cleanup()
{
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPhoneBook::openEmptyBookAddsFirstEntry()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(b);
    QCOMPARE(b->currentEntryId(), 1);
    for (int i = 0; i < TPhoneBook::FieldCount; ++i)
        QCOMPARE(b->boxText(TPhoneBook::Field(i)), QString());
    QCOMPARE(ui<QListWidget>(b, "lbPhoneNumbers")->count(), 0);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);
    QCOMPARE(f.main->ActivePhoneBook(), b);
}

void TestPhoneBook::openShowsCaptionAndMovesLists()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Smith"));
    f.t.addBook(QStringLiteral("O'Brien"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Smith"));
    QCOMPARE(b->windowTitle(), QStringLiteral("Smith's Phonebook"));
    QCOMPARE(f.main->catalogue().ClosedBookNames, QStringList{"O'Brien"});
    QCOMPARE(f.main->catalogue().OpenBookNames, QStringList{"Smith"});
    ui<TOpenTable>(f.main, "OpenTable")->FormActivate();
    QCOMPARE(ui<QListWidget>(ui<TOpenTable>(f.main, "OpenTable"), "lbTables")->count(), 1);
    TPhoneBook *o = f.open(QStringLiteral("O'Brien"));
    QCOMPARE(o->windowTitle(), QStringLiteral("O'Brien's Phonebook"));
    f.main->Close1Click(); // closes the active one, O'Brien
    QCoreApplication::processEvents();
    QCOMPARE(f.main->catalogue().ClosedBookNames, QStringList{"O'Brien"});
    QCOMPARE(f.main->bookWindows().size(), 1);
}

void TestPhoneBook::openWithMissingNumberTable()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.db.execute(QStringLiteral("DROP TABLE \"PhoneNumbers_Home\""));
    f.start();
    QVERIFY(!f.open(QStringLiteral("Home")));
    QCOMPARE(f.messages.texts(), QStringList{"Error while trying to opening Phonebook tables."});
    QCOMPARE(f.main->catalogue().ClosedBookNames, QStringList{"Home"});
    QVERIFY(f.main->catalogue().OpenBookNames.isEmpty());
    QVERIFY(ui<QToolButton>(f.main, "btnPrint")->isHidden());
    QVERIFY(!f.main->ActivePhoneBook());
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 0);
}

void TestPhoneBook::zipShownFromStoredDigits()
{
    AppFixture f;
    fillABC(f);
    f.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = '021381234' WHERE EntryID = 1"));
    f.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = '02138' WHERE EntryID = 2"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QCOMPARE(ui<ZipCodeEdit>(b, "edtZipCode")->displayText(), QStringLiteral("02138-1234"));
    QCOMPARE(b->savedEntry()[TPhoneBook::Zip], QStringLiteral("021381234"));
    b->MoveToNext();
    QCOMPARE(ui<ZipCodeEdit>(b, "edtZipCode")->displayText(), QStringLiteral("02138-    "));
    QCOMPARE(b->boxText(TPhoneBook::Zip), QStringLiteral("02138"));
}

void TestPhoneBook::enterMovesLikeTab()
{
    AppFixture f;
    fillABC(f);
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    person::click(ui<QLineEdit>(b, "edtState"));
    QVERIFY(person::press(Qt::Key_Return));
    QCOMPARE(person::focus(), ui<ZipCodeEdit>(b, "edtZipCode"));
    person::click(ui<QLineEdit>(b, "edtComment"));
    QVERIFY(person::press(Qt::Key_Enter));
    QCOMPARE(person::focus(), ui<QToolButton>(b, "cmdAddNumber"));
    // Enter in a box writes it, as leaving it does.
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Return));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    f.main->close();
}

void TestPhoneBook::steps_data()
{
    QTest::addColumn<QString>("order"); // the sort item to choose
    QTest::addColumn<QStringList>("sequence"); // last names in that order
    QTest::newRow("last name") << "LastName" << QStringList{"Adams", "Baker", "Clark"};
    QTest::newRow("first name") << "FirstName" << QStringList{"Clark", "Baker", "Adams"};
    QTest::newRow("company") << "Company" << QStringList{"Clark", "Adams", "Baker"};
}

void TestPhoneBook::steps()
{
    QFETCH(QString, order);
    QFETCH(QStringList, sequence);
    AppFixture f;
    fillABC(f);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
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
    f.main->btnAddClick();
    QCOMPARE(b->currentEntryId(), 4);
    b->MoveToNext();
    QCOMPARE(shownLast(b), sequence[0]);
}

void TestPhoneBook::orderChangeKeepsEntry()
{
    AppFixture f;
    fillABC(f);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->MoveToNext();
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    ui<QAction>(b, "CompanyIndex")->trigger();
    QVERIFY(ui<QAction>(b, "CompanyIndex")->isChecked() && !ui<QAction>(b, "LastNameIndex")->isChecked());
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    b->MoveToNext(); // Baker's company Gamma is the last in company order
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    b->MoveToPrior();
    QCOMPARE(shownLast(b), QStringLiteral("Adams"));
}

void TestPhoneBook::pendingBoxWrittenBeforeStep()
{
    AppFixture f;
    fillABC(f);
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Denver")));
    person::click(ui<QToolButton>(f.main, "btnNext")); // the toolbar button takes no focus
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Denver"));
    QCOMPARE(f.field(QStringLiteral("Home"), 2, QStringLiteral("City")), QString());
    f.main->close();
}

void TestPhoneBook::leftBoxIsInTheFileAtOnce()
{
    AppFixture f;
    fillABC(f);
    f.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Comment = ?1 WHERE EntryID = 1"), {QString(60, QLatin1Char('c'))});
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    b->MoveToNext(); // steps leave a read running; the write must not wait for it
    b->MoveToPrior();
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    QVERIFY(!f.main->PhoneDb().inTransaction());
    // A number written right after steps, while they may still be reading, is in the file at once too.
    b->MoveToNext();
    b->MoveToPrior();
    QVERIFY(b->AddPhoneRecord(TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QString(), QString())));
    QVERIFY(!f.main->PhoneDb().inTransaction());
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home")), 1);
    // A box left without typing writes nothing: the row keeps its null.
    person::click(ui<QLineEdit>(b, "edtAddress1"));
    QVERIFY(person::press(Qt::Key_Tab));
    QVERIFY(f.t.db.scalar(QStringLiteral("SELECT Address1 IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toBool());
    const qint64 changes = f.main->PhoneDb().totalChanges();
    QVERIFY(person::tabTo(ui<QLineEdit>(b, "edtComment")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.main->PhoneDb().totalChanges(), changes);
    // State letters are upper case as typed.
    person::click(ui<QLineEdit>(b, "edtState"));
    QVERIFY(person::type(QStringLiteral("ma")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("State")), QStringLiteral("MA"));
    f.main->close();
}

void TestPhoneBook::writeTestComparesWithLastWritten()
{
    Desk d;
    QVERIFY(d.ready());
    auto retype = [&](const QString &text) {
        person::click(ui<QLineEdit>(d.b, "edtCity"));
        person::press(Qt::Key_A, Qt::ControlModifier);
        person::type(text);
        person::press(Qt::Key_Tab);
    };
    retype(QStringLiteral("Austin"));
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    retype(QStringLiteral("Boston")); // the text shown when the entry was shown
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    // Changed and changed back before leaving: nothing to write.
    const qint64 changes = d.main->PhoneDb().totalChanges();
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::type(QStringLiteral("X")));
    QVERIFY(person::press(Qt::Key_Backspace));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(d.main->PhoneDb().totalChanges(), changes);
}

void TestPhoneBook::addAfterTypingKeepsText()
{
    Desk d;
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCompany"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Typed Inc")));
    QVERIFY(person::press(Qt::Key_Insert, Qt::ShiftModifier)); // Add
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("Company")), QStringLiteral("Typed Inc"));
    QCOMPARE(ui<QLineEdit>(d.b, "edtCompany")->text(), QString());
    QCOMPARE(d.b->currentEntryId(), 4);
    QCOMPARE(person::focus(), ui<QLineEdit>(d.b, "edtLastName"));
    // A new entry shows untagged even when the one before was tagged.
    QCOMPARE(ui<QToolButton>(d.main, "btnChecked")->text(), QStringLiteral("Tag"));
}

void TestPhoneBook::addGivesNextIdAndReusesFreedOne()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 41, QStringLiteral("Adams"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    f.main->btnAddClick();
    QCOMPARE(b->currentEntryId(), 42);
    QCOMPARE(f.field(QStringLiteral("Home"), 42, QStringLiteral("LastName")), QString(QLatin1String("")));
    QVERIFY(f.t.db.scalar(QStringLiteral("SELECT City IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 42")).toBool());
    f.messages.answers = {true};
    f.main->btnDeleteClick();
    f.main->btnAddClick();
    QCOMPARE(b->currentEntryId(), 42);
}

void TestPhoneBook::addInFullBookShowsEngineError()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 32767, QStringLiteral("Last"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    f.main->btnAddClick();
    QCOMPARE(f.messages.said.size(), 1);
    QCOMPARE(f.messages.said[0].kind, QStringLiteral("error"));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);
    // The window shows the row it stands on, so later writes reach that row.
    QCOMPARE(b->currentEntryId(), 32767);
    QCOMPARE(shownLast(b), QStringLiteral("Last"));
    QCOMPARE(b->entries().index(), QStringLiteral("LastName"));
}

void TestPhoneBook::deleteWithoutTags()
{
    AppFixture f;
    fillABC(f);
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    f.messages.answers = {false};
    f.main->btnDeleteClick();
    QCOMPARE(f.messages.texts(), QStringList{"Are you sure you wish to DELETE this record?"});
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 3);
    f.messages.clear();
    f.main->btnDeleteClick();
    QCOMPARE(f.messages.last(), QStringLiteral("1 Phone Book record(s) deleted."));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 2);
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home")), 0);
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
}

void TestPhoneBook::deleteDiscardsPendingBox()
{
    Desk d;
    QVERIFY(d.ready());
    AppFixture &f = d;
    TPhoneBook *b = d.b;
    QVERIFY(person::press(Qt::Key_N, Qt::ControlModifier)); // Baker
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::type(QStringLiteral("Typed")));
    QVERIFY(person::press(Qt::Key_Delete, Qt::ShiftModifier)); // Delete..., answered Yes
    QCOMPARE(shownLast(b), QStringLiteral("Clark"));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home"), QStringLiteral("City = 'Typed'")), 0);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 2);
}

void TestPhoneBook::deleteOnlyEntryLeavesNewEmptyOne()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 5, QStringLiteral("Only"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    f.main->btnDeleteClick();
    QCOMPARE(b->currentEntryId(), 1);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);
    QCOMPARE(shownLast(b), QString());
}

void TestPhoneBook::undoRestoresFieldsAndNumbers()
{
    AppFixture f;
    fillABC(f);
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("1111111111"), QString(), 1, QStringLiteral("one"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("2222222222"), QString(), 2, QStringLiteral("two"));
    f.start().show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab));
    TAddPhoneDlg *dlg = ui<TAddPhoneDlg>(f.main, "AddPhoneDlg");
    dlg->setHost(b);
    dlg->setAddMode(true);
    dlg->FormActivate();
    ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")->setValue(QStringLiteral("3333333333"));
    dlg->btnOKClick();
    ui<QListWidget>(b, "lbPhoneNumbers")->setCurrentRow(0);
    dlg->setAddMode(false);
    dlg->FormActivate();
    ui<QLineEdit>(dlg, "edtNotes")->setText(QStringLiteral("changed"));
    dlg->btnOKClick();
    ui<QListWidget>(b, "lbPhoneNumbers")->clearSelection();
    ui<QListWidget>(b, "lbPhoneNumbers")->item(0)->setSelected(true); // "two"
    b->btnRemoveNumberClick();
    QCOMPARE(b->phoneChanges().size(), size_t(3));

    person::click(ui<QLineEdit>(b, "edtFirstName"));
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier)); // Undo, not the box's own undo
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    QCOMPARE(ui<QLineEdit>(b, "edtCity")->text(), QStringLiteral("Boston"));
    const auto numbers = [&] {
        QStringList n;
        store::Query q = f.t.db.query(QStringLiteral("SELECT PhoneNumber || ':' || Notes FROM \"PhoneNumbers_Home\" ORDER BY PhoneNumber"));
        while (q.next())
            n << q.value(0).toString();
        return n;
    };
    QCOMPARE(numbers(), (QStringList{"1111111111:one", "2222222222:two"}));
    QCOMPARE(ui<QListWidget>(b, "lbPhoneNumbers")->count(), 2);
    // A second Undo changes nothing.
    f.main->Undo1Click();
    QCOMPARE(numbers(), (QStringList{"1111111111:one", "2222222222:two"}));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), QStringLiteral("Adams"));
    f.main->close();
}

void TestPhoneBook::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("B") << "B" << "Baker";
    QTest::newRow("Ba") << "Ba" << "Baker";
    QTest::newRow("Bar") << "Bar" << "Barnes";
    QTest::newRow("Bz") << "Bz" << "Clark";
    QTest::newRow("empty") << "" << "Adams";
    QTest::newRow("Zz keeps the entry shown") << "Zz" << "Baker";
}

void TestPhoneBook::search()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    int id = 1;
    for (const char *name : {"Adams", "Baker", "Barnes", "Clark"})
        f.t.addEntry(QStringLiteral("Home"), id++, QString::fromLatin1(name));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->MoveToNext(); // Baker
    TPhoneSearch *s = ui<TPhoneSearch>(f.main, "PhoneSearch");
    s->FormShow();
    ui<QLineEdit>(s, "edtSearch")->setText(text);
    s->edtSearchKeyUp();
    QCOMPARE(shownLast(b), shown);
}

void TestPhoneBook::searchOrderChangeAndCancel()
{
    AppFixture f;
    fillABC(f);
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->CompanyIndexClick();
    b->MoveToLast(); // Baker (Gamma)
    bool checked = false;
    whenModal([&](QWidget *w) {
        auto *s = qobject_cast<TPhoneSearch *>(w);
        QCOMPARE(s->sortItem(), 2);
        ui<QRadioButton>(s, "rbItems1")->click(); // first-name order
        QTest::keyClicks(ui<QLineEdit>(s, "edtSearch"), QStringLiteral("X"));
        checked = shownLast(b) == QLatin1String("Clark") && ui<QAction>(b, "FirstNameIndex")->isChecked();
        ui<QPushButton>(s, "btnCancel")->click();
    });
    f.main->btnSearchClick();
    QVERIFY(checked);
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    QVERIFY(ui<QAction>(b, "FirstNameIndex")->isChecked());
    f.main->close();
}

void TestPhoneBook::closeWritesPendingBoxAndReturnsName()
{
    Desk d;
    QVERIFY(d.ready());
    AppFixture &f = d;
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Typed")));
    f.main->Close1Click();
    QCoreApplication::processEvents();
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Typed"));
    QCOMPARE(f.main->catalogue().ClosedBookNames, QStringList{"Home"});
    QVERIFY(!f.main->ActivePhoneBook());
    QVERIFY(ui<QToolButton>(f.main, "btnPrint")->isHidden());
    // Close with no phone book open does nothing.
    f.main->Close1Click();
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
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (way == QLatin1String("enter")) {
        click(ui<QLineEdit>(b, "edtState"));
        press(Qt::Key_Return);
    } else if (way == QLatin1String("click right")) {
        click(zip, QPoint(zip->width() - 4, zip->height() / 2));
    } else if (way == QLatin1String("ctrl+a")) {
        click(zip);
        press(Qt::Key_A, Qt::ControlModifier);
    } else if (way == QLatin1String("click left")) {
        click(zip, QPoint(3, zip->height() / 2));
    }
    return focus() == zip;
}

} // namespace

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
    QTest::newRow("click right goes on after the digits") << "02138" << "click right" << "1234" << "" << "021381234" << false;
    QTest::newRow("selection replaced from its first place") << "01970" << "click left" << "<home><sel5>12345" << "" << "12345" << false;
    QTest::newRow("ctrl+a, backspace empties") << "021381234" << "ctrl+a" << "<bs>" << "" << "" << false;
    QTest::newRow("ctrl+a, delete empties") << "021381234" << "ctrl+a" << "<del>" << "" << "" << false;
    QTest::newRow("paste over all") << "01970" << "ctrl+a" << "<paste>" << "02138-1234" << "021381234" << false;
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
    Desk d;
    d.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = ?1 WHERE EntryID = 1"), {stored});
    QVERIFY(d.ready());
    if (!clipboard.isEmpty())
        QApplication::clipboard()->setText(clipboard);
    QVERIFY(reachZip(d.b, way));
    person::runKeys(keys);
    QVERIFY(person::press(Qt::Key_Tab));
    if (refused) {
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
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("Zip")), expected);
}

void TestPhoneBook::commandKeysWinOverBoxes_data()
{
    QTest::addColumn<QString>("focus"); // the control clicked before the key
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    const struct {
        int key;
        int modifiers;
        const char *effect;
    } keys[] = {{Qt::Key_Insert, Qt::ShiftModifier, "add"},     {Qt::Key_Delete, Qt::ShiftModifier, "delete asked"},
                {Qt::Key_Z, Qt::ControlModifier, "undo"},        {Qt::Key_N, Qt::ControlModifier, "next"},
                {Qt::Key_T, Qt::ControlModifier, "tag"},         {Qt::Key_F, Qt::ControlModifier, "search"},
                {Qt::Key_V, Qt::ControlModifier, "paste or previous"}};
    for (const char *focus : {"edtCity", "edtState", "edtZipCode", "lbPhoneNumbers"})
        for (const auto &k : keys)
            QTest::addRow("%s in %s", k.effect, focus) << QString::fromLatin1(focus) << k.key << k.modifiers
                                                      << QString::fromLatin1(k.effect);
}

void TestPhoneBook::commandKeysWinOverBoxes()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    Desk d;
    d.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = '02138' WHERE EntryID = 2"));
    QVERIFY(d.ready());
    d.main->btnNextClick(); // Baker, between Adams and Clark
    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    // A change written before the key, so that Undo has something to put back.
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(d.field(QStringLiteral("Home"), 2, QStringLiteral("City")), QStringLiteral("Austin"));
    auto *target = d.b->findChild<QWidget *>(focus);
    person::click(target);
    QCOMPARE(person::focus(), target);
    if (qobject_cast<QLineEdit *>(target))
        person::press(Qt::Key_A, Qt::ControlModifier); // a selection the box's own key would cut or replace
    const QString boxBefore = qobject_cast<QLineEdit *>(target) ? qobject_cast<QLineEdit *>(target)->text() : QString();
    d.messages.answers = {false}; // No to the delete question
    bool searched = false;
    if (effect == QLatin1String("search"))
        whenModal([&](QWidget *w) {
            searched = qobject_cast<TPhoneSearch *>(w) != nullptr;
            QVERIFY(person::activate(w));
            QVERIFY(person::press(Qt::Key_Escape));
        });
    QVERIFY(person::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
    QCoreApplication::processEvents();

    const QString city = d.field(QStringLiteral("Home"), 2, QStringLiteral("City"));
    if (effect == QLatin1String("add")) {
        QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 4);
        QCOMPARE(d.b->currentEntryId(), 4);
    } else if (effect == QLatin1String("delete asked")) {
        QCOMPARE(d.messages.last(), QStringLiteral("Are you sure you wish to DELETE this record?"));
        QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 3);
    } else if (effect == QLatin1String("undo")) {
        QCOMPARE(city, QString(QLatin1String("")));
        QCOMPARE(ui<QLineEdit>(d.b, "edtCity")->text(), QString());
    } else if (effect == QLatin1String("next")) {
        QCOMPARE(shownLast(d.b), QStringLiteral("Clark"));
    } else if (effect == QLatin1String("tag")) {
        QCOMPARE(d.b->tags(), QStringList{"2"});
    } else if (effect == QLatin1String("search")) {
        QVERIFY(searched);
        QCOMPARE(shownLast(d.b), QStringLiteral("Baker"));
    } else if (focus == QLatin1String("lbPhoneNumbers")) {
        QCOMPARE(shownLast(d.b), QStringLiteral("Adams")); // Ctrl+V is Previous outside a box
    } else {
        QCOMPARE(shownLast(d.b), QStringLiteral("Baker")); // and Paste inside one
        QVERIFY(qobject_cast<QLineEdit *>(target)->text() != boxBefore);
    }
    // Every command but Undo and Add left the written change and the other entries' rows alone.
    if (effect != QLatin1String("undo"))
        QCOMPARE(city, QStringLiteral("Austin"));
    QCOMPARE(d.field(QStringLiteral("Home"), 2, QStringLiteral("LastName")), QStringLiteral("Baker"));
    QCOMPARE(d.field(QStringLiteral("Home"), 2, QStringLiteral("Zip")), QStringLiteral("02138"));
}

void TestPhoneBook::openGivesLastNameTheFocus()
{
    AppFixture f;
    fillABC(f);
    f.start().show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    whenModal([](QWidget *w) { // OK on the first name offered
        QVERIFY(person::activate(w));
        QVERIFY(person::press(Qt::Key_Return));
    });
    QVERIFY(person::press(Qt::Key_O, Qt::ControlModifier));
    QTRY_VERIFY(f.main->ActivePhoneBook());
    TPhoneBook *b = f.main->ActivePhoneBook();
    if (!QApplication::activeWindow()) // a window manager gives the frame back its activation; offscreen has none
        f.main->activateWindow();
    QTRY_COMPARE(person::focus(), ui<QLineEdit>(b, "edtLastName"));
    // Filling by Tab puts each text into its own box.
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Young")));
    QVERIFY(person::press(Qt::Key_Tab));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Ann")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), QStringLiteral("Young"));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("FirstName")), QStringLiteral("Ann"));
    f.main->close();
}

void TestPhoneBook::windowMenuGivesTheFocusBack()
{
    Desk d;
    d.t.addBook(QStringLiteral("Work"));
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    TPhoneBook *work = d.open(QStringLiteral("Work"));
    QVERIFY(work);
    QTRY_COMPARE(person::focus(), ui<QLineEdit>(work, "edtLastName"));
    // Back to Home through the window list.
    emit ui<QMenu>(d.main, "Window1")->aboutToShow();
    QAction *home = nullptr;
    for (QAction *a : ui<QMenu>(d.main, "Window1")->actions())
        if (a->text().contains(QLatin1String("Home's Phonebook")))
            home = a;
    QVERIFY(home);
    home->trigger();
    QTRY_COMPARE(d.main->ActivePhoneBook(), d.b);
    QTRY_COMPARE(person::focus(), ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Denver")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Denver"));
}

void TestPhoneBook::incompleteZipStopsCommandsAndClose()
{
    Desk d;
    QVERIFY(d.ready());
    person::click(ui<ZipCodeEdit>(d.b, "edtZipCode"), QPoint(3, 5));
    QVERIFY(person::type(QStringLiteral("123")));
    // Next, Add and closing the window each stop at the incomplete ZIP, which keeps the focus.
    for (auto command : {+[](TMain &m) { m.btnNextClick(); }, +[](TMain &m) { m.btnAddClick(); },
                         +[](TMain &m) { m.Close1Click(); }}) {
        d.messages.clear();
        command(*d.main);
        QCoreApplication::processEvents();
        QCOMPARE(d.messages.texts(), QStringList{"Invalid input value.  Use escape key to abandon changes"});
        QCOMPARE(d.main->ActivePhoneBook(), d.b);
        QCOMPARE(shownLast(d.b), QStringLiteral("Adams"));
        QCOMPARE(person::focus(), ui<ZipCodeEdit>(d.b, "edtZipCode"));
    }
    QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 3);
    QVERIFY(d.t.db.scalar(QStringLiteral("SELECT Zip IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toBool());
    // Esc abandons it; the step then goes on.
    QVERIFY(person::press(Qt::Key_Escape));
    d.messages.clear();
    d.main->btnNextClick();
    QVERIFY(d.messages.said.isEmpty());
    QCOMPARE(shownLast(d.b), QStringLiteral("Baker"));
}

void TestPhoneBook::undoKeepsValuesItNeverShowed_data()
{
    QTest::addColumn<QString>("zip");
    QTest::newRow("letters") << "K1A 0B6";
    QTest::newRow("with its hyphen") << "02101-1234";
    QTest::newRow("four digits") << "0213";
}

void TestPhoneBook::undoKeepsValuesItNeverShowed()
{
    QFETCH(QString, zip);
    Desk d;
    d.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = ?1 WHERE EntryID = 1"), {zip});
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab));
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("Zip")), zip);
}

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
    Desk d;
    QVERIFY(d.ready());
    d.main->btnAddClick();
    if (command == QLatin1String("last")) {
        d.main->btnLastClick();
    } else if (command == QLatin1String("search")) {
        whenModal([](QWidget *w) {
            QVERIFY(person::activate(w));
            QVERIFY(person::type(QStringLiteral("Ba")));
            QVERIFY(person::press(Qt::Key_Return));
        });
        d.main->btnSearchClick();
    }
    d.main->btnNextClick();
    QCOMPARE(shownLast(d.b), shown);
}

void TestPhoneBook::bookNamesListedRegardlessOfCase()
{
    AppFixture f;
    for (const char *name : {"cherry", "Banana", "apple", "Apple pie"})
        f.t.addBook(QString::fromLatin1(name));
    f.start();
    auto listed = [](QListWidget *list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    };
    ui<TOpenTable>(f.main, "OpenTable")->FormActivate();
    QCOMPARE(listed(ui<QListWidget>(ui<TOpenTable>(f.main, "OpenTable"), "lbTables")),
             (QStringList{"apple", "Apple pie", "Banana", "cherry"}));
    QVERIFY(f.open(QStringLiteral("cherry")));
    ui<TDestTable>(f.main, "DestTable")->FormActivate();
    QCOMPARE(listed(ui<QListWidget>(ui<TDestTable>(f.main, "DestTable"), "lbTables")),
             (QStringList{"apple", "Apple pie", "Banana"}));
}

void TestPhoneBook::searchOpensOnTheEntryShown()
{
    Desk d;
    QVERIFY(d.ready());
    d.main->btnNextClick(); // Baker
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QString shownWhileOpen;
    whenModal([&](QWidget *w) {
        QVERIFY(person::activate(w));
        // On a desktop the release of Ctrl+F reaches the dialog that the press opened.
        QTest::keyRelease(person::focus(), Qt::Key_F, Qt::ControlModifier);
        shownWhileOpen = shownLast(d.b);
        person::press(Qt::Key_Escape);
    });
    QVERIFY(person::press(Qt::Key_F, Qt::ControlModifier));
    QCOMPARE(shownWhileOpen, QStringLiteral("Baker"));
    QCOMPARE(shownLast(d.b), QStringLiteral("Baker"));
}

void TestPhoneBook::typingKeptWhenAnotherBookIsOpened()
{
    Desk d;
    d.t.addBook(QStringLiteral("Work"));
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Oslo")));
    person::click(ui<ZipCodeEdit>(d.b, "edtZipCode"), QPoint(3, 5));
    QVERIFY(person::type(QStringLiteral("123"))); // incomplete: it stays in its box, unwritten
    d.messages.clear();
    QVERIFY(d.open(QStringLiteral("Work")));
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Oslo"));
    QVERIFY(d.t.db.scalar(QStringLiteral("SELECT Zip IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toBool());
    QVERIFY(d.messages.said.isEmpty());
}

void TestPhoneBook::boxesTakeCharactersAsTheFileCounts_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored"); // Last Name (20 characters) afterwards
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("20 emoji fit") << smile.repeated(20) << smile.repeated(20);
    QTest::newRow("21 emoji are cut to 20, none split") << smile.repeated(21) << smile.repeated(20);
    QTest::newRow("a letter and 20 emoji: 19 of them") << "A" + smile.repeated(20) << "A" + smile.repeated(19);
    QTest::newRow("20 accented letters") << QString(20, QChar(0xE9)) << QString(20, QChar(0xE9));
    QTest::newRow("a NUL is refused") << QStringLiteral("Ada") + QChar(0) + QStringLiteral("ms") << "Adams";
    QTest::newRow("a tab is refused") << "Ada\tms" << "Adams";
    QTest::newRow("a line break is refused") << "Ada\nms" << "Adams";
}

void TestPhoneBook::boxesTakeCharactersAsTheFileCounts()
{
    QFETCH(QString, pasted);
    QFETCH(QString, stored);
    Desk d;
    QVERIFY(d.ready());
    QApplication::clipboard()->setText(pasted);
    person::click(ui<QLineEdit>(d.b, "edtLastName"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::press(Qt::Key_V, Qt::ControlModifier));
    QVERIFY(person::press(Qt::Key_Tab));
    QVERIFY(d.messages.said.isEmpty());
    QCOMPARE(d.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), stored);
}

QTEST_MAIN(TestPhoneBook)
#include "tst_phonebook.moc"
