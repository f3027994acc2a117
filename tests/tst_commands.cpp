// The main window's commands on the book windows, given as a person gives them: shortcuts
// pressed while a box has the focus, the toolbar, the menus, the Tag captions, and Print.
#include "AppFixture.h"
#include "Desk.h"
#include "TransferBooks.h"
#include "phonebook/PhoneSearch.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"

#include <QClipboard>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace report;

// Drives the whole program through clicks, key presses and direct handler calls, then compares
// what the boxes show with what the book's table holds. Each test builds its own AppFixture or
// Desk on the stack, so no test relies on rows or windows left by another. The usual path is to
// fill the books, start the program, open a book, act, and read back through the fixture's t.
// Slots ending in _data supply rows that the test of the same name fetches by column name. A modal
// dialog runs inside the call that opens it, so its answer has to be set up before that call.
class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void pendingBoxWrittenBeforeStep();
    void addAfterTypingKeepsText();
    void deleteDiscardsPendingBox();
    void undoRestoresFieldsAndNumbers();
    void closeWritesPendingBoxAndReturnsName();
    void commandKeysWinOverBoxes_data();
    void commandKeysWinOverBoxes();
    void openGivesLastNameTheFocus();
    void windowMenuGivesTheFocusBack();
    void undoKeepsValuesItNeverShowed_data();
    void undoKeepsValuesItNeverShowed();
    void foreignPostcodeShownAsStored_data();
    void foreignPostcodeShownAsStored();
    void searchOpensOnTheEntryShown();
    void typingKeptWhenAnotherBookIsOpened();
    void tagCases();
    void twoWindowsKeepTheirOwnTags();
    void typedTextGoesWithEveryCommand_data();
    void typedTextGoesWithEveryCommand();
    void printCommandWritesPendingBoxAndShowsTitle();
    void printWithoutBookDoesNothing();
    void printPreviewsOnTheProgramsPaper();
    void undoInSteps_data();
    void undoInSteps();
    void redoOnlyRightAfterUndo();
    void minimisedBookIsNeverTheTarget_data();
    void minimisedBookIsNeverTheTarget();
    void allMinimisedLeavesNoTarget();
    // QtTest calls this after every test function and every data row. A dialog left open would
    // take the next row's keys, so the failure is reported at the row that left it.
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }
};

void TestCommands::pendingBoxWrittenBeforeStep()
{
    AppFixture f;
    fillABC(f.t);
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    // Clicks, focus and shortcuts need an active window, so the test waits here before the first
    // key.
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    person::click(ui<QLineEdit>(b, "edtCity"));
    // Select all first, so that the typing replaces the stored City instead of being inserted into
    // it.
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Denver")));
    // No focus change therefore writes City for us: the Next command itself has to store the box
    // before it moves on.
    person::click(ui<QToolButton>(f.main, "btnNext")); // the toolbar button takes no focus
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    // Entry 1 is the one left and entry 2 the one now shown. Checking both proves that "Denver"
    // went to the entry it was typed for and did not follow the move.
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Denver"));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 2, QStringLiteral("City")), QString());
    f.main->close();
}

void TestCommands::addAfterTypingKeepsText()
{
    Desk<AppFixture> d;
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCompany"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Typed Inc")));
    // Shift+Insert is also a paste key of line edits on several platforms, so this shows too that
    // the command wins over the box.
    QVERIFY(person::press(Qt::Key_Insert, Qt::ShiftModifier)); // Add
    // Add replaces the boxes with empty ones, so the typed Company has to be in entry 1 before
    // that happens. Home starts with entries 1 to 3, which is why the new one is 4.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("Company")), QStringLiteral("Typed Inc"));
    QCOMPARE(ui<QLineEdit>(d.b, "edtCompany")->text(), QString());
    QCOMPARE(d.b->currentEntryId(), 4);
    QCOMPARE(person::focus(), ui<QLineEdit>(d.b, "edtLastName"));
    // A new entry shows untagged even when the one before was tagged.
    QCOMPARE(ui<QToolButton>(d.main, "btnChecked")->text(), QStringLiteral("Tag"));
}

void TestCommands::deleteDiscardsPendingBox()
{
    Desk<AppFixture> d;
    QVERIFY(d.ready());
    AppFixture &f = d;
    TPhoneBook *b = d.b;
    QVERIFY(person::press(Qt::Key_N, Qt::ControlModifier)); // Baker
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::type(QStringLiteral("Typed")));
    QVERIFY(person::press(Qt::Key_Delete, Qt::ShiftModifier)); // Delete..., answered Yes
    // After the delete the entry that followed Baker is shown, not the one before.
    QCOMPARE(shownLast(b), QStringLiteral("Clark"));
    // The whole table is searched, not one row: the typed City must be neither in a surviving
    // Baker nor carried into Clark when the window moves there.
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home"), QStringLiteral("City = 'Typed'")), 0);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 2);
}

