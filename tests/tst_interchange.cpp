// Contacts in and out: vCard and CSV files read into a phone book, written from one, and the
// command line that does both without a window.
#include "Fixture.h"
#include "Pathological.h"
#include "interchange/FormatError.h"
#include "interchange/Interchange.h"

#include <QCryptographicHash>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace interchange;

namespace {
// A failed check here returns from this helper alone, not from the test that called it, though Qt
// Test still records the failure. Opening for writing truncates, so an existing file keeps its
// mode and loses its contents. The QFile closes as it goes out of scope, which puts the bytes on
// disk before the caller hands the path to an import.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, the same as a file with nothing in it. Callers
// therefore compare the result with contents that are not empty, or look for a text inside it, so
// that a missing file fails the check.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of the book's tables as text, in EntryID order; a null reads as "".
QStringList entryRows(store::Database &db, const QString &book)
{
    // Each row has eleven columns joined by ten bars, and tests pick parts out by position: 0 is
    // EntryID, 1 to 3 the names and company, 4 and 5 the address lines, 6 to 8 city, state and
    // ZIP, 9 the e-mail address, 10 the comment. Bars inside a value are not escaped, so the
    // fixtures hold none. An entry with just a last name reads "3|Three|||||||||".
    QStringList rows;
    // A table name cannot be bound as a parameter, so it is put into the SQL text, and
    // quoteIdentifier makes it one identifier whatever characters the book's name has.
    store::Query q = db.query(
        QStringLiteral("SELECT EntryID, ifnull(LastName,''), ifnull(FirstName,''), ifnull(Company,''), ifnull(Address1,''), "
                       "ifnull(Address2,''), ifnull(City,''), ifnull(State,''), ifnull(Zip,''), ifnull(EMailAddress,''), "
                       "ifnull(Comment,'') FROM %1 ORDER BY EntryID")
            .arg(store::quoteIdentifier(store::entryTable(book))));
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.columnCount(); ++i)
            cols << q.value(i).toString();
        rows << cols.join(QLatin1Char('|'));
    }
    return rows;
}

// Rows come sorted by number within an entry, not in the order they were written. Expected lists
// must follow that order: a number with a plus sign stands before those that start with a digit,
// and a number without an extension before the same number with one. Use numbersInOrder where the
// written order matters.
QStringList numberRows(store::Database &db, const QString &book)
{
    QStringList rows;
    store::Query q = db.query(QStringLiteral("SELECT EntryID, PhoneNumber, ifnull(Extension,''), PhoneType, ifnull(Notes,'') "
                                             "FROM %1 ORDER BY EntryID, PhoneNumber, Extension")
                                  .arg(store::quoteIdentifier(store::numberTable(book))));
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.columnCount(); ++i)
            cols << q.value(i).toString();
        rows << cols.join(QLatin1Char('|'));
    }
    return rows;
}

// Entries with what the fields and numbers can hold at their edges: separators of both
// formats, quotes, backslashes, non-ASCII text that folds, 7-digit and international numbers,
// extensions and notes.
void fillVariedBook(TestDatabase &t, const QString &book)
{
    // The EntryIDs are 1, 2 and 5, with a gap on purpose: an import numbers the entries 1, 2, 3,
    // so a test can tell kept IDs from new ones. The eight numbers split three, four and one over
    // the entries, and together they use each PhoneType from 1 to 7. Several tests rely on these
    // counts, so a change here changes their expectations.
    t.addBook(book);
    const QString entries = store::quoteIdentifier(store::entryTable(book));
    const QString sql = QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company, Address1, Address2, City, "
                                       "State, Zip, EMailAddress, Comment) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)")
                            .arg(entries);
    // The comment is 56 characters long, below the 60 that an import keeps, so a round trip loses
    // nothing. A longer text would be shortened and would break the tests that ask for everything
    // to be taken.
    t.db.execute(sql, {1, QStringLiteral("O'Brien, Jr."), QStringLiteral("Seán"), QStringLiteral("Smith; Sons \"Ltd\""),
                       QStringLiteral("1 Main St"), QStringLiteral("Suite 5"), QStringLiteral("Boston"),
                       QStringLiteral("MA"), QStringLiteral("02110-1234"), QStringLiteral("sean@example.org"),
                       QStringLiteral("Back\\slash, comma; semi \"quote\" ßüçøé ÆØÅ 漢字 emoji 😀 end")});
    // No name at all, just a company and a second address line. An export has to find a name for
    // such a card, and the reader test expects the company there. The empty first address line
    // checks that the second one does not move up into its place.
    t.db.execute(sql, {2, QStringLiteral(""), QStringLiteral(""), QStringLiteral("Acme"), QStringLiteral(""),
                       QStringLiteral("PO Box 7"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral("")});
    t.db.execute(sql, {5, QStringLiteral("Żółć"), QStringLiteral("Ünal"), QStringLiteral(""), QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral("Québec"), QStringLiteral("QC"), QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral("x")});
    t.addNumber(book, 1, QStringLiteral("6175551234"), QStringLiteral("12"), 1, QStringLiteral("desk; ask for Ann, \"A\""));
    t.addNumber(book, 1, QStringLiteral("5551234"), QString(), 3);
    // Five digits make the longest extension an import takes; six are refused, as the rows of
    // normaliseNumbers show.
    t.addNumber(book, 1, QStringLiteral("6175559999"), QStringLiteral("99999"), 4);
    t.addNumber(book, 2, QStringLiteral("8005550100"), QString(), 7);
    t.addNumber(book, 2, QStringLiteral("8005550101"), QString(), 2);
    t.addNumber(book, 2, QStringLiteral("8005550102"), QString(), 5);
    t.addNumber(book, 2, QStringLiteral("8005550103"), QString(), 6);
    // The one number here that has a plus sign, an extension and a note together. The export tests
    // look for it by its written form, in a tel: URI as well as in plain text.
    t.addNumber(book, 5, QStringLiteral("+442079460958"), QStringLiteral("5"), 5, QStringLiteral("London office"));
}

// Both vCard versions give the same word, as the checking script is told the kind of file and not
// its version.
QString formatName(FileFormat f)
{
    return f == FileFormat::Csv ? QStringLiteral("csv") : QStringLiteral("vcard");
}
} // namespace

// The macro has to stand at global scope, as it specialises a Qt template there. It makes the enum
// known to Qt's type system, through which the data tables carry their columns.
Q_DECLARE_METATYPE(interchange::FileFormat)

class TestInterchange : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot whose name ends in _data first and then runs the test once for each
    // row it made; a slot without such a partner runs once. Tests that need a database or files
    // make their own TestDatabase or TestDir, so no test depends on what another left behind.
    void importFixtures_data();
    void importFixtures();
    void exporterFixtures_data();
    void exporterFixtures();
    void encodings_data();
    void encodings();
    void addressSets_data();
    void addressSets();
    void labelsAndPreferences_data();
    void labelsAndPreferences();
    void lengthRule_data();
    void lengthRule();
    void hardFilesAreReadToTheirEnd_data();
    void hardFilesAreReadToTheirEnd();
    void malformedInputChangesNothing_data();
    void malformedInputChangesNothing();
    void importAppendsAfterHighestAndKeepsEntries();
    void fullBookStopsWithNothingWritten();
    void cancelKeepsNothing_data();
    void cancelKeepsNothing();
    void normaliseNumbers_data();
    void normaliseNumbers();
    void roundTrip_data();
    void roundTrip();
    void roundTripWithInternationalNumbers_data();
    void roundTripWithInternationalNumbers();
    void fullBookRoundTrip_data();
    void fullBookRoundTrip();
    void exportIsStableFoldedAndReadByOthers_data();
    void exportIsStableFoldedAndReadByOthers();
    void exportOfTaggedEntriesOnly();
    void exportInEntryIdOrderWhateverTheStoredOrder_data();
    void exportInEntryIdOrderWhateverTheStoredOrder();
    void failedExportKeepsOlderFile();
    void importTakesOnlyAFile_data();
    void importTakesOnlyAFile();
    void exportWritesOnlyAFile_data();
    void exportWritesOnlyAFile();
    void exportKeepsModeAndLinks();
    void commandLine();
    void commandLineSummary_data();
    void commandLineSummary();
    void commandLineCauses();
};

void TestInterchange::importFixtures_data()
{
    QTest::addColumn<QString>("fileName");
    // The bytes go to the file as they stand here, line ends included, so a row also decides
    // whether the reader meets CRLF or a bare LF.
    QTest::addColumn<QByteArray>("content");
    // Complete rows as entryRows gives them. In the folded 3.0 card a street of two lines fills
    // both address lines, and the extended part of ADR joins the second: "Building B, Apt 4". A
    // second e-mail address has no column of its own and goes behind the note, after "; ".
    QTest::addColumn<QStringList>("entries");
    // Sorted as numberRows sorts, not as the file lists them. In the 2.1 row "+1 (617) 555-1234"
    // loses its country code, "617.555.2000 ext. 42" splits into number and extension, and the +44
    // number keeps its plus sign.
    QTest::addColumn<QStringList>("numbers");
    // Counts numbers the book cannot hold. In the 2.1 row that is 1-800-FLOWERS, whose letters are
    // not digits; its entry is imported all the same, with its other number.
    QTest::addColumn<int>("notImported");
    // Counts values cut to fit their column: in the folded 3.0 card Massachusetts becomes Ma,
    // since State holds two characters.
    QTest::addColumn<int>("shortened");
    // Counts cards or rows with nothing an entry keeps. They take no EntryID either: in the web
    // mail file the row of commas is skipped and the contact after it becomes entry 2.
    QTest::addColumn<int>("skipped");

    // A phone's export: 2.1, CRLF, bare types, QUOTED-PRINTABLE with soft line breaks and CHARSET,
    // a Latin-1 card, a PHOTO folded in base64, a card with nothing the book keeps.
    QTest::newRow("vCard 2.1 phone export")
        << QStringLiteral("phone.vcf")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BC=\r\nrgen;;;\r\n"
                      "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\n"
                      "TEL;CELL:+1 (617) 555-1234\r\nTEL;WORK;VOICE:617.555.2000 ext. 42\r\n"
                      "TEL;HOME:+44 20 7946 0958\r\n"
                      "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD\r\n AAAAAAAAAAAAAAAAAA\r\n\r\n"
                      "NOTE;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9 on the=0D=0Acorner\r\n"
                      "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Jo\r\n"
                      "END:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Jos=E9;Ana\r\n"
                      "TEL;PAGER:5550199\r\nTEL;FAX:1-800-FLOWERS\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nX-IRMC-LUID:0002\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("1|Müller|Jürgen||||||||Café on the\r\ncorner"),
                       QStringLiteral("2|José|Ana||||||||")}
        << QStringList{QStringLiteral("1|+442079460958||5|"), QStringLiteral("1|6175551234||3|"),
                       QStringLiteral("1|6175552000|42|1|"), QStringLiteral("2|5550199||6|")}
        << 1 << 0 << 1;
    // 3.0 as desktop address books write it: LF only, BOM, folded lines, grouped TELs with labels,
    // escapes, two e-mail addresses, a long region.
    QTest::newRow("vCard 3.0 folded, grouped")
        << QStringLiteral("desktop.vcf")
        << QByteArray("\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Apple Inc.//macOS 13//EN\n"
                      "N:Lee;Ann;;;\nFN:Ann Lee\nORG:Lee\\, Wong \\; Partners;Sales\n"
                      "item1.TEL;type=WORK;type=FAX;type=pref:(617) 555-0001\nitem1.X-ABLabel:fax\n"
                      "item2.TEL;type=CELL:617-55\n 5-0002\nitem2.X-ABLabel:_$!<Mobile>!$_\n"
                      "item3.ADR;type=HOME:;Apt 4;12 Long Road\\nBuilding B;Spring\n field;Massachusetts;01101;USA\n"
                      "EMAIL;type=INTERNET;type=HOME:ann@example.org\nEMAIL;type=INTERNET:ann@work.example\n"
                      "NOTE:First line\\nsecond\\, third\\; fourth\nEND:VCARD\n")
        << QStringList{QStringLiteral("1|Lee|Ann|Lee, Wong ; Partners|12 Long Road|Building B, Apt 4|Springfield|Ma|01101|"
                                      "ann@example.org|First line\nsecond, third; fourth; ann@work.example")}
        << QStringList{QStringLiteral("1|6175550001||4|"), QStringLiteral("1|6175550002||3|")}
        << 0 << 1 << 0;
    // The first card has no N line, so FN is split at its last space: the last word is the last
    // name and the rest, title included, the first name. In the second card FN equals ORG, which
    // makes it a company without a person's name. A number without a type gets 7, and text beside
    // work in TYPE changes nothing.
    QTest::newRow("vCard 4.0 tel URIs")
        << QStringLiteral("modern.vcard")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:1\r\nFN:Dr. Ray Ng\r\n"
                      "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-212-555-0104;ext=7\r\n"
                      "TEL;VALUE=uri;TYPE=work:tel:+1-212-555-0105\r\nTEL;VALUE=uri:tel:+33-1-23-45-67-89\r\n"
                      "TEL;VALUE=uri;TYPE=car:tel:555-0106\r\n"
                      "EMAIL;PREF=1:ray@example.com\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ng Holdings\r\nORG:Ng Holdings\r\n"
                      "TEL;TYPE=work,text:+1 212 555 0107\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("1|Ng|Dr. Ray|||||||ray@example.com|"), QStringLiteral("2|||Ng Holdings|||||||")}
        << QStringList{QStringLiteral("1|+33123456789||7|"), QStringLiteral("1|2125550104|7|5|"),
                       QStringLiteral("1|2125550105||1|"), QStringLiteral("1|5550106||2|"),
                       QStringLiteral("2|2125550107||1|")}
        << 0 << 0 << 0;
    // Doubled quotes inside a quoted cell stand for one, so the note reads says "hi". The column a
    // number stands in gives its type: Business Phone 1, Mobile Phone 3, Business Fax 4. The x3
    // behind the first number becomes its extension.
    QTest::newRow("CSV web mail export")
        << QStringLiteral("webmail.csv")
        << QByteArray(
               "First Name,Middle Name,Last Name,Title,Company,E-mail Address,Business Phone,Mobile Phone,"
               "Home Phone,Business Fax,Business Street,Business City,Business State,Business Postal Code,Notes\r\n"
               "Tom,,Baker,,\"Baker, Inc.\",tom@baker.example,(305) 555-0140 x3,305-555-0141,,305 555 0142,"
               "9 Ocean Dr,Miami,FL,33139,\"says \"\"hi\"\"\"\r\n"
               ",,,,,,,,,,,,,,\r\n"
               "Zoë,,Ångström,,,zoe@example.se,,+46 8 123 456 78,,,,,,,\r\n")
        << QStringList{QStringLiteral(
                           "1|Baker|Tom|Baker, Inc.|9 Ocean Dr||Miami|FL|33139|tom@baker.example|says \"hi\""),
                       QStringLiteral("2|Ångström|Zoë|||||||zoe@example.se|")}
        << QStringList{QStringLiteral("1|3055550140|3|1|"), QStringLiteral("1|3055550141||3|"),
                       QStringLiteral("1|3055550142||4|"), QStringLiteral("2|+46812345678||3|")}
        << 0 << 0 << 1;
    // Semicolons separate the fields here, and the header names match in any case. One quoted cell
    // holds two numbers on two lines: both get the type of their column, and the text after the
    // semicolon becomes the note of the second alone. Line breaks inside the Comment cell stay as
    // they are.
    QTest::newRow("CSV semicolons, embedded newlines")
        << QStringLiteral("spreadsheet.csv")
        << QByteArray("lastname;FIRSTNAME;Address1;City;Comment;cellular;Home\n"
                      "Rossi;Mario;\"Via Roma 1\";Milano;\"two\nlines; and a, comma\";\"555-0150\n555-0151; evenings\";\n"
                      "Bianchi;Lucia;;;;;6175550152\n")
        << QStringList{QStringLiteral("1|Rossi|Mario||Via Roma 1||Milano||||two\nlines; and a, comma"),
                       QStringLiteral("2|Bianchi|Lucia||||||||")}
        << QStringList{QStringLiteral("1|5550150||3|"), QStringLiteral("1|5550151||3|evenings"),
                       QStringLiteral("2|6175550152||5|")}
        << 0 << 0 << 0;
}

