// The phone numbers of the entry shown in a book window: the list, the number dialog working
// on it, and removing selected numbers.
#include "BookFixture.h"
#include "phones/PhoneFormat.h"
#include "phones/PhoneList.h"
#include "phones/PhoneNumberEdit.h"
#include "reliability/FaultVfs.h"

#include <QClipboard>
#include <QtTest>

using namespace store;

namespace {
// Book Home: Adams with two numbers, Baker with one; the window open on Adams.
std::unique_ptr<BookFixture> openHome()
{
    // The data goes in through the fixture's own connection, which is closed before start(), so
    // the window finds a finished file on disk. Adams' rows carry type numbers 1 and 5, which the
    // list shows as Business and Home.
    auto w = std::make_unique<BookFixture>();
    w->t.addBook(QStringLiteral("Home"));
    w->t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    w->t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QStringLiteral("12"), 1,
                   QStringLiteral("desk"));
    w->t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175550000"), QString(), 5);
    w->t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Baker"));
    w->t.addNumber(QStringLiteral("Home"), 2, QStringLiteral("2125550000"));
    // Closing has to come before start(): the window opens the file itself, and the same
    // connection object is opened again further down for the checks.
    w->t.db.close();
    w->start();
    w->book = w->open(QStringLiteral("Home"));
    w->t.db.open(w->t.database()); // a second connection reads what the window wrote
    return w;
}
} // namespace

// Each test builds its own fixture, so rows, messages and the change log start fresh and the tests
// can run alone or in another order. Some call the dialog's methods directly without showing it;
// those that use whenModal drive the shown dialog with keys and mouse, because focus and refusals
// on leaving a box need real events.
class TestBookNumbers : public QObject {
    Q_OBJECT
private slots:
    void loadPhoneListWalksOneEntry();
    void dialogAddCases();
    void dialogModifyCases();
    void deleteSelectedNumbers();
    void failedDeleteKeepsTheLine();
    void incompleteNumberKeepsFocus();
    void numberBoxTyping_data();
    void numberBoxTyping();
    void escapeAbandonsTheBoxBeforeTheDialog();
    void numberEntryForms_data();
    void numberEntryForms();
    void internationalAndShortNumbersShown();
    // Qt Test calls this after each test function and, for the tests with a _data slot, after each
    // row. A dialog left open by one row therefore fails that row and does not take the keys of
    // the next.
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }
};

// Compares whole lines, padding included, because the list is laid out in columns by blanks alone.
// That is also why the font must have a fixed pitch.
void TestBookNumbers::loadPhoneListWalksOneEntry()
{
    auto w = openHome();
    QVERIFY(w->book);
    // A line gives eight places to the type, then a colon and a blank, fourteen to the number, and
    // eight to a blank, the extension with its "x" and the filling before the note. With x12 that
    // is one blank, three characters and four blanks; without an extension it is eight blanks.
    QCOMPARE(ui<QListWidget>(w->book, "lbPhoneNumbers")->count(), 2);
    QCOMPARE(ui<QListWidget>(w->book, "lbPhoneNumbers")->item(0)->text(),
             QStringLiteral("Business: (617) 555-1234 x12    desk"));
    QCOMPARE(ui<QListWidget>(w->book, "lbPhoneNumbers")->item(1)->text(),
             QStringLiteral("Home    : (617) 555-0000        "));
    QVERIFY(ui<QListWidget>(w->book, "lbPhoneNumbers")->font().fixedPitch());
    w->book->MoveToNext(); // Baker: the last entry of the table ends the walk
    QCOMPARE(ui<QListWidget>(w->book, "lbPhoneNumbers")->count(), 1);
    // Baker's number is in the list, but nothing here has selected it, so there is no line for the
    // edit button to work on.
    QVERIFY(!ui<QToolButton>(w->book, "btnEditNumber")->isEnabled());
}

