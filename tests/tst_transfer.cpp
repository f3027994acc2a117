// Tags, and copying, moving and deleting the entry shown or all tagged entries.
#include "AppFixture.h"
#include "phonebook/PhoneSearch.h"
#include "transfer/Transfer.h"

#include <QtTest>

namespace {
// Source A: Adams(1), Baker(2), Clark(3), each with numbers; destination B.
void fillAB(AppFixture &f, bool destinationHasEntries = true)
{
    f.t.addBook(QStringLiteral("A"));
    f.t.addBook(QStringLiteral("B"));
    int id = 1;
    for (const char *name : {"Adams", "Baker", "Clark"}) {
        f.t.addEntry(QStringLiteral("A"), id, QString::fromLatin1(name));
        f.t.addNumber(QStringLiteral("A"), id, QStringLiteral("617555000%1").arg(id));
        f.t.addNumber(QStringLiteral("A"), id, QStringLiteral("212555000%1").arg(id), QStringLiteral("9"));
        ++id;
    }
    if (destinationHasEntries)
        f.t.addEntry(QStringLiteral("B"), 10, QStringLiteral("Existing"));
}

// Answers the destination dialog (and, when scope >= 0, the scope dialog) as the user would.
void answerDialogs(int scope, bool okDestination = true, bool okScope = true)
{
    whenModal([=](QWidget *w) {
        auto *dest = qobject_cast<TDestTable *>(w);
        QVERIFY(dest);
        if (!okDestination) {
            ui<QPushButton>(dest, "btnCancel")->click();
            return;
        }
        if (scope >= 0) {
            whenModal([=](QWidget *w2) {
                auto *s = qobject_cast<TTaggedRecChanges *>(w2);
                QVERIFY(s);
                (scope == 1 ? ui<QRadioButton>(s, "rbAllTagged") : ui<QRadioButton>(s, "rbCurrent"))->setChecked(true);
                (okScope ? ui<QPushButton>(s, "btnOK") : ui<QPushButton>(s, "btnCancel"))->click();
            });
        }
        ui<QPushButton>(dest, "btnOK")->click();
    });
}

// Tags the first n entries of the window, stepping from the one shown.
void tagInTurn(TMain &m, TPhoneBook *b, int n)
{
    for (int i = 0; i < n; ++i) {
        m.btnCheckedClick();
        b->MoveToNext();
    }
}

QStringList names(AppFixture &f, const QString &book)
{
    QStringList n;
    store::Query q = f.t.db.query(QStringLiteral("SELECT EntryID || ':' || LastName FROM %1 ORDER BY EntryID")
                                      .arg(store::quoteIdentifier(store::entryTable(book))));
    while (q.next())
        n << q.value(0).toString();
    return n;
}
} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void tagCases();
    void twoWindowsKeepTheirOwnTags();
    void copyWithoutTags();
    void copyAllTaggedKeepsOrderAndTags();
    void copyCurrentRecordWithTags();
    void moveAllTaggedIncludingShown();
    void moveCurrentTakesItsTag();
    void scopeChoiceStartsOnCurrentRecord();
    void onlyOneBook_data();
    void onlyOneBook();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void intoFullDestination_data();
    void intoFullDestination();
    void deleteAllTagged();
    void deleteCurrentWithTags();
    void destinationListLeavesOutActiveBook();
    void typedTextGoesWithEveryCommand_data();
    void typedTextGoesWithEveryCommand();
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }
};

void TestTransfer::tagCases()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
    m.btnCheckedClick(); // Adams
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("UnTag"));
    QCOMPARE(ui<QAction>(&m, "Tag1")->text(), QStringLiteral("&UnTag"));
    QVERIFY(ui<QAction>(&m, "UntagAll1")->isEnabled());
    b->MoveToLast();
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
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    m.btnCheckedClick();
    m.UntagAll1Click();
    QVERIFY(b->tags().isEmpty());
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    // After Add the new entry shows untagged; a later entry with a tagged EntryID shows tagged.
    m.btnCheckedClick();
    m.btnAddClick();
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
}