void TestInterchange::importFixtures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, numbers);
    QFETCH(int, notImported);
    QFETCH(int, shortened);
    QFETCH(int, skipped);
    TestDatabase t;
    const QString path = t.appDir() + fileName;
    writeFile(path, content);
    // The last argument asks for the book to be created, which is why bookCreated must be true
    // below and why the new entries count from 1.
    const ImportSummary summary = importContacts(t.db, path, QStringLiteral("Imported"), true);
    QCOMPARE(entryRows(t.db, QStringLiteral("Imported")), entries);
    QCOMPARE(numberRows(t.db, QStringLiteral("Imported")), numbers);
    QCOMPARE(summary.entries, int(entries.size()));
    QCOMPARE(summary.numbers, int(numbers.size()));
    QCOMPARE(summary.numbersNotImported.size(), notImported);
    QCOMPARE(summary.shortened.size(), shortened);
    QCOMPARE(summary.skipped.size(), skipped);
    QVERIFY(summary.bookCreated);
    // This equation holds for these rows alone. Other losses, such as a photo or a country, make
    // everythingTaken false as well, and here they occur just in rows that already have a count
    // above zero. A new row that loses a birthday and nothing else would need its own check, as in
    // exporterFixtures.
    QCOMPARE(summary.everythingTaken(), notImported + shortened + skipped == 0);
    // The summary names what was not taken, with its contact.
    const QString text = summary.text(QStringLiteral("Imported"));
    // The three kinds of loss are joined into one list of lines, so a row with no loss of some
    // kind adds nothing to the loop. The whole text is printed on failure, as the missing line
    // alone would not show what was said in its place.
    for (const QString &line : summary.numbersNotImported.first() + summary.shortened.first() + summary.skipped.first())
        QVERIFY2(text.contains(line), qPrintable(text));
}

// One small, hand-made file per program people export their contacts from (tests/contacts):
// what each entry, number, e-mail address and address becomes, and what the summary counts.
void TestInterchange::exporterFixtures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("entries");
    // A number is told apart by its extension too: the same ten digits once plain and once with
    // 204 stay two rows in the 3.0 row below, each with its own type.
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("notImported");
    // Two rows shorten something: a region cut to its two characters, and a comment cut to exactly
    // 60. The trailing space in that expected comment is the sixtieth character, so it must not be
    // trimmed away.
    QTest::addColumn<int>("shortened");
    QTest::addColumn<int>("skipped");
    // Group cards are counted here and among the skipped ones as well: the 4.0 row has two groups
    // and two skipped cards, not four.
    QTest::addColumn<int>("groups");
    // The complete sentence with its counts, singular and plural forms and order, compared as a
    // whole. A new kind of loss or another order of the kinds changes these texts.
    QTest::addColumn<QString>("notKept");
    // Empty when the file was plain UTF-8, as there is then nothing to tell the user.
    QTest::addColumn<QString>("encoding");

    // 2.1: bare types, PREF on an e-mail, an assistant's label as X-, QUOTED-PRINTABLE with a soft
    // break, a folded PHOTO, Android's nickname, a card with nothing an entry keeps.
    QTest::newRow("Android 2.1")
        << QStringLiteral("android-2.1.vcf")
        << QStringList{QStringLiteral(
                           "1|Okafor|Chidi|Okafor Design|12 Elm St||Cambridge|MA|02139|c.okafor@work.example|"
                           "Met at the café on Main; chidi@example.org"),
                       QStringLiteral("2|Núñez|Sofía||||||||")}
        << QStringList{QStringLiteral("1|+442079460958||5|"),
                       QStringLiteral("1|6175550123||3|"),
                       QStringLiteral("1|6175550142||7|Assistant"),
                       QStringLiteral("1|6175550199|204|1|"),
                       QStringLiteral("2|5550111||3|"),
                       QStringLiteral("2|6175550170||3|")}
        << 1 << 0 << 1 << 0
        << QStringLiteral(
               "1 birthday, 1 photo, 1 nickname, 1 middle name, 1 phonetic name, 1 job title, 1 country not kept.")
        << QString();
    // 3.0: Apple's item groups with X-ABLabel (its own names and the user's), type=pref on an
    // e-mail, a number and an address, a pause extension, dates, related names, a company card.
    QTest::newRow("iPhone 3.0")
        << QStringLiteral("iphone-3.0.vcf")
        << QStringList{QStringLiteral(
                           "1|Lindqvist|Astrid|Karolinska Lab|1 Fjord Way||Tiburon|CA|94920|astrid@lab.example|"
                           "Prefers e-mail, not calls.; astrid.l@mail.example"),
                       QStringLiteral("2|||Northwind Traders|||||||")}
        << QStringList{QStringLiteral("1|+46812345678||7|Lake house"),
                       QStringLiteral("1|4155550100||3|"),
                       QStringLiteral("1|4155550100|204|1|"),
                       QStringLiteral("1|4155550101||3|"),
                       QStringLiteral("1|4155550102||4|"),
                       QStringLiteral("1|4155550103||7|Assistant Mia"),
                       QStringLiteral("2|8005550199||7|")}
        << 0 << 0 << 0 << 0
        << QStringLiteral("1 birthday, 1 anniversary or other date, 1 photo, 1 name prefix, 1 job title, 1 department, "
                          "2 web addresses, 1 country, 1 second address, 1 related person not kept.")
        << QString();
    // 4.0 as a Nextcloud server exports an address book: PREF=1 on e-mail, number and address,
    // tel: URIs with ;ext=, categories, and both kinds of group card.
    QTest::newRow("Nextcloud 4.0")
        << QStringLiteral("nextcloud-4.0.vcf")
        << QStringList{QStringLiteral(
               "1|Kowalska-Nowak|Marta||350 W 42nd St|Apt 12|New York|NY|10036|marta.k@poczta.example|"
               "Speaks Polish and English; marta@firma.example")}
        << QStringList{QStringLiteral("1|+48601234567||3|"), QStringLiteral("1|2125550147|33|1|"),
                       QStringLiteral("1|2125550148||5|")}
        << 0 << 0 << 2 << 2
        << QStringLiteral("1 anniversary or other date, 2 categories, 1 country, 1 second address, 1 gender not kept.")
        << QString();
    // Google's export: " ::: " between values of one cell in every column, "* " marking the
    // primary one, a two-line street, a label of the user's, Google's own group.
    QTest::newRow("Google CSV")
        << QStringLiteral("google.csv")
        << QStringList{QStringLiteral("1|Byrne|Aoife|Byrne & Co|14 Harbour Rd|Flat 2|Dún Laoghaire|Co|A96 X2Y3|"
                                      "a.byrne@example.ie|Board member; aoife@y.example; aoife@byrne.example"),
                       QStringLiteral("2|Cole|Ben||||||||")}
        << QStringList{QStringLiteral("1|+353871234567||3|"), QStringLiteral("1|6175550181||3|"),
                       QStringLiteral("1|6175550182||4|"), QStringLiteral("2|6175550190||7|Lake house")}
        << 0 << 1 << 0 << 0
        << QStringLiteral(
               "1 birthday, 1 nickname, 1 name prefix, 1 name suffix, 1 job title, 1 web address, 1 category, "
               "1 country not kept.")
        << QString();
    // Outlook in the Windows code page, every field quoted: Business, Home and Other addresses
    // kept apart (Business only when it has a street or a city), Outlook's empty dates and defaults.
    QTest::newRow("Outlook CSV")
        << QStringLiteral("outlook.csv")
        << QStringList{QStringLiteral("1|Muñoz|José|Café Olé Ltd|5 Rue de la Paix||Québec|QC|G1R 4P5|jose@cafe.example|"
                                      "Prefers French; jm@home.example"),
                       QStringLiteral("2|Hopper|Grace||1 Navy Yard|Building 7|Arlington|VA|22202|grace@navy.example|")}
        << QStringList{QStringLiteral("1|+33123456789||5|"), QStringLiteral("1|4185550133||1|"),
                       QStringLiteral("1|4185550134||3|"),   QStringLiteral("1|4185550135||7|Assistant"),
                       QStringLiteral("1|4185550136||6|"),   QStringLiteral("2|7035550100|12|1|"),
                       QStringLiteral("2|7035550101||5|")}
        << 0 << 0 << 0 << 0
        << QStringLiteral("1 birthday, 1 job title, 2 categories, 1 country, 2 second addresses not kept.")
        << QStringLiteral("The file was read as Windows-1252, as it is not UTF-8.");
    // Thunderbird: its own names for mobile, pager, ZIP codes, second address lines and e-mail.
    QTest::newRow("Thunderbird CSV")
        << QStringLiteral("thunderbird.csv")
        << QStringList{QStringLiteral("1|Raman|Priya||12 Lake Shore Dr|Apt 9B|Chicago|IL|60611|priya@example.in|"
                                      "p.raman@work.example"),
                       QStringLiteral("2|Wu|Sam|Wu Labs|350 5th Ave|Suite 3300|New York|NY|10118|sam@wu.example|"
                                      "Long note that is longer than sixty characters when written ")}
        << QStringList{QStringLiteral("1|3125550177||6|"), QStringLiteral("1|3125550178||3|"),
                       QStringLiteral("2|6465550102||1|")}
        << 0 << 1 << 0 << 0
        << QStringLiteral("1 birthday, 1 nickname, 1 job title, 1 department, 1 web address, 1 country, 1 custom field "
                          "not kept.")
        << QString();
}