// Runs the dialog without showing it: FormActivate stands in for opening and btnOKClick for
// pressing OK. The outcome is read from result(), which is 0 after a refusal and Accepted after a
// write. The cases build on one another, so later counts include the numbers added earlier.
void TestBookNumbers::dialogAddCases()
{
    auto w = openHome();
    TAddPhoneDlg *dlg = w->host->addPhoneDlg();
    // Mode and host are set before FormActivate, which prepares the boxes according to them.
    // Called the other way round, it would work from the settings of the previous opening.
    auto open = [&] {
        dlg->setAddMode(true);
        dlg->setHost(w->book);
        dlg->FormActivate();
    };
    // Blank number: refused, the dialog stays open.
    open();
    dlg->btnOKClick();
    QCOMPARE(w->messages.last(), QStringLiteral("Cannot leave Phone Number blank."));
    QCOMPARE(w->messages.said.last().kind, QStringLiteral("error"));
    QCOMPARE(dlg->result(), 0);

    // A number and extension the entry has: refused, the typed values stay.
    open();
    ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")->setValue(QStringLiteral("6175551234"));
    ui<QLineEdit>(dlg, "edtExtension")->setText(QStringLiteral("12"));
    dlg->btnOKClick();
    QCOMPARE(w->messages.last(), QStringLiteral("This Phone Number already exists for this record."));
    QCOMPARE(dlg->result(), 0);
    QCOMPARE(ui<QLineEdit>(dlg, "edtExtension")->text(), QStringLiteral("12"));
    // A refused OK must leave no trace in the change log, or Undo would have an addition to take
    // back that was not made.
    QVERIFY(w->book->phoneChanges().empty());

    // The same number with a leading blank in the extension is another key.
    ui<QLineEdit>(dlg, "edtExtension")->setText(QStringLiteral(" 12"));
    // Picks the third type, shown as Cellular, so that the new line differs from the one with the
    // same digits in its type and note as well as in the extension.
    ui<QComboBox>(dlg, "cboPhoneTypes")->setCurrentIndex(2);
    ui<QLineEdit>(dlg, "edtNotes")->setText(QStringLiteral("mobile"));
    dlg->btnOKClick();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // Adams had two numbers, and 6175551234 with " 12" makes three. The count goes through the
    // second connection, so it sees what reached the file and not what the window holds in memory.
    QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home"), QStringLiteral("EntryID = 1")), 3);
    // One entry after three presses of OK: the blank number and the duplicate were not logged.
    QCOMPARE(w->book->phoneChanges().size(), size_t(1));
    QCOMPARE(w->book->phoneChanges()[0].Kind, quint8(pcAdded));
    // The new line reads as a reload shows it: the extension as stored, after the "x".
    QCOMPARE(ui<QListWidget>(w->book, "lbPhoneNumbers")->item(2)->text(),
             QStringLiteral("Cellular: (617) 555-1234 x 12   mobile"));
    // Reloading builds the lines from the table again. The text is then looked for anywhere in the
    // list, since the added line stands last only until the reload, which may order the rows
    // differently.
    w->book->LoadPhoneList();
    QStringList lines;
    for (int i = 0; i < ui<QListWidget>(w->book, "lbPhoneNumbers")->count(); ++i)
        lines << ui<QListWidget>(w->book, "lbPhoneNumbers")->item(i)->text();
    QVERIFY(lines.contains(QStringLiteral("Cellular: (617) 555-1234 x 12   mobile")));

    // A two-digit extension added in the dialog shows its digits right after the "x".
    open();
    ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")->setValue(QStringLiteral("5551234"));
    ui<QLineEdit>(dlg, "edtExtension")->setText(QStringLiteral("12"));
    dlg->btnOKClick();
    // No type or note is chosen for this number, yet the line says Business and ends without a
    // note. The Cellular and "mobile" of the previous addition must therefore not survive the new
    // activation. The seven digits show as 555-1234 and are filled up to the fourteen places of
    // the number column.
    QCOMPARE(ui<QListWidget>(w->book, "lbPhoneNumbers")
                 ->item(ui<QListWidget>(w->book, "lbPhoneNumbers")->count() - 1)
                 ->text(),
             QStringLiteral("Business: 555-1234       x12    "));
    // The stored text is the bare seven digits; hyphen, blanks and brackets belong to the display.
    // Exactly one row must match in the whole table.
    QCOMPARE(w->t.db.scalar(QStringLiteral("SELECT count(*) FROM \"PhoneNumbers_Home\" WHERE PhoneNumber = '5551234'"))
                 .toInt(),
             1);
}

