// Tags, and copying, moving and deleting the entry shown or all tagged entries.
#include "BookFixture.h"
#include "Desk.h"
#include "TransferBooks.h"
#include "phonebook/OpenTable.h"
#include "transfer/Transfer.h"

#include <QtTest>

namespace {
// The commands as the main window gives them to the active book window, with the transfer's
// own dialogs.
struct Transfers : BookFixture {
    // Made once the host stands, as the main window makes them with itself.
    TDestTable *dest()
    {
        // Built on first use and then kept, so every command in a test shows the same dialog
        // object; that is what lets a test see whether an earlier showing leaves anything behind.
        // host must already be set, as it is dereferenced here.
        if (!m_dest)
            m_dest = new TDestTable(*host, host.get());
        return m_dest;
    }
    TTaggedRecChanges *scope()
    {
        if (!m_scope)
            m_scope = new TTaggedRecChanges(host.get());
        return m_scope;
    }
    void onActive(const std::function<void(EntryRules &)> &work)
    {
        // The work runs on the book that command() hands over, not on a pointer held by the test,
        // so a test must open a book first.
        command([&](TPhoneBook &b) { work(b.rules()); });
    }
    void tag()
    {
        // This toggles: a second call on the same entry takes its tag away again.
        onActive([](EntryRules &e) { IsTagged(e) ? UntagEntry(e) : TagEntry(e); });
    }
    void transfer(TransferKind kind)
    {
        // dest() and scope() are evaluated as arguments, so both dialogs get built even when the
        // command ends before showing either.
        onActive([&](EntryRules &e) { TransferEntries(e, messages, host->catalogue(), *dest(), *scope(), kind); });
    }
    void copy() { transfer(TransferKind::Copy); }
    void move() { transfer(TransferKind::Move); }
    void remove()
    {
        // Deleting has no destination, so only the scope dialog is handed over. With no tags the
        // question comes through messages instead, as deleteWithoutTags shows.
        onActive([&](EntryRules &e) { DeleteEntries(e, messages, *scope()); });
    }

private:
    // These are not deleted here, since the host is passed to each dialog as its parent.
    TDestTable *m_dest = nullptr;
    TTaggedRecChanges *m_scope = nullptr;
};

// Tags the first n entries of the window, stepping from the one shown.
void tagInTurn(Transfers &f, TPhoneBook *b, int n)
{
    // Each pass steps on after tagging, so with three entries and n = 2 the window ends on the
    // third, untagged one. Starting on an entry that is already tagged would untag it.
    for (int i = 0; i < n; ++i) {
        f.tag();
        b->MoveToNext();
    }
}

} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void copyWithoutTags();
    void copyAllTaggedKeepsOrderAndTags();
    void copyCurrentRecordWithTags();
    void moveAllTaggedIncludingShown();
    void moveCurrentTakesItsTag();
    void scopeChoiceStartsOnCurrentRecord();
    void dialogsStartFresh_data();
    void dialogsStartFresh();
    void onlyOneBook_data();
    void onlyOneBook();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void intoFullDestination_data();
    void intoFullDestination();
    void deleteAllTagged();
    void deleteCurrentWithTags();
    void destinationListLeavesOutActiveBook();
    void addGivesNextIdAndReusesFreedOne();
    void deleteWithoutTags();
    void deleteOnlyEntryLeavesNewEmptyOne();
    void bookNamesListedRegardlessOfCase();
    // Qt Test runs this after each test function and each data row, so a dialog left open is
    // reported against the test that left it and not the next one.
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }
};

void TestTransfer::copyWithoutTags()
{
    Transfers f;
    fillAB(f.t, false);
    f.start();
    f.open(QStringLiteral("A"));
    // Nothing is tagged, so the copy takes just the entry shown, Adams.
    answerDialogs(-1);
    f.copy();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) copied."});
    QCOMPARE(names(f.t, QStringLiteral("B")), QStringList{"1:Adams"}); // an empty destination starts at 1
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B"), QStringLiteral("EntryID = 1")), 2);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_A")), 3);
}