void TestInterchange::exporterFixtures()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, numbers);
    QFETCH(int, notImported);
    QFETCH(int, shortened);
    QFETCH(int, skipped);
    QFETCH(int, groups);
    QFETCH(QString, notKept);
    QFETCH(QString, encoding);
    TestDatabase t;
    // The fixture is read where it lies and is not copied first. The file name is appended
    // directly, so the folder given by the build must end with its separator.
    const ImportSummary summary =
        importContacts(t.db, QStringLiteral(ONDREVO_CONTACTS) + fileName, QStringLiteral("Imported"), true);
    QCOMPARE(entryRows(t.db, QStringLiteral("Imported")), entries);
    QCOMPARE(numberRows(t.db, QStringLiteral("Imported")), numbers);
    QCOMPARE(summary.entries, int(entries.size()));
    QCOMPARE(summary.numbers, int(numbers.size()));
    QCOMPARE(summary.numbersNotImported.size(), notImported);
    QCOMPARE(summary.shortened.size(), shortened);
    QCOMPARE(summary.skipped.size(), skipped);
    QCOMPARE(summary.groups, groups);
    QCOMPARE(summary.notKept.text(), notKept);
    QCOMPARE(summary.encoding, encoding);
    // Each of these files loses at least one thing named in notKept, so this must be false even in
    // rows whose four counts are all zero.
    QVERIFY(!summary.everythingTaken());
    const QString text = summary.text(QStringLiteral("Imported"));
    // Both texts must reach the person reading the summary, not just be held in its fields. An
    // empty encoding passes by itself here, and the exact comparison above covers that case.
    QVERIFY2(text.contains(notKept) && text.contains(encoding), qPrintable(text));
}

namespace {
// The numbers of the book's first entry in the order they were written: "number|ext|type|notes".
QStringList numbersInOrder(store::Database &db, const QString &book)
{
    // Rows added one after another get rising rowids, so this order shows which number the import
    // wrote first. That is how a test can see that the preferred number was moved to the front,
    // which numberRows would hide by sorting. The EntryID is left out of the rows, as it is fixed
    // at 1.
    QStringList rows;
    store::Query q = db.query(QStringLiteral("SELECT PhoneNumber, ifnull(Extension,''), PhoneType, ifnull(Notes,'') "
                                             "FROM %1 WHERE EntryID = 1 ORDER BY rowid")
                                  .arg(store::quoteIdentifier(store::numberTable(book))));
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4").arg(q.text(0), q.text(1), q.text(2), q.text(3));
    return rows;
}

// The text encoded in UTF-16 or UTF-32 with its byte order mark.
QByteArray wide(const QString &text, QStringConverter::Encoding encoding)
{
    // The mark is written because the flag asks for it; without it the import would have no sign
    // of the encoding. encode() gives a result that does its work when converted, and the
    // conversion to the returned QByteArray happens while the encoder still exists.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}
} // namespace

void TestInterchange::encodings_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("encoding");

    // The curly quotes and the euro sign are chosen because Windows-1252 has them as single bytes,
    // 0x93, 0x94 and 0x80, where ISO-8859-1 has control characters. A reader that took the one for
    // the other would get ü and ë right and fail on these.
    const QString csv = QStringLiteral("Last Name,First Name,Notes\r\nMüller,Zoë,“Café” costs 5 €\r\n");
    const QString entry = QStringLiteral("1|Müller|Zoë||||||||“Café” costs 5 €");
    QTest::newRow("CSV in UTF-8") << QStringLiteral("a.csv") << csv.toUtf8() << entry << QString();
    // The mark must be dropped before the header is read. Left in place it would become part of
    // the first column's name, "Last Name" would not be recognised, and the last name would be
    // missing from the entry.
    QTest::newRow("CSV in UTF-8 with its mark")
        << QStringLiteral("a.csv") << "\xEF\xBB\xBF" + csv.toUtf8() << entry << QString();
    // Outlook's "Comma Separated Values (Windows)": the code page's own bytes for ü, ë, the quotes and €.
    QTest::newRow("CSV in Windows-1252") << QStringLiteral("a.csv")
                                         << QByteArray("Last Name,First Name,Notes\r\nM\xFCller,Zo\xEB,\x93"
                                                       "Caf\xE9\x94 costs 5 \x80\r\n")
                                         << entry
                                         << QStringLiteral("The file was read as Windows-1252, as it is not UTF-8.");
    QTest::newRow("CSV in UTF-16 LE") << QStringLiteral("a.csv") << wide(csv, QStringConverter::Utf16LE) << entry
                                      << QStringLiteral("The file was read as UTF-16, as its byte order mark says.");
    QTest::newRow("CSV in UTF-16 BE") << QStringLiteral("a.csv") << wide(csv, QStringConverter::Utf16BE) << entry
                                      << QStringLiteral("The file was read as UTF-16, as its byte order mark says.");
    // The UTF-32 LE mark begins with the same two bytes, FF FE, as the one for UTF-16 LE. The
    // longer mark has to be tried first, or this file would be taken for UTF-16 with a zero
    // character after each letter.
    QTest::newRow("CSV in UTF-32 LE") << QStringLiteral("a.csv") << wide(csv, QStringConverter::Utf32LE) << entry
                                      << QStringLiteral("The file was read as UTF-32, as its byte order mark says.");
    const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Müller;Zoë;;;\r\nNOTE:“Café” costs 5 €\r\n"
                                        "END:VCARD\r\n");
    // Without an ending the name gives no hint of the format, so the contents must be looked at.
    // They are UTF-16 here, so they need decoding before BEGIN:VCARD can be found in them.
    QTest::newRow("vCard in UTF-16 LE, no name ending")
        << QStringLiteral("contacts") << wide(card, QStringConverter::Utf16LE) << entry
        << QStringLiteral("The file was read as UTF-16, as its byte order mark says.");
    // In a vCard the fallback is decided value by value, as each may name its own character set,
    // hence a message other than the one for CSV. The literal is split after \x93 since C, a and f
    // are hexadecimal digits and would otherwise be read as part of the escape.
    QTest::newRow("vCard value in Windows-1252")
        << QStringLiteral("a.vcf")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xFCller;Zo\xEB;;;\r\nNOTE:\x93"
                      "Caf\xE9\x94 costs 5 \x80\r\n"
                      "END:VCARD\r\n")
        << entry << QStringLiteral("Values that were not UTF-8 and named no character set were read as Windows-1252.");
    // Each value names its character set and is read as it says, so nothing was assumed and the
    // summary has no message about it.
    QTest::newRow("vCard value naming its charset")
        << QStringLiteral("a.vcf")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1:M\xFCller;Zo\xEB;;;\r\n"
                      "NOTE;CHARSET=windows-1252:\x93"
                      "Caf\xE9\x94 costs 5 \x80\r\nEND:VCARD\r\n")
        << entry << QString();
}

// Text that is not UTF-8 is read as Windows-1252, or as its byte order mark says, never without
// a word; the summary says which.
void TestInterchange::encodings()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, entry);
    QFETCH(QString, encoding);
    TestDatabase t;
    const QString path = t.appDir() + fileName;
    writeFile(path, content);
    const ImportSummary summary = importContacts(t.db, path, QStringLiteral("Read"), true);
    QCOMPARE(entryRows(t.db, QStringLiteral("Read")), QStringList{entry});
    QCOMPARE(summary.encoding, encoding);
    // The words must appear in the summary exactly when an encoding is reported: for plain UTF-8
    // the user is not bothered with it.
    QCOMPARE(summary.text(QStringLiteral("Read")).contains(QStringLiteral("read as")), !encoding.isEmpty());
}

void TestInterchange::addressSets_data()
{
    // Each list has four parts in this order, and they are written to the file under the four
    // columns of that set. A list of another length would push the following sets under the wrong
    // headers.
    QTest::addColumn<QStringList>("business"); // street, city, state, postal code
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<QString>("address"); // Address1|Address2|City|State|Zip kept
    // Counts the sets that held something and were not chosen. Sets that are wholly empty do not
    // count, which is why the rows with one filled set expect 0.
    QTest::addColumn<int>("secondAddresses");

    // Four empty parts and not an empty list, so that the columns of the set are still in the row.
    const QStringList none{QString(), QString(), QString(), QString()};
    QTest::newRow("business whole") << QStringList{"1 Main St", "Boston", "MA", "02110"}
                                    << QStringList{"9 Elm St", "Salem", "MA", "01970"} << none
                                    << "1 Main St||Boston|MA|02110" << 1;
    // A city alone is enough to make the business set the one kept, even though the home set is
    // fuller. Street, state and ZIP then stay empty and are not filled in from the home set.
    QTest::newRow("business city only") << QStringList{"", "Boston", "", ""}
                                        << QStringList{"9 Elm St", "Salem", "MA", "01970"} << none << "||Boston||" << 1;
    // A state and a ZIP without street or city do not make an address worth keeping, so the choice
    // passes to the home set, and the business remains count as one second address.
    QTest::newRow("business without street or city")
        << QStringList{"", "", "MA", "02110"} << QStringList{"9 Elm St", "Salem", "", ""} << none << "9 Elm St||Salem||"
        << 1;
    // The home set has nothing but a ZIP, so by the same rule it is passed over for the other set,
    // which has a street and a city.
    QTest::newRow("home before other") << none << QStringList{"", "", "", "01970"}
                                       << QStringList{"5 Oak Ave", "Lynn", "MA", "01901"} << "5 Oak Ave||Lynn|MA|01901"
                                       << 1;
    // When no set has a street or a city, the first one with anything in it is kept, so MA is not
    // lost. The home set with its NH and ZIP is the one counted as not kept.
    QTest::newRow("no street or city anywhere")
        << QStringList{"", "", "MA", ""} << QStringList{"", "", "NH", "03101"} << none << "|||MA|" << 1;
    QTest::newRow("other alone") << none << none << QStringList{"5 Oak Ave", "Lynn", "MA", "01901"}
                                 << "5 Oak Ave||Lynn|MA|01901" << 0;
    // The cell holds line breaks: its first line becomes Address1, and the remaining lines are
    // joined with ", " into Address2.
    QTest::newRow("a multi-line street") << QStringList{"1 Main St\r\nFloor 3\r\nRoom 12", "Boston", "MA", "02110"}
                                         << none << none << "1 Main St|Floor 3, Room 12|Boston|MA|02110" << 0;
}

// Outlook's three address sets stay apart: an entry takes one whole, never a street of one and
// the city of another.
void TestInterchange::addressSets()
{
    QFETCH(QStringList, business);
    QFETCH(QStringList, home);
    QFETCH(QStringList, other);
    QFETCH(QString, address);
    QFETCH(int, secondAddresses);
    QStringList header{QStringLiteral("First Name"), QStringLiteral("Last Name")};
    QStringList row{QStringLiteral("Ann"), QStringLiteral("Lee")};
    // Names and values are added in the same round of the loop, so each header stands over its own
    // part. With the two name columns this gives 2 + 3 × 4 = 14 fields in both rows; the import
    // refuses a row whose field count differs from the header's.
    for (const auto &[set, parts] : {std::pair{"Business", business}, {"Home", home}, {"Other", other}}) {
        const QString name = QString::fromLatin1(set);
        header << name + QStringLiteral(" Street") << name + QStringLiteral(" City") << name + QStringLiteral(" State")
               << name + QStringLiteral(" Postal Code");
        row << parts;
    }
    // The rows are written with the program's own CSV writer, which takes care of quoting the cell
    // with line breaks in it.
    QByteArray csv;
    appendCsvRow(csv, header);
    appendCsvRow(csv, row);
    TestDatabase t;
    const QString path = t.appDir() + QStringLiteral("outlook.csv");
    writeFile(path, csv);
    const ImportSummary summary = importContacts(t.db, path, QStringLiteral("Sets"), true);
    // Parts 4 to 8 of the row are Address1, Address2, City, State and Zip. value(0) gives an empty
    // text if no entry was imported, so the comparison fails with a message where an index would
    // run past the end.
    QCOMPARE(entryRows(t.db, QStringLiteral("Sets")).value(0).section(QLatin1Char('|'), 4, 8), address);
    QCOMPARE(summary.notKept.count(Lost::SecondAddress), secondAddresses);
}