// Modify mode works on the line selected in the book window. A changed number is written anew and
// its line appended, so row numbers shift between the cases and the order of the cases matters.
void TestBookNumbers::dialogModifyCases()
{
    auto w = openHome();
    TAddPhoneDlg *dlg = w->host->addPhoneDlg();
    auto open = [&](int row) {
        // The row is selected before the activation because in modify mode the dialog fills its
        // boxes from the selected line.
        ui<QListWidget>(w->book, "lbPhoneNumbers")->setCurrentRow(row);
        dlg->setAddMode(false);
        dlg->setHost(w->book);
        dlg->FormActivate();
    };
    open(0);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Add Phone Number"));
    QCOMPARE(ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")->value(), QStringLiteral("6175551234"));
    QCOMPARE(ui<QComboBox>(dlg, "cboPhoneTypes")->currentText(), QStringLiteral("Business"));
    // OK without a change writes and logs nothing.
    dlg->btnOKClick();
    // Accepted here means the dialog may close, not that something was written; the empty log in
    // the next check tells the two apart.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QVERIFY(w->book->phoneChanges().empty());

    // Changing the note rewrites the row; the line moves to the end of the list.
    open(0);
    ui<QLineEdit>(dlg, "edtNotes")->setText(QStringLiteral("front desk"));
    dlg->btnOKClick();
    // The row is found by its extension 12, which the modification leaves alone, so the query also
    // shows that the extension was carried over.
    QCOMPARE(
        w->t.db.scalar(QStringLiteral("SELECT Notes FROM \"PhoneNumbers_Home\" WHERE Extension = '12'")).toString(),
        QStringLiteral("front desk"));
    QCOMPARE(w->book->phoneChanges().size(), size_t(1));
    // A logged modification has to hold the row as it was. Here that is the note "desk", without
    // which Undo could not put back what "front desk" replaced.
    QVERIFY(w->book->phoneChanges()[0].OldPhone.has_value());
    QCOMPARE(w->book->phoneChanges()[0].OldPhone->Notes, QStringLiteral("desk"));
    // Still two lines: the old one has to go when the rewritten one is appended, otherwise the
    // list would show three for two rows in the file.
    QCOMPARE(ui<QListWidget>(w->book, "lbPhoneNumbers")->count(), 2);
    QVERIFY(ui<QListWidget>(w->book, "lbPhoneNumbers")->item(1)->text().endsWith(QLatin1String("front desk")));

    // A modification onto a key the entry has already: the operation's message, then the dialog's own.
    open(0); // now the Home number
    // The selected row is now 6175550000 without an extension. Giving it 6175551234 and 12 makes
    // its key equal to that of the other Adams row, so the write has to fail.
    ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")->setValue(QStringLiteral("6175551234"));
    ui<QLineEdit>(dlg, "edtExtension")->setText(QStringLiteral("12"));
    // Cleared so that the whole list of messages can be compared, which fixes both their number
    // and their order.
    w->messages.clear();
    dlg->btnOKClick();
    QCOMPARE(w->messages.texts(),
             (QStringList{"Error while trying to Modify Phone Number (617) 555-1234 x12.",
                          "Error - Cannot find old Phone Number record to Modify."}));
    QCOMPARE(dlg->result(), 0);
    // A modification that fails part of the way must still leave the number table on its EntryID
    // index, the order by which the numbers of one entry lie together.
    QCOMPARE(w->book->numbers().index(), QStringLiteral("EntryID"));
}

// The button is pressed twice on the same selection: the first time the question is answered with
// no, and that must change neither the list nor the selection the second press relies on.
void TestBookNumbers::deleteSelectedNumbers()
{
    auto w = openHome();
    QListWidget *list = ui<QListWidget>(w->book, "lbPhoneNumbers");
    // Both items can be selected together only because the list allows a multiple selection; in a
    // single-selection list the second call would drop the first item.
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    QVERIFY(ui<QToolButton>(w->book, "btnRemoveNumber")->isEnabled());
    // One refusal is queued and used up by the first press. The second press finds no answer
    // waiting and goes ahead with the deletion, so the fixture's answer without a queue counts as
    // yes.
    w->messages.answers = {false};
    w->book->btnRemoveNumberClick();
    QCOMPARE(w->messages.last(), QStringLiteral("Are you sure you wish to delete these Phone Numbers?"));
    QCOMPARE(list->count(), 2);
    w->book->btnRemoveNumberClick();
    QCOMPARE(list->count(), 0);
    QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home"), QStringLiteral("EntryID = 1")), 0);
    // The bottom line is logged first.
    QCOMPARE(w->book->phoneChanges().size(), size_t(2));
    // 6175550000 is the lower of the two lines. Working from the bottom up keeps the row numbers
    // of the lines above valid while lines are taken out.
    QCOMPARE(w->book->phoneChanges()[0].Phone.PhoneNumber, QStringLiteral("6175550000"));
}

// A number the file refuses to delete stays in the list and is not logged for Undo; the others
// selected with it go.
void TestBookNumbers::failedDeleteKeepsTheLine()
{
    faultvfs::install(); // the files opened from here on; it passes everything through until armed
    // Has to follow install(), since the fault layer covers files opened after it; a fixture built
    // earlier would write past it and no failure would occur.
    auto w = openHome();
    QListWidget *list = ui<QListWidget>(w->book, "lbPhoneNumbers");
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    // The bottom line goes first, and the file's first write fails.
    faultvfs::arm(faultvfs::Mode::FailOnce, 1);
    // The fault is armed for this click alone. Armed sooner, it could be spent on a write of the
    // setup; left armed, it could disturb the checks.
    w->book->btnRemoveNumberClick();
    faultvfs::disarm();
    // Makes sure the fault really struck. Without this check, a mere failure to reach the write
    // could look like a different error further down.
    QCOMPARE(faultvfs::failures(), 1);
    // The blank before the full stop is where the extension would stand; this number has none.
    QCOMPARE(w->messages.last(), QStringLiteral("Error while trying to Delete Phone Number (617) 555-0000 ."));
    QCOMPARE(list->count(), 1);
    QVERIFY2(list->item(0)->text().contains(QLatin1String("555-0000")), qPrintable(list->item(0)->text()));
    // One of Adams' two rows is left, and the next check shows it is 6175550000. File and list
    // must agree on which number stayed.
    QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home"), QStringLiteral("EntryID = 1")), 1);
    QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home"), QStringLiteral("PhoneNumber = '6175550000'")), 1);
    // The log holds the one deletion that succeeded, that of 6175551234 x12. Logging the failed
    // one too would make Undo add a number that is still there.
    QCOMPARE(w->book->phoneChanges().size(), size_t(1));
    QCOMPARE(w->book->phoneChanges()[0].Phone.Extension, QStringLiteral("12"));
}

void TestBookNumbers::incompleteNumberKeepsFocus()
{
    auto w = openHome();
    w->host->show();
    // The checks inside the lambda return from the lambda alone when they fail. This flag, tested
    // after the dialog has closed, shows that the refusal was really reached.
    bool refused = false;
    // The steps are handed over before the dialog exists, because cmdAddNumberClick does not come
    // back until the dialog is closed. They run while it is open.
    whenModal([&](QWidget *d) {
        auto *dlg = qobject_cast<TAddPhoneDlg *>(d);
        QVERIFY(person::activate(dlg));
        QTRY_VERIFY(person::focus());
        QVERIFY(person::tabTo(ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")));
        // Six of the ten digits, so the pattern stands at (617) 555- with the last four places
        // open.
        person::type(QStringLiteral("617555"));
        person::press(Qt::Key_Tab);
        // Message and return of the focus follow the Tab with a delay, so both are waited for
        // instead of being checked at once.
        QTRY_COMPARE(w->messages.last(), QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
        QTRY_COMPARE(person::focus(), ui<PhoneNumberEdit>(dlg, "edtPhoneNumber"));
        refused = true;
        // A complete number leaves the box without a word.
        w->messages.clear();
        // The typing goes on where it stopped: 617555 and 1234 make ten digits. This works only if
        // the refusal kept both the digits and the cursor's place.
        person::type(QStringLiteral("1234"));
        person::press(Qt::Key_Tab);
        // Leaves time for a late message to appear; checking at once would pass even if one were
        // on its way.
        QTest::qWait(20);
        QVERIFY(w->messages.said.isEmpty());
        QCOMPARE(person::focus(), ui<QLineEdit>(dlg, "edtExtension"));
        person::click(ui<QPushButton>(dlg, "btnCancel"));
    });
    w->book->cmdAddNumberClick();
    QVERIFY(refused);
    // Adams' two numbers and Baker's one. Cancel must write nothing, although the box held a
    // complete number.
    QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home")), 3);
    w->host->close();
}

// Rows are named by the way in, the keys and the way OK is given, because each way moves the focus
// differently. In this table a message means the dialog refused and stayed open; an empty one
// means it closed.
void TestBookNumbers::numberBoxTyping_data()
{
    QTest::addColumn<bool>("add");    // add mode, else modify Adams' first number 6175551234 x12
    QTest::addColumn<QString>("way"); // how the number box is reached
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("ok");      // how OK is given
    QTest::addColumn<QString>("stored");  // the number in the file afterwards; empty: nothing written
    QTest::addColumn<QString>("message"); // what the dialog said, if anything
    const QString invalid = QStringLiteral("Invalid input value.  Use escape key to abandon changes");
    QTest::newRow("tab, ten digits, Enter") << true << "tab"
                                            << "6175559876"
                                            << ""
                                            << "enter"
                                            << "6175559876"
                                            << "";
    QTest::newRow("shift+tab, ten digits, click OK") << true << "backtab"
                                                     << "6175559876"
                                                     << ""
                                                     << "click"
                                                     << "6175559876"
                                                     << "";
    // The click lands near the right edge, past the places of the empty pattern. The digits must
    // still fill it from the first place, or 6175559876 would not come out whole.
    QTest::newRow("click right of the pattern") << true << "click right"
                                                << "6175559876"
                                                << ""
                                                << "alt+o"
                                                << "6175559876"
                                                << "";
    // The empty pattern is "(   )    -    ". Four steps from the start pass the bracket and the
    // three area code places, so 5550101 lands behind them and the area code stays blank, which is
    // allowed.
    QTest::newRow("seven digits after the area code") << true << "tab"
                                                      << "<home><r4>5550101"
                                                      << ""
                                                      << "enter"
                                                      << "5550101"
                                                      << "";
    // Typed from the first place, 555 becomes the area code and 0101 gives (555) 010-1, an
    // unfinished number. It has to be refused and not quietly taken as a seven-digit one. The next
    // two rows ask for the same refusal when OK is clicked or given by its shortcut.
    QTest::newRow("seven digits from the start, Enter") << true << "tab"
                                                        << "5550101"
                                                        << ""
                                                        << "enter"
                                                        << "" << invalid;
    QTest::newRow("seven digits from the start, click OK") << true << "tab"
                                                           << "5550101"
                                                           << ""
                                                           << "click"
                                                           << "" << invalid;
    QTest::newRow("seven digits from the start, Alt+O") << true << "tab"
                                                        << "5550101"
                                                        << ""
                                                        << "alt+o"
                                                        << "" << invalid;
    QTest::newRow("paste of a written number") << true << "tab"
                                               << "<paste>"
                                               << "(617) 555-9876"
                                               << "enter"
                                               << "6175559876"
                                               << "";
    // Entering by Tab has the first digit typed replace the old number. Baker already has
    // 2125550000, which is no obstacle: a number must be unique within its entry, not in the whole
    // book.
    QTest::newRow("modify: tab, typing replaces all") << false << "tab"
                                                      << "2125550000"
                                                      << ""
                                                      << "enter"
                                                      << "2125550000"
                                                      << "";
    // The first five places are "(617)". Typing 999 over them fills the three area code places and
    // leaves 555-1234, giving 9995551234.
    QTest::newRow("modify: selection replaced from its first place") << false << "click"
                                                                     << "<home><sel5>999"
                                                                     << ""
                                                                     << "enter"
                                                                     << "9995551234"
                                                                     << "";
    // An emptied box is not an unfinished number, so the box itself lets it pass and the refusal
    // comes from the dialog's OK, with its own message.
    QTest::newRow("modify: backspace over all") << false << "tab"
                                                << "<bs>"
                                                << ""
                                                << "enter"
                                                << ""
                                                << "Cannot leave Phone Number blank.";
    // In (617) 555-1234 the thirteenth step right stops before the final 4. Deleting it leaves
    // nine digits, which the box refuses.
    QTest::newRow("modify: delete a required digit") << false << "click"
                                                     << "<home><r13><del>"
                                                     << ""
                                                     << "click"
                                                     << "" << invalid;
}

// Runs one row: the lambda works the open dialog and notes what it saw, and the checks on messages
// and file follow once the dialog is closed. In add mode a new row is expected, in modify mode
// Adams' first number is opened.
void TestBookNumbers::numberBoxTyping()
{
    QFETCH(bool, add);
    QFETCH(QString, way);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, ok);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    auto w = openHome();
    w->host->show();
    QVERIFY(QTest::qWaitForWindowActive(w->host.get()));
    if (!clipboard.isEmpty())
        QApplication::clipboard()->setText(clipboard);
    // Counted over the whole table, Baker included, so that a row written under the wrong entry
    // would show as well.
    const qint64 before = w->t.count(QStringLiteral("PhoneNumbers_Home"));
    bool reached = false, stillOpen = false;
    whenModal([&](QWidget *d) {
        auto *dlg = qobject_cast<TAddPhoneDlg *>(d);
        QWidget *box = ui<PhoneNumberEdit>(dlg, "edtPhoneNumber");
        QVERIFY(person::activate(dlg)); // its keys, Alt+O among them, reach it
        QTRY_VERIFY(person::focus());
        if (way == QLatin1String("tab"))
            person::tabTo(box);
        else if (way == QLatin1String("backtab"))
            person::click(ui<QLineEdit>(dlg, "edtExtension")), person::press(Qt::Key_Backtab, Qt::ShiftModifier);
        else if (way == QLatin1String("click right"))
            person::click(box, QPoint(box->width() - 4, box->height() / 2));
        else
            person::click(box, QPoint(3, box->height() / 2));
        // Noted before typing, because keys sent to another box could give a misleading result
        // further down.
        reached = person::focus() == box;
        person::runKeys(keys);
        if (ok == QLatin1String("enter"))
            person::press(Qt::Key_Return);
        else if (ok == QLatin1String("alt+o"))
            person::press(Qt::Key_O, Qt::AltModifier), QTest::qWait(300); // the button clicks itself after a moment
        else
            person::click(ui<QPushButton>(dlg, "btnOK"));
        // Lets the effects of OK, be it closing or a refusal, take place before the dialog's
        // visibility is read.
        QCoreApplication::processEvents();
        // Read before Esc is pressed, since Esc closes the dialog in either case.
        stillOpen = dlg->isVisible();
        if (stillOpen) {
            // Esc abandons the number box's typing, a second one the dialog.
            person::press(Qt::Key_Escape);
            person::press(Qt::Key_Escape);
        }
    });
    if (add) {
        w->book->cmdAddNumberClick();
    } else {
        ui<QListWidget>(w->book, "lbPhoneNumbers")->setCurrentRow(0);
        w->book->btnEditNumberClick();
    }
    QVERIFY(reached);
    // Ties the two outcomes together: a row that expects a message must find the dialog still
    // open, and one without must find it closed.
    QCOMPARE(stillOpen, !message.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(w->messages.texts().contains(message), qPrintable(w->messages.texts().join(QLatin1Char('|'))));
    const qint64 after = w->t.count(QStringLiteral("PhoneNumbers_Home"));
    // An accepted addition takes the table from 3 rows to 4. A modification replaces a row and
    // leaves 3, whether it was accepted or refused.
    QCOMPARE(after, before + (add && !stored.isEmpty() ? 1 : 0));
    if (!stored.isEmpty())
        QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home"), QStringLiteral("EntryID = 1 AND PhoneNumber = ?1"),
                            {stored}),
                 1);
    else if (!add) // nothing written: Adams' first number is as it was
        QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home"),
                            QStringLiteral("PhoneNumber = '6175551234' AND Extension = '12'")),
                 1);
    w->host->close();
}

