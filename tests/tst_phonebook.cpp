// The phone book window: opening, showing, writing boxes back, adding, deleting, undo,
// navigation, sort orders and search.
#include "AppFixture.h"
#include "phones/PhoneList.h"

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

QString shownLast(TPhoneBook *b) { return b->edtLastName->text(); }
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
    QCOMPARE(b->CurrentEntryID, 1);
    for (int i = 0; i < TPhoneBook::FieldCount; ++i)
        QCOMPARE(b->boxText(TPhoneBook::Field(i)), QString());
    QCOMPARE(b->lbPhoneNumbers->count(), 0);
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
    QCOMPARE(f.main->Catalogue.ClosedBookNames, QStringList{"O'Brien"});
    QCOMPARE(f.main->Catalogue.OpenBookNames, QStringList{"Smith"});
    f.main->OpenTable->FormActivate();
    QCOMPARE(f.main->OpenTable->lbTables->count(), 1);
    TPhoneBook *o = f.open(QStringLiteral("O'Brien"));
    QCOMPARE(o->windowTitle(), QStringLiteral("O'Brien's Phonebook"));
    f.main->Close1Click(); // closes the active one, O'Brien
    QCoreApplication::processEvents();
    QCOMPARE(f.main->Catalogue.ClosedBookNames, QStringList{"O'Brien"});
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
    QCOMPARE(f.main->Catalogue.ClosedBookNames, QStringList{"Home"});
    QVERIFY(f.main->Catalogue.OpenBookNames.isEmpty());
    QVERIFY(f.main->btnPrint->isHidden());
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
    QCOMPARE(b->edtZipCode->displayText(), QStringLiteral("02138-1234"));
    QCOMPARE(b->SavedEntry[TPhoneBook::Zip], QStringLiteral("021381234"));
    b->MoveToNext();
    QCOMPARE(b->edtZipCode->displayText(), QStringLiteral("02138-    "));
    QCOMPARE(b->boxText(TPhoneBook::Zip), QStringLiteral("02138"));
}

void TestPhoneBook::enterMovesLikeTab()
{
    AppFixture f;
    fillABC(f);
    f.start().show();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    b->edtState->setFocus();
    QTest::keyClick(b->edtState, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), b->edtZipCode);
    b->edtComment->setFocus();
    QTest::keyClick(b->edtComment, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), b->cmdAddNumber);
    // Enter in a box writes it, as leaving it does.
    b->edtCity->setFocus();
    b->edtCity->setText(QStringLiteral("Austin"));
    QTest::keyClick(b->edtCity, Qt::Key_Return);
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
    QCOMPARE(b->LastNameIndex->isChecked(), order == QLatin1String("LastName"));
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
    QCOMPARE(b->CurrentEntryID, 4);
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
    b->CompanyIndex->trigger();
    QVERIFY(b->CompanyIndex->isChecked() && !b->LastNameIndex->isChecked());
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
    b->edtCity->setFocus();
    b->edtCity->selectAll();
    QTest::keyClicks(b->edtCity, QStringLiteral("Denver"));
    f.main->btnNext->click(); // the toolbar button takes no focus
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
    b->edtCity->setFocus();
    b->edtCity->selectAll();
    QTest::keyClicks(b->edtCity, QStringLiteral("Austin"));
    QTest::keyClick(b->edtCity, Qt::Key_Tab);
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    QVERIFY(!f.main->Db.inTransaction());
    // A number written right after steps, while they may still be reading, is in the file at once too.
    b->MoveToNext();
    b->MoveToPrior();
    QVERIFY(b->AddPhoneRecord(TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QString(), QString())));
    QVERIFY(!f.main->Db.inTransaction());
    QCOMPARE(f.t.count(QStringLiteral("PhoneNumbers_Home")), 1);
    // A box left without typing writes nothing: the row keeps its null.
    b->edtAddress1->setFocus();
    QTest::keyClick(b->edtAddress1, Qt::Key_Tab);
    QVERIFY(f.t.db.scalar(QStringLiteral("SELECT Address1 IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 1")).toBool());
    const qint64 changes = f.main->Db.totalChanges();
    b->edtComment->setFocus();
    QTest::keyClick(b->edtComment, Qt::Key_Tab);
    QCOMPARE(f.main->Db.totalChanges(), changes);
    // State letters are upper case as typed.
    b->edtState->setFocus();
    QTest::keyClicks(b->edtState, QStringLiteral("ma"));
    QTest::keyClick(b->edtState, Qt::Key_Tab);
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("State")), QStringLiteral("MA"));
    f.main->close();
}

void TestPhoneBook::writeTestComparesWithLastWritten()
{
    AppFixture f;
    fillABC(f);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->edtCity->setText(QStringLiteral("Austin"));
    b->FieldExit(TPhoneBook::City);
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Austin"));
    b->edtCity->setText(QStringLiteral("Boston")); // the text shown when the entry was shown
    b->FieldExit(TPhoneBook::City);
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    // Changed and changed back before leaving: nothing to write.
    const qint64 changes = f.main->Db.totalChanges();
    b->edtCity->setText(QStringLiteral("X"));
    b->edtCity->setText(QStringLiteral("Boston"));
    b->FieldExit(TPhoneBook::City);
    QCOMPARE(f.main->Db.totalChanges(), changes);
}