void TestTransfer::copyAllTaggedKeepsOrderAndTags()
{
    Transfers f;
    fillAB(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    // Tagging the last entry first makes the order of tagging differ from the order of the ids, so
    // the check on B can tell which one the copy follows.
    b->MoveToLast();
    f.tag(); // Clark first
    b->MoveToFirst();
    f.tag(); // then Adams
    answerDialogs(1);
    f.copy();
    QCOMPARE(f.messages.texts(), QStringList{"2 Phone Book record(s) copied."});
    // New ids continue from the highest one in B: 10 gives 11 for Clark, tagged first, and 12 for
    // Adams.
    QCOMPARE(names(f.t, QStringLiteral("B")), (QStringList{"10:Existing", "11:Clark", "12:Adams"}));
    // Clark was entry 3 in A, so finding two numbers under 11 shows that they were rewritten to
    // the new id along with the entry.
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B"), QStringLiteral("EntryID = 11 AND PhoneNumber LIKE '%3'")), 2);
    // Tags are the source's ids as text, in the order of tagging, and a copy leaves them alone.
    QCOMPARE(b->tags(), (QStringList{"3", "1"}));
    // The scope dialog takes its wording from the command: the same class reads DELETE in
    // deleteAllTagged.
    QCOMPARE(f.scope()->windowTitle(), QStringLiteral("COPY Records"));
    QCOMPARE(ui<QGroupBox>(f.scope(), "rgChangeScope")->title(), QStringLiteral("Do you wish to COPY:"));
}

void TestTransfer::copyCurrentRecordWithTags()
{
    Transfers f;
    fillAB(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    f.tag();
    b->MoveToNext(); // Baker, not tagged
    // Choice 0 is Current Record. Had the tag been followed, B would have received Adams instead
    // of Baker.
    answerDialogs(0);
    f.copy();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) copied."});
    QCOMPARE(names(f.t, QStringLiteral("B")), (QStringList{"10:Existing", "11:Baker"}));
}

void TestTransfer::moveAllTaggedIncludingShown()
{
    Transfers f;
    fillAB(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    f.tag(); // Adams, the entry shown
    b->MoveToLast();
    f.tag(); // Clark
    b->MoveToFirst();
    // Choice 1 is All Tagged Records. The window is back on Adams, so the move takes away the very
    // entry on display.
    answerDialogs(1);
    f.move();
    QCOMPARE(f.messages.texts(), QStringList{"2 Phone Book record(s) moved."});
    QCOMPARE(names(f.t, QStringLiteral("A")), QStringList{"2:Baker"});
    QCOMPARE(names(f.t, QStringLiteral("B")), (QStringList{"10:Existing", "11:Adams", "12:Clark"}));
    // A starts with six numbers, two for each entry. Two entries leave, so two numbers stay and
    // four arrive in B, where the existing entry has none.
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_A")), 2);
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B")), 4);
    QVERIFY(b->tags().isEmpty());
    QVERIFY(!f.host->untagAllOn); // as the main window shows the tags
    QCOMPARE(ui<QLineEdit>(b, "edtLastName")->text(), QStringLiteral("Baker"));
}

void TestTransfer::moveCurrentTakesItsTag()
{
    Transfers f;
    fillAB(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    f.tag();
    answerDialogs(0);
    f.move();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) moved."});
    QVERIFY(b->tags().isEmpty()); // the tag went with the entry: no later entry 1 inherits it
    // Once its entry has gone, the window shows the one that followed it.
    QCOMPARE(ui<QLineEdit>(b, "edtLastName")->text(), QStringLiteral("Baker"));
    QCOMPARE(names(f.t, QStringLiteral("A")), (QStringList{"2:Baker", "3:Clark"}));
}

void TestTransfer::scopeChoiceStartsOnCurrentRecord()
{
    Transfers f;
    fillAB(f.t);
    f.start().show();
    // Key presses need an active window, so this test shows the host and waits for it, unlike the
    // tests that click buttons directly.
    QVERIFY(QTest::qWaitForWindowActive(f.host.get()));
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(f, b, 2); // Adams and Baker tagged, Clark shown
    // First time: the arrow key moves to All Tagged Records, then Esc abandons the command.
    whenModal([](QWidget *w) {
        QVERIFY(person::activate(w));
        QVERIFY(person::press(Qt::Key_Down));
        // A single Down gets here only if the dialog opened with the focus on Current Record.
        QVERIFY(ui<QRadioButton>(w, "rbAllTagged")->isChecked());
        QVERIFY(person::press(Qt::Key_Escape));
    });
    // The handler has to be set before this call, because the dialog appears while the command is
    // still running.
    f.remove();
    QCOMPARE(names(f.t, QStringLiteral("A")).size(), 3);
    // Next time it opens on Current Record again: Enter deletes only the entry shown.
    whenModal([](QWidget *w) {
        QVERIFY(person::activate(w));
        QVERIFY(ui<QRadioButton>(w, "rbCurrent")->isChecked());
        QVERIFY(person::press(Qt::Key_Return));
    });
    f.remove();
    // Clark, the entry shown, is gone although Adams and Baker were the tagged ones: the earlier
    // move to All Tagged was not remembered.
    QCOMPARE(names(f.t, QStringLiteral("A")), (QStringList{"1:Adams", "2:Baker"}));
}

void TestTransfer::dialogsStartFresh_data()
{
    // Keys for the destination list, then for the scope, in two copies one after the other.
    QTest::addColumn<QString>("firstDest");
    QTest::addColumn<QString>("firstScope");
    QTest::addColumn<QString>("secondDest");
    QTest::addColumn<QString>("secondScope");
    QTest::addColumn<QStringList>("inB");
    QTest::addColumn<QStringList>("inC");
    const QStringList onlyExisting{"10:Existing"};
    // With A active the list holds B and C, so Down picks C. Both copies take the two tagged
    // entries, giving ids 1 and 2, then 3 and 4. A list that reopened on C, or a scope that
    // reopened on All Tagged, could turn the same keys into another choice.
    QTest::newRow("the same keys choose the same twice")
        << "<down><return>"
        << "<down><return>"
        << "<down><return>"
        << "<down><return>" << onlyExisting << QStringList{"1:Adams", "2:Baker", "3:Adams", "4:Baker"};
    // The first scope is empty because cancelling the destination ends the command. The second
    // copy uses Return alone: the list must be back on B and the scope on Current Record, so Clark
    // arrives as 11.
    QTest::newRow("Cancel reached by Tab, then Return takes the first book")
        << "<down><tab><tab><space>"
        << ""
        << "<return>"
        << "<return>" << QStringList{"10:Existing", "11:Clark"} << QStringList{};
    // Esc in the scope dialog drops the first copy after B was accepted, so only the second one
    // adds entries, as 11 and 12.
    QTest::newRow("scope abandoned on All Tagged, then the same keys again")
        << "<return>"
        << "<down><esc>"
        << "<return>"
        << "<down><return>" << QStringList{"10:Existing", "11:Adams", "12:Baker"} << QStringList{};
}

// A dialog shown again starts from its default choice with the focus on it, wherever the last
// showing left the focus: the same keys choose the same thing every time.
void TestTransfer::dialogsStartFresh()
{
    QFETCH(QString, firstDest);
    QFETCH(QString, firstScope);
    QFETCH(QString, secondDest);
    QFETCH(QString, secondScope);
    QFETCH(QStringList, inB);
    QFETCH(QStringList, inC);
    Transfers f;
    fillAB(f.t);
    f.t.addBook(QStringLiteral("C"));
    f.start().show();
    QVERIFY(QTest::qWaitForWindowActive(f.host.get()));
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(f, b, 2); // Adams and Baker tagged, Clark shown
    // Both copies go through one Transfers, and so through the same two dialog objects.
    auto copyByKeys = [&](const QString &destKeys, const QString &scopeKeys) {
        // The key strings are captured by value since the inner handler may run after this one has
        // returned.
        whenModal([=](QWidget *w) {
            QVERIFY(qobject_cast<TDestTable *>(w));
            QVERIFY(person::activate(w));
            person::runKeys(destKeys);
            // Without an accepted destination no scope dialog follows. A handler set anyway would
            // stay waiting and could catch the next copy's destination dialog.
            if (static_cast<QDialog *>(w)->result() != QDialog::Accepted)
                return;
            // Set from inside the first handler, because the second dialog appears only once the
            // first has closed.
            whenModal([=](QWidget *w2) {
                QVERIFY(qobject_cast<TTaggedRecChanges *>(w2));
                QVERIFY(person::activate(w2));
                person::runKeys(scopeKeys);
            });
        });
        f.copy();
        // The next copy must not start while a dialog of this one is still up, or its handler
        // could meet the wrong window.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    };
    copyByKeys(firstDest, firstScope);
    copyByKeys(secondDest, secondScope);
    QCOMPARE(names(f.t, QStringLiteral("B")), inB);
    QCOMPARE(names(f.t, QStringLiteral("C")), inC);
}

void TestTransfer::onlyOneBook_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("copy") << false;
    QTest::newRow("move") << true;
}

void TestTransfer::onlyOneBook()
{
    QFETCH(bool, move);
    Transfers f;
    f.t.addBook(QStringLiteral("A"));
    f.start();
    f.open(QStringLiteral("A"));
    // No dialog handler is set: with A as the only book the command ends with its message before
    // asking for anything.
    move ? f.move() : f.copy();
    QCOMPARE(f.messages.texts(), QStringList{move ? QStringLiteral("There are no other tables to allow a MOVE!")
                                                  : QStringLiteral("There are no other tables to allow a COPY!")});
}

void TestTransfer::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("move");
    // Says which of the two dialogs is refused: the destination, or the scope after a destination
    // was accepted.
    QTest::addColumn<bool>("inDestination");
    QTest::newRow("copy, destination") << false << true;
    QTest::newRow("copy, scope") << false << false;
    QTest::newRow("move, destination") << true << true;
    QTest::newRow("move, scope") << true << false;
}

void TestTransfer::cancelChangesNothing()
{
    QFETCH(bool, move);
    QFETCH(bool, inDestination);
    Transfers f;
    fillAB(f.t);
    f.start();
    f.open(QStringLiteral("A"));
    f.tag();
    // The scope answer is always a refusal; the destination is accepted only in the scope rows.
    // The copy, scope row thus passes 1, true, false.
    answerDialogs(1, !inDestination, false);
    move ? f.move() : f.copy();
    // Cancelling is silent: neither an error nor a count of 0 is reported.
    QVERIFY(f.messages.said.isEmpty());
    QCOMPARE(names(f.t, QStringLiteral("A")).size(), 3);
    QCOMPARE(names(f.t, QStringLiteral("B")).size(), 1);
}

void TestTransfer::intoFullDestination_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<int>("sourceNumbers");
    QTest::addColumn<QStringList>("tagsLeft");
    // A copy leaves the source whole: three entries with two numbers each make 6, and even Adams,
    // already copied, keeps the tag.
    QTest::newRow("copy") << false << QStringList{"1:Adams", "2:Baker", "3:Clark"} << 6 << QStringList{"1", "2", "3"};
    // A move has already taken Adams out with two numbers and the tag, so 4 numbers and the tags
    // of the two entries still waiting remain.
    QTest::newRow("move") << true << QStringList{"2:Baker", "3:Clark"} << 4 << QStringList{"2", "3"};
}