void TestCommands::undoRestoresFieldsAndNumbers()
{
    AppFixture f;
    fillABC(f.t);
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("1111111111"), QString(), 1, QStringLiteral("one"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("2222222222"), QString(), 2, QStringLiteral("two"));
    f.start().show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    person::click(ui<QLineEdit>(b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    // Leaving the box writes "Austin", which gives Undo a field change to take back besides the
    // number changes below.
    QVERIFY(person::press(Qt::Key_Tab));
    // One dialog object serves both adding and changing a number. It is not executed here, so the
    // test sets the mode and then calls FormActivate by hand each time before OK.
    TAddPhoneDlg *dlg = ui<TAddPhoneDlg>(f.main, "AddPhoneDlg");
    dlg->setHost(b);
    dlg->setAddMode(true);
    dlg->FormActivate();
    ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")->setValue(QStringLiteral("3333333333"));
    dlg->btnOKClick();
    // Changing a number works on the list's chosen row, so a row has to be current before the
    // dialog is activated again.
    ui<QListWidget>(b, "lbPhoneNumbers")->setCurrentRow(0);
    dlg->setAddMode(false);
    dlg->FormActivate();
    ui<QLineEdit>(dlg, "edtNotes")->setText(QStringLiteral("changed"));
    dlg->btnOKClick();
    // Clear the selection first, so that exactly one row is selected when the number is removed.
    ui<QListWidget>(b, "lbPhoneNumbers")->clearSelection();
    ui<QListWidget>(b, "lbPhoneNumbers")->item(0)->setSelected(true); // "two"
    b->btnRemoveNumberClick();
    // One addition, one change and one removal are recorded, so the single Undo below has each
    // kind to take back.
    QCOMPARE(b->phoneChanges().size(), size_t(3));

    // Nothing is typed in First Name after the click, so Ctrl+Z has no typing to undo there and
    // goes straight to the entry.
    person::click(ui<QLineEdit>(b, "edtFirstName"));
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier)); // Undo, not the box's own undo
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    QCOMPARE(ui<QLineEdit>(b, "edtCity")->text(), QStringLiteral("Boston"));
    // Reads the table and not the list box, so that a list repainted without the file being
    // restored would still fail.
    const auto numbers = [&] {
        QStringList n;
        // Number and note come back as one text, such as "1111111111:one". Sorting by number keeps
        // the comparison free of the order in which Undo puts rows back.
        store::Query q = f.t.db.query(
            QStringLiteral("SELECT PhoneNumber || ':' || Notes FROM \"PhoneNumbers_Home\" ORDER BY PhoneNumber"));
        while (q.next())
            n << q.value(0).toString();
        return n;
    };
    // The added 3333333333 is gone, the note "changed" is "one" or "two" again, and the removed
    // number is back.
    QCOMPARE(numbers(), (QStringList{"1111111111:one", "2222222222:two"}));
    QCOMPARE(ui<QListWidget>(b, "lbPhoneNumbers")->count(), 2);
    // A second Undo changes nothing.
    f.main->Undo1Click();
    QCOMPARE(numbers(), (QStringList{"1111111111:one", "2222222222:two"}));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), QStringLiteral("Adams"));
    f.main->close();
}

void TestCommands::closeWritesPendingBoxAndReturnsName()
{
    Desk<AppFixture> d;
    QVERIFY(d.ready());
    AppFixture &f = d;
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Typed")));
    // The handler is called while City still has the focus, so the typed text reaches the file
    // only if closing writes it.
    f.main->Close1Click();
    // Let the events that the close has queued run before the state of the main window is checked.
    QCoreApplication::processEvents();
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Typed"));
    // Home's name is back among the closed books once its window is gone, exactly once.
    QCOMPARE(f.main->catalogue().ClosedBookNames, QStringList{"Home"});
    QVERIFY(!f.main->ActivePhoneBook());
    QVERIFY(ui<QToolButton>(f.main, "btnPrint")->isHidden());
    // Close with no phone book open does nothing.
    f.main->Close1Click();
}

void TestCommands::commandKeysWinOverBoxes_data()
{
    QTest::addColumn<QString>("focus"); // the control clicked before the key
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    // The effect text names the row and also picks the branch in the test, so both places must use
    // the same words. "paste or previous" has no branch of its own: it falls through to the two
    // that look at the focus, and so would a misspelt effect.
    const struct {
        int key;
        int modifiers;
        const char *effect;
    } keys[] = {{Qt::Key_Insert, Qt::ShiftModifier, "add"},
                {Qt::Key_Delete, Qt::ShiftModifier, "delete asked"},
                {Qt::Key_Z, Qt::ControlModifier, "undo"},
                {Qt::Key_N, Qt::ControlModifier, "next"},
                {Qt::Key_T, Qt::ControlModifier, "tag"},
                {Qt::Key_F, Qt::ControlModifier, "search"},
                {Qt::Key_V, Qt::ControlModifier, "paste or previous"}};
    // Four controls times seven keys make 28 rows, named like "undo in edtState". The list is
    // included because it has no text editing keys to compete with the commands.
    for (const char *focus : {"edtCity", "edtState", "edtZipCode", "lbPhoneNumbers"})
        for (const auto &k : keys)
            QTest::addRow("%s in %s", k.effect, focus)
                << QString::fromLatin1(focus) << k.key << k.modifiers << QString::fromLatin1(k.effect);
}

