// Phone number text forms, the one reading of a number, the number and ZIP boxes, the lines of
// the list, and the record operations.
#include "Fixture.h"
#include "Person.h"
#include "Ui.h"
#include "phones/NumberText.h"
#include "phones/PhoneFormat.h"
#include "phones/PhoneList.h"
#include "phones/PhoneNumberEdit.h"
#include "phones/PhoneRecords.h"

#include <QClipboard>
#include <QtTest>

using namespace store;

namespace {
// Checks the telephone side of the phone book with tables of examples: how a stored number is
// shown, how free text is read into a number, what the edit boxes do with typing, pasting and
// cutting, and what a failed write tells the user and the log. Qt Test pairs a slot with the one
// of the same name ending in _data, runs the slot once for a row of its table, and the slot
// fetches the columns by name. The tables mostly hold plain C strings, turned into QString as the
// rows are added. Warnings are caught through a message handler that shares two globals with the
// capturing object, so one capture at a time may live.
struct LogLine {
    QString category;
    QString text;
};
// Set while a LogCapture lives and null otherwise. It points at that object's own lines, so it
// must not outlast it.
std::vector<LogLine> *g_logLines = nullptr;
// The handler that was active before the capture. keepLogLine hands on what it does not keep, and
// the destructor puts this one back. A second capture inside the first would store keepLogLine
// itself here, and a message handed on would then call itself without end.
QtMessageHandler g_previousHandler = nullptr;

// Qt takes a plain function pointer as message handler, with no room for an object, which is why
// the destination is reached through a global.
void keepLogLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Warnings alone are diverted. Debug, critical and fatal messages still reach the earlier
    // handler, so Qt Test goes on reporting them during a capture.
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
        // The destination is set before the handler is installed, so that a warning arriving
        // straight after the installation already has a place to go.
        g_logLines = &lines;
        g_previousHandler = qInstallMessageHandler(keepLogLine);
    }
    ~LogCapture()
    {
        // The reverse of the constructor's order: the handler goes first, then the pointer, so
        // keepLogLine is no longer installed when its destination disappears.
        qInstallMessageHandler(g_previousHandler);
        g_logLines = nullptr;
    }
    // A copy would have lines that the global does not point at, and its destructor would end the
    // capture while the first object still relies on it.
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
    std::vector<LogLine> lines;
};
} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of their
// declaration. A new test needs its slot here, and a table-driven one its _data partner under
// exactly the same name.
class TestPhones : public QObject {
    Q_OBJECT
private slots:
    void formatPhoneNumber_data();
    void formatPhoneNumber();
    void readNumber_data();
    void readNumber();
    void writtenForms_data();
    void writtenForms();
    void storedNumberLimits_data();
    void storedNumberLimits();
    void formatExtension_data();
    void formatExtension();
    void listLineLayout_data();
    void listLineLayout();
    void numberBoxValues_data();
    void numberBoxValues();
    void numberBoxPaste_data();
    void numberBoxPaste();
    void zipBoxShowsStoredDigits_data();
    void zipBoxShowsStoredDigits();
    void maskedBoxCopyAndCut();
    void recordOperationFailuresShowTheirMessage_data();
    void recordOperationFailuresShowTheirMessage();
    void cleanup();
};

// Qt Test calls this after a test function, and after each row of one with a table. It bounds the
// top-level widgets still alive: 49 pass, 50 fail, so windows that pile up from row to row show up
// as a failure.
void TestPhones::cleanup() { QVERIFY(QApplication::topLevelWidgets().size() < 50); }

void TestPhones::formatPhoneNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    struct Row {
        const char *name, *stored, *shown;
    };
    // Without a leading + the text is cut by position, 3, 3 and 4 characters, whatever the
    // characters are: a blank keeps its place, letters pass, and of 617555123499 the last two are
    // not shown. Seven characters get the short form. An empty value still yields the marks, "()
    // -". With a leading + the grouping is the country's own, or the stored text unchanged when
    // there is none.
    const Row rows[] = {
        {"ten digits", "6175551234", "(617) 555-1234"},
        {"blank in the area code", "61 5551234", "(61 ) 555-1234"},
        {"letters pass through", "abcdefghij", "(abc) def-ghij"},
        {"seven digits", "5550111", "555-0111"},
        {"area code and blanks", "617       ", "(617)    -    "},
        {"longer than ten", "617555123499", "(617) 555-1234"},
        {"empty", "", "() -"},
        {"London", "+442079460958", "+44 20 7946 0958"},
        {"Rome, its leading 0", "+390612345678", "+39 06 1234 5678"},
        {"Paris", "+33123456789", "+33 1 23 45 67 89"},
        {"Dublin", "+35312345678", "+353 1 234 5678"},
        {"Tokyo", "+81312345678", "+81 3-1234-5678"},
        {"no such calling code: as stored", "+9995550100", "+9995550100"},
        {"not digits after the +: as stored", "+44 20 abc", "+44 20 abc"},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.stored) << QString::fromUtf8(r.shown);
}