// Esc has two steps: the first takes back the typing in the number box, and a further one would
// close the dialog. The edited note shows that the first step reaches no further than the box.
void TestBookNumbers::escapeAbandonsTheBoxBeforeTheDialog()
{
    auto w = openHome();
    w->host->show();
    QVERIFY(QTest::qWaitForWindowActive(w->host.get()));
    QString afterFirstEsc;
    bool openAfterFirstEsc = false;
    whenModal([&](QWidget *d) {
        auto *dlg = qobject_cast<TAddPhoneDlg *>(d);
        QVERIFY(person::activate(dlg));
        person::click(ui<QLineEdit>(dlg, "edtNotes"));
        person::type(QStringLiteral(" and more"));
        person::tabTo(ui<PhoneNumberEdit>(dlg, "edtPhoneNumber"), true);
        // These digits replace 6175551234 in the box, so there is something for Esc to restore.
        person::type(QStringLiteral("212"));
        person::press(Qt::Key_Escape);
        // Taken while the dialog is open and compared after it has closed, so that a failing
        // comparison cannot leave it standing open.
        afterFirstEsc = ui<PhoneNumberEdit>(dlg, "edtPhoneNumber")->value();
        openAfterFirstEsc = dlg->isVisible();
        person::press(Qt::Key_Return); // OK: only the note changed
    });
    ui<QListWidget>(w->book, "lbPhoneNumbers")->setCurrentRow(0);
    w->book->btnEditNumberClick();
    QCOMPARE(afterFirstEsc, QStringLiteral("6175551234"));
    QVERIFY(openAfterFirstEsc);
    // Looking the row up by its old number and extension shows in one query that both were kept
    // and that the note was written.
    QCOMPARE(w->t.db
                 .scalar(QStringLiteral(
                     "SELECT Notes FROM \"PhoneNumbers_Home\" WHERE PhoneNumber = '6175551234' AND Extension = '12'"))
                 .toString(),
             QStringLiteral("desk and more"));
    w->host->close();
}