void TestCommands::commandKeysWinOverBoxes()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    Desk<AppFixture> d;
    // Gives Baker a ZIP, so that the ZIP box has something to lose when a key is pressed with its
    // text selected. The last line of the test checks that it is still there.
    d.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = '02138' WHERE EntryID = 2"));
    QVERIFY(d.ready());
    d.main->btnNextClick(); // Baker, between Adams and Clark
    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    // A change written before the key, so that Undo has something to put back.
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab));
    // Makes sure that the change is in the file before the key under test, or a failed write would
    // look like a working Undo.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 2, QStringLiteral("City")), QStringLiteral("Austin"));
    // Looked up as a plain QWidget because the name may belong to a line edit or to the list.
    auto *target = d.b->findChild<QWidget *>(focus);
    person::click(target);
    QCOMPARE(person::focus(), target);
    if (qobject_cast<QLineEdit *>(target))
        person::press(Qt::Key_A, Qt::ControlModifier); // a selection the box's own key would cut or replace
    const QString boxBefore = qobject_cast<QLineEdit *>(target) ? qobject_cast<QLineEdit *>(target)->text() : QString();
    // With No as the answer the delete row tests that the question is asked for the right entry,
    // and the three entries stay.
    d.messages.answers = {false}; // No to the delete question
    bool searched = false;
    // The search dialog runs its own event loop inside the key press, so the handler has to be
    // waiting before the press. Capturing by reference works because the press returns after the
    // dialog has closed.
    if (effect == QLatin1String("search"))
        whenModal([&](QWidget *w) {
            searched = qobject_cast<TPhoneSearch *>(w) != nullptr;
            QVERIFY(person::activate(w));
            QVERIFY(person::press(Qt::Key_Escape));
        });
    // The columns hold plain ints, so key and modifiers are cast back to their Qt types here.
    QVERIFY(person::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
    QCoreApplication::processEvents();

    const QString city = d.t.field(QStringLiteral("Home"), 2, QStringLiteral("City"));
    if (effect == QLatin1String("add")) {
        // Three entries and the new one make four. Had the box taken the key as a paste, the count
        // would still be three.
        QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 4);
        QCOMPARE(d.b->currentEntryId(), 4);
    } else if (effect == QLatin1String("delete asked")) {
        QCOMPARE(d.messages.last(),
                 QStringLiteral("Are you sure you wish to DELETE this record?\n\nBaker, Yan in phone book Home"));
        QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 3);
    } else if (effect == QLatin1String("undo")) {
        // Baker had no City before "Austin", so Undo leaves it empty in the file and in the box.
        QCOMPARE(city, QString(QLatin1String("")));
        QCOMPARE(ui<QLineEdit>(d.b, "edtCity")->text(), QString());
    } else if (effect == QLatin1String("next")) {
        QCOMPARE(shownLast(d.b), QStringLiteral("Clark"));
    } else if (effect == QLatin1String("tag")) {
        // Tags are kept as EntryIDs in text form, and Baker is entry 2.
        QCOMPARE(d.b->tags(), QStringList{"2"});
    } else if (effect == QLatin1String("search")) {
        QVERIFY(searched);
        QCOMPARE(shownLast(d.b), QStringLiteral("Baker"));
    } else if (focus == QLatin1String("lbPhoneNumbers")) {
        QCOMPARE(shownLast(d.b), QStringLiteral("Adams")); // Ctrl+V is Previous outside a box
    } else {
        QCOMPARE(shownLast(d.b), QStringLiteral("Baker")); // and Paste inside one
        // Only a difference is asked for, because the City, State and ZIP boxes need not make the
        // same text of "Pasted".
        QVERIFY(qobject_cast<QLineEdit *>(target)->text() != boxBefore);
    }
    // Every command but Undo and Add left the written change and the other entries' rows alone.
    if (effect != QLatin1String("undo"))
        QCOMPARE(city, QStringLiteral("Austin"));
    // Checked after every key and for every control: neither the selected text, nor the clipboard,
    // nor a move to another entry may have altered Baker's name or ZIP.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 2, QStringLiteral("LastName")), QStringLiteral("Baker"));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 2, QStringLiteral("Zip")), QStringLiteral("02138"));
}

void TestCommands::openGivesLastNameTheFocus()
{
    AppFixture f;
    fillABC(f.t);
    f.start().show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    // Set up before Ctrl+O, since the key press does not return until the dialog it opens is
    // closed.
    whenModal([](QWidget *w) { // OK on the first name offered
        QVERIFY(person::activate(w));
        QVERIFY(person::press(Qt::Key_Return));
    });
    QVERIFY(person::press(Qt::Key_O, Qt::ControlModifier));
    // Opening may go on in events after the dialog has closed, so the test polls for the active
    // book instead of reading it at once.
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
    // Two Tabs wrote two boxes. If the focus had started anywhere but in Last Name, "Young" and
    // "Ann" would have landed one or more boxes further on.
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), QStringLiteral("Young"));
    QCOMPARE(f.t.field(QStringLiteral("Home"), 1, QStringLiteral("FirstName")), QStringLiteral("Ann"));
    f.main->close();
}