void TestPhones::formatPhoneNumber()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(FormatPhoneNumber(stored), shown);
}

void TestPhones::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid"); // judged as the number box judges it, else as a file's number
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("reason"); // when not taken
    struct Row {
        const char *name, *text;
        bool valid;
        const char *number, *extension, *dropped, *reason;
    };
    // The rows go from North American forms through extensions and international numbers to
    // refusals. A refused row has a reason and an empty number. The London number one digit short,
    // +44 20 7946 095, stands here twice: as a file's number it is taken, as a typed one it is
    // refused as not in use.
    const Row rows[] = {
        {"written", "(617) 555-1234", false, "6175551234", "", "", ""},
        {"dots", "617.555.1234", false, "6175551234", "", "", ""},
        {"en dashes, no-break spaces", "617\u2013555\u00A01234", false, "6175551234", "", "", ""},
        {"seven digits", "555-0111", false, "5550111", "", "", ""},
        {"+1 taken without the 1", "+1 (617) 555-1236", true, "6175551236", "", "", ""},
        {"long-distance 1", "1-800-555-0199", false, "8005550199", "", "", ""},
        {"x", "617-555-1234 x12", false, "6175551234", "12", "", ""},
        {"x and a blank", "617-555-1234 x 12", false, "6175551234", "12", "", ""},
        {"ext.", "617 555 1234 ext. 12", false, "6175551234", "12", "", ""},
        {"extension", "617 555 1234 Extension 12", false, "6175551234", "12", "", ""},
        {"uri ;ext=", "tel:+1-617-555-1234;ext=12", false, "6175551234", "12", "", ""},
        {"a phone's pauses", "+1-415-555-0100,,204", false, "4155550100", "204", "", ""},
        {"one pause", "+1-415-555-0100,204", false, "4155550100", "204", "", ""},
        {"a phone's wait", "+1-415-555-0100;204", false, "4155550100", "204", "", ""},
        {"pauses, # ends the extension", "+1-415-555-0100,,204#", false, "4155550100", "204", "", ""},
        {"more dialled after the extension is said", "+1-415-555-0100,,204,,9#", false, "4155550100", "204", ",,9#",
         ""},
        {"a uri parameter is said", "tel:+1-617-555-1234;isub=7", false, "6175551234", "", "isub=7", ""},
        {"London", "+44 20 7946 0958", true, "+442079460958", "", "", ""},
        {"London, the trunk 0 in brackets", "+44 (0)20 7946 0958", true, "+442079460958", "", "", ""},
        {"London, ext.", "+44 20 7946 0958 ext. 5", false, "+442079460958", "5", "", ""},
        {"London, uri", "tel:+44-20-7946-0958;ext=5", false, "+442079460958", "5", "", ""},
        {"Rome keeps its 0", "+39 06 1234 5678", true, "+390612345678", "", "", ""},
        {"Paris", "+33 1 23 45 67 89", true, "+33123456789", "", "", ""},
        {"a length in use, from a file", "+44 20 7946 095", false, "+44207946095", "", "", ""},
        {"a length in use, typed", "+44 20 7946 095", true, "", "", "", "not a number in use for +44"},
        {"too short", "+44 20", false, "", "", "", "too short for +44"},
        {"too long", "+44 20 7946 0958 1234 5678", false, "", "", "", "too long for +44"},
        {"no such calling code", "+999 555 0100", false, "", "", "", "no country has this calling code"},
        {"no calling code begins with 0", "+01 617 555 1234", false, "", "", "", "no country has this calling code"},
        {"+1 and not ten digits", "+1 555 0100", false, "", "", "", "not 10 digits after +1"},
        {"a + alone", "+", false, "", "", "", "no digits"},
        {"nothing", "", false, "", "", "", "no digits"},
        {"letters", "1-800-FLOWERS", false, "", "", "", "not a phone number"},
        {"a label after it", "617-555-1234 (cell)", false, "", "", "", "not a phone number"},
        {"other digits than ASCII", "\u0666\u0661\u0667\u0665\u0665\u0665\u0661\u0662\u0663\u0664", false, "", "", "",
         "not a phone number"},
        {"a + inside", "617+555-1234", false, "", "", "", "not a phone number"},
        {"five digits", "12345", false, "", "", "", "neither 7 nor 10 digits"},
        {"eleven without the 1", "26175551234", false, "", "", "",
         "more than 10 digits without a + and a country code"},
        {"extension too long", "617-555-1234 x123456", false, "", "", "", "the extension is not 1 to 5 digits"},
        {"extension not digits", "617-555-1234 ext. 12b", false, "", "", "", "the extension is not 1 to 5 digits"},
    };
    // The conversion from UTF-8 matters here: the rows hold an en dash, no-break spaces and
    // Arabic-Indic digits, which take several bytes each in the C string and must become one
    // character each.
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.text) << r.valid << QString::fromUtf8(r.number)
                              << QString::fromUtf8(r.extension) << QString::fromUtf8(r.dropped)
                              << QString::fromUtf8(r.reason);
}