// The destination's highest EntryID reaches 32767 with the first entry: the second fails whole,
// the first stays done, and no entry is lost or doubled.
void TestTransfer::intoFullDestination()
{
    QFETCH(bool, move);
    QFETCH(QStringList, source);
    QFETCH(int, sourceNumbers);
    QFETCH(QStringList, tagsLeft);
    Transfers f;
    fillAB(f.t);
    // With 32766 as the highest id Adams gets 32767, and Baker would need 32768.
    f.t.addEntry(QStringLiteral("B"), 32766, QStringLiteral("Nearly"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(f, b, 3);
    answerDialogs(1);
    move ? f.move() : f.copy();
    QCOMPARE(f.messages.texts(), QStringList{move ? QStringLiteral("Error while trying to move records.")
                                                  : QStringLiteral("Error while trying to copy records.")});
    QCOMPARE(names(f.t, QStringLiteral("A")), source);
    QCOMPARE(names(f.t, QStringLiteral("B")), (QStringList{"10:Existing", "32766:Nearly", "32767:Adams"}));
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_A")), sourceNumbers);
    // These two are Adams's numbers; a third would mean that part of Baker had been written before
    // the failure.
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B")), 2);
    QCOMPARE(b->tags(), tagsLeft);
    QVERIFY(f.host->untagAllOn); // Untag All stays on
}

void TestTransfer::deleteAllTagged()
{
    Transfers f;
    fillAB(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(f, b, 3);
    whenModal([](QWidget *w) {
        auto *s = qobject_cast<TTaggedRecChanges *>(w);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("DELETE Records"));
        ui<QRadioButton>(s, "rbAllTagged")->setChecked(true);
        ui<QPushButton>(s, "btnOK")->click();
    });
    f.remove();
    QCOMPARE(f.messages.texts(), QStringList{"3 Phone Book record(s) deleted."});
    QVERIFY(b->tags().isEmpty());
    QVERIFY(!f.host->untagAllOn);                                 // as the main window shows the tags
    // Numbering starts over at 1 once all three entries are gone.
    QCOMPARE(names(f.t, QStringLiteral("A")), QStringList{"1:"}); // the emptied book got a new empty entry
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_A")), 0);
}

void TestTransfer::deleteCurrentWithTags()
{
    Transfers f;
    fillAB(f.t);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(f, b, 3);
    // Goes back to Adams, so that the entry deleted is itself tagged and the loss of a single tag
    // can be checked.
    b->MoveToFirst();
    whenModal([](QWidget *w) {
        auto *s = qobject_cast<TTaggedRecChanges *>(w);
        ui<QPushButton>(s, "btnOK")->click(); // "Current Record" is chosen each time the dialog opens
    });
    f.remove();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) deleted."});
    QCOMPARE(b->tags(), (QStringList{"2", "3"})); // the deleted entry's tag went with it
    QCOMPARE(names(f.t, QStringLiteral("A")), (QStringList{"2:Baker", "3:Clark"}));
}

void TestTransfer::destinationListLeavesOutActiveBook()
{
    Transfers f;
    fillAB(f.t);
    f.t.addBook(QStringLiteral("C"));
    f.start();
    f.open(QStringLiteral("B"));
    // Called directly to fill the list, so the dialog need not be shown or answered.
    f.dest()->FormActivate();
    QCOMPARE(ui<QListWidget>(f.dest(), "lbTables")->count(), 2);
    // The first remaining book is preselected, so OK works without a choice being made.
    QCOMPARE(ui<QListWidget>(f.dest(), "lbTables")->currentItem()->text(), QStringLiteral("A"));
    // A double click records the name without closing.
    ui<QListWidget>(f.dest(), "lbTables")->setCurrentRow(1);
    // Runs the slot that a double click is connected to; unlike the OK button it does not accept
    // the dialog.
    f.dest()->btnOKClick();
    QCOMPARE(f.dest()->destBookName(), QStringLiteral("C"));
}

void TestTransfer::addGivesNextIdAndReusesFreedOne()
{
    Transfers f;
    TPhoneBook *b = f.openOnly(41, QStringLiteral("Adams"));
    f.add();
    QCOMPARE(b->currentEntryId(), 42);
    QCOMPARE(f.t.field(QStringLiteral("Home"), 42, QStringLiteral("LastName")), QString(QLatin1String("")));
    // A field nobody has filled in is stored as NULL in a new entry.
    QVERIFY(f.t.db.scalar(QStringLiteral("SELECT City IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 42")).toBool());
    f.messages.answers = {true};
    f.remove();
    // Deleting 42 leaves 41 as the highest id, so the next entry is 42 again: ids come from the
    // entries present, not from a running counter.
    f.add();
    QCOMPARE(b->currentEntryId(), 42);
}

void TestTransfer::deleteWithoutTags()
{
    Transfers f;
    fillABC(f.t);
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    // Answers the confirmation with no, so the three entries must still be there.
    f.messages.answers = {false};
    f.remove();
    QCOMPARE(f.messages.texts(),
             QStringList{"Are you sure you wish to DELETE this record?\n\nAdams, Zoe in phone book Home"});
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 3);
    f.messages.clear();
    // No answer is set this time, and the fixture then takes the question as agreed to.
    f.remove();
    QCOMPARE(f.messages.last(), QStringLiteral("1 Phone Book record(s) deleted."));
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 2);
    // The number added to Adams must go with the entry, or a later entry 1 would take it over.
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home")), 0);
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
}