void TestInterchange::labelsAndPreferences_data()
{
    QTest::addColumn<QByteArray>("card");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("address");     // Address1|City
    QTest::addColumn<QStringList>("numbers"); // in the order the entry keeps them: number|ext|type|notes

    // The common start of the 3.0 rows. The addition binds more tightly than <<, so head and the
    // text behind it form one cell of the table. Rows for the other versions write their whole
    // card themselves.
    const QByteArray head("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\n");
    // With no preference given, the file's order decides: the first e-mail address and the first
    // address are kept, and the numbers stay in the order listed.
    QTest::newRow("no preference: the first") << head
            + "EMAIL:a@one.example\r\nEMAIL:b@two.example\r\nADR:;;1 First St;Boston;;;\r\nADR:;;2 Second St;Salem;;;\r\n"
              "TEL;TYPE=HOME:6175550001\r\nTEL;TYPE=CELL:6175550002\r\nEND:VCARD\r\n"
                                              << "a@one.example"
                                              << "1 First St|Boston" << QStringList{"6175550001||5|", "6175550002||3|"};
    // The preference may stand in a list with other types or in a TYPE of its own, in small or
    // capital letters. It moves the number to the front but is no type itself: the number is still
    // type 3 for CELL.
    QTest::newRow("3.0 type=pref") << head
            + "EMAIL:a@one.example\r\nEMAIL;TYPE=INTERNET,pref:b@two.example\r\nADR:;;1 First St;Boston;;;\r\n"
              "ADR;TYPE=home;TYPE=pref:;;2 Second St;Salem;;;\r\nTEL;TYPE=HOME:6175550001\r\n"
              "TEL;TYPE=CELL;TYPE=PREF:6175550002\r\nEND:VCARD\r\n"
                                   << "b@two.example"
                                   << "2 Second St|Salem" << QStringList{"6175550002||3|", "6175550001||5|"};
    // In 4.0 the preference is a number and the lowest is the strongest, so PREF=1 wins although
    // it comes second in the file. The number without a type gets 7.
    QTest::newRow("4.0 PREF=1 wins over PREF=2") << QByteArray(
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Lee\r\nEMAIL;PREF=2:a@one.example\r\n"
        "EMAIL;PREF=1:b@two.example\r\nADR;PREF=2:;;1 First St;Boston;;;\r\nADR;PREF=1:;;2 Second St;Salem;;;\r\n"
        "TEL;PREF=2;VALUE=uri:tel:+1-617-555-0001\r\nTEL;PREF=1;TYPE=work:tel:+1-617-555-0002\r\n"
        "END:VCARD\r\n") << "b@two.example"
                                                 << "2 Second St|Salem"
                                                 << QStringList{"6175550002||1|", "6175550001||7|"};
    // The two spellings normalise to the same ten digits, so one row remains. It takes its type
    // from the preferred line, 3 for Mobile and not 5 for HOME, and as the label has turned into a
    // type there is no note.
    QTest::newRow("the same number twice: the preferred one's type and label") << head
            + "TEL;TYPE=HOME:617-555-0001\r\nitem1.TEL;TYPE=pref:(617) 555-0001\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
              "END:VCARD\r\n"
                                                                               << ""
                                                                               << "|" << QStringList{"6175550001||3|"};
    // Labels wrapped in _$!< and >!$_ are built-in names. WorkFAX and Pager become types 4 and 6;
    // Main matches no type, so the number gets 7 and the name goes to its notes. A label of the
    // user's own leaves a stated type alone, and "Carla's work" without one yields type 1 and is
    // still kept as the note.
    QTest::newRow("Apple's names are types, the user's are notes")
        << head
            + "item1.TEL:6175550001\r\nitem1.X-ABLabel:_$!<WorkFAX>!$_\r\n"
              "item2.TEL;type=VOICE:6175550002\r\nitem2.X-ABLabel:_$!<Pager>!$_\r\n"
              "item3.TEL;type=CELL:6175550003\r\nitem3.X-ABLabel:Lake house\r\n"
              "item4.TEL:6175550004\r\nitem4.X-ABLabel:_$!<Main>!$_\r\n"
              "item5.TEL:6175550005\r\nitem5.X-ABLabel:Carla's work\r\nEND:VCARD\r\n"
        << ""
        << "|"
        << QStringList{"6175550001||4|", "6175550002||6|", "6175550003||3|Lake house", "6175550004||7|Main",
                       "6175550005||1|Carla's work"};
    // A TYPE value the program does not know is a label as well, and its leading X- is dropped.
    // Beside a known type it does not replace it: WORK with X-Reception gives type 1 and the note
    // Reception.
    QTest::newRow("free labels in TYPE") << QByteArray(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann;;;\r\nTEL;X-Assistant:6175550001\r\n"
        "TEL;WORK;X-Reception:6175550002\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Ray;;;\r\nTEL;TYPE=Lake house:6175550003\r\nEND:VCARD\r\n")
                                         << ""
                                         << "|" << QStringList{"6175550001||7|Assistant", "6175550002||1|Reception"};
    // The label and the program's own notes property both belong in Notes, so they are joined,
    // label first, with "; " between them.
    QTest::newRow("a label and the program's own note") << head
            + "item1.TEL;TYPE=work:6175550001\r\nitem1.X-ABLabel:Front desk\r\nitem1.X-ONDREVO-NOTES:ask for Ann\r\n"
              "END:VCARD\r\n"
                                                        << ""
                                                        << "|" << QStringList{"6175550001||1|Front desk; ask for Ann"};
}

// A label goes into the number's Notes (a name that is a type becomes the type); the preferred
// e-mail address and address are the ones the entry keeps, the preferred number comes first.
void TestInterchange::labelsAndPreferences()
{
    QFETCH(QByteArray, card);
    QFETCH(QString, email);
    QFETCH(QString, address);
    QFETCH(QStringList, numbers);
    TestDatabase t;
    const QString path = t.appDir() + QStringLiteral("labels.vcf");
    writeFile(path, card);
    importContacts(t.db, path, QStringLiteral("Labels"), true);
    const QString row = entryRows(t.db, QStringLiteral("Labels")).value(0);
    QCOMPARE(row.section(QLatin1Char('|'), 9, 9), email);
    // Part 4 is Address1 and part 6 the City. Both are compared together, as a street from one ADR
    // with the city of another would be wrong even if each were right by itself.
    QCOMPARE(row.section(QLatin1Char('|'), 4, 4) + QLatin1Char('|') + row.section(QLatin1Char('|'), 6, 6), address);
    // The order is part of what is tested here, so the rows are read as written and not sorted.
    QCOMPARE(numbersInOrder(t.db, QStringLiteral("Labels")), numbers);
}

void TestInterchange::lengthRule_data()
{
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("kept");
    // One character, but two UTF-16 units in a QString and four bytes in UTF-8. Counting by either
    // of those would give another result than counting characters.
    const QString emoji = QStringLiteral("😀");
    const QString nineteen(19, QLatin1Char('a')), twenty(20, QLatin1Char('a'));
    // 19 letters and the emoji are 20 characters and fit, although QString::size() says 21. A cut
    // after 20 units would fall between the two halves of the emoji.
    QTest::newRow("an emoji as the 20th character") << nineteen + emoji << nineteen + emoji;
    // The 20 letters fill the column, so the emoji goes altogether and nothing takes its place.
    QTest::newRow("an emoji as the 21st character") << twenty + emoji << twenty;
    // 19 letters and two emoji make 21 characters: the first emoji is the twentieth and stays, the
    // second goes.
    QTest::newRow("an emoji across the cut") << nineteen + emoji + emoji << nineteen + emoji;
    // 19 characters, but 35 bytes in UTF-8. A limit counted in bytes would cut a name that fits.
    QTest::newRow("accented letters composed")
        << QStringLiteral("Ünalüçöşığéèêëàâäåæ") << QStringLiteral("Ünalüçöşığéèêëàâäåæ");
}

// A field's length is counted in characters as the file counts them: an emoji at the limit is
// kept whole or not at all, never cut in half into a '?'.
void TestInterchange::lengthRule()
{
    QFETCH(QString, lastName);
    QFETCH(QString, kept);
    TestDatabase t;
    const QString path = t.appDir() + QStringLiteral("long.csv");
    writeFile(path,
              (QStringLiteral("Last Name,Mobile Phone\r\n") + lastName + QStringLiteral(",6175550001\r\n")).toUtf8());
    const ImportSummary summary = importContacts(t.db, path, QStringLiteral("Long"), true);
    QCOMPARE(t.field(QStringLiteral("Long"), 1, QStringLiteral("LastName")), kept);
    QCOMPARE(summary.shortened.size(), kept == lastName ? 0 : 1);
    // Asks the database itself: SQLite's length() counts characters, so this proves that the
    // stored text is within 20 by the file's own count. The comparison with the bound text shows
    // that it was stored as valid text and not changed on the way back into a QString.
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT length(LastName) <= 20 AND LastName = ?1 FROM %1")
                             .arg(store::quoteIdentifier(store::entryTable(QStringLiteral("Long")))),
                         {kept})
                 .toInt(),
             1);
}

void TestInterchange::hardFilesAreReadToTheirEnd_data()
{
    // The table carries an index and not the contents. All rows are made before the first test
    // runs, so contents here would put each large file in memory at once; the test builds its own
    // when its turn comes.
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < pathological::files().size(); ++i)
        QTest::newRow(pathological::files()[i].name) << int(i);
}

// Files made to be hard on the readers are read to their end, and the summary stays as short as
// any other's. How their time compares with an ordinary file's of the same size is measured in
// the benchmark (Pathological_program beside Pathological_raw), not here.
void TestInterchange::hardFilesAreReadToTheirEnd()
{
    QFETCH(int, index);
    const pathological::File &file = pathological::files()[size_t(index)];
    // 2 MiB. The makers come close to the size asked for and do not have to hit it, so the check
    // below takes anything from 1 MiB up to, but not including, 4 MiB.
    constexpr qsizetype kSize = qsizetype(2) << 20;
    const QByteArray hard = file.make(kSize);
    QVERIFY(hard.size() >= kSize / 2 && hard.size() < 2 * kSize);

    TestDatabase t;
    const QString path = t.appDir() + QLatin1String(file.fileName);
    writeFile(path, hard);
    // A file may end in one of three ways: imported with a short summary, refused for its format
    // with a short message, or refused because the book is full. Another kind of exception is not
    // caught here and so does not pass.
    try {
        const ImportSummary summary = importContacts(t.db, path, QStringLiteral("Hard"), true);
        // The limit does not depend on the file: lists and quoted values must be cut, however many
        // losses the file causes.
        QVERIFY2(summary.text(QStringLiteral("Hard")).size() < 4000,
                 qPrintable(summary.text(QStringLiteral("Hard")).left(4000)));
    } catch (const FormatError &e) {
        // The message may quote a piece of the file, but not a whole line of it, which can be as
        // long as the file itself.
        QVERIFY(e.message().size() < 400);
    } catch (const store::DbError &e) {
        // A full book is the one database error allowed. At 2 MiB, rows averaging under 64 bytes
        // are enough to pass 32,767 entries.
        QCOMPARE(e.message(),
                 QStringLiteral("The phone book is full (32,767 entries).")); // more rows than a book holds
    }
}

void TestInterchange::malformedInputChangesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // Just the start of the reason: the test compares with startsWith, so a message may go on
    // after it, for example with advice.
    QTest::addColumn<QString>("message");

    QTest::newRow("card without END")
        << QStringLiteral("a.vcf")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:C;D;;;\r\n")
        << QStringLiteral("The card that begins on line 5 has no END:VCARD line.");
    // The bytes come from a formula, so each run has the same ones. 7919 is odd, so the values go
    // through all 256 bytes before repeating, and 4096 of them hold each byte, zero included, 16
    // times.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 256);
    QTest::newRow("binary garbage as vCard") << QStringLiteral("b.vcf") << garbage
                                             << QStringLiteral("The file holds binary data: it is not a vCard file.");
    // The same bytes under the other ending: the message has to name the format the file claims to
    // be.
    QTest::newRow("binary garbage as CSV") << QStringLiteral("b.csv") << garbage
                                           << QStringLiteral("The file holds binary data: it is not a CSV file.");
    QTest::newRow("text that is no vCard") << QStringLiteral("c.vcf") << QByteArray("Dear Ann,\nhello\n")
                                           << QStringLiteral("This is not a vCard file: line 1 does not begin a card.");
    // 50 MB of good cards whose last one is cut off: read to the end, and nothing written.
    constexpr qsizetype kMiB = qsizetype(1024) * 1024;
    // The space is reserved first, so that the array does not grow and copy itself again and again
    // on its way to 50 MiB.
    QByteArray large;
    large.reserve(52 * kMiB);
    const QByteArray card("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Surname;Given;;;\r\nTEL;TYPE=HOME:617-555-0100\r\n"
                          "NOTE:a note that makes the card a little longer\r\nEND:VCARD\r\n");
    int cards = 0;
    while (large.size() < 50 * kMiB) {
        large += card;
        ++cards;
    }
    large += "BEGIN:VCARD\r\nN:Last;One;;;\r\n";
    const int lastLine = cards * 6 + 1;
    QTest::newRow("50 MB file") << QStringLiteral("large.vcf") << large
                                << QStringLiteral("The card that begins on line %1 has no END:VCARD line.").arg(lastLine);
    // The header is row 1, which makes the short row number 3. Row and line are both named because
    // they part ways once a quoted cell has line breaks in it.
    QTest::newRow("ragged CSV") << QStringLiteral("r.csv")
                                << QByteArray("Last Name,First Name,Mobile Phone\r\nA,B,5550100\r\nC,D\r\nE,F,5550101\r\n")
                                << QStringLiteral("Row 3 (line 3) has 2 fields; the header row has 3.");
    // The open quote swallows everything to the end of the file, the next row too. The message
    // names the line where the quote begins, as the end of the file would not help to find it.
    QTest::newRow("unclosed quote") << QStringLiteral("q.csv")
                                    << QByteArray("Last Name,Notes\r\nA,\"open\r\nB,x\r\n")
                                    << QStringLiteral("The quote that opens on line 2 is never closed.");
    QTest::newRow("CSV with no known column") << QStringLiteral("n.csv") << QByteArray("alpha,beta\r\n1,2\r\n")
                                              << QStringLiteral("The header row names no column the program knows");
}