void TestTransfer::twoWindowsKeepTheirOwnTags()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *a = f.open(QStringLiteral("A"));
    m.btnCheckedClick();
    TPhoneBook *b = f.open(QStringLiteral("B"));
    QCOMPARE(m.ActivePhoneBook(), b);
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("Tag"));
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    a->FormActivate();
    QCOMPARE(ui<QToolButton>(&m, "btnChecked")->text(), QStringLiteral("UnTag"));
    QVERIFY(ui<QAction>(&m, "UntagAll1")->isEnabled());
    QVERIFY(b->tags().isEmpty());
    // Tags do not survive closing the window.
    m.CloseAll1Click();
    QCoreApplication::processEvents();
    TPhoneBook *again = f.open(QStringLiteral("A"));
    QVERIFY(again->tags().isEmpty());
}

void TestTransfer::copyWithoutTags()
{
    AppFixture f;
    fillAB(f, false);
    TMain &m = f.start();
    f.open(QStringLiteral("A"));
    answerDialogs(-1);
    m.btnCopyClick();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) copied."});
    QCOMPARE(names(f, QStringLiteral("B")), QStringList{"1:Adams"}); // an empty destination starts at 1
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B"), QStringLiteral("EntryID = 1")), 2);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_A")), 3);
}

void TestTransfer::copyAllTaggedKeepsOrderAndTags()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    b->MoveToLast();
    m.btnCheckedClick(); // Clark first
    b->MoveToFirst();
    m.btnCheckedClick(); // then Adams
    answerDialogs(1);
    m.btnCopyClick();
    QCOMPARE(f.messages.texts(), QStringList{"2 Phone Book record(s) copied."});
    QCOMPARE(names(f, QStringLiteral("B")), (QStringList{"10:Existing", "11:Clark", "12:Adams"}));
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B"), QStringLiteral("EntryID = 11 AND PhoneNumber LIKE '%3'")), 2);
    QCOMPARE(b->tags(), (QStringList{"3", "1"}));
    QCOMPARE(ui<TTaggedRecChanges>(&m, "TaggedRecChanges")->windowTitle(), QStringLiteral("COPY Records"));
    QCOMPARE(ui<QGroupBox>(ui<TTaggedRecChanges>(&m, "TaggedRecChanges"), "rgChangeScope")->title(),
             QStringLiteral("Do you wish to COPY:"));
}

void TestTransfer::copyCurrentRecordWithTags()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    m.btnCheckedClick();
    b->MoveToNext(); // Baker, not tagged
    answerDialogs(0);
    m.btnCopyClick();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) copied."});
    QCOMPARE(names(f, QStringLiteral("B")), (QStringList{"10:Existing", "11:Baker"}));
}

void TestTransfer::moveAllTaggedIncludingShown()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    m.btnCheckedClick(); // Adams, the entry shown
    b->MoveToLast();
    m.btnCheckedClick(); // Clark
    b->MoveToFirst();
    answerDialogs(1);
    m.btnMoveClick();
    QCOMPARE(f.messages.texts(), QStringList{"2 Phone Book record(s) moved."});
    QCOMPARE(names(f, QStringLiteral("A")), QStringList{"2:Baker"});
    QCOMPARE(names(f, QStringLiteral("B")), (QStringList{"10:Existing", "11:Adams", "12:Clark"}));
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_A")), 2);
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B")), 4);
    QVERIFY(b->tags().isEmpty());
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    QCOMPARE(ui<QLineEdit>(b, "edtLastName")->text(), QStringLiteral("Baker"));
}

void TestTransfer::moveCurrentTakesItsTag()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    m.btnCheckedClick();
    answerDialogs(0);
    m.btnMoveClick();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) moved."});
    QVERIFY(b->tags().isEmpty()); // the tag went with the entry: no later entry 1 inherits it
    QCOMPARE(ui<QLineEdit>(b, "edtLastName")->text(), QStringLiteral("Baker"));
    QCOMPARE(names(f, QStringLiteral("A")), (QStringList{"2:Baker", "3:Clark"}));
}