void TestPhones::readNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, number);
    QFETCH(QString, extension);
    QFETCH(QString, dropped);
    QFETCH(QString, reason);
    // The leading :: is needed, as this slot has the same name as the function under test and
    // would hide it.
    const ReadNumber read = ::readNumber(text, valid ? NumberCheck::Valid : NumberCheck::Possible);
    // Compared first, so that a row that goes wrong prints the reason the reading gave and not
    // just a false flag.
    QCOMPARE(read.reason, reason);
    QCOMPARE(read.ok, reason.isEmpty());
    // Compared for refused text as well: the number must then be empty, with no digits left over
    // from a reading that was broken off.
    QCOMPARE(read.number, number);
    // The extension and the dropped part count only for a number that was taken. What they hold
    // after a refusal is not laid down here.
    if (read.ok) {
        QCOMPARE(read.extension, extension);
        QCOMPARE(read.dropped, dropped);
        // storedNumber cuts at 10 characters, or at 14 with a leading +. The longest numbers taken
        // in these rows, such as +442079460958, have 13 characters and so come through unchanged.
        QVERIFY(storedNumber(read.number) == read.number); // the column holds it whole
    }
}

// What a file gets, and that the one reading gives the stored number back from it.
void TestPhones::writtenForms_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("uri");
    struct Row {
        const char *name, *number, *extension, *written, *uri;
    };
    // Ten digits gain +1 in the uri, and the reading takes it off again: 6175551234 becomes
    // tel:+1-617-555-1234 and comes back as 6175551234. Seven digits have no area code, so their
    // uri has no +1 either. For +44207946095 just the calling code is set apart, the rest stays
    // ungrouped.
    const Row rows[] = {
        {"ten digits", "6175551234", "12", "(617) 555-1234 x12", "tel:+1-617-555-1234;ext=12"},
        {"seven digits", "5550111", "", "555-0111", "tel:555-0111"},
        {"London", "+442079460958", "5", "+44 20 7946 0958 x5", "tel:+44-20-7946-0958;ext=5"},
        {"Rome", "+390612345678", "", "+39 06 1234 5678", "tel:+39-06-1234-5678"},
        {"a length in use only", "+44207946095", "", "+44 207946095", "tel:+44-207946095"},
        // The library would write Mexico's former mobile 1 away: the digits as stored, ungrouped.
        {"a form that would change the digits", "+5212283943819", "", "+52 12283943819", "tel:+52-12283943819"},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.number) << QString::fromUtf8(r.extension)
                              << QString::fromUtf8(r.written) << QString::fromUtf8(r.uri);
}