void TestCommands::windowMenuGivesTheFocusBack()
{
    Desk<AppFixture> d;
    d.t.addBook(QStringLiteral("Work"));
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    TPhoneBook *work = d.open(QStringLiteral("Work"));
    QVERIFY(work);
    // Work has to have taken the focus, or finding it in Home's City later would prove nothing.
    QTRY_COMPARE(person::focus(), ui<QLineEdit>(work, "edtLastName"));
    // Back to Home through the window list.
    emit ui<QMenu>(d.main, "Window1")->aboutToShow();
    // Emitting aboutToShow lets the menu bring its window list up to date without being opened, so
    // its actions are read only after that.
    QAction *home = nullptr;
    for (QAction *a : ui<QMenu>(d.main, "Window1")->actions())
        if (a->text().contains(QLatin1String("Home's Phonebook")))
            home = a;
    QVERIFY(home);
    // Matching a part of the text lets the menu item carry something else around the title, such
    // as a number.
    home->trigger();
    QTRY_COMPARE(d.main->ActivePhoneBook(), d.b);
    // The focus returns to the box the user left in Home, not to Last Name where a newly opened
    // book puts it.
    QTRY_COMPARE(person::focus(), ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Denver")));
    QVERIFY(person::press(Qt::Key_Tab));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Denver"));
}

void TestCommands::undoKeepsValuesItNeverShowed_data()
{
    // Stored ZIP texts that a trip through the box's pattern could alter: letters it has no place
    // for, a hyphen the box supplies by itself, and a number one digit short of five.
    QTest::addColumn<QString>("zip");
    QTest::newRow("letters") << "K1A 0B6";
    QTest::newRow("with its hyphen") << "02101-1234";
    QTest::newRow("four digits") << "0213";
}

void TestCommands::undoKeepsValuesItNeverShowed()
{
    QFETCH(QString, zip);
    Desk<AppFixture> d;
    // Written straight into the table, past the ZIP box, as such a value would never come from
    // typing.
    d.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = ?1 WHERE EntryID = 1"), {zip});
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab));
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    // Only City was changed, so the Zip must be the same characters as before. An Undo that wrote
    // every box back as shown would damage values like "K1A 0B6".
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("Zip")), zip);
}

void TestCommands::foreignPostcodeShownAsStored_data()
{
    // In the keys column plain characters are typed and names in angle brackets are keys:
    // "02138<tab>" types five digits and then leaves the box.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("keys"); // in the ZIP box, clicked into
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("file"); // the Zip in the file afterwards
    QTest::newRow("British postcode, passed through") << "WC2B 6AN"
                                                      << "<tab>"
                                                      << "WC2B 6AN"
                                                      << "WC2B 6AN";
    QTest::newRow("Canadian postcode, passed through") << "K1A 0B6"
                                                       << "<tab>"
                                                       << "K1A 0B6"
                                                       << "K1A 0B6";
    // Unicode counts these characters as digits, and QChar::isDigit accepts them, so a check that
    // asks only for digits would take them for an ordinary ZIP.
    QTest::newRow("digits of another script, passed through")
        << QStringLiteral("١٢٣٤٥") << "<tab>" << QStringLiteral("١٢٣٤٥") << QStringLiteral("١٢٣٤٥");
    // Ten digits against the nine places of five, a hyphen and four: fitted into the pattern, the
    // last digit would be lost.
    QTest::newRow("more digits than the pattern's places (Iran), passed through") << "1193653471"
                                                                                  << "<tab>"
                                                                                  << "1193653471"
                                                                                  << "1193653471";
    // Moving the caret is not an edit, so leaving the box afterwards must not rewrite the value.
    QTest::newRow("moved through, not edited") << "WC2B 6AN"
                                               << "<r3><home><tab>"
                                               << "WC2B 6AN"
                                               << "WC2B 6AN";
    // The first digit replaces the foreign text and brings the pattern back. The box then shows
    // "02138-    " with four blank places, while the file gets the bare "02138".
    QTest::newRow("a ZIP typed over it") << "WC2B 6AN"
                                         << "02138<tab>"
                                         << "02138-    "
                                         << "02138";
    // The 0 has already replaced the postcode in the box. Esc restores the text before Tab leaves
    // it, so there is nothing to write.
    QTest::newRow("Esc brings it back") << "WC2B 6AN"
                                        << "0<esc><tab>"
                                        << "WC2B 6AN"
                                        << "WC2B 6AN";
    QTest::newRow("ZIP+4 stored with its hyphen") << "02101-1234"
                                                  << "<tab>"
                                                  << "02101-1234"
                                                  << "02101-1234";
}