// The forms a person types or pastes into the number box, against what the file keeps and the
// list shows. The number box is reached by Tab, OK given by Enter.
void TestBookNumbers::numberEntryForms_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("stored");    // the number in the file; empty: nothing written
    QTest::addColumn<QString>("extension"); // the extension in the file
    QTest::addColumn<QString>("shown");     // the number in the list's new line
    QTest::addColumn<QString>("message");   // said on the way, if anything
    // The message names the calling code found. It applies to +44 20 7946 095, which is one digit
    // short of the +44 20 7946 0958 accepted in other rows.
    const char *notInUse =
        "Invalid international number: not a number in use for +44.  Use escape key to abandon changes";
    struct Row {
        const char *name, *keys, *clipboard, *stored, *extension, *shown, *message;
    };
    // The stored form is ten digits without the leading 1 or +1, seven digits without an area
    // code, or + and digits for other countries. So 1-800-555-0199 and +1 617 555 1236 both lose
    // their 1. A pasted 555-0111 after a typed 617 fills the open places to 6175550111. An "x",
    // "ext." or a pair of commas sends what follows to the extension.
    const Row rows[] = {
        {"typed as written", "617-555-1236", "", "6175551236", "", "(617) 555-1236", ""},
        {"typed with brackets", "(617) 555-1236", "", "6175551236", "", "(617) 555-1236", ""},
        {"typed with the long-distance 1", "1-800-555-0199", "", "8005550199", "", "(800) 555-0199", ""},
        {"x goes on in the extension box", "617-555-1236 x12", "", "6175551236", "12", "(617) 555-1236", ""},
        {"seven digits after the area code", "<home><r4>555-0111", "", "5550111", "", "555-0111", ""},
        {"international, Enter in the box", "+44 20 7946 0958", "", "+442079460958", "", "+44 20 7946 0958", ""},
        {"international without blanks, left by Tab", "+442079460958<tab>", "", "+442079460958", "", "+44 20 7946 0958",
         ""},
        {"international with its extension", "+44 20 7946 0958 x5", "", "+442079460958", "5", "+44 20 7946 0958", ""},
        {"+1 typed is North American", "+1 617 555 1236<tab>", "", "6175551236", "", "(617) 555-1236", ""},
        {"+ taken back: the pattern again", "+<bs>6175551236", "", "6175551236", "", "(617) 555-1236", ""},
        {"international not in use, refused on leaving", "+44 20 7946 095<tab>", "", "", "", "", notInUse},
        {"international not in use, refused on Enter", "+44 20 7946 095", "", "", "", "", notInUse},
        {"no such calling code", "+999 555 0100<tab>", "", "", "", "",
         "Invalid international number: no country has this calling code.  Use escape key to abandon changes"},
        {"paste +1 (617) 555-1236", "<paste>", "+1 (617) 555-1236", "6175551236", "", "(617) 555-1236", ""},
        {"paste 1-800-555-0199", "<paste>", "1-800-555-0199", "8005550199", "", "(800) 555-0199", ""},
        {"paste with x12", "<paste>", "(617) 555-1236 x12", "6175551236", "12", "(617) 555-1236", ""},
        {"paste an international number with ext.", "<paste>", "+44 20 7946 0958 ext. 5", "+442079460958", "5",
         "+44 20 7946 0958", ""},
        {"paste a phone's pauses", "<paste>", "+1-415-555-0100,,204", "4155550100", "204", "(415) 555-0100", ""},
        {"paste seven digits after a typed area code", "617<paste>", "555-0111", "6175550111", "", "(617) 555-0111",
         ""},
        {"paste: what is left out is said", "<paste>", "tel:+1-617-555-1234;isub=7", "6175551234", "", "(617) 555-1234",
         "Pasted without isub=7, which the phone book does not keep."},
        {"paste of no number is said", "<paste>", "call me", "", "", "",
         "\"call me\" was not pasted: not a phone number."},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.keys) << QString::fromUtf8(r.clipboard)
                              << QString::fromUtf8(r.stored) << QString::fromUtf8(r.extension)
                              << QString::fromUtf8(r.shown) << QString::fromUtf8(r.message);
}

