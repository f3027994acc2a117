// Phone number text forms, the number and ZIP boxes, the lines of the list, and the record operations.
#include "Fixture.h"
#include "Person.h"
#include "Ui.h"
#include "phones/PhoneFormat.h"
#include "phones/PhoneList.h"
#include "phones/PhoneNumberEdit.h"
#include "phones/PhoneRecords.h"

#include <QClipboard>
#include <QtTest>

using namespace store;

namespace {
struct LogLine {
    QString category;
    QString text;
};
std::vector<LogLine> *g_logLines = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void keepLogLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_logLines && type == QtWarningMsg)
        g_logLines->push_back({QString::fromUtf8(context.category), text});
    else
        g_previousHandler(type, context, text);
}

// Keeps the warnings logged while it lives, with their category, instead of printing them.
class LogCapture {
public:
    LogCapture()
    {
        g_logLines = &lines;
        g_previousHandler = qInstallMessageHandler(keepLogLine);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(g_previousHandler);
        g_logLines = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
    std::vector<LogLine> lines;
};
} // namespace

class TestPhones : public QObject {
    Q_OBJECT
private slots:
    void formatPhoneNumber_data();
    void formatPhoneNumber();
    void formatExtension_data();
    void formatExtension();
    void listLineLayout_data();
    void listLineLayout();
    void numberBoxValues_data();
    void numberBoxValues();
    void zipBoxShowsStoredDigits_data();
    void zipBoxShowsStoredDigits();
    void maskedBoxCopyAndCut();
    void recordOperationFailuresShowTheirMessage_data();
    void recordOperationFailuresShowTheirMessage();
    void cleanup();
};

void TestPhones::cleanup() { QVERIFY(QApplication::topLevelWidgets().size() < 50); }

void TestPhones::formatPhoneNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ten digits") << "6175551234" << "(617) 555-1234";
    QTest::newRow("blank in the area code") << "61 5551234" << "(61 ) 555-1234";
    QTest::newRow("letters pass through") << "abcdefghij" << "(abc) def-ghij";
    QTest::newRow("seven digits") << "5551234" << "(555) 123-4";
    QTest::newRow("area code and blanks") << "617       " << "(617)    -    ";
    QTest::newRow("longer than ten") << "617555123499" << "(617) 555-1234";
    QTest::newRow("empty") << "" << "() -";
}

void TestPhones::formatPhoneNumber()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(FormatPhoneNumber(stored), shown);
}

void TestPhones::formatExtension_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("12") << "12" << "x12";
    QTest::newRow("leading blank kept") << " 12" << "x 12";
    QTest::newRow("five characters") << "12345" << "x12345";
}

void TestPhones::formatExtension()
{
    QFETCH(QString, extension);
    QFETCH(QString, shown);
    QCOMPARE(FormatExtension(extension), shown);
}

void TestPhones::listLineLayout_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("line");
    QTest::newRow("Business with extension and note")
        << "Business" << "6175551234" << "12" << "desk" << "Business: (617) 555-1234 x12    desk";
    QTest::newRow("Car, no extension") << "Car" << "6175551234" << "" << "" << "Car     : (617) 555-1234        ";
    QTest::newRow("Cellular with note") << "Cellular" << "6175551234" << "" << "after 6"
                                        << "Cellular: (617) 555-1234        after 6";
    QTest::newRow("Fax") << "Fax" << "2125550000" << "5" << "" << "Fax     : (212) 555-0000 x5     ";
    QTest::newRow("Home") << "Home" << "5551234" << "" << "n" << "Home    : (555) 123-4           n";
    QTest::newRow("Pager") << "Pager" << "6175551234" << "12345" << "" << "Pager   : (617) 555-1234 x12345 ";
    QTest::newRow("Other") << "Other" << "6175551234" << "" << "" << "Other   : (617) 555-1234        ";
    QTest::newRow("long type cut to 8") << "Secretary" << "6175551234" << "" << "" << "Secretar: (617) 555-1234        ";
}

void TestPhones::listLineLayout()
{
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, ext);
    QFETCH(QString, notes);
    QFETCH(QString, line);
    QCOMPARE(PhoneListLine(type, FormatPhoneNumber(number).left(14), FormatExtension(ext), notes), line);
    QCOMPARE(line.mid(32), notes); // the note starts at position 33
}

void TestPhones::numberBoxValues_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("complete");
    QTest::newRow("nothing typed") << "" << "" << false;
    QTest::newRow("ten digits") << "6175551234" << "6175551234" << true;
    QTest::newRow("area code only") << "617" << "617       " << false;
    QTest::newRow("letters are not taken") << "61a7b5551234" << "6175551234" << true;
}

void TestPhones::numberBoxValues()
{
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(bool, complete);
    PhoneNumberEdit box;
    box.setValue(QString());
    box.setCursorPosition(0);
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.value(), value);
    QCOMPARE(box.complete(), complete);
    QCOMPARE(box.value().trimmed().isEmpty(), typed.isEmpty());
}