// A postcode stored by an import or a sync that the ZIP pattern cannot show is shown as it is,
// and stays in the file as it is until the user types over it.
void TestCommands::foreignPostcodeShownAsStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, file);
    Desk<AppFixture> d;
    d.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Zip = ?1 WHERE EntryID = 1"), {stored});
    QVERIFY(d.ready());
    auto *zip = ui<ZipCodeEdit>(d.b, "edtZipCode");
    // Checked before the box has had the focus, since taking the focus is a moment at which a
    // patterned box may reformat its text.
    QCOMPARE(zip->text(), stored);
    // A point near the left edge puts the caret at the start, where a typed ZIP begins.
    person::click(zip, QPoint(3, 5));
    QCOMPARE(person::focus(), zip);
    person::runKeys(keys);
    QCOMPARE(zip->text(), shown);
    // Box and file have separate columns because they rightly differ for a typed ZIP.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("Zip")), file);
    // Passing through a foreign postcode must not bring up a complaint. If one appears, its text
    // is printed with the failure.
    QVERIFY2(d.messages.said.isEmpty(), qPrintable(d.messages.texts().join(QLatin1Char('|'))));
}

void TestCommands::searchOpensOnTheEntryShown()
{
    Desk<AppFixture> d;
    QVERIFY(d.ready());
    d.main->btnNextClick(); // Baker
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    // Taken while the dialog is open. A search that moved the book and put it back on closing
    // would get past the check made afterwards.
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

void TestCommands::typingKeptWhenAnotherBookIsOpened()
{
    Desk<AppFixture> d;
    d.t.addBook(QStringLiteral("Work"));
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Oslo")));
    // This click leaves City, which writes "Oslo"; the ZIP box is then the one with pending text.
    person::click(ui<ZipCodeEdit>(d.b, "edtZipCode"), QPoint(3, 5));
    QVERIFY(person::type(QStringLiteral("123"))); // incomplete: it stays in its box, unwritten
    // Dropped here so that the last check counts only messages that come from opening Work.
    d.messages.clear();
    QVERIFY(d.open(QStringLiteral("Work")));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Oslo"));
    // Asked in SQL, because a null and an empty QString compare equal and a ZIP stored as "" would
    // go unnoticed.
    QVERIFY(d.t.db.scalar(QStringLiteral("SELECT Zip IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toBool());
    QVERIFY(d.messages.said.isEmpty());
}

void TestCommands::tagCases()
{
    AppFixture f;
    fillAB(f.t);
    // The window is not shown: this test calls the handlers and moves directly and needs no focus.
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
    m.btnCheckedClick(); // Adams
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("UnTag"));
    // The menu item has to change together with the toolbar button; its text differs only by the
    // shortcut mark.
    QCOMPARE(ui<QAction>(&m, "Tag1")->text(), QStringLiteral("&UnTag"));
    QVERIFY(ui<QAction>(&m, "UntagAll1")->isEnabled());
    b->MoveToLast();
    // The caption follows the entry shown, not the fact that some entry is tagged: Adams is
    // tagged, Clark is not yet.
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
    m.btnCheckedClick(); // Clark
    b->MoveToFirst();
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("UnTag"));
    QCOMPARE(b->tags(), (QStringList{"1", "3"}));
    m.btnCheckedClick(); // untag Adams
    QCOMPARE(b->tags(), QStringList{"3"});
    QCOMPARE(ui<QAction>(&m, "Tag1")->text(), QStringLiteral("&Tag"));
    b->MoveToLast();
    m.btnCheckedClick(); // untag the last one
    // Clark's was the last tag left, so there is nothing for Untag All to do. With {"3"} still in
    // the list, as a few lines above, it would be enabled.
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    // Tags Clark once more, to give Untag All something to clear.
    m.btnCheckedClick();
    m.UntagAll1Click();
    QVERIFY(b->tags().isEmpty());
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    // After Add the new entry shows untagged; a later entry with a tagged EntryID shows tagged.
    m.btnCheckedClick();
    // Clark is tagged at this point, so the caption reads UnTag until the new entry takes its
    // place.
    m.btnAddClick();
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
}

void TestCommands::twoWindowsKeepTheirOwnTags()
{
    AppFixture f;
    fillAB(f.t);
    TMain &m = f.start();
    TPhoneBook *a = f.open(QStringLiteral("A"));
    m.btnCheckedClick();
    TPhoneBook *b = f.open(QStringLiteral("B"));
    QCOMPARE(m.ActivePhoneBook(), b);
    // Adams is tagged in A, but the captions now describe B, which has no tags.
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    // Called by hand to make A the current book again, after which the button and the menu must be
    // set from A's own tags.
    a->FormActivate();
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("UnTag"));
    QVERIFY(ui<QAction>(&m, "UntagAll1")->isEnabled());
    QVERIFY(b->tags().isEmpty());
    // Tags do not survive closing the window.
    m.CloseAll1Click();
    // Lets the closing finish before the same book is opened again. The pointers a and b are not
    // used after this.
    QCoreApplication::processEvents();
    TPhoneBook *again = f.open(QStringLiteral("A"));
    QVERIFY(again->tags().isEmpty());
}

void TestCommands::typedTextGoesWithEveryCommand_data()
{
    // The command as its menu item, and where the typed Comment must be found afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("books");
    const QStringList a{QStringLiteral("A")};
    // A copy leaves Adams in A and puts a second one in B, so both must hold the text. After a
    // move only B has the entry to look at.
    QTest::newRow("copy") << QStringLiteral("Copy2") << QStringList{QStringLiteral("A"), QStringLiteral("B")};
    QTest::newRow("move") << QStringLiteral("Move1") << QStringList{QStringLiteral("B")};
    QTest::newRow("search") << QStringLiteral("Search1") << a;
    QTest::newRow("add") << QStringLiteral("Add1") << a;
    QTest::newRow("next") << QStringLiteral("Next1") << a;
    QTest::newRow("close window") << QStringLiteral("Close1") << a;
}

// Text typed into a box and not yet left is written before any command that leaves, replaces
// or reads the entry shown: a copy or a move carries it along.
void TestCommands::typedTextGoesWithEveryCommand()
{
    QFETCH(QString, action);
    QFETCH(QStringList, books);
    AppFixture f;
    fillAB(f.t, false);
    TMain &m = f.start();
    m.show();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    QVERIFY(person::activate(b));
    person::click(ui<QLineEdit>(b, "edtComment"));
    QVERIFY(person::type(QStringLiteral("typed")));
    // Copy and Move ask through dialogs that run inside trigger, so the answers are arranged
    // beforehand. Search gets its own handler below, which cancels it.
    if (action == QLatin1String("Copy2") || action == QLatin1String("Move1"))
        answerDialogs(-1);
    if (action == QLatin1String("Search1"))
        whenModal([](QWidget *w) {
            if (auto *s = qobject_cast<TPhoneSearch *>(w))
                ui<QPushButton>(s, "btnCancel")->click();
        });
    auto *command = m.findChild<QAction *>(action);
    // Triggering a disabled action does nothing, so that case is stopped here and not mistaken
    // later for lost text.
    QVERIFY(command && command->isEnabled());
    // Triggering the action leaves the focus in Comment, so no focus change writes the text and
    // the command has to.
    command->trigger();
    // Adams is looked up by name, since the entry may have a different EntryID in the book it was
    // copied or moved to.
    for (const QString &book : books)
        QCOMPARE(f.t.db
                     .scalar(QStringLiteral("SELECT Comment FROM %1 WHERE LastName = 'Adams'")
                                 .arg(store::quoteIdentifier(store::entryTable(book))))
                     .toString(),
                 QStringLiteral("typed"));
    m.close();
}

void TestCommands::printCommandWritesPendingBoxAndShowsTitle()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    // setText gives the box neither the focus nor a textEdited signal, so Print has to find the
    // change by looking at the box itself.
    ui<QLineEdit>(b, "edtCity")->setText(QStringLiteral("Typed"));
    QString title;
    std::vector<ReportLine> shown;
    // Takes the place of the preview window, so nothing modal opens. Title and lines are copied
    // out because the layout is only lent for the call.
    m.setReportViewer([&](const ReportLayout &layout, QPrinter &) {
        title = layout.title();
        shown = layout.lines(0, layout.lineCount());
    });
    m.Print1Click();
    QCOMPARE(title, QStringLiteral("Home's Phone Book"));
    // One entry without numbers makes one line. The size is checked first, as the next line reads
    // element 0.
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(shown[0].city, QStringLiteral("Typed"));
    QVERIFY(f.messages.said.isEmpty());
}