// Unlike in numberBoxTyping, a message does not mean a refusal here: the paste without isub=7
// reports what it dropped and is still stored. Whether the dialog stays open is therefore judged
// by the stored number being empty.
void TestBookNumbers::numberEntryForms()
{
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, stored);
    QFETCH(QString, extension);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    auto w = openHome();
    w->host->show();
    QVERIFY(QTest::qWaitForWindowActive(w->host.get()));
    if (!clipboard.isEmpty())
        QApplication::clipboard()->setText(clipboard);
    const qint64 before = w->t.count(QStringLiteral("PhoneNumbers_Home"));
    bool reached = false, stillOpen = false;
    whenModal([&](QWidget *d) {
        auto *dlg = qobject_cast<TAddPhoneDlg *>(d);
        QVERIFY(person::activate(dlg));
        QTRY_VERIFY(person::focus());
        reached = person::tabTo(ui<PhoneNumberEdit>(dlg, "edtPhoneNumber"));
        person::runKeys(keys);
        QCoreApplication::processEvents(); // a refusal on leaving the box is said after the focus moved
        person::press(Qt::Key_Return);
        QCoreApplication::processEvents();
        stillOpen = dlg->isVisible();
        // The limit of three keeps a dialog that would not close from holding the test in an
        // endless loop.
        for (int i = 0; i < 3 && dlg->isVisible(); ++i) // Esc abandons the box's typing, then the dialog
            person::press(Qt::Key_Escape);
    });
    w->book->cmdAddNumberClick();
    QVERIFY(reached);
    QCOMPARE(stillOpen, stored.isEmpty());
    // The message is looked for among those shown, since the Enter after a refused number may
    // bring another. Where none is expected, there must be none at all.
    if (!message.isEmpty())
        QVERIFY2(w->messages.texts().contains(message), qPrintable(w->messages.texts().join(QLatin1Char('|'))));
    else
        QVERIFY2(w->messages.said.isEmpty(), qPrintable(w->messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home")), before + (stored.isEmpty() ? 0 : 1));
    // With nothing written there is no new line to look at, so the rest is left out; the window is
    // still closed first.
    if (stored.isEmpty()) {
        w->host->close();
        return;
    }
    // For a number without an extension, ?2 is an empty text. In SQL this does not match NULL, so
    // the row must hold an empty extension.
    QCOMPARE(w->t.count(QStringLiteral("PhoneNumbers_Home"),
                        QStringLiteral("EntryID = 1 AND PhoneNumber = ?1 AND Extension = ?2"), {stored, extension}),
             1);
    QListWidget *list = ui<QListWidget>(w->book, "lbPhoneNumbers");
    const QString line = list->item(list->count() - 1)->text();
    // The first ten characters are the type, colon and blank. The blank added to the expected text
    // makes sure the number ends there, so that a longer number beginning with the same digits
    // would not pass.
    QVERIFY2(line.mid(10).startsWith(shown + QLatin1Char(' ')), qPrintable(line));
    // The line reads the same once the entry is shown again from the file (extension included).
    w->book->MoveToNext();
    // Going to Baker and back makes the window build Adams' lines from the file again. The place
    // of the line may change by that, so it is looked for in the whole list.
    w->book->MoveToPrior();
    QStringList reloaded;
    for (int i = 0; i < list->count(); ++i)
        reloaded << list->item(i)->text();
    QVERIFY2(reloaded.contains(line), qPrintable(reloaded.join(QLatin1Char('|')) + QStringLiteral(" / ") + line));
    w->host->close();
}

// What the list and the dialog show of numbers beyond ten North American digits, and that a
// stored number the library would not take when typed is kept when opened and confirmed unchanged.
void TestBookNumbers::internationalAndShortNumbersShown()
{
    // The numbers are written straight into the table, past the dialog's checks. That is how
    // +44207946095, which the box refuses when typed, can be there at all.
    auto w = std::make_unique<BookFixture>();
    w->t.addBook(QStringLiteral("Home"));
    w->t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"));
    w->t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("+442079460958"), QStringLiteral("5"), 1,
                   QStringLiteral("London"));
    w->t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("5550111"), QString(), 5);
    w->t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("+44207946095"), QString(), 7, QStringLiteral("old"));
    w->t.db.close();
    w->start();
    w->book = w->open(QStringLiteral("Home"));
    w->t.db.open(w->t.database());
    QListWidget *list = ui<QListWidget>(w->book, "lbPhoneNumbers");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // The valid number is grouped as +44 20 7946 0958, the other is split after the calling code
    // alone. At sixteen characters the first exceeds the fourteen places of the column and pushes
    // its extension and note to the right instead of being cut.
    QCOMPARE(lines,
             (QStringList{QStringLiteral("Business: +44 20 7946 0958 x5     London"),
                          QStringLiteral("Home    : 555-0111              "),
                          QStringLiteral("Other   : +44 207946095         old")}));

    TAddPhoneDlg *dlg = w->host->addPhoneDlg();
    auto *box = ui<PhoneNumberEdit>(dlg, "edtPhoneNumber");
    const auto open = [&](int row) {
        list->setCurrentRow(row);
        dlg->setAddMode(false);
        dlg->setHost(w->book);
        dlg->FormActivate();
    };
    open(0);
    // The same box serves both kinds of number, so opening the +44 number and then the seven-digit
    // one also checks that it goes back to the North American pattern.
    QVERIFY(box->international());
    QCOMPARE(box->displayText(), QStringLiteral("+44 20 7946 0958"));
    QCOMPARE(box->value(), QStringLiteral("+442079460958"));
    open(1);
    QVERIFY(!box->international());
    QCOMPARE(box->displayText(), QStringLiteral("(   ) 555-0111"));
    // Opened unchanged, a number of a length in use is kept, though typed it would be refused.
    open(2);
    // The box does report a problem with this number, yet OK goes through since the number was not
    // touched. Otherwise a note on such an old row could not be changed without altering its
    // number.
    QVERIFY(!box->problem().isEmpty());
    ui<QLineEdit>(dlg, "edtNotes")->setText(QStringLiteral("old office"));
    dlg->btnOKClick();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // The query uses the unchanged number, so it shows both that the note was saved and that the
    // number was kept to the digit.
    QCOMPARE(
        w->t.db.scalar(QStringLiteral("SELECT Notes FROM \"PhoneNumbers_Home\" WHERE PhoneNumber = '+44207946095'"))
            .toString(),
        QStringLiteral("old office"));
    // The file holds the E.164 text itself, as any reader of the file sees it.
    QCOMPARE(sqliteTool(w->t.database(),
                        QStringLiteral("SELECT PhoneNumber FROM \"PhoneNumbers_Home\" WHERE Extension = '5';"))
                 .trimmed(),
             QStringLiteral("+442079460958"));
}

// QTEST_MAIN supplies main() with the application object and runs the slots. The .moc file is
// included because the class with Q_OBJECT is declared in a source file; without it the class
// would lack its meta-object code and not link.
QTEST_MAIN(TestBookNumbers)
#include "tst_booknumbers.moc"