void TestPhoneBook::addAfterTypingKeepsText()
{
    AppFixture f;
    fillABC(f);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->edtCompany->setText(QStringLiteral("Typed Inc"));
    f.main->btnAddClick();
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("Company")), QStringLiteral("Typed Inc"));
    QCOMPARE(b->edtCompany->text(), QString());
    QCOMPARE(b->CurrentEntryID, 4);
    // A new entry shows untagged even when the one before was tagged.
    QCOMPARE(f.main->btnChecked->text(), QStringLiteral("Tag"));
}

void TestPhoneBook::addGivesNextIdAndReusesFreedOne()
{
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 41, QStringLiteral("Adams"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    f.main->btnAddClick();
    QCOMPARE(b->CurrentEntryID, 42);
    QCOMPARE(f.field(QStringLiteral("Home"), 42, QStringLiteral("LastName")), QString(QLatin1String("")));
    QVERIFY(f.t.db.scalar(QStringLiteral("SELECT City IS NULL FROM \"PhoneBook_Home\" WHERE EntryID = 42")).toBool());
    f.messages.answers = {true};
    f.main->btnDeleteClick();
    f.main->btnAddClick();
    QCOMPARE(b->CurrentEntryID, 42);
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
    QCOMPARE(b->CurrentEntryID, 32767);
    QCOMPARE(shownLast(b), QStringLiteral("Last"));
    QCOMPARE(b->EntryRecords->index(), QStringLiteral("LastName"));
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
    AppFixture f;
    fillABC(f);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->MoveToNext(); // Baker
    b->edtCity->setText(QStringLiteral("Typed"));
    f.main->btnDeleteClick();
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
    QCOMPARE(b->CurrentEntryID, 1);
    QCOMPARE(f.t.count(QStringLiteral("PhoneBook_Home")), 1);
    QCOMPARE(shownLast(b), QString());
}

void TestPhoneBook::undoRestoresFieldsAndNumbers()
{
    AppFixture f;
    fillABC(f);
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("1111111111"), QString(), 1, QStringLiteral("one"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("2222222222"), QString(), 2, QStringLiteral("two"));
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->edtCity->setText(QStringLiteral("Austin"));
    b->FieldExit(TPhoneBook::City);
    TAddPhoneDlg *dlg = f.main->AddPhoneDlg;
    dlg->setHost(b);
    dlg->AddMode = true;
    dlg->FormActivate();
    dlg->edtPhoneNumber->setValue(QStringLiteral("3333333333"));
    dlg->btnOKClick();
    b->lbPhoneNumbers->setCurrentRow(0);
    dlg->AddMode = false;
    dlg->FormActivate();
    dlg->edtNotes->setText(QStringLiteral("changed"));
    dlg->btnOKClick();
    b->lbPhoneNumbers->clearSelection();
    b->lbPhoneNumbers->item(0)->setSelected(true); // "two"
    b->btnRemoveNumberClick();
    QCOMPARE(b->PhoneChanges.size(), size_t(3));

    f.main->Undo1Click();
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Boston"));
    QCOMPARE(b->edtCity->text(), QStringLiteral("Boston"));
    const auto numbers = [&] {
        QStringList n;
        store::Query q = f.t.db.query(QStringLiteral("SELECT PhoneNumber || ':' || Notes FROM \"PhoneNumbers_Home\" ORDER BY PhoneNumber"));
        while (q.next())
            n << q.value(0).toString();
        return n;
    };
    QCOMPARE(numbers(), (QStringList{"1111111111:one", "2222222222:two"}));
    QCOMPARE(b->lbPhoneNumbers->count(), 2);
    // A second Undo changes nothing.
    f.main->Undo1Click();
    QCOMPARE(numbers(), (QStringList{"1111111111:one", "2222222222:two"}));
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("LastName")), QStringLiteral("Adams"));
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
    TPhoneSearch *s = f.main->PhoneSearch;
    s->FormShow();
    s->edtSearch->setText(text);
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
        s->rbItems[1]->click(); // first-name order
        QTest::keyClicks(s->edtSearch, QStringLiteral("X"));
        checked = shownLast(b) == QLatin1String("Clark") && b->FirstNameIndex->isChecked();
        s->btnCancel->click();
    });
    f.main->btnSearchClick();
    QVERIFY(checked);
    QCOMPARE(shownLast(b), QStringLiteral("Baker"));
    QVERIFY(b->FirstNameIndex->isChecked());
    f.main->close();
}

void TestPhoneBook::closeWritesPendingBoxAndReturnsName()
{
    AppFixture f;
    fillABC(f);
    f.start();
    TPhoneBook *b = f.open(QStringLiteral("Home"));
    b->edtCity->setText(QStringLiteral("Typed"));
    f.main->Close1Click();
    QCoreApplication::processEvents();
    QCOMPARE(f.field(QStringLiteral("Home"), 1, QStringLiteral("City")), QStringLiteral("Typed"));
    QCOMPARE(f.main->Catalogue.ClosedBookNames, QStringList{"Home"});
    QVERIFY(!f.main->ActivePhoneBook());
    QVERIFY(f.main->btnPrint->isHidden());
    // Close with no phone book open does nothing.
    f.main->Close1Click();
}

QTEST_MAIN(TestPhoneBook)
#include "tst_phonebook.moc"