void TestPhones::zipBoxShowsStoredDigits_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nine digits") << "021381234" << "02138-1234";
    QTest::newRow("five digits") << "02138" << "02138-    ";
    QTest::newRow("empty") << "" << "     -    ";
}

void TestPhones::zipBoxShowsStoredDigits()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ZipCodeEdit box;
    box.setValue(stored);
    QCOMPARE(box.displayText(), shown);
    QCOMPARE(box.value(), stored);
}

void TestPhones::maskedBoxCopyAndCut()
{
    QWidget holder;
    auto *box = new PhoneNumberEdit(&holder);
    box->setValue(QStringLiteral("6175551234"));
    holder.show();
    QVERIFY(person::activate(&holder));
    person::click(box);
    QVERIFY(person::press(Qt::Key_C, Qt::ControlModifier)); // nothing selected: the whole box
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("(617) 555-1234"));
    QVERIFY(person::press(Qt::Key_Home));
    for (int i = 0; i < 5; ++i)
        QVERIFY(person::press(Qt::Key_Right, Qt::ShiftModifier));
    QVERIFY(person::press(Qt::Key_X, Qt::ControlModifier));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("(617)"));
    QCOMPARE(box->value(), QStringLiteral("5551234"));
    QVERIFY(person::press(Qt::Key_V, Qt::ControlModifier)); // the cut area code back in its places
    QCOMPARE(box->value(), QStringLiteral("6175551234"));
}

void TestPhones::recordOperationFailuresShowTheirMessage_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("statement"); // how the failed statement, logged with the cause, begins
    QTest::newRow("add") << 0 << "Error while trying to Add Phone Number (617) 555-1234 x12."
                         << "INSERT INTO \"PhoneNumbers_Home\"";
    QTest::newRow("modify") << 1 << "Error while trying to Modify Phone Number (617) 555-1234 x12."
                            << "UPDATE \"PhoneNumbers_Home\" SET";
    QTest::newRow("delete") << 2 << "Error while trying to Delete Phone Number (617) 555-1234 x12."
                            << "DELETE FROM \"PhoneNumbers_Home\" WHERE rowid = ?1";
}

void TestPhones::recordOperationFailuresShowTheirMessage()
{
    QFETCH(int, operation);
    QFETCH(QString, message);
    QFETCH(QString, statement);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QStringLiteral("12"));
    RecordSet rs(t.db, numberTable(QStringLiteral("Home")));
    rs.setIndex(QStringLiteral("EntryID"));
    ScriptedMessages messages;
    const TPhoneInfo phone = TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QStringLiteral("12"), QString());
    // A read-only engine: every write fails.
    t.db.execute(QStringLiteral("PRAGMA query_only = ON"));
    bool result = true;
    TPhoneInfo fresh = phone;
    fresh.PhoneNumber = QStringLiteral("6175551234");
    fresh.Notes = QStringLiteral("gate code 4711"); // bound to the statement: never logged
    LogCapture log;
    if (operation == 0) {
        fresh.Extension = QStringLiteral("12");
        t.db.execute(QStringLiteral("PRAGMA query_only = OFF"));
        t.db.execute(QStringLiteral("DELETE FROM \"PhoneNumbers_Home\""));
        t.db.execute(QStringLiteral("PRAGMA query_only = ON"));
        result = AddPhoneRecord(rs, 1, fresh, messages);
    } else if (operation == 1) {
        result = ModifyPhoneRecord(rs, 1, fresh, phone, messages);
    } else {
        result = DeletePhoneRecord(rs, 1, phone, messages);
    }
    QVERIFY(!result);
    QCOMPARE(messages.texts(), QStringList{message});
    // The user reads the fixed message; the log keeps the engine's cause and the statement.
    QCOMPARE(log.lines.size(), size_t(1));
    QCOMPARE(log.lines[0].category, QStringLiteral("ondrevo.ui"));
    const QString logged = log.lines[0].text;
    QVERIFY2(logged.startsWith(message.chopped(1)
                               + QStringLiteral(": attempt to write a readonly database (statement: ") + statement),
             qPrintable(logged));
    QVERIFY2(!logged.contains(QLatin1String("4711")), qPrintable(logged));
    QCOMPARE(rs.index(), QStringLiteral("EntryID"));
    t.db.execute(QStringLiteral("PRAGMA query_only = OFF"));
    QCOMPARE(t.count(numberTable(QStringLiteral("Home"))), operation == 0 ? 0 : 1);
    // Without an extension the message ends with the number, a blank and the period.
    const TPhoneInfo bare = TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QString(), QString());
    t.db.execute(QStringLiteral("PRAGMA query_only = ON"));
    messages.clear();
    AddPhoneRecord(rs, 1, bare, messages);
    QCOMPARE(messages.last(), QStringLiteral("Error while trying to Add Phone Number (617) 555-1234 ."));
}

QTEST_MAIN(TestPhones)
#include "tst_phones.moc"