void TestInterchange::malformedInputChangesNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Kept"), QStringLiteral("Entry"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175550000"));
    const QString path = t.appDir() + fileName;
    writeFile(path, content);
    content.clear();
    // The hash covers the whole database file, so even a write that was later undone but left a
    // trace in it would show.
    const QByteArray before = fileHash(t.database());
    // Once into the book that exists and once into one to be created. In the second case the
    // tables of the new book must not remain after the refusal.
    for (bool create : {false, true}) {
        const QString book = create ? QStringLiteral("New") : QStringLiteral("Home");
        try {
            importContacts(t.db, path, book, create);
            QFAIL("the file was taken");
        } catch (const FormatError &e) {
            QVERIFY2(e.message().startsWith(fileName + QStringLiteral(" was not imported. ") + message),
                     qPrintable(e.message()));
        }
        QCOMPARE(fileHash(t.database()), before);
        QVERIFY(!t.db.hasTable(store::entryTable(QStringLiteral("New"))));
        QCOMPARE(entryRows(t.db, QStringLiteral("Home")), QStringList{QStringLiteral("1|Kept|Entry||||||||")});
    }
}

void TestInterchange::importAppendsAfterHighestAndKeepsEntries()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 3, QStringLiteral("Three"));
    // The highest EntryID is 9, so the imported entries become 10 and 11. The free IDs 1, 2 and 4
    // to 8 are not filled.
    t.addEntry(QStringLiteral("Home"), 9, QStringLiteral("Nine"));
    t.addNumber(QStringLiteral("Home"), 9, QStringLiteral("6175550009"));
    // The same person again: imported beside the old entry, which stays as it was.
    const QString path = t.appDir() + QStringLiteral("in.vcf");
    // The two spellings in the first card are one number once normalised. It is also the number
    // entry 9 already has, which does not matter: numbers are compared within a card, not across
    // the book.
    writeFile(path, "BEGIN:VCARD\nVERSION:3.0\nN:Nine;;;;\nTEL:617-555-0009\nTEL:(617) 555 0009\nEND:VCARD\n"
                    "BEGIN:VCARD\nVERSION:3.0\nN:Ten;;;;\nEND:VCARD\n");
    const ImportSummary s = importContacts(t.db, path, QStringLiteral("Home"), false);
    QCOMPARE(s.entries, 2);
    QCOMPARE(s.numbers, 1); // the same number twice in one card is one number
    QCOMPARE(entryRows(t.db, QStringLiteral("Home")),
             (QStringList{QStringLiteral("3|Three|||||||||"), QStringLiteral("9|Nine|||||||||"),
                          QStringLiteral("10|Nine|||||||||"), QStringLiteral("11|Ten|||||||||")}));
    // Entry 9 keeps its number with type 1, while the imported copy has 7, as its TEL names no
    // type. Had the import merged the two people, there would be one row here.
    QCOMPARE(numberRows(t.db, QStringLiteral("Home")),
             (QStringList{QStringLiteral("9|6175550009||1|"), QStringLiteral("10|6175550009||7|")}));
}

void TestInterchange::fullBookStopsWithNothingWritten()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    // Only ID 32767 is left after this entry. The first of the three rows would fit and the second
    // would not, so the test shows that a row already added is taken back with the rest.
    t.addEntry(QStringLiteral("Home"), 32766, QStringLiteral("Nearly"));
    const QString path = t.appDir() + QStringLiteral("in.csv");
    writeFile(path, "Last Name,Home Phone\nA,6175550001\nB,6175550002\nC,6175550003\n");
    const QByteArray before = fileHash(t.database());
    try {
        importContacts(t.db, path, QStringLiteral("Home"), false);
        QFAIL("a full book took the entries");
    } catch (const store::DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("The phone book is full (32,767 entries)."));
    }
    // The hash shows that the file is untouched. The two counts below show that this connection
    // sees no leftover rows either.
    QCOMPARE(fileHash(t.database()), before);
    QCOMPARE(t.count(store::entryTable(QStringLiteral("Home"))), 1);
    QCOMPARE(t.count(store::numberTable(QStringLiteral("Home"))), 0);
}

void TestInterchange::cancelKeepsNothing_data()
{
    QTest::addColumn<int>(
        "when"); // 0: before the first byte, 1: with the file read, 2: amid the contacts, 3: before the commit
    QTest::newRow("before the first byte") << 0;
    QTest::newRow("with the file read") << 1;
    QTest::newRow("amid the contacts") << 2;
    QTest::newRow("before the commit") << 3;
}

// Progress is asked from before the first byte is read to just before the commit; Cancel at any
// of those points keeps nothing.
void TestInterchange::cancelKeepsNothing()
{
    QFETCH(int, when);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Kept"));
    QByteArray csv("Last Name,Mobile Phone\n");
    // Enough rows for progress to be asked several times amid the contacts, and fewer than a book
    // holds. The last part runs from 1000 to 9999, so it always has four digits and each number
    // comes to ten: 617, 555 and four more.
    for (int i = 0; i < 20000; ++i)
        csv += "Person" + QByteArray::number(i) + ",617555" + QByteArray::number(1000 + i % 9000) + "\n";
    const QString path = t.appDir() + QStringLiteral("many.csv");
    writeFile(path, csv);
    const QByteArray before = fileHash(t.database());
    for (bool create : {true, false}) {
        const QString book = create ? QStringLiteral("Many") : QStringLiteral("Home");
        QList<int> seen;
        // The import calls this with how far it has come, and returning false cancels it. Reading
        // the file fills the first half of the scale and taking the contacts the second, so done
        // at total / 2 means the file is read, and done at total means that just the commit is
        // left. Each value is noted in seen for the checks below.
        QVERIFY_THROWS_EXCEPTION(Cancelled, importContacts(t.db, path, book, create, [&](int done, int total) {
                                     seen << done;
                                     const bool cancel = (when == 0 && done == 0) || (when == 1 && done == total / 2)
                                         || (when == 2 && done > total / 2 && done < total)
                                         || (when == 3 && done == total);
                                     return !cancel;
                                 }));
        // The first call comes with nothing done, before any reading. The next check holds the
        // progress to rising or standing still, so a progress bar does not jump back between the
        // two halves.
        QCOMPARE(seen.first(), 0);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        // Checked in both rounds: the table of the new book must be gone after a cancel, or the
        // import that creates Many at the end would meet it.
        QVERIFY(!t.db.hasTable(store::entryTable(QStringLiteral("Many"))));
        QCOMPARE(t.count(store::entryTable(QStringLiteral("Home"))), 1);
        QCOMPARE(fileHash(t.database()), before);
    }
    // The same file without cancelling is taken whole.
    QCOMPARE(importContacts(t.db, path, QStringLiteral("Many"), true).entries, 20000);
}

void TestInterchange::normaliseNumbers_data()
{
    QTest::addColumn<QString>("text");
    // Empty means that the text is refused. The test reads the expected outcome from this column,
    // so there is no separate flag for it.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("extension");
    QTest::newRow("formatted") << QStringLiteral("(617) 555-1234") << QStringLiteral("6175551234") << QString();
    QTest::newRow("country code") << QStringLiteral("+1 617 555 1234") << QStringLiteral("6175551234") << QString();
    // Eleven digits with a leading 1 are a ten-digit number with its country code, and the 1 is
    // dropped. The row "eleven without 1" has the same length and is refused.
    QTest::newRow("leading 1") << QStringLiteral("1-617-555-1234") << QStringLiteral("6175551234") << QString();
    QTest::newRow("seven digits") << QStringLiteral("555.1234") << QStringLiteral("5551234") << QString();
    QTest::newRow("x") << QStringLiteral("617-555-1234 x123") << QStringLiteral("6175551234") << QStringLiteral("123");
    QTest::newRow("ext.") << QStringLiteral("617 555 1234 ext. 45") << QStringLiteral("6175551234") << QStringLiteral("45");
    // A whole tel: URI is taken as it stands, with its extension read from the ext parameter.
    QTest::newRow("uri ext") << QStringLiteral("tel:+1-617-555-1234;ext=6") << QStringLiteral("6175551234") << QStringLiteral("6");
    QTest::newRow("other country") << QStringLiteral("+44 20 7946 0958") << QStringLiteral("+442079460958")
                                   << QString();
    // The commas are dialling pauses: what follows them is typed after the call is answered, so 5
    // becomes the extension and not more digits of the number.
    QTest::newRow("other country, pauses")
        << QStringLiteral("+44 20 7946 0958,,5") << QStringLiteral("+442079460958") << QStringLiteral("5");
    // A plus sign and enough digits do not suffice: the calling code must exist.
    QTest::newRow("no such calling code") << QStringLiteral("+999 555 0100") << QString() << QString();
    QTest::newRow("letters") << QStringLiteral("1-800-FLOWERS") << QString() << QString();
    QTest::newRow("too short") << QStringLiteral("12345") << QString() << QString();
    QTest::newRow("eleven without 1") << QStringLiteral("26175551234") << QString() << QString();
    // The number itself is good, but an extension of six digits cannot be held. The whole text is
    // refused rather than the extension being cut to one that would reach someone else.
    QTest::newRow("extension too long") << QStringLiteral("617-555-1234 x123456") << QString() << QString();
}

void TestInterchange::normaliseNumbers()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    QFETCH(QString, extension);
    const NormalisedNumber n = normaliseNumber(text);
    QCOMPARE(n.ok, !number.isEmpty());
    QCOMPARE(n.number, number);
    // For a refused text the extension is compared with itself, so it is left open what a refusal
    // leaves there. Callers have to look at ok first.
    QCOMPARE(n.extension, n.ok ? extension : n.extension);
    // A reason comes with each refusal and with nothing else. The import summary prints it in
    // brackets behind the number.
    QCOMPARE(n.reason.isEmpty(), n.ok);
}

namespace {
// One row per format the program writes, with a file name that suits it.
void formatRows()
{
    // Called from the _data slots, since columns can be added just while Qt Test is building a
    // table. The names must match the QFETCH lines of the tests that share these rows.
    QTest::addColumn<FileFormat>("format");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("vCard 4.0") << FileFormat::VCard4 << QStringLiteral("out.vcf");
    QTest::newRow("vCard 3.0") << FileFormat::VCard3 << QStringLiteral("out.vcf");
    QTest::newRow("CSV") << FileFormat::Csv << QStringLiteral("out.csv");
}
} // namespace

void TestInterchange::roundTrip_data() { formatRows(); }

void TestInterchange::roundTrip()
{
    QFETCH(FileFormat, format);
    QFETCH(QString, fileName);
    TestDatabase t;
    fillVariedBook(t, QStringLiteral("Source"));
    const QString path = t.appDir() + fileName;
    const ExportSummary out = exportContacts(t.db, QStringLiteral("Source"), path, format);
    // The export must write all three entries and all eight numbers. Without this check, a loss on
    // the way out would look like one on the way in.
    QCOMPARE(out.entries, 3);
    QCOMPARE(out.numbers, 8);
    const ImportSummary in = importContacts(t.db, path, QStringLiteral("Copy"), true);
    // The import must find nothing to complain about in the program's own file. A value that came
    // back shortened or refused would show here with its name.
    QVERIFY2(in.everythingTaken(), qPrintable(in.text(QStringLiteral("Copy"))));
    // EntryIDs are new in the new book (1, 2, 3); everything else is the same.
    QStringList expected;
    int id = 0;
    // Everything from the first bar on is kept and the ID before it replaced by a running count,
    // so the row of entry 5 is expected as "3|" with the rest unchanged. This relies on entryRows
    // giving the rows in EntryID order.
    for (const QString &row : entryRows(t.db, QStringLiteral("Source")))
        expected << QString::number(++id) + row.mid(row.indexOf(QLatin1Char('|')));
    QCOMPARE(entryRows(t.db, QStringLiteral("Copy")), expected);
    QStringList numbers = numberRows(t.db, QStringLiteral("Source"));
    // Of the IDs 1, 2 and 5 just the last one changes in the copy. The pattern is anchored and
    // includes the bar, so it cannot touch a 5 inside a phone number.
    for (QString &row : numbers)
        row.replace(QRegularExpression(QStringLiteral("^5\\|")), QStringLiteral("3|"));
    // Both lists are sorted as text in the same way, so that what is compared is the content and
    // not the order.
    numbers.sort();
    QStringList copied = numberRows(t.db, QStringLiteral("Copy"));
    copied.sort();
    QCOMPARE(copied, numbers);
}

void TestInterchange::roundTripWithInternationalNumbers_data()
{
    QTest::addColumn<FileFormat>("format");
    QTest::newRow("vCard 4.0") << FileFormat::VCard4;
    QTest::newRow("vCard 3.0") << FileFormat::VCard3;
}

