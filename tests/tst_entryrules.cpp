// The rules of the shown entry without a window: boxes are plain texts here, the file is real.
#include "Fixture.h"

#include "phonebook/EntryRules.h"
#include "store/PhoneBookTables.h"

#include <QtTest>
#include <functional>
#include <optional>
#include <tuple>

namespace {
// The boxes as a person leaves them: texts, a ZIP that may be half typed, and what was shown.
struct Boxes : EntryView {
    std::array<QString, EntryRules::FieldCount> text;
    bool zipHalfTyped = false;
    int refusals = 0;
    int numbersShown = 0;
    QString boxText(int field) const override { return text[size_t(field)]; }
    void setBoxText(int field, const QString &t) override { text[size_t(field)] = t; }
    bool zipIncomplete() const override { return zipHalfTyped; }
    void refuseZip() override { ++refusals; }
    void zipWritten() override {}
    void showNumbers() override { ++numbersShown; }
    void clearNumbers() override {}
    void entryShown() override {}
    void focusFirstBox() override {}
};

struct Book {
    TestDatabase t;
    ScriptedMessages messages;
    Boxes boxes;
    EntryRules rules{t.db, messages, boxes};
    Book()
    {
        t.addBook(QStringLiteral("Home"));
        t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QStringLiteral("Ann"), QString(),
                   QStringLiteral("Boston"));
        t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Baker"), QStringLiteral("Bob"), QString(),
                   QStringLiteral("Salem"));
        t.addEntry(QStringLiteral("Home"), 3, QStringLiteral("Clark"), QStringLiteral("Cy"), QString(),
                   QStringLiteral("Lynn"));
        rules.open(QStringLiteral("Home"));
        rules.first();
    }
    // Typed into a box and not left.
    void type(EntryRules::Field f, const QString &text)
    {
        boxes.text[size_t(f)] = text;
        rules.changed(f);
    }
    QString stored(int id, const char *column)
    {
        return t.db
            .scalar(QStringLiteral("SELECT %1 FROM \"PhoneBook_Home\" WHERE EntryID = ?1").arg(QLatin1String(column)),
                    {id})
            .toString();
    }
};
} // namespace

class TestEntryRules : public QObject {
    Q_OBJECT

private slots:
    void boxWrittenWhenLeftOnlyWhenItDiffers();
    void typedTextWrittenBeforeEveryCommand_data();
    void typedTextWrittenBeforeEveryCommand();
    void halfTypedZipStopsTheCommand();
    void undoPutsTheEntryBackAsShown();
    void redoPutsBackWhatUndoTookBack();
    void redoOnlyUntilSomethingElseChanges_data();
    void redoOnlyUntilSomethingElseChanges();
    void addTakesTheNextEntryId();
    void deletedEntryTakesItsTag();
    void copyOfAnEntryGoneFails();
};

void TestEntryRules::boxWrittenWhenLeftOnlyWhenItDiffers()
{
    Book b;
    QCOMPARE(b.rules.currentEntryId(), 1);
    QCOMPARE(b.boxes.text[EntryRules::City], QStringLiteral("Boston"));
    const qint64 before = b.t.db.totalChanges();
    b.rules.write(EntryRules::City); // left without a change
    b.type(EntryRules::City, QStringLiteral("Boston"));
    b.rules.write(EntryRules::City); // changed back to what the row holds
    QCOMPARE(b.t.db.totalChanges(), before);
    b.type(EntryRules::City, QStringLiteral("Quincy"));
    b.rules.write(EntryRules::City);
    QCOMPARE(b.stored(1, "City"), QStringLiteral("Quincy"));
    // Typing the shown text back after that write is a change of the row, and is written.
    b.type(EntryRules::City, QStringLiteral("Boston"));
    b.rules.write(EntryRules::City);
    QCOMPARE(b.stored(1, "City"), QStringLiteral("Boston"));
}

void TestEntryRules::typedTextWrittenBeforeEveryCommand_data()
{
    using Command = std::function<void(EntryRules &)>;
    const std::pair<const char *, Command> commands[] = {
        {"Next", [](EntryRules &r) { r.step(true); }}, {"Prior", [](EntryRules &r) { r.step(false); }},
        {"First", [](EntryRules &r) { r.first(); }},   {"Last", [](EntryRules &r) { r.last(); }},
        {"Add", [](EntryRules &r) { r.add(); }},       {"flush", [](EntryRules &r) { r.flush(); }},
    };
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Command>("command");
    for (int f = 0; f < EntryRules::FieldCount; ++f) {
        // A text each box takes whole: State holds two characters, ZIP digits.
        QString text = QStringLiteral("typed");
        if (f == EntryRules::State)
            text = QStringLiteral("NH");
        else if (f == EntryRules::Zip)
            text = QStringLiteral("03101");
        for (const auto &[name, command] : commands)
            QTest::addRow("%s, %s", qPrintable(store::fieldName(f)), name) << f << text << command;
    }
}