void TestCommands::printWithoutBookDoesNothing()
{
    AppFixture f;
    TMain &m = f.start();
    bool shown = false;
    // The viewer only notes that it was called: without a book neither a preview nor a message may
    // appear.
    m.setReportViewer([&](const ReportLayout &, QPrinter &) { shown = true; });
    m.Print1Click();
    QVERIFY(!shown);
    QVERIFY(f.messages.said.isEmpty());
}

// Print opens the program's own preview, laid out for the paper the program keeps (Print Setup's).
void TestCommands::printPreviewsOnTheProgramsPaper()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    // Enough entries for several pages. With a handful, each paper would give one page and the
    // comparison below could not tell them apart.
    for (int i = 1; i <= 200; ++i)
        f.t.addEntry(QStringLiteral("Home"), i, QStringLiteral("Name%1").arg(i));
    TMain &m = f.start();
    m.show();
    QVERIFY(f.open(QStringLiteral("Home")));
    m.printer().setPageSize(QPageSize(QPageSize::A5));
    m.printer().setPageOrientation(QPageLayout::Landscape);
    // Builds the report as a layout for a given paper and counts its pages, which gives a figure
    // independent of the preview.
    auto pagesFor = [&](const QPageLayout &paper) {
        return BookReport(m.PhoneDb(), m.phoneTypes(), QStringLiteral("Home"), paper)->pageCount();
    };
    const int expected = pagesFor(m.printer().pageLayout());
    // Guards the test itself. A5 on its side is 148 mm high and A4 upright 297 mm, so the counts
    // should differ; if they were equal, a preview on the wrong paper would pass.
    QVERIFY(expected != pagesFor(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())));
    // Stays -1 if no preview opens, which no page count can equal.
    int shown = -1;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        shown = preview->pageCount();
        // Ends the dialog's event loop; Print1Click does not return before that.
        preview->reject();
    });
    m.Print1Click();
    QCOMPARE(shown, expected);
    QVERIFY(f.messages.said.isEmpty());
    m.close();
}