// A book with numbers of several countries goes out through the program's export, is read by two
// readers that share nothing with it (python3-vobject and khard: each sees every card, name,
// number and e-mail address), and comes back into the program as it was.
void TestInterchange::roundTripWithInternationalNumbers()
{
    QFETCH(FileFormat, format);
    TestDatabase t;
    const QString book = QStringLiteral("World");
    t.addBook(book);
    t.addEntry(book, 1, QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("Lee & Co"));
    t.addEntry(book, 2, QStringLiteral("Sato"), QStringLiteral("Kenji"));
    t.addEntry(book, 3, QStringLiteral("Ångström"), QStringLiteral("Zoë"));
    // The address is set afterwards as the entry was added without one. It is the one e-mail
    // address in the book, and the check on the khard output below looks for it.
    t.db.execute(QStringLiteral("UPDATE %1 SET EMailAddress = 'kenji@example.jp' WHERE EntryID = 2")
                     .arg(store::quoteIdentifier(store::entryTable(book))));
    t.addNumber(book, 1, QStringLiteral("+442079460958"), QString(), 5);
    t.addNumber(book, 1, QStringLiteral("6175551234"), QStringLiteral("12"), 1, QStringLiteral("desk"));
    t.addNumber(book, 1, QStringLiteral("5550111"), QString(), 3);
    t.addNumber(book, 2, QStringLiteral("+81312345678"), QString(), 3);
    t.addNumber(book, 2, QStringLiteral("+33123456789"), QString(), 4);
    t.addNumber(book, 3, QStringLiteral("+46812345678"), QString(), 7, QStringLiteral("Lake house"));
    t.addNumber(book, 3, QStringLiteral("+5511912345678"), QString(), 3);
    const QString path = t.appDir() + QStringLiteral("world.vcf");
    QCOMPARE(exportContacts(t.db, book, path, format).numbers, 7);

    // Each reader's line for a contact holds the stored digits of each of its numbers.
    const QList<QStringList> numbers = {
        {"442079460958", "6175551234", "5550111"}, {"81312345678", "33123456789"}, {"46812345678", "5511912345678"}};
    // The order matches the lists in numbers above, entry by entry. The names are in the form the
    // readers print, first name before last.
    const QStringList names = {"Ann Lee", "Kenji Sato", "Zoë Ångström"};
    for (const char *reader : {"vcard", "khard"}) {
        QProcess p;
        // The script gets the reader to use, the file and the number of cards it should find, and
        // reports a failure through its exit status and standard error.
        p.start(QStringLiteral(ONDREVO_PYTHON),
                {QStringLiteral(ONDREVO_CHECK_EXPORTS), QLatin1String(reader), path, "3"});
        // False if the reader cannot be started as well as when it takes over a minute, so a
        // missing interpreter fails the test here.
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Readers need not list the cards in the file's order, so each contact's line is found
            // by its name. The bar is part of the search, or a name that begins another would
            // match too.
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const QString &l) { return l.startsWith(names[i] + QLatin1Char('|')); });
            QVERIFY2(line != lines.end(), qPrintable(lines.join(QLatin1Char('\n'))));
            // Punctuation and spaces go, so each reader may group the digits as it likes. The bars
            // stay, as they keep neighbouring fields apart: "+1-617-555-1234|555-0111" becomes
            // "16175551234|5550111", and digits at the end of one cannot join those of the next
            // into a number that is not there.
            QString digits;
            for (const QChar c : *line)
                if (c.isDigit() || c == QLatin1Char('|'))
                    digits += c;
            QCOMPARE(line->count(QStringLiteral("tel")) + line->count(QLatin1Char('|')) >= numbers[i].size(), true);
            for (const QString &number : numbers[i])
                QVERIFY2(digits.contains(number),
                         qPrintable(QStringLiteral("%1: %2 not in %3").arg(QLatin1String(reader), number, *line)));
        }
        if (qstrcmp(reader, "khard") == 0)
            QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("kenji@example.jp")));
    }

    const ImportSummary back = importContacts(t.db, path, QStringLiteral("Back"), true);
    QVERIFY2(back.everythingTaken(), qPrintable(back.text(QStringLiteral("Back"))));
    // The source has the IDs 1, 2 and 3 without a gap, the same ones a new book gives, so the rows
    // can be compared without renumbering them.
    QCOMPARE(entryRows(t.db, QStringLiteral("Back")), entryRows(t.db, book));
    QCOMPARE(numberRows(t.db, QStringLiteral("Back")), numberRows(t.db, book));
}

void TestInterchange::fullBookRoundTrip_data()
{
    QTest::addColumn<FileFormat>("format");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("vCard 4.0") << FileFormat::VCard4 << QStringLiteral("full.vcf");
    QTest::newRow("CSV") << FileFormat::Csv << QStringLiteral("full.csv");
}

// The largest book there can be (32,767 entries, three numbers each) out and back in whole.
void TestInterchange::fullBookRoundTrip()
{
    QFETCH(FileFormat, format);
    QFETCH(QString, fileName);
    TestDatabase t;
    t.addBook(QStringLiteral("Full"));
    {
        // One transaction for all 131,068 inserts. Without it SQLite would commit each one
        // separately, which takes far longer. The enclosing block ends the transaction before the
        // export begins.
        store::Transaction tx(t.db);
        const QString entrySql = QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company, Address1, City, "
                                                "State, Zip, EMailAddress, Comment) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)")
                                     .arg(store::quoteIdentifier(store::entryTable(QStringLiteral("Full"))));
        const QString numberSql = QStringLiteral("INSERT INTO %1 (EntryID, PhoneNumber, Extension, PhoneType, Notes) "
                                                 "VALUES (?1,?2,?3,?4,?5)")
                                      .arg(store::quoteIdentifier(store::numberTable(QStringLiteral("Full"))));
        for (int id = 1; id <= 32767; ++id) {
            // The values are made to need care in both formats: a comma in each fifth company, a
            // semicolon and quotes in each comment. The ZIP runs from 02100 to 02899, so it has
            // five digits and a leading zero that a reader must not drop.
            t.db.execute(entrySql, {id, QStringLiteral("Last%1").arg(id % 977), QStringLiteral("First%1").arg(id % 31),
                                    id % 5 ? QString(QLatin1String("")) : QStringLiteral("Firm, %1").arg(id),
                                    QStringLiteral("%1 Main St").arg(id), QStringLiteral("Boston"), QStringLiteral("MA"),
                                    QStringLiteral("0%1").arg(2100 + id % 800), QStringLiteral("p%1@example.com").arg(id),
                                    QStringLiteral("met %1; \"ok\"").arg(1990 + id % 30)});
            // id * 3 + n is different for each number in the book, padded to seven digits: entry 1
            // has 6170000003 to 6170000005, and the last is 6170098303. The first number has the
            // extension, the second the note, and the types are 1 to 3.
            for (int n = 0; n < 3; ++n)
                t.db.execute(numberSql, {id, QStringLiteral("617%1").arg(id * 3 + n, 7, 10, QLatin1Char('0')),
                                         n == 0 ? QString::number(id % 100) : QString(QLatin1String("")), n + 1,
                                         n == 1 ? QStringLiteral("evenings") : QString(QLatin1String(""))});
        }
        tx.commit();
    }
    const QString path = t.appDir() + fileName;
    QCOMPARE(exportContacts(t.db, QStringLiteral("Full"), path, format).entries, 32767);
    const ImportSummary in = importContacts(t.db, path, QStringLiteral("Back"), true);
    QVERIFY(in.everythingTaken());
    QCOMPARE(in.entries, 32767);
    QCOMPARE(in.numbers, 3 * 32767);
    // The source IDs run from 1 to 32,767 without a gap, so the copy gets the same ones and the
    // tables must match row for row.
    QCOMPARE(entryRows(t.db, QStringLiteral("Back")), entryRows(t.db, QStringLiteral("Full")));
    QCOMPARE(numberRows(t.db, QStringLiteral("Back")), numberRows(t.db, QStringLiteral("Full")));
    // The book is full now: one more entry is refused whole.
    const QByteArray before = fileHash(t.database());
    // Back now holds the highest ID there can be, so the first contact already has no place. The
    // file itself is good, as it has just been imported.
    QVERIFY_THROWS_EXCEPTION(store::DbError, importContacts(t.db, path, QStringLiteral("Back"), false));
    QCOMPARE(fileHash(t.database()), before);
}

void TestInterchange::exportIsStableFoldedAndReadByOthers_data()
{
    QTest::addColumn<FileFormat>("format");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("vCard 4.0") << FileFormat::VCard4 << QStringLiteral("out.vcf");
    QTest::newRow("vCard 3.0") << FileFormat::VCard3 << QStringLiteral("out3.vcf");
    QTest::newRow("CSV") << FileFormat::Csv << QStringLiteral("out.csv");
}

void TestInterchange::exportIsStableFoldedAndReadByOthers()
{
    QFETCH(FileFormat, format);
    QFETCH(QString, fileName);
    TestDatabase t;
    fillVariedBook(t, QStringLiteral("Source"));
    const QString path = t.appDir() + fileName;
    exportContacts(t.db, QStringLiteral("Source"), path, format);
    const QByteArray first = readFile(path);
    exportContacts(t.db, QStringLiteral("Source"), path, format);
    QCOMPARE(readFile(path), first); // UIDs and all: the same file every time
    if (format != FileFormat::Csv) {
        // The UID comes from the book's name and the EntryID. The first makes equal IDs in two
        // books differ, as the next line checks; neither changes between exports, so a program
        // that reads the file again can recognise the contact.
        QVERIFY(first.contains(("UID:" + entryUid(QStringLiteral("Source"), 5)).toUtf8()));
        QVERIFY(entryUid(QStringLiteral("Source"), 5) != entryUid(QStringLiteral("Other"), 5));
        // Equal counts mean that each line feed has a carriage return before it, as a vCard line
        // must end in both.
        QCOMPARE(first.count("\r\n"), first.count("\n"));
        // The array is split at the line feed, so the carriage return still belongs to the line,
        // which allows one byte more than the 75. Size counts bytes and not characters, as the
        // folding rule does.
        for (const QByteArray &line : first.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
        // The comparison goes both ways: 4.0 must write its numbers as tel: URIs with the
        // extension as a parameter, and 3.0 must not.
        QCOMPARE(first.contains("tel:+1-617-555-1234;ext=12"), format == FileFormat::VCard4);
        QCOMPARE(first.contains("tel:+44-20-7946-0958;ext=5"), format == FileFormat::VCard4);
    }
    QProcess reader;
    reader.start(QStringLiteral(ONDREVO_PYTHON),
                 {QStringLiteral(ONDREVO_CHECK_EXPORTS), formatName(format), path, QStringLiteral("3")});
    QVERIFY(reader.waitForFinished(60000));
    const QString said = QString::fromUtf8(reader.readAllStandardOutput());
    QVERIFY2(reader.exitCode() == 0, qPrintable(QString::fromUtf8(reader.readAllStandardError())));
    const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // An international number as people write it (in 4.0 as a tel: URI), its note beside it in a CSV cell.
    const QString london = format == FileFormat::VCard4 ? QStringLiteral("tel:+44-20-7946-0958;ext=5")
                                                        : QStringLiteral("+44 20 7946 0958 x5");
    // A CSV cell has no separate place for a note, so it stands behind the number after "; ", the
    // form the import splits again.
    const QString londonField = format == FileFormat::Csv ? london + QStringLiteral("; London office") : london;
    // Entry 5 is the third line, as the file is in EntryID order. The line is split at the bars
    // and one whole part must equal the text, so extra characters around the number would fail.
    QVERIFY2(lines.at(2).split(QLatin1Char('|')).contains(londonField), qPrintable(lines.at(2)));
    if (format == FileFormat::Csv) {
        // The ten parts are the entry's columns in the order the table has them, without the
        // EntryID. Quotes, the backslash and the emoji must come out as they were put in, with the
        // quoting of the CSV undone.
        QCOMPARE(lines.at(0).section(QLatin1Char('|'), 0, 9),
                 QStringLiteral("O'Brien, Jr.|Seán|Smith; Sons \"Ltd\"|1 Main St|Suite 5|Boston|MA|02110-1234|"
                                "sean@example.org|Back\\slash, comma; semi \"quote\" ßüçøé ÆØÅ 漢字 emoji 😀 end"));
    } else {
        // The full name is put together from first and last name, and the comma inside the last
        // name must not be taken for a separator.
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("Seán O'Brien, Jr.|O'Brien, Jr.|Seán|")), qPrintable(lines.at(0)));
        // Entry 2 has no name, and a vCard needs a full name, so its company stands in for it.
        QCOMPARE(lines.at(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("Acme"));
    }
}

void TestInterchange::exportOfTaggedEntriesOnly()
{
    TestDatabase t;
    fillVariedBook(t, QStringLiteral("Source"));
    const QString path = t.appDir() + QStringLiteral("tagged.csv");
    // Entry 2 has four numbers and entry 5 has one, which makes the five expected below. Back in a
    // new book the two are numbered 1 and 2.
    const ExportSummary s = exportContacts(t.db, QStringLiteral("Source"), path, FileFormat::Csv, std::set<int>{2, 5});
    QCOMPARE(s.entries, 2);
    QCOMPARE(s.numbers, 5);
    importContacts(t.db, path, QStringLiteral("Copy"), true);
    QCOMPARE(entryRows(t.db, QStringLiteral("Copy")),
             (QStringList{QStringLiteral("1|||Acme||PO Box 7|||||"), QStringLiteral("2|Żółć|Ünal||||Québec|QC|||x")}));
}