void TestTransfer::scopeChoiceStartsOnCurrentRecord()
{
    AppFixture f;
    fillAB(f);
    f.start().show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(*f.main, b, 2); // Adams and Baker tagged, Clark shown
    // First time: the arrow key moves to All Tagged Records, then Esc abandons the command.
    whenModal([](QWidget *w) {
        QVERIFY(person::activate(w));
        QVERIFY(person::press(Qt::Key_Down));
        QVERIFY(ui<QRadioButton>(w, "rbAllTagged")->isChecked());
        QVERIFY(person::press(Qt::Key_Escape));
    });
    f.main->btnDeleteClick();
    QCOMPARE(names(f, QStringLiteral("A")).size(), 3);
    // Next time it opens on Current Record again: Enter deletes only the entry shown.
    whenModal([](QWidget *w) {
        QVERIFY(person::activate(w));
        QVERIFY(ui<QRadioButton>(w, "rbCurrent")->isChecked());
        QVERIFY(person::press(Qt::Key_Return));
    });
    f.main->btnDeleteClick();
    QCOMPARE(names(f, QStringLiteral("A")), (QStringList{"1:Adams", "2:Baker"}));
    f.main->close();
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
    AppFixture f;
    f.t.addBook(QStringLiteral("A"));
    TMain &m = f.start();
    f.open(QStringLiteral("A"));
    move ? m.btnMoveClick() : m.btnCopyClick();
    QCOMPARE(f.messages.texts(), QStringList{move ? QStringLiteral("There are no other tables to allow a MOVE!")
                                                  : QStringLiteral("There are no other tables to allow a COPY!")});
}

void TestTransfer::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("move");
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
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    f.open(QStringLiteral("A"));
    m.btnCheckedClick();
    answerDialogs(1, !inDestination, false);
    move ? m.btnMoveClick() : m.btnCopyClick();
    QVERIFY(f.messages.said.isEmpty());
    QCOMPARE(names(f, QStringLiteral("A")).size(), 3);
    QCOMPARE(names(f, QStringLiteral("B")).size(), 1);
}

void TestTransfer::intoFullDestination_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<int>("sourceNumbers");
    QTest::addColumn<QStringList>("tagsLeft");
    QTest::newRow("copy") << false << QStringList{"1:Adams", "2:Baker", "3:Clark"} << 6 << QStringList{"1", "2", "3"};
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
    AppFixture f;
    fillAB(f);
    f.t.addEntry(QStringLiteral("B"), 32766, QStringLiteral("Nearly"));
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(m, b, 3);
    answerDialogs(1);
    move ? m.btnMoveClick() : m.btnCopyClick();
    QCOMPARE(f.messages.texts(), QStringList{move ? QStringLiteral("Error while trying to move records.")
                                                  : QStringLiteral("Error while trying to copy records.")});
    QCOMPARE(names(f, QStringLiteral("A")), source);
    QCOMPARE(names(f, QStringLiteral("B")), (QStringList{"10:Existing", "32766:Nearly", "32767:Adams"}));
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_A")), sourceNumbers);
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_B")), 2);
    QCOMPARE(b->tags(), tagsLeft);
    QVERIFY(ui<QAction>(&m, "UntagAll1")->isEnabled());
}

void TestTransfer::deleteAllTagged()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(m, b, 3);
    whenModal([](QWidget *w) {
        auto *s = qobject_cast<TTaggedRecChanges *>(w);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("DELETE Records"));
        ui<QRadioButton>(s, "rbAllTagged")->setChecked(true);
        ui<QPushButton>(s, "btnOK")->click();
    });
    m.btnDeleteClick();
    QCOMPARE(f.messages.texts(), QStringList{"3 Phone Book record(s) deleted."});
    QVERIFY(b->tags().isEmpty());
    QVERIFY(!ui<QAction>(&m, "UntagAll1")->isEnabled());
    QCOMPARE(names(f, QStringLiteral("A")), QStringList{"1:"}); // the emptied book got a new empty entry
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_A")), 0);
}