void TestCommands::undoInSteps_data()
{
    QTest::addColumn<QString>("typed");        // into First Name (Zoe) after City was changed and left
    QTest::addColumn<QString>("cityAfterOne"); // City in the file after one Ctrl+Z
    // Replacing the Z gives "Xoe". The first Ctrl+Z brings back "Zoe" and leaves City at "Austin";
    // the second turns City back to "Boston".
    QTest::newRow("a typo goes first, the entry next") << "<sel1>X"
                                                       << "Austin";
    // Three characters typed in a row go with a single Ctrl+Z, not one at a time.
    QTest::newRow("a whole word typed over") << "Ann"
                                             << "Austin";
    // With no typing to take back, the first Ctrl+Z already restores City, and the second finds
    // nothing left to undo.
    QTest::newRow("nothing typed: the entry at once") << ""
                                                      << "Boston";
}

// Ctrl+Z undoes what was typed in the box since it got the focus; the next one the entry.
void TestCommands::undoInSteps()
{
    QFETCH(QString, typed);
    QFETCH(QString, cityAfterOne);
    Desk<AppFixture> d;
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab)); // written
    auto *first = ui<QLineEdit>(d.b, "edtFirstName");
    QVERIFY(person::tabTo(first, true));
    // Entering a line edit by Tab selects its text. Home drops that selection and puts the caret
    // before the Z, so the keys start from a known place.
    QVERIFY(person::press(Qt::Key_Home));
    person::runKeys(typed);
    // Kept for the Redo checks at the end; in the row that types nothing it is simply "Zoe".
    const QString typedText = first->text();
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(first->text(), QStringLiteral("Zoe"));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), cityAfterOne);
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    QCOMPARE(ui<QLineEdit>(d.b, "edtCity")->text(), QStringLiteral("Boston"));
    QCOMPARE(first->text(), QStringLiteral("Zoe"));
    // The typing was undone before it was ever written, so the file must have kept "Zoe"
    // throughout.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("FirstName")), QStringLiteral("Zoe"));

    // Redo takes the Undos back the other way round: the entry's changes, then the typing.
    QVERIFY(person::press(Qt::Key_Y, Qt::ControlModifier));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    QCOMPARE(ui<QLineEdit>(d.b, "edtCity")->text(), QStringLiteral("Austin"));
    // Redoing City changes another box than the one in use, and must not take the focus there.
    QCOMPARE(person::focus(), first);
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    // Ctrl+Shift+Z works as a second key for Redo, here taking back the typing after Ctrl+Y has
    // taken back the entry.
    QCOMPARE(first->text(), typedText);
    QVERIFY(person::press(Qt::Key_Tab));
    // Redo put the typing into the box, and leaving the box writes it like any other typing.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("FirstName")), typedText);
}

// Once something is typed after Undo, Redo has nothing to put back: it would overwrite it.
void TestCommands::redoOnlyRightAfterUndo()
{
    Desk<AppFixture> d;
    QVERIFY(d.ready());
    person::click(ui<QLineEdit>(d.b, "edtCity"));
    QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(person::type(QStringLiteral("Austin")));
    QVERIFY(person::press(Qt::Key_Tab)); // written, the focus in ST
    // Nothing has been typed in ST yet, so this undoes the entry and leaves "Austin" as something
    // Redo could bring back.
    QVERIFY(person::press(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    QVERIFY(person::type(QStringLiteral("NH")));
    QVERIFY(person::press(Qt::Key_Y, Qt::ControlModifier));
    // Ctrl+Y must have done nothing: "Austin" stays away and "NH" stays in its box.
    QCOMPARE(ui<QLineEdit>(d.b, "edtCity")->text(), QStringLiteral("Boston"));
    QCOMPARE(ui<QLineEdit>(d.b, "edtState")->text(), QStringLiteral("NH"));
    QVERIFY(person::press(Qt::Key_Tab));
    // Checked again after Tab, since leaving the box writes to the entry and could still have
    // brought the old City along.
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("State")), QStringLiteral("NH"));
}