void TestInterchange::exportInEntryIdOrderWhateverTheStoredOrder_data() { formatRows(); }

// Export reads both tables side by side when they are stored in EntryID order, else sorts them:
// books holding the same rows stored in other orders give the same file.
void TestInterchange::exportInEntryIdOrderWhateverTheStoredOrder()
{
    QFETCH(FileFormat, format);
    QFETCH(QString, fileName);
    TestDatabase t;
    fillVariedBook(t, QStringLiteral("Stored"));
    t.addNumber(QStringLiteral("Stored"), 4, QStringLiteral("6175550404")); // no entry 4: not written
    t.addNumber(QStringLiteral("Stored"), 9, QStringLiteral("6175550909")); // nor after the last entry
    // Makes a book with the same rows, inserted in the order given by ORDER BY, so it is the
    // stored order that differs and not the content. The two orders are pasted into the SQL text,
    // as a sort order cannot be bound as a parameter.
    const auto copy = [&](const QString &book, const char *entryOrder, const char *numberOrder) {
        t.addBook(book);
        t.db.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY %3")
                         .arg(store::quoteIdentifier(store::entryTable(book)),
                              store::quoteIdentifier(store::entryTable(QStringLiteral("Stored"))),
                              QLatin1String(entryOrder)));
        t.db.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY %3")
                         .arg(store::quoteIdentifier(store::numberTable(book)),
                              store::quoteIdentifier(store::numberTable(QStringLiteral("Stored"))),
                              QLatin1String(numberOrder)));
    };
    // An entry's numbers keep their order among themselves in every copy: the file lists them so.
    copy(QStringLiteral("Entries backwards"), "EntryID DESC", "rowid");
    // The numbers are turned round entry by entry, and rowid as the second key keeps those of one
    // entry in their old order. Without it the file could rightly differ, as an entry's numbers
    // are listed as stored.
    copy(QStringLiteral("Numbers backwards"), "EntryID", "EntryID DESC, rowid");
    copy(QStringLiteral("Both backwards"), "EntryID DESC", "EntryID DESC, rowid");
    // The UID is made from the book's name: the same name for every copy's file.
    const auto exported = [&](const QString &book, const std::optional<std::set<int>> &only) {
        // Each export goes to the same path and replaces the one before, so the contents are read
        // at once.
        const QString path = t.appDir() + fileName;
        exportContacts(t.db, book, path, format, only);
        QByteArray file = readFile(path);
        // The three UIDs are replaced by fixed words, as they depend on the name of the book. A
        // file that has no UIDs passes through unchanged.
        return file.replace(entryUid(book, 1).toUtf8(), "uid1")
            .replace(entryUid(book, 2).toUtf8(), "uid2")
            .replace(entryUid(book, 5).toUtf8(), "uid5");
    };
    // Once the whole book, once with entry 2 left out. In the second case the numbers of the
    // missing entry have to be passed over, or they would end up with a neighbour.
    for (const std::optional<std::set<int>> &only :
         {std::optional<std::set<int>>(), std::optional<std::set<int>>({1, 5})}) {
        const QByteArray expected = exported(QStringLiteral("Stored"), only);
        // Three entries or the two chosen ones; in a CSV the header line comes on top. Counting
        // line ends works there because no field of this book has a line break in it.
        const int lines = int(only ? only->size() : 3) + (format == FileFormat::Csv ? 1 : 0); // and the header
        QCOMPARE(expected.count(format == FileFormat::Csv ? "\r\n" : "END:VCARD"), lines);
        // The last four digits of the two numbers that have no entry. They stay together however
        // the rest of a number is grouped, so they are found in each format.
        QVERIFY(!expected.contains("0404") && !expected.contains("0909"));
        for (const char *book : {"Entries backwards", "Numbers backwards", "Both backwards"})
            QCOMPARE(exported(QString::fromLatin1(book), only), expected);
    }
}

void TestInterchange::failedExportKeepsOlderFile()
{
    TestDatabase t;
    fillVariedBook(t, QStringLiteral("Source"));
    const QString path = t.appDir() + QStringLiteral("old.vcf");
    writeFile(path, "older contents\n");
    // No book of that name: the export fails before the file is touched.
    QVERIFY_THROWS_EXCEPTION(store::DbError, exportContacts(t.db, QStringLiteral("Missing"), path, FileFormat::VCard4));
    QCOMPARE(readFile(path), QByteArray("older contents\n"));
    // A folder that cannot hold the file.
    const QString blocked = t.regularFile(QStringLiteral("plain")) + QStringLiteral("/out.vcf");
    // The path leads through a plain file as if it were a folder, so opening it fails whatever
    // rights the test runs with. A folder without write permission would not stop a run as root.
    QVERIFY_THROWS_EXCEPTION(FormatError, exportContacts(t.db, QStringLiteral("Source"), blocked, FileFormat::VCard4));
}

namespace {
// A special file of the given kind at path (the socket's descriptor stays open in socketFd);
// false when this machine does not let the test make it.
bool makeSpecial(const QString &kind, const QString &path, int &socketFd)
{
    // The system calls below take the name as bytes in the file system's encoding and not as a
    // QString.
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("FIFO"))
        return ::mkfifo(name.constData(), 0644) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("device")) // a node like /dev/null's, made where a failure would harm nothing
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == QLatin1String("socket")) {
        // Stored through the reference before anything can fail, so the caller can close the
        // descriptor even when this returns false.
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A socket's path has a short fixed limit. A name that fills it leaves no room for the
        // ending zero, so in a deeply nested temporary folder the socket is reported as not made.
        if (socketFd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return false;
        // The name is copied without its ending zero, which is already there, as address was
        // filled with zeros. The bind that follows is what creates the socket's file.
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        return ::bind(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    return false;
}

mode_t modeOf(const QString &path)
{
    // lstat describes a link itself and not what it points to, so a link replaced by a plain file
    // would show. The result has the kind of file as well as the permissions, and is 0 when
    // nothing is there.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}
} // namespace

void TestInterchange::importTakesOnlyAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("FIFO") << "FIFO"
                          << "in.vcf was not imported: it is a FIFO (named pipe), not a file.";
    // The import follows the link to learn the kind but names the path the user gave, in.vcf.
    QTest::newRow("a link to a FIFO") << "link"
                                      << "in.vcf was not imported: it is a FIFO (named pipe), not a file.";
    QTest::newRow("folder") << "folder"
                            << "in.vcf was not imported: it is a folder, not a file.";
    QTest::newRow("socket") << "socket"
                            << "in.vcf was not imported: it is a socket, not a file.";
    // A device the system already has, so no rights are needed to make one. It would give bytes
    // without end if it were read. The message names the last part of the path.
    QTest::newRow("/dev/zero") << "/dev/zero"
                               << "zero was not imported: it is a device, not a file.";
    QTest::newRow("larger than 256 MB")
        << "large"
        << "in.vcf was not imported: it is larger than 256 MB, more than an import reads.";
    // The %1 stands for the full path, which is known just when the test runs and is filled in
    // there.
    QTest::newRow("missing") << "missing"
                             << "Cannot read %1: No such file or directory";
}

// Only a regular file of at most 256 MB is read: anything else is refused at once with its
// reason (a FIFO is opened without waiting for a writer), and the database stays as it was.
void TestInterchange::importTakesOnlyAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    QString path = t.appDir() + QStringLiteral("in.vcf");
    int socketFd = -1;
    // A failed check returns from the test at once; the guard closes the socket on that way out
    // too. The -1 means that no socket was opened.
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (kind == QLatin1String("/dev/zero")) {
        path = kind;
    } else if (kind == QLatin1String("link")) {
        QVERIFY(makeSpecial(QStringLiteral("FIFO"), t.appDir() + QStringLiteral("fifo"), socketFd));
        QVERIFY(QFile::link(t.appDir() + QStringLiteral("fifo"), path));
    } else if (kind == QLatin1String("large")) {
        // Sparse: as large as it says, without the disk space.
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        // One byte over the limit, so the row tests the limit itself and not just some large size.
        QVERIFY(large.resize(kLargestImport + 1));
    } else if (kind != QLatin1String("missing")) {
        // "missing" is the one kind for which nothing is made, as the path has to lead nowhere.
        QVERIFY(makeSpecial(kind, path, socketFd));
    }
    const QByteArray before = fileHash(t.database());
    for (bool create : {true, false}) {
        try {
            importContacts(t.db, path, create ? QStringLiteral("New") : QStringLiteral("Home"), create);
            QFAIL("the import read it");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), message.contains(QLatin1String("%1")) ? message.arg(path) : message);
        }
        QCOMPARE(fileHash(t.database()), before);
        QVERIFY(!t.db.hasTable(store::entryTable(QStringLiteral("New"))));
    }
}

void TestInterchange::exportWritesOnlyAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("FIFO") << "FIFO"
                          << "out.vcf was not written: it is a FIFO (named pipe), not a file.";
    // Here the message names fifo and not out.vcf: the export follows the link first and speaks of
    // the file it would have written.
    QTest::newRow("a link to a FIFO") << "link"
                                      << "fifo was not written: it is a FIFO (named pipe), not a file.";
    QTest::newRow("folder") << "folder"
                            << "out.vcf was not written: it is a folder, not a file.";
    QTest::newRow("socket") << "socket"
                            << "out.vcf was not written: it is a socket, not a file.";
    QTest::newRow("device") << "device"
                            << "out.vcf was not written: it is a device, not a file.";
    QTest::newRow("read-only file") << "read-only"
                                    << "out.vcf was not written: the file is read-only.";
}

// Export writes only where a file belongs: what stands at the path is left as it was, kind,
// mode and contents, and the reason said.
void TestInterchange::exportWritesOnlyAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestDatabase t;
    fillVariedBook(t, QStringLiteral("Source"));
    const QString path = t.appDir() + QStringLiteral("out.vcf");
    int socketFd = -1;
    // Closes the socket on each way out, the skip below included.
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (kind == QLatin1String("link")) {
        QVERIFY(makeSpecial(QStringLiteral("FIFO"), t.appDir() + QStringLiteral("fifo"), socketFd));
        QVERIFY(QFile::link(t.appDir() + QStringLiteral("fifo"), path));
    } else if (kind == QLatin1String("read-only")) {
        writeFile(path, "older contents\n");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else if (!makeSpecial(kind, path, socketFd)) {
        // Making a device node takes rights that an ordinary user lacks. Such a run is skipped and
        // not failed, as it says nothing about the export.
        QSKIP("this machine does not let the test make such a file");
    }
    const mode_t mode = modeOf(path);
    // Just the plain file is read. Opening a FIFO to read would wait for a writer that does not
    // come, and the test would hang.
    const QByteArray contents = kind == QLatin1String("read-only") ? readFile(path) : QByteArray();
    try {
        exportContacts(t.db, QStringLiteral("Source"), path, FileFormat::VCard4);
        QFAIL("the export wrote it");
    } catch (const FormatError &e) {
        QCOMPARE(e.message(), message);
    }
    // The mode includes the kind of file, so this also shows that a FIFO is still a FIFO and a
    // link still a link, and that neither was replaced by a new plain file.
    QCOMPARE(modeOf(path), mode);
    if (kind == QLatin1String("read-only"))
        QCOMPARE(readFile(path), contents);
    // A refused export must leave no temporary file behind either. Hidden files are asked for, and
    // the filter looks for ".out", which out.vcf itself does not contain.
    QCOMPARE(QDir(t.appDir()).entryList(QDir::Hidden | QDir::System | QDir::Files).filter(QStringLiteral(".out")),
             QStringList());
}

// A file the export replaces keeps its mode; one it makes gets the usual mode; a link keeps
// pointing where it did, at the new contents.
void TestInterchange::exportKeepsModeAndLinks()
{
    TestDatabase t;
    fillVariedBook(t, QStringLiteral("Source"));
    const QString kept = t.appDir() + QStringLiteral("kept.vcf");
    writeFile(kept, "older\n");
    QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    exportContacts(t.db, QStringLiteral("Source"), kept, FileFormat::VCard4);
    // The mask leaves out the bits for the kind of file. 0640 is read and write for the owner and
    // read for the group, as set above, and differs from the 0644 a new file would get.
    QCOMPARE(modeOf(kept) & 07777, mode_t(0640));
    QVERIFY(readFile(kept).startsWith("BEGIN:VCARD"));

    // The usual mode of a new file depends on the process's mask, so it is fixed for the test:
    // 0666 without 022 is 0644. It applies to the whole process, so the guard puts the old one
    // back for the tests that follow.
    const mode_t mask = ::umask(022);
    const auto restore = qScopeGuard([&] { ::umask(mask); });
    const QString made = t.appDir() + QStringLiteral("made.csv");
    exportContacts(t.db, QStringLiteral("Source"), made, FileFormat::Csv);
    QCOMPARE(modeOf(made) & 07777, mode_t(0644));

    const QString link = t.appDir() + QStringLiteral("link.vcf");
    QVERIFY(QFile::link(kept, link));
    // The file already has a card from the first export. It is overwritten with other text, and
    // the export through the link uses 3.0, so finding that version can come from nothing but the
    // last export.
    writeFile(kept, "older again\n");
    exportContacts(t.db, QStringLiteral("Source"), link, FileFormat::VCard3);
    // An export that put a new file in place of the link would pass the check on the link's
    // contents, but leave kept.vcf as it was. Hence the link and its target are looked at
    // separately.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readFile(kept).contains("VERSION:3.0"));
    QCOMPARE(modeOf(kept) & 07777, mode_t(0640));
}