void TestTransfer::deleteCurrentWithTags()
{
    AppFixture f;
    fillAB(f);
    TMain &m = f.start();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    tagInTurn(m, b, 3);
    b->MoveToFirst();
    whenModal([](QWidget *w) {
        auto *s = qobject_cast<TTaggedRecChanges *>(w);
        ui<QPushButton>(s, "btnOK")->click(); // "Current Record" is chosen each time the dialog opens
    });
    m.btnDeleteClick();
    QCOMPARE(f.messages.texts(), QStringList{"1 Phone Book record(s) deleted."});
    QCOMPARE(b->tags(), (QStringList{"2", "3"})); // the deleted entry's tag went with it
    QCOMPARE(names(f, QStringLiteral("A")), (QStringList{"2:Baker", "3:Clark"}));
}

void TestTransfer::destinationListLeavesOutActiveBook()
{
    AppFixture f;
    fillAB(f);
    f.t.addBook(QStringLiteral("C"));
    TMain &m = f.start();
    f.open(QStringLiteral("B"));
    ui<TDestTable>(&m, "DestTable")->FormActivate();
    QCOMPARE(ui<QListWidget>(ui<TDestTable>(&m, "DestTable"), "lbTables")->count(), 2);
    QCOMPARE(ui<QListWidget>(ui<TDestTable>(&m, "DestTable"), "lbTables")->currentItem()->text(), QStringLiteral("A"));
    // A double click records the name without closing.
    ui<QListWidget>(ui<TDestTable>(&m, "DestTable"), "lbTables")->setCurrentRow(1);
    ui<TDestTable>(&m, "DestTable")->btnOKClick();
    QCOMPARE(ui<TDestTable>(&m, "DestTable")->destBookName(), QStringLiteral("C"));
}

void TestTransfer::typedTextGoesWithEveryCommand_data()
{
    // The command as its menu item, and where the typed Comment must be found afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("books");
    const QStringList a{QStringLiteral("A")};
    QTest::newRow("copy") << QStringLiteral("Copy2") << QStringList{QStringLiteral("A"), QStringLiteral("B")};
    QTest::newRow("move") << QStringLiteral("Move1") << QStringList{QStringLiteral("B")};
    QTest::newRow("search") << QStringLiteral("Search1") << a;
    QTest::newRow("add") << QStringLiteral("Add1") << a;
    QTest::newRow("next") << QStringLiteral("Next1") << a;
    QTest::newRow("close window") << QStringLiteral("Close1") << a;
}

// Text typed into a box and not yet left is written before any command that leaves, replaces
// or reads the entry shown: a copy or a move carries it along.
void TestTransfer::typedTextGoesWithEveryCommand()
{
    QFETCH(QString, action);
    QFETCH(QStringList, books);
    AppFixture f;
    fillAB(f, false);
    TMain &m = f.start();
    m.show();
    TPhoneBook *b = f.open(QStringLiteral("A"));
    QVERIFY(person::activate(b));
    person::click(ui<QLineEdit>(b, "edtComment"));
    QVERIFY(person::type(QStringLiteral("typed")));
    if (action == QLatin1String("Copy2") || action == QLatin1String("Move1"))
        answerDialogs(-1);
    if (action == QLatin1String("Search1"))
        whenModal([](QWidget *w) {
            if (auto *s = qobject_cast<TPhoneSearch *>(w))
                ui<QPushButton>(s, "btnCancel")->click();
        });
    auto *command = m.findChild<QAction *>(action);
    QVERIFY(command && command->isEnabled());
    command->trigger();
    for (const QString &book : books)
        QCOMPARE(f.t.db
                     .scalar(QStringLiteral("SELECT Comment FROM %1 WHERE LastName = 'Adams'")
                                 .arg(store::quoteIdentifier(store::entryTable(book))))
                     .toString(),
                 QStringLiteral("typed"));
    m.close();
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