// Tests the two writers against the table and then reads their text back, so that a change to
// writing or to reading alone, which would alter numbers on their way through a file, fails here.
void TestPhones::writtenForms()
{
    QFETCH(QString, number);
    QFETCH(QString, extension);
    QFETCH(QString, written);
    QFETCH(QString, uri);
    QCOMPARE(writtenNumber(number, extension), written);
    QCOMPARE(telUri(number, extension), uri);
    for (const QString &text : {written, uri}) {
        // The check is left at its default, which has to accept +44207946095: readNumber's rows
        // show the same number refused under NumberCheck::Valid.
        const ReadNumber back = ::readNumber(text);
        // On failure this prints the text and the reason it was refused, as both forms of a row
        // pass through the same line.
        QVERIFY2(back.ok, qPrintable(text + QStringLiteral(": ") + back.reason));
        QCOMPARE(back.number, number);
        QCOMPARE(back.extension, extension);
    }
}

void TestPhones::storedNumberLimits_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ten digits") << "6175551234"
                                << "6175551234";
    QTest::newRow("a North American value cut to 10") << "61755512349"
                                                      << "6175551234";
    // A + and 13 digits make 14 characters, the limit for an international value. The row after
    // next has 15 digits and loses the last two.
    QTest::newRow("+ and 13 digits whole") << "+4930123456789"
                                           << "+4930123456789";
    QTest::newRow("an international value cut to 14") << "+493012345678901"
                                                      << "+4930123456789";
}

void TestPhones::storedNumberLimits()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QCOMPARE(storedNumber(value), stored);
    // A record built with make() must apply the same cut as storedNumber, so that it holds what
    // the column will hold.
    QCOMPARE(TPhoneInfo::make(1, 1, value, QString(), QString()).PhoneNumber, stored);
}

void TestPhones::formatExtension_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    // An extension of nothing but blanks counts as none and gets no x. The check does not trim,
    // though: in the row for " 12" the blank stays behind the x.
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
    struct Row {
        const char *name, *type, *number, *ext, *notes, *line;
    };
    // The line is built from fixed columns: the type padded or cut to 8, a colon and a blank, the
    // number in 14, a blank, the extension in 7 with its x. That makes 8 + 2 + 14 + 1 + 7 = 32
    // characters before the note. Lines without a note keep their trailing blanks, so these must
    // not be trimmed from the expected text.
    const Row rows[] = {
        {"Business with extension and note", "Business", "6175551234", "12", "desk",
         "Business: (617) 555-1234 x12    desk"},
        {"Car, no extension", "Car", "6175551234", "", "", "Car     : (617) 555-1234        "},
        {"Cellular with note", "Cellular", "6175551234", "", "after 6", "Cellular: (617) 555-1234        after 6"},
        {"Fax", "Fax", "2125550000", "5", "", "Fax     : (212) 555-0000 x5     "},
        {"Home", "Home", "5550111", "", "n", "Home    : 555-0111              n"},
        {"Pager", "Pager", "6175551234", "12345", "", "Pager   : (617) 555-1234 x12345 "},
        {"Other", "Other", "6175551234", "", "", "Other   : (617) 555-1234        "},
        {"long type cut to 8", "Secretary", "6175551234", "", "", "Secretar: (617) 555-1234        "},
        // Wider than the column: whole, the rest of the line moves along.
        {"international", "Business", "+442079460958", "5", "desk", "Business: +44 20 7946 0958 x5     desk"},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.type) << QString::fromUtf8(r.number) << QString::fromUtf8(r.ext)
                              << QString::fromUtf8(r.notes) << QString::fromUtf8(r.line);
}

void TestPhones::listLineLayout()
{
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, ext);
    QFETCH(QString, notes);
    QFETCH(QString, line);
    // PhoneListLine takes number and extension already formatted, so both go through their
    // formatters first, and the width of the shown number decides where the note begins.
    const QString shown = FormatPhoneNumber(number);
    QCOMPARE(PhoneListLine(type, shown, FormatExtension(ext), notes), line);
    // The note starts at position 33, or later by what the number takes beyond its column.
    QCOMPARE(line.mid(32 + std::max<qsizetype>(0, shown.size() - 14)), notes);
}