namespace {
// Runs the program without a display; the exit status, and what it printed.
int runProgram(const QStringList &args, QString *out = nullptr, QString *err = nullptr,
               const QString &program = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name)); // no display is needed
    p.setProcessEnvironment(env);
    // Without a program given it runs the one under test; the disk test passes another to start it
    // through a shell.
    p.start(program.isEmpty() ? QStringLiteral(ONDREVO_EXE) : program, args);
    p.waitForFinished(120000);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    // A crash gives -1, which no test expects, so it cannot pass for an ordinary exit status.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
} // namespace

void TestInterchange::commandLineSummary_data()
{
    QTest::addColumn<QByteArray>("content");
    // 0 when the file was taken whole and 1 when something was left out, even though the rest was
    // imported.
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("said"); // on standard output

    // UID and REV describe the card and not the person, so leaving them out does not count as a
    // loss and the status stays 0.
    QTest::newRow("taken whole") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\nTEL;TYPE=CELL:617-555-0101\n"
                                               "EMAIL:ray@example.com\nUID:1\nREV:2024\nEND:VCARD\n")
                                 << 0
                                 << QStringList{
                                        "Imported into Book: 1 entries, 1 phone numbers.",
                                        "Phone numbers not imported: 0. Fields shortened: 0. Cards skipped: 0."};
    QTest::newRow("a birthday is something left out")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\nBDAY:1980-01-01\nEND:VCARD\n") << 1
        << QStringList{"Cards skipped: 0.\n1 birthday not kept."};
    // The note takes 58 of the 60 characters, so the second address with its "; " does not fit
    // behind it. It is then reported as not kept, and not cut in the middle.
    QTest::newRow("a second e-mail address without room")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\nNOTE:" + QByteArray(58, 'n')
                      + "\nEMAIL:ray@example.com\nEMAIL:ray@other.example\nEND:VCARD\n")
        << 1 << QStringList{"1 second e-mail address not kept."};
    // The group is counted among the skipped cards and again in the brackets, and is listed with
    // its name and the line it begins on.
    QTest::newRow("a group") << QByteArray("BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:Friends\nEND:VCARD\n"
                                           "BEGIN:VCARD\nVERSION:4.0\nFN:Ann Lee\nEND:VCARD\n")
                             << 1
                             << QStringList{
                                    "Cards skipped: 1 (1 of them a group).",
                                    "the card on line 1: it is a group (Friends), which a phone book cannot hold"};
    // The number is imported without its isub part, so it counts as imported and the part is
    // reported by itself.
    QTest::newRow("a number imported without a part of its text")
        << QByteArray("BEGIN:VCARD\nVERSION:4.0\nN:Ng;Ray;;;\nTEL:tel:+1-617-555-0101;isub=7\nEND:VCARD\n") << 1
        << QStringList{"1 entries, 1 phone numbers.", "1 part of a phone number not kept."};
    // The expected text ends at the opening bracket, so the row asks for a reason without fixing
    // its wording.
    QTest::newRow("a number that is none")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\nTEL:1-800-FLOWERS\nEND:VCARD\n") << 1
        << QStringList{"Ray Ng: 1-800-FLOWERS ("};
    // Ten digits in a text of more than a hundred characters: refused for its length, before any
    // parser works through it.
    QTest::newRow("a number text of over a hundred characters")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\nTEL:617" + QByteArray(100, ' ') + "555-0101\nEND:VCARD\n")
        << 1 << QStringList{"Phone numbers not imported: 1.", "(too long for a phone number)"};
    // Ten thousand numbers that are none, and one of a million characters: counted whole, each
    // listed value cut with its full length said, the list cut after twenty.
    QByteArray hostile = "BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\nNOTE:" + QByteArray(1 << 20, 'x') + "\n";
    // Each text is different, so none can be dropped as a repeat of the one before.
    for (int i = 0; i < 10000; ++i)
        hostile += "TEL:FLOWERS-" + QByteArray::number(i) + "\n";
    // A number of 1,048,576 digits, the 10,001st that is refused. With twenty listed, 10,001 - 20
    // = 9,981 remain for the line "... and 9981 more". The note above, of the same length, is the
    // one field shortened.
    hostile += "TEL:" + QByteArray(1 << 20, '7') + "\nEND:VCARD\n";
    QTest::newRow("hostile values") << hostile << 1
                                    << QStringList{"Phone numbers not imported: 10001. Fields shortened: 1.",
                                                   "... and 9981 more", "(1048576 characters)"};
}

// The command line prints the summary the window shows, counts first and bounded, and ends with
// status 0 only when nothing at all was left out.
void TestInterchange::commandLineSummary()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    // Just a folder: there is no database in it yet, and the program has to make both the file and
    // the book.
    TestDir dir;
    const QString file = dir.appDir() + QStringLiteral("in.vcf");
    writeFile(file, content);
    QString out, err;
    QCOMPARE(runProgram({QStringLiteral("--database"), dir.appDir() + QStringLiteral("cli.mdb"),
                         QStringLiteral("--import"), file, QStringLiteral("--into"), QStringLiteral("Book")},
                        &out, &err),
             status);
    // What was left out belongs to the summary on standard output. Standard error stays empty even
    // when the status is 1, as the import itself did not fail.
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QVERIFY2(out.size() < 4000, qPrintable(out.left(4000)));
    QVERIFY2(out.startsWith(QStringLiteral("Imported into Book: ")), qPrintable(out));
    for (const QString &part : said)
        QVERIFY2(out.contains(part), qPrintable(out));
}

// The messages that name the cause: a full book, a full disk.
void TestInterchange::commandLineCauses()
{
    TestDir dir;
    const QString database = dir.appDir() + QStringLiteral("cli.mdb");
    {
        store::Database db;
        QVERIFY(store::CreateDatabase(db, database));
        store::createPhoneBook(db, QStringLiteral("Full"));
        // A single entry is enough to fill the book, as new entries are numbered after the highest
        // ID and 32767 is the last.
        db.execute(QStringLiteral("INSERT INTO %1 (EntryID, LastName) VALUES (32767, 'Last')")
                       .arg(store::quoteIdentifier(store::entryTable(QStringLiteral("Full")))));
        // The comments alone come to 2,000 × 60 = 120,000 bytes, more than the 64 KiB of the small
        // disk below, so the export must run out of space.
        store::createPhoneBook(db, QStringLiteral("Large"));
        for (int id = 1; id <= 2000; ++id)
            db.execute(QStringLiteral("INSERT INTO %1 (EntryID, LastName, Comment) VALUES (?1, ?2, ?3)")
                           .arg(store::quoteIdentifier(store::entryTable(QStringLiteral("Large")))),
                       {id, QStringLiteral("Name %1").arg(id), QString(60, QLatin1Char('c'))});
    }
    const QString file = dir.appDir() + QStringLiteral("one.csv");
    writeFile(file, "Last Name\nNew\n");
    // Taken after db has gone out of scope, so that nothing of this test's own work on the file is
    // still to come.
    const QByteArray before = fileHash(database);
    QString out, err;
    QCOMPARE(runProgram({QStringLiteral("--database"), database, QStringLiteral("--import"), file,
                         QStringLiteral("--into"), QStringLiteral("Full")},
                        &out, &err),
             1);
    QCOMPARE(err, QStringLiteral("The phone book is full (32,767 entries).\n"));
    QCOMPARE(fileHash(database), before);

    // A disk that is full: a small file system of its own, mounted where only this run sees it.
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const QString small = dir.appDir() + QStringLiteral("small");
    QVERIFY(QDir().mkdir(small));
    // The script ends with 77 when it cannot mount, a status kept for "not possible here" and
    // treated as a skip below. It notes the program's status before cat replaces it, and cat
    // prints what out.vcf holds after the failed export, which is how the test sees a file on a
    // disk that is gone once the shell ends.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=64k tmpfs '%1' || exit 77; echo older > '%1/out.vcf'; "
                       "'%2' --database '%3' --export Large --to '%1/out.vcf'; status=$?; "
                       "cat '%1/out.vcf'; exit $status")
            .arg(small, QStringLiteral(ONDREVO_EXE), database);
    const int status = unshare.isEmpty()
        ? 77
        : runProgram({QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script}, &out, &err,
                     unshare);
    if (status == 77 || (status != 1 && err.contains(QLatin1String("unshare"))))
        QSKIP("this machine lets no test mount a file system of its own");
    QCOMPARE(status, 1);
    QCOMPARE(err,
             QStringLiteral("The disk is full: %1/out.vcf was not written (an older file there is as it was).\n")
                 .arg(small));
    // Standard output has just what cat printed: the older file is whole, and the program itself
    // wrote nothing there.
    QCOMPARE(out, QStringLiteral("older\n"));
}

void TestInterchange::commandLine()
{
    TestDir dir;
    const QString database = dir.appDir() + QStringLiteral("cli.mdb");
    const QString good = dir.appDir() + QStringLiteral("good.csv");
    const QString mixed = dir.appDir() + QStringLiteral("mixed.vcf");
    const QString broken = dir.appDir() + QStringLiteral("broken.vcf");
    writeFile(good, "Last Name,First Name,Mobile Phone\nLee,Ann,617-555-0101\n");
    writeFile(mixed, "BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\nTEL:+999 555 0100\nEND:VCARD\n");
    writeFile(broken, "BEGIN:VCARD\nVERSION:3.0\nN:Ng;Ray;;;\n");
    // Puts the same database before each set of arguments, so the calls build on one another: the
    // later ones find the book and the entries that the earlier ones left. Their order matters.
    auto run = [&](const QStringList &args, QString *out = nullptr, QString *err = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name)); // no display is needed
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ONDREVO_EXE), QStringList{QStringLiteral("--database"), database} + args);
        p.waitForFinished(60000);
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    QString out, err;
    // The book does not exist yet, and --into creates it, without a question as there is no window
    // to ask in.
    QCOMPARE(run({QStringLiteral("--import"), good, QStringLiteral("--into"), QStringLiteral("Friends")}, &out, &err), 0);
    QVERIFY2(out.startsWith(QStringLiteral("Imported into Friends: 1 entries, 1 phone numbers.")), qPrintable(out));
    QVERIFY(err.isEmpty());
    // A number that cannot be held: imported without it, said, and the status says not everything was taken.
    QCOMPARE(run({QStringLiteral("--import"), mixed, QStringLiteral("--into"), QStringLiteral("friends")}, &out, &err), 1);
    QVERIFY2(out.contains(QStringLiteral("Ray Ng: +999 555 0100 (no country has this calling code)")), qPrintable(out));
    // A file that cannot be read gives status 1 as well, but here nothing is imported: standard
    // output stays empty and the reason goes to standard error.
    QCOMPARE(run({QStringLiteral("--import"), broken, QStringLiteral("--into"), QStringLiteral("Friends")}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    QVERIFY2(err.contains(QStringLiteral("has no END:VCARD line")), qPrintable(err));
    const QString exported = dir.appDir() + QStringLiteral("friends.txt");
    // The book is found whatever the case of the letters, and the message gives its name as it was
    // created. The ending .txt says nothing about the format, so --format does. Two entries and
    // one number are expected: the second entry came without its number, and the broken file added
    // nothing.
    QCOMPARE(run({QStringLiteral("--export"), QStringLiteral("FRIENDS"), QStringLiteral("--to"), exported,
                  QStringLiteral("--format"), QStringLiteral("csv")},
                 &out, &err),
             0);
    QVERIFY2(out.contains(QStringLiteral("Exported 2 entries and 1 phone numbers of Friends")), qPrintable(out));
    QVERIFY(readFile(exported).startsWith("LastName,FirstName,"));
    // The export names a path that already has a good file, so the refusal has to come from the
    // unknown book.
    QVERIFY(run({QStringLiteral("--export"), QStringLiteral("Nobody"), QStringLiteral("--to"), exported}, &out, &err) != 0);
    QVERIFY(err.contains(QStringLiteral("There is no phone book Nobody.")));
    // Status 2 is for a command line that is incomplete, apart from the 1 for a file that was
    // refused or not taken whole. The message names the option that is missing.
    QCOMPARE(run({QStringLiteral("--import"), good}, &out, &err), 2);
    QVERIFY(err.contains(QStringLiteral("--into")));
}

// Runs the tests under a QCoreApplication, so they need no display. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestInterchange)
#include "tst_interchange.moc"