void TestTransfer::deleteOnlyEntryLeavesNewEmptyOne()
{
    Transfers f;
    TPhoneBook *b = f.openOnly(5, QStringLiteral("Only"));
    f.remove();
    // The replacement gets id 1, not 6: the book is empty by the time the new id is worked out.
    QCOMPARE(b->currentEntryId(), 1);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);
    QCOMPARE(shownLast(b), QString());
}

void TestTransfer::bookNamesListedRegardlessOfCase()
{
    Transfers f;
    // Added out of order and in mixed case: a plain comparison by character code would put Apple
    // pie and Banana before apple.
    for (const char *name : {"cherry", "Banana", "apple", "Apple pie"})
        f.t.addBook(QString::fromLatin1(name));
    f.start();
    auto listed = [](QListWidget *list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    };
    TOpenTable openDialog(*f.host);
    openDialog.FormActivate();
    QCOMPARE(listed(ui<QListWidget>(&openDialog, "lbTables")), (QStringList{"apple", "Apple pie", "Banana", "cherry"}));
    QVERIFY(f.open(QStringLiteral("cherry")));
    // The open book, cherry, drops out of the destination list, while the order of the others
    // stays the same.
    f.dest()->FormActivate();
    QCOMPARE(listed(ui<QListWidget>(f.dest(), "lbTables")), (QStringList{"apple", "Apple pie", "Banana"}));
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