void TestPhones::numberBoxValues_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("problem"); // what leaving the box says
    // Said for a North American number that was begun and not finished. A box left empty raises no
    // problem, and an international number gets a message with its own reason.
    const char *invalid = "Invalid input value.  Use escape key to abandon changes";
    struct Row {
        const char *name, *typed, *value, *shown, *problem;
    };
    // The value keeps the blanks behind a lone area code, "617" and seven of them, so that the
    // digits stay in their places. In international entry a run of dashes becomes one blank. With
    // +1 typed first, the text stays as typed while the value is the ten digits without the 1. A
    // number that is not in use still has a value: the fault is reported by problem(), not by
    // emptying the box.
    const Row rows[] = {
        {"nothing typed", "", "", "(   )    -    ", ""},
        {"ten digits", "6175551234", "6175551234", "(617) 555-1234", ""},
        {"area code only", "617", "617       ", "(617)    -    ", invalid},
        {"letters are not taken", "61a7b5551234", "6175551234", "(617) 555-1234", ""},
        {"marks typed as written", "(617) 555-1234", "6175551234", "(617) 555-1234", ""},
        {"the long-distance 1 typed", "1-800-555-0199", "8005550199", "(800) 555-0199", ""},
        {"+ first: international", "+44 20 7946 0958", "+442079460958", "+44 20 7946 0958", ""},
        {"international, dashes as blanks", "+44-20--7946-0958", "+442079460958", "+44 20 7946 0958", ""},
        {"international, letters not taken", "+44 2a0 7946 0958", "+442079460958", "+44 20 7946 0958", ""},
        {"+1 is North America", "+1 617 555 1236", "6175551236", "+1 617 555 1236", ""},
        {"+ after a digit is not taken", "6+175551234", "6175551234", "(617) 555-1234", ""},
        {"international, not in use", "+44 20 7946 095", "+44207946095", "+44 20 7946 095",
         "Invalid international number: not a number in use for +44.  Use escape key to abandon changes"},
        {"international, no such country", "+999 555 0100", "+9995550100", "+999 555 0100",
         "Invalid international number: no country has this calling code.  Use escape key to abandon changes"},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.typed) << QString::fromUtf8(r.value) << QString::fromUtf8(r.shown)
                              << QString::fromUtf8(r.problem);
}

void TestPhones::numberBoxValues()
{
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, problem);
    PhoneNumberEdit box;
    box.setValue(QString());
    // Typing starts at the first place of the mask. From any other position the digits would land
    // in other places than the rows expect.
    box.setCursorPosition(0);
    // The characters arrive as key events one at a time, so the box's own filtering of letters,
    // marks and a late + is at work, which setValue() would not show.
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.value(), value);
    QCOMPARE(box.displayText(), shown);
    QCOMPARE(box.problem(), problem);
    QCOMPARE(box.blank(), typed.isEmpty());
    // A + counts only as the first character: "6+175551234" stays North American. "+1 617 555
    // 1236" is international entry, although its value is a North American number.
    QCOMPARE(box.international(), typed.startsWith(QLatin1Char('+')));
}

void TestPhones::numberBoxPaste_data()
{
    QTest::addColumn<QString>("before"); // the box's value, the cursor at its first place
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("extension"); // handed on for the extension box
    QTest::addColumn<QString>("said");
    struct Row {
        const char *name, *before, *clipboard, *value, *shown, *extension, *said;
    };
    // A whole number replaces what is in the box, but a part goes into its places: 555-0111 pasted
    // over 6175551234 keeps the 617 and gives 6175550111. Text that cannot be read leaves the box
    // as it was and is named in a message, of which just the first line is quoted. +999 555-0100
    // is the exception: it is put in without a message, for the user to correct.
    const Row rows[] = {
        {"+1 taken without the 1", "", "+1 (617) 555-1236", "6175551236", "(617) 555-1236", "", ""},
        {"long-distance 1", "", "1-800-555-0199", "8005550199", "(800) 555-0199", "", ""},
        {"x12 to the extension", "", "(617) 555-1236 x12", "6175551236", "(617) 555-1236", "12", ""},
        {"a phone's pauses to the extension", "", "+1-415-555-0100,,204", "4155550100", "(415) 555-0100", "204", ""},
        {"a whole number replaces the box", "2125550000", "617.555.1236", "6175551236", "(617) 555-1236", "", ""},
        {"international", "", "+44 20 7946 0958 ext. 5", "+442079460958", "+44 20 7946 0958", "5", ""},
        {"international over a North American number", "6175551236", "+33 1 23 45 67 89", "+33123456789",
         "+33 1 23 45 67 89", "", ""},
        {"seven digits behind a blank area code", "", "555-0111", "5550111", "(   ) 555-0111", "", ""},
        {"seven digits keep the area code", "6175551234", "555-0111", "6175550111", "(617) 555-0111", "", ""},
        {"an area code into its places", "", "(617)", "617       ", "(617)    -    ", "", ""},
        {"an international number to mend", "", "+999 555-0100", "+9995550100", "+999 555 0100", "", ""},
        {"what is left out is said", "", "tel:+1-617-555-1234;isub=7", "6175551234", "(617) 555-1234", "",
         "Pasted without isub=7, which the phone book does not keep."},
        {"not a number: said, the box as it was", "2125550000", "call me\nat home", "2125550000", "(212) 555-0000", "",
         "\"call me\" was not pasted: not a phone number."},
        {"too many digits: said", "", "26175551234", "", "(   )    -    ", "",
         "\"26175551234\" was not pasted: more than 10 digits without a + and a country code."},
        {"extension too long: said", "", "617-555-1236 x123456", "", "(   )    -    ", "",
         "\"617-555-1236 x123456\" was not pasted: the extension is not 1 to 5 digits."},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.before) << QString::fromUtf8(r.clipboard)
                              << QString::fromUtf8(r.value) << QString::fromUtf8(r.shown)
                              << QString::fromUtf8(r.extension) << QString::fromUtf8(r.said);
}