// What is typed into a box and not yet left reaches the row before the command moves on, whichever
// box it is.
void TestEntryRules::typedTextWrittenBeforeEveryCommand()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(std::function<void(EntryRules &)>, command);
    Book b;
    b.type(EntryRules::Field(field), text);
    command(b.rules);
    QCOMPARE(b.stored(1, qPrintable(store::fieldName(field))), text);
    QVERIFY(!b.rules.pending(field));
}

void TestEntryRules::halfTypedZipStopsTheCommand()
{
    Book b;
    b.type(EntryRules::City, QStringLiteral("Quincy"));
    b.type(EntryRules::Zip, QStringLiteral("021"));
    b.boxes.zipHalfTyped = true;
    QVERIFY_THROWS_EXCEPTION(InputRefused, b.rules.step(true));
    QCOMPARE(b.boxes.refusals, 1);
    QCOMPARE(b.rules.currentEntryId(), 1); // nothing done: no step, no write
    QCOMPARE(b.stored(1, "City"), QStringLiteral("Boston"));
    // Activating another window writes the rest and keeps the ZIP pending.
    b.rules.flush(false);
    QCOMPARE(b.stored(1, "City"), QStringLiteral("Quincy"));
    QVERIFY(b.rules.pending(EntryRules::Zip));
    QVERIFY(b.stored(1, "Zip").isEmpty());
}

void TestEntryRules::undoPutsTheEntryBackAsShown()
{
    Book b;
    b.type(EntryRules::LastName, QStringLiteral("Adamson"));
    b.rules.write(EntryRules::LastName);
    const TPhoneInfo phone = TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QString(), QString());
    QVERIFY(b.rules.addNumber(phone));
    b.rules.logPhoneChange({pcAdded, phone, std::nullopt});
    QCOMPARE(b.t.count(QStringLiteral("PhoneNumbers_Home")), 1);
    b.rules.undo();
    QCOMPARE(b.stored(1, "LastName"), QStringLiteral("Adams"));
    QCOMPARE(b.boxes.text[EntryRules::LastName], QStringLiteral("Adams"));
    QCOMPARE(b.t.count(QStringLiteral("PhoneNumbers_Home")), 0);
}

namespace {
// Adams renamed and left, City typed and not left, and a number of each change: what Undo takes back.
struct Undone : Book {
    const TPhoneInfo added = TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QString(), QString());
    const TPhoneInfo kept = TPhoneInfo::make(1, 2, QStringLiteral("6175550000"), QString(), QStringLiteral("old"));
    const TPhoneInfo changed = TPhoneInfo::make(1, 2, QStringLiteral("6175550000"), QString(), QStringLiteral("new"));
    const TPhoneInfo gone = TPhoneInfo::make(1, 3, QStringLiteral("6175559999"), QString(), QString());
    Undone()
    {
        t.addNumber(QStringLiteral("Home"), 1, kept.PhoneNumber, QString(), 2, QStringLiteral("old"));
        t.addNumber(QStringLiteral("Home"), 1, gone.PhoneNumber, QString(), 3, QString());
        rules.first(); // shown with its numbers
        type(EntryRules::LastName, QStringLiteral("Adamson"));
        rules.write(EntryRules::LastName);
        type(EntryRules::City, QStringLiteral("Quincy"));
        for (const auto &[kind, phone, old] : {std::tuple{pcAdded, added, std::optional<TPhoneInfo>()},
                                               std::tuple{pcModified, changed, std::optional<TPhoneInfo>(kept)},
                                               std::tuple{pcDeleted, gone, std::optional<TPhoneInfo>()}}) {
            const bool done = kind == pcAdded ? rules.addNumber(phone)
                : kind == pcModified          ? rules.modifyNumber(phone, *old)
                                              : rules.deleteNumber(phone);
            QVERIFY(done);
            rules.logPhoneChange({kind, phone, old});
        }
        rules.undo();
    }
    QStringList numbers()
    {
        QStringList n;
        store::Query q = t.db.query(QStringLiteral(
            "SELECT PhoneNumber || ':' || Notes FROM \"PhoneNumbers_Home\" WHERE EntryID = 1 ORDER BY PhoneNumber"));
        while (q.next())
            n << q.value(0).toString();
        return n;
    }
    void expectUndone()
    {
        QCOMPARE(stored(1, "LastName"), QStringLiteral("Adams"));
        QCOMPARE(boxes.text[EntryRules::LastName], QStringLiteral("Adams"));
        QCOMPARE(boxes.text[EntryRules::City], QStringLiteral("Boston"));
        QCOMPARE(numbers(), (QStringList{"6175550000:old", "6175559999:"}));
    }
};
} // namespace