// Home open on Adams and Work on Wolfe, then Work minimised as its title bar button does.
static bool workMinimised(Desk<AppFixture> &d)
{
    d.t.addBook(QStringLiteral("Work"));
    d.t.addEntry(QStringLiteral("Work"), 1, QStringLiteral("Wolfe"));
    // QVERIFY returns without a value and cannot be used in a function that returns bool, so each
    // failed step gives false and the caller verifies the result.
    if (!d.ready())
        return false;
    TPhoneBook *work = d.open(QStringLiteral("Work"));
    if (!work || d.main->ActivePhoneBook() != work)
        return false;
    // The book sits inside its frame, and it is the frame that is minimised.
    work->parentWidget()->showMinimized();
    // The active book changes through events, so up to ten seconds are allowed for Home to take
    // over.
    return QTest::qWaitFor([&] { return d.main->ActivePhoneBook() == d.b; }, 10000);
}

void TestCommands::minimisedBookIsNeverTheTarget_data()
{
    QTest::addColumn<QString>("does");
    QTest::addColumn<int>("inHome"); // entries in each book afterwards
    QTest::addColumn<int>("inWork");
    QTest::addColumn<QString>("firstInHome"); // Last Name of entry 1 of Home
    // Home starts with three entries. Delete leaves 2 and takes entry 1 away, so its name reads as
    // empty; Add makes 4; typing keeps 3 and renames entry 1. Work has its one entry in each row.
    QTest::newRow("toolbar Delete, then Yes") << "delete" << 2 << 1 << "";
    QTest::newRow("Add by its key") << "add" << 4 << 1 << "Adams";
    QTest::newRow("typed text") << "type" << 3 << 1 << "Ghost";
}

// Minimising a book hands the commands and the keyboard to the book still in view.
void TestCommands::minimisedBookIsNeverTheTarget()
{
    QFETCH(QString, does);
    QFETCH(int, inHome);
    QFETCH(int, inWork);
    QFETCH(QString, firstInHome);
    Desk<AppFixture> d;
    QVERIFY(workMinimised(d));
    QVERIFY(person::activate(d.main.get()));
    if (does == QLatin1String("delete")) {
        d.messages.answers = {true};
        person::click(ui<QToolButton>(d.main, "btnDelete"));
        // value(0) gives an empty text if no question was asked, where indexing would run past the
        // end. The question itself names the book, so it shows that Home is the target.
        QCOMPARE(d.messages.texts().value(0),
                 QStringLiteral("Are you sure you wish to DELETE this record?\n\nAdams, Zoe in phone book Home"));
    } else if (does == QLatin1String("add")) {
        QVERIFY(person::press(Qt::Key_Insert, Qt::ShiftModifier));
    } else {
        // The keyboard follows the active book through later events, so typing waits until Home's
        // Last Name has the focus.
        QTRY_COMPARE_WITH_TIMEOUT(person::focus(), ui<QLineEdit>(d.b, "edtLastName"), 10000);
        QVERIFY(person::press(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(person::type(QStringLiteral("Ghost")));
        QVERIFY(person::press(Qt::Key_Tab));
    }
    QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), inHome);
    QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Work")), inWork);
    QCOMPARE(d.t.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), firstInHome);
    // Wolfe was the entry in the minimised window, and would be the one deleted or overwritten if
    // a command still went there.
    QCOMPARE(d.t.field(QStringLiteral("Work"), 1, QStringLiteral("LastName")), QStringLiteral("Wolfe"));
}

// With every book minimised none takes a command; restoring one makes it the target again.
void TestCommands::allMinimisedLeavesNoTarget()
{
    Desk<AppFixture> d;
    QVERIFY(workMinimised(d));
    // Home was the last book in view, so there is no other for the commands to pass to.
    d.b->parentWidget()->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(!d.main->ActivePhoneBook(), 10000);
    QVERIFY(!ui<QToolButton>(d.main, "btnDelete")->isEnabled());
    QVERIFY(!ui<QAction>(d.main, "Add1")->isEnabled());
    QVERIFY(person::activate(d.main.get()));
    // The keys are pressed although the commands are disabled, because a shortcut could reach a
    // book by another way than its button. No question may appear and the counts stay at 3 and 1.
    QVERIFY(person::press(Qt::Key_Insert, Qt::ShiftModifier));
    QVERIFY(person::press(Qt::Key_Delete, Qt::ShiftModifier));
    QVERIFY(d.messages.said.isEmpty());
    QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 3);
    QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Work")), 1);
    d.b->parentWidget()->showNormal();
    // Waits for the restored book to become active; a key pressed earlier would find no target.
    QTRY_COMPARE_WITH_TIMEOUT(d.main->ActivePhoneBook(), d.b, 10000);
    QVERIFY(ui<QToolButton>(d.main, "btnDelete")->isEnabled());
    QVERIFY(person::press(Qt::Key_Insert, Qt::ShiftModifier));
    // The same key that did nothing before now adds an entry, so three become four.
    QCOMPARE(d.t.count(QStringLiteral("PhoneBook_Home")), 4);
}

// Supplies main with a QApplication, which widgets need. The moc file is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