void TestPhones::numberBoxPaste()
{
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, extension);
    QFETCH(QString, said);
    PhoneNumberEdit box;
    box.setValue(before);
    box.setCursorPosition(0);
    QStringList extensions, messages;
    // Connected after setValue(), so that the lists hold what the paste itself sends and nothing
    // from filling the box.
    connect(&box, &PhoneNumberEdit::extensionPasted, this, [&](const QString &e) { extensions << e; });
    connect(&box, &PhoneNumberEdit::said, this, [&](const QString &m) { messages << m; });
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.value(), value);
    QCOMPARE(box.displayText(), shown);
    // Comparing whole lists checks the number of signals too: one when there is an extension, none
    // when there is not. An empty extension must not be sent, as a receiver could take it for a
    // real one.
    QCOMPARE(extensions, extension.isEmpty() ? QStringList() : QStringList{extension});
    QCOMPARE(messages, said.isEmpty() ? QStringList() : QStringList{said});
    // A refused paste must leave the box unmodified. Otherwise it would look like an edit by the
    // user although the value is the same.
    QCOMPARE(box.isModified(), value != before);
    // Esc puts back what the box was given.
    QTest::keyClick(&box, Qt::Key_Escape);
    // Escape goes back to the value from setValue(), also after a paste that replaced the whole
    // number, and the box then counts as untouched.
    QCOMPARE(box.value(), before);
    QVERIFY(!box.isModified());
}

void TestPhones::zipBoxShowsStoredDigits_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The mask shows the missing four digits as blanks, yet value() must give back the stored
    // "02138" without them. Otherwise merely showing a short ZIP would change it.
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

// Uses the keyboard and mouse helpers on a window that is shown and activated, because copying and
// cutting depend on focus, cursor and selection.
void TestPhones::maskedBoxCopyAndCut()
{
    QWidget holder;
    // The holder owns the box as its Qt parent and deletes it at the end of the test, so it is not
    // deleted here.
    auto *box = new PhoneNumberEdit(&holder);
    box->setValue(QStringLiteral("6175551234"));
    holder.show();
    QVERIFY(person::activate(&holder));
    person::click(box);
    QVERIFY(person::press(Qt::Key_C, Qt::ControlModifier)); // nothing selected: the whole box
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("(617) 555-1234"));
    // From the first position, five steps with Shift select "(617)", brackets included: the
    // selection runs over the characters of the mask and not over the digits alone.
    QVERIFY(person::press(Qt::Key_Home));
    for (int i = 0; i < 5; ++i)
        QVERIFY(person::press(Qt::Key_Right, Qt::ShiftModifier));
    QVERIFY(person::press(Qt::Key_X, Qt::ControlModifier));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("(617)"));
    // With the area code cut, the value is the seven digits without blanks in front, the same form
    // as a local number typed without one.
    QCOMPARE(box->value(), QStringLiteral("5551234"));
    QVERIFY(person::press(Qt::Key_V, Qt::ControlModifier)); // the cut area code back in its places
    QCOMPARE(box->value(), QStringLiteral("6175551234"));
}