// Redo puts the entry back as it stood before Undo: the row, the boxes (a text typed and not yet
// left stays to be written when its box is left) and every number, in one step.
void TestEntryRules::redoPutsBackWhatUndoTookBack()
{
    Undone b;
    b.expectUndone();
    QVERIFY(b.rules.canRedo());
    QVERIFY(b.rules.redo());
    QCOMPARE(b.stored(1, "LastName"), QStringLiteral("Adamson"));
    QCOMPARE(b.boxes.text[EntryRules::LastName], QStringLiteral("Adamson"));
    QCOMPARE(b.boxes.text[EntryRules::City], QStringLiteral("Quincy"));
    QVERIFY(b.rules.pending(EntryRules::City));
    QCOMPARE(b.numbers(), (QStringList{"6175550000:new", "6175551234:"}));
    QVERIFY(!b.rules.redo()); // once
    b.rules.flush();
    QCOMPARE(b.stored(1, "City"), QStringLiteral("Quincy"));
    // And Undo again takes it all back.
    b.rules.undo();
    b.expectUndone();
}

void TestEntryRules::redoOnlyUntilSomethingElseChanges_data()
{
    using Change = std::function<void(Undone &)>;
    QTest::addColumn<Change>("change");
    QTest::newRow("a box typed into") << Change([](Undone &b) { b.type(EntryRules::Comment, QStringLiteral("x")); });
    QTest::newRow("a number added") << Change([](Undone &b) {
        const TPhoneInfo phone = TPhoneInfo::make(1, 1, QStringLiteral("2125550000"), QString(), QString());
        QVERIFY(b.rules.addNumber(phone));
        b.rules.logPhoneChange({pcAdded, phone, std::nullopt});
    });
    QTest::newRow("a step to the next entry and back") << Change([](Undone &b) {
        b.rules.step(true);
        b.rules.step(false);
    });
    QTest::newRow("an entry added") << Change([](Undone &b) { b.rules.add(); });
}

void TestEntryRules::redoOnlyUntilSomethingElseChanges()
{
    QFETCH(std::function<void(Undone &)>, change);
    Undone b;
    change(b);
    QVERIFY(!b.rules.canRedo());
    QVERIFY(!b.rules.redo());
    QCOMPARE(b.stored(1, "LastName"), QStringLiteral("Adams"));
    QVERIFY(!b.numbers().contains(QStringLiteral("6175551234:")));
}

void TestEntryRules::addTakesTheNextEntryId()
{
    Book b;
    b.rules.add();
    QCOMPARE(b.rules.currentEntryId(), 4);
    QCOMPARE(b.t.count(QStringLiteral("PhoneBook_Home")), 4);
    for (const QString &box : b.boxes.text)
        QVERIFY(box.isEmpty());
    b.type(EntryRules::LastName, QStringLiteral("Zed"));
    b.rules.step(true); // from the entry added, in the order: past the end, the last
    QCOMPARE(b.stored(4, "LastName"), QStringLiteral("Zed"));
    QCOMPARE(b.rules.currentEntryId(), 4);
    QCOMPARE(b.rules.remove(4), 0);
    QCOMPARE(b.t.count(QStringLiteral("PhoneBook_Home")), 3);
}

// A tag left behind by a deleted entry would tag the next entry given its EntryID, and a
// command on all tagged entries would then copy, move or delete that entry unasked.
void TestEntryRules::deletedEntryTakesItsTag()
{
    Book b;
    b.rules.last();
    QCOMPARE(b.rules.currentEntryId(), 3);
    b.rules.tags() = QStringList{QStringLiteral("1"), QStringLiteral("3")};
    QCOMPARE(b.rules.remove(3), 0);
    QCOMPARE(b.rules.tags(), QStringList{QStringLiteral("1")});
    b.rules.step(true); // as the Delete command goes on
    // A tag that outlived its entry another way (deleted by a sync) does not pass to the new one.
    b.rules.tags() << QStringLiteral("3");
    b.rules.add();
    QCOMPARE(b.rules.currentEntryId(), 3);
    QCOMPARE(b.rules.tags(), QStringList{QStringLiteral("1")});
}

// An entry deleted under the window (by a sync) is not copied, and the copy says it failed.
void TestEntryRules::copyOfAnEntryGoneFails()
{
    Book b;
    b.t.addBook(QStringLiteral("Work"));
    QCOMPARE(b.rules.copyTo(QStringLiteral("Work"), 2), 0);
    store::deleteEntry(b.t.db, QStringLiteral("Home"), 3);
    QCOMPARE(b.rules.copyTo(QStringLiteral("Work"), 3), -1);
    QCOMPARE(b.t.count(QStringLiteral("PhoneBook_Work")), 1);
}

QTEST_MAIN(TestEntryRules)
#include "tst_entryrules.moc"