void TestPhones::recordOperationFailuresShowTheirMessage_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("statement"); // how the failed statement, logged with the cause, begins
    // The operation is 0 for add, 1 for modify and 2 for delete, as the chain of ifs in the test
    // reads it. The statement column holds just the beginning, which is enough to tell which write
    // failed.
    QTest::newRow("add") << 0 << "Error while trying to Add Phone Number (617) 555-1234 x12."
                         << "INSERT INTO \"PhoneNumbers_Home\"";
    QTest::newRow("modify") << 1 << "Error while trying to Modify Phone Number (617) 555-1234 x12."
                            << "UPDATE \"PhoneNumbers_Home\" SET";
    QTest::newRow("delete") << 2 << "Error while trying to Delete Phone Number (617) 555-1234 x12."
                            << "DELETE FROM \"PhoneNumbers_Home\" WHERE rowid = ?1";
}

// Makes a write fail through SQLite's query_only setting and then checks the four things a failure
// must leave right: a false result, one message for the user, one warning with the cause in the
// log, and the table and its index as they were.
void TestPhones::recordOperationFailuresShowTheirMessage()
{
    QFETCH(int, operation);
    QFETCH(QString, message);
    QFETCH(QString, statement);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QStringLiteral("12"));
    RecordSet rs(t.db, numberTable(QStringLiteral("Home")));
    // Chosen before the operation so that it can be checked afterwards: a failed write must not
    // leave the record set on another index.
    rs.setIndex(QStringLiteral("EntryID"));
    ScriptedMessages messages;
    const TPhoneInfo phone = TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QStringLiteral("12"), QString());
    // A read-only engine: every write fails.
    t.db.execute(QStringLiteral("PRAGMA query_only = ON"));
    // Starts as true, so that the check for failure passes only on a false that the operation
    // itself returned.
    bool result = true;
    TPhoneInfo fresh = phone;
    fresh.PhoneNumber = QStringLiteral("6175551234");
    fresh.Notes = QStringLiteral("gate code 4711"); // bound to the statement: never logged
    // Begins after the set-up, so that the single warning expected below can come only from the
    // operation.
    LogCapture log;
    // The record added has the same number and extension as the one from the set-up, so the table
    // is emptied first. That takes a write, so writing is allowed for this one statement and
    // forbidden again before the add, which would otherwise succeed.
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
    // The first line can be read here because the comparison of the size just above leaves the
    // function when it fails.
    QCOMPARE(log.lines[0].category, QStringLiteral("ondrevo.ui"));
    const QString logged = log.lines[0].text;
    // The message loses its final period and the cause follows: "... (617) 555-1234 x12." is
    // logged as "... (617) 555-1234 x12: attempt to write a readonly database (statement: INSERT
    // INTO ...".
    QVERIFY2(logged.startsWith(message.chopped(1)
                               + QStringLiteral(": attempt to write a readonly database (statement: ") + statement),
             qPrintable(logged));
    // The check carries weight for add and modify, which are given the record with this note.
    // Delete gets the first record, whose notes are empty.
    QVERIFY2(!logged.contains(QLatin1String("4711")), qPrintable(logged));
    QCOMPARE(rs.index(), QStringLiteral("EntryID"));
    t.db.execute(QStringLiteral("PRAGMA query_only = OFF"));
    // No rows for add, as the table was emptied and the insert failed. One row for the others: the
    // delete removed nothing.
    QCOMPARE(t.count(numberTable(QStringLiteral("Home"))), operation == 0 ? 0 : 1);
    // Without an extension the message ends with the number, a blank and the period.
    const TPhoneInfo bare = TPhoneInfo::make(1, 1, QStringLiteral("6175551234"), QString(), QString());
    // Writing was allowed again for the count above, so it has to be forbidden once more for this
    // add to fail.
    t.db.execute(QStringLiteral("PRAGMA query_only = ON"));
    // Without this, last() could return the message of the operation before and hide an add that
    // said nothing.
    messages.clear();
    QVERIFY(!AddPhoneRecord(rs, 1, bare, messages));
    QCOMPARE(messages.last(), QStringLiteral("Error while trying to Add Phone Number (617) 555-1234 ."));
}

// Supplies main() with the application object that the boxes and the clipboard need. The include
// after it brings in the meta-object code of TestPhones, which has to be compiled here because the
// class is declared in a source file and not in a header.
QTEST_MAIN(TestPhones)
#include "tst_phones.moc"
