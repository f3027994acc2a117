// The print command: work tables, the report's lines, its pages, and painting to PDF.
#include "Fixture.h"
#include "report/PhoneReport.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"
#include "report/ReportTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QPainter>
#include <QLabel>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QWheelEvent>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace report;

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void nameRule_data();
    void nameRule();
    void linesPerNumberAndComments();
    void accentedNamesSortWithTheirLetters();
    void numberTextInItsColumn_data();
    void numberTextInItsColumn();
    void numbersTableOfAnotherShape_data();
    void numbersTableOfAnotherShape();
    void companyThenNameOrder();
    void secondBookReplacesFirst();
    void pagesRepeatHeadersAndLoseNoLine_data();
    void pagesRepeatHeadersAndLoseNoLine();
    void tableLinesReadAnyPageAsProduced_data();
    void tableLinesReadAnyPageAsProduced();
    void pdfHoldsEveryLineInColumnOrder();
    void previewReachesEveryPage();
    void previewPrintsChosenPages_data();
    void previewPrintsChosenPages();
    void previewSaysWhenPrinterFails();
    void printFitsThePaperChosenInTheDialog_data();
    void printFitsThePaperChosenInTheDialog();
    void printCancelLeavesNoPartialFile_data();
    void printCancelLeavesNoPartialFile();
    void titleInAnyScriptReachesThePdf_data();
    void titleInAnyScriptReachesThePdf();
    void reportFontsDrawEveryCharacter_data();
    void reportFontsDrawEveryCharacter();
    void ruleUnderHeadingsIsTwoPixels_data();
    void ruleUnderHeadingsIsTwoPixels();
    void printRangeReachesThePagesOfTheNewPaper();
    void previewFollowsPageSetup();
    void printHonoursCopiesAndPageOrder_data();
    void printHonoursCopiesAndPageOrder();
};

void TestReport::nameRule_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("name");
    QTest::newRow("company wins") << "Acme" << "Smith" << "John" << "Acme";
    QTest::newRow("last, first") << "" << "Smith" << "John" << "Smith, John";
    QTest::newRow("last only") << " " << "Smith" << "  " << "Smith";
    QTest::newRow("first only") << "" << "" << "John" << "John";
    QTest::newRow("nothing") << "" << "" << "" << "";
}

void TestReport::nameRule()
{
    QFETCH(QString, company);
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, name);
    QCOMPARE(ReportName(company, last, first), name);
}

namespace {
std::vector<ReportLine> produce(TestDatabase &t, const QString &book)
{
    FillReportTables(t.db, book);
    store::PhoneTypeList types;
    types.load(t.db);
    TQRPhoneReport feed(t.db, types);
    return feed.produce(book);
}
} // namespace

void TestReport::linesPerNumberAndComments()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Smith"), QStringLiteral("John"), QString(), QStringLiteral("Boston"));
    t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Comment = 'friend', Address1 = '1 Main St', State = 'MA', Zip = '02138'"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QString(), 2, QStringLiteral("car phone"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175550000"), QString(), 3);
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175559999"), QStringLiteral("12"), 4, QStringLiteral("  "));
    t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Zed"));
    const auto lines = produce(t, QStringLiteral("Home"));
    QCOMPARE(lines.size(), size_t(4)); // three numbers, then one line for the entry without any
    QStringList types, numbers, comments;
    for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(lines[i].name, QStringLiteral("Smith, John"));
        QCOMPARE(lines[i].address, QStringLiteral("1 Main St"));
        QCOMPARE(lines[i].city, QStringLiteral("Boston"));
        QCOMPARE(lines[i].state, QStringLiteral("MA"));
        QCOMPARE(lines[i].zip, QStringLiteral("02138"));
        types << lines[i].phoneType;
        numbers << lines[i].phoneNumber;
        comments << lines[i].comment;
    }
    types.sort();
    QCOMPARE(types, (QStringList{"C:", "C:", "F:"})); // Car and Cellular both show C
    QVERIFY(numbers.contains(QStringLiteral("(617) 555-1234")));
    QVERIFY(comments.contains(QStringLiteral("car phone")));
    QCOMPARE(comments.count(QStringLiteral("friend")), 2); // no notes, or blank notes: the entry's comment
    QCOMPARE(lines[3].name, QStringLiteral("Zed"));
    QCOMPARE(lines[3].phoneType, QString());
    QCOMPARE(lines[3].phoneNumber, QString());
}

// The report orders its entries (company, last name, first name run together) as the window folds
// names: an accented letter with its plain one, no case, digits before letters; a line is named
// by its company when it has one.
void TestReport::accentedNamesSortWithTheirLetters()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    const QStringList names{"Zola", "Éloïse", "adams", "Ñúñez", "İpek", "Čapek", "Ortiz", "Baker"};
    for (int i = 0; i < names.size(); ++i)
        t.addEntry(QStringLiteral("Home"), i + 1, names[i], QString(),
                   names[i] == QLatin1String("Ortiz")       ? QStringLiteral("2nd Street")
                       : names[i] == QLatin1String("Baker") ? QStringLiteral("Émaux")
                                                            : QString(QLatin1String("")));
    QStringList order;
    for (const auto &line : produce(t, QStringLiteral("Home")))
        order << line.name;
    QCOMPARE(order, (QStringList{"2nd Street", "adams", "Čapek", "Éloïse", "Émaux", "İpek", "Ñúñez", "Zola"}));
}

void TestReport::numberTextInItsColumn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ten digits") << "6175551234"
                                << "(617) 555-1234";
    QTest::newRow("seven digits") << "5550111"
                                  << "555-0111";
    QTest::newRow("London") << "+442079460958"
                            << "+44 20 7946 0958";
    QTest::newRow("Rome") << "+390612345678"
                          << "+39 06 1234 5678";
    QTest::newRow("Dublin") << "+35312345678"
                            << "+353 1 234 5678";
    QTest::newRow("Beijing mobile") << "+8613800138000"
                                    << "+86 138 0013 8000";
    QTest::newRow("a value longer than ten: its first ten") << "617555123499"
                                                            << "(617) 555-1234";
}

// Each number reads as the number it is, within the Phone Number column.
void TestReport::numberTextInItsColumn()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Smith"), QStringLiteral("John"));
    t.addNumber(QStringLiteral("Home"), 1, stored, QString(), 5, QStringLiteral("note"));
    const auto lines = produce(t, QStringLiteral("Home"));
    QCOMPARE(lines.size(), size_t(1));
    QCOMPARE(lines[0].phoneNumber, shown);
    const ReportLayout layout(QStringLiteral("Home's Phone Book"), lines, ReportLayout::kReportWidth, 1000);
    const QFontMetricsF metrics(ReportFont(ReportItem::Detail));
    int found = 0;
    for (const ReportItem &item : layout.page(0)) {
        if (item.kind != ReportItem::Detail || item.text != shown)
            continue;
        ++found;
        QVERIFY2(
            metrics.horizontalAdvance(shown) <= item.rect.width(),
            qPrintable(QStringLiteral("%1 px in %2").arg(metrics.horizontalAdvance(shown)).arg(item.rect.width())));
    }
    QCOMPARE(found, 1);
}

void TestReport::numbersTableOfAnotherShape_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::newRow("as the program makes it") << QStringList();
    QTest::newRow("a generated column") << QStringList{QStringLiteral(
        "ALTER TABLE \"PhoneNumbers_Home\" ADD COLUMN Shown TEXT GENERATED ALWAYS AS (PhoneNumber || 'x') VIRTUAL")};
    QTest::newRow("columns in another order")
        << QStringList{QStringLiteral("CREATE TABLE t AS SELECT Notes, PhoneType, Extension, PhoneNumber, EntryID "
                                      "FROM \"PhoneNumbers_Home\""),
                       QStringLiteral("DROP TABLE \"PhoneNumbers_Home\""),
                       QStringLiteral("ALTER TABLE t RENAME TO \"PhoneNumbers_Home\"")};
}

// The numbers are copied for the report whole when their table has the program's shape, and
// column by column when another program changed it.
void TestReport::numbersTableOfAnotherShape()
{
    QFETCH(QStringList, change);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Smith"), QStringLiteral("John"));
    t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QString(), 2, QStringLiteral("car phone"));
    for (const QString &statement : change)
        t.db.execute(statement);
    const auto lines = produce(t, QStringLiteral("Home"));
    QCOMPARE(lines.size(), size_t(1));
    QCOMPARE(lines[0].phoneNumber, QStringLiteral("(617) 555-1234"));
    QCOMPARE(lines[0].phoneType, QStringLiteral("C:"));
    QCOMPARE(lines[0].comment, QStringLiteral("car phone"));
}

void TestReport::companyThenNameOrder()
{
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QString(), QString(), QStringLiteral("Zeta Corp."));
    t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Brown"), QStringLiteral("Anne"), QStringLiteral(""));
    t.addEntry(QStringLiteral("Home"), 3, QStringLiteral("Baker"), QStringLiteral("Tom"), QStringLiteral(""));
    t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET LastName = '', FirstName = '' WHERE EntryID = 1"));
    t.db.execute(QStringLiteral("INSERT INTO \"PhoneBook_Home\" (EntryID, LastName, FirstName) VALUES (4, 'Null', 'Company')"));
    QStringList order; // a null company gives no sort text: it comes first
    for (const ReportLine &l : produce(t, QStringLiteral("Home")))
        order << l.name;
    QCOMPARE(order, (QStringList{"Null, Company", "Baker, Tom", "Brown, Anne", "Zeta Corp."}));
}

void TestReport::secondBookReplacesFirst()
{
    TestDatabase t;
    t.addBook(QStringLiteral("A"));
    t.addBook(QStringLiteral("B"));
    t.addEntry(QStringLiteral("A"), 1, QStringLiteral("FromA"));
    t.addNumber(QStringLiteral("A"), 1, QStringLiteral("1111111111"));
    t.addEntry(QStringLiteral("B"), 1, QStringLiteral("FromB"));
    produce(t, QStringLiteral("A"));
    const auto lines = produce(t, QStringLiteral("B"));
    QCOMPARE(lines.size(), size_t(1));
    QCOMPARE(lines[0].name, QStringLiteral("FromB"));
    QCOMPARE(lines[0].phoneNumber, QString());
    QCOMPARE(t.count(QStringLiteral("ReportNumbers")), 0);
}

void TestReport::pagesRepeatHeadersAndLoseNoLine_data()
{
    QTest::addColumn<double>("pageWidth"); // 96-dpi pixels
    QTest::addColumn<double>("pageHeight");
    QTest::newRow("wider than the bands") << 900.0 << 1000.0;
    QTest::newRow("narrower than the bands") << 700.0 << 1000.0;
    QTest::newRow("landscape") << 1050.0 << 700.0;
}

void TestReport::pagesRepeatHeadersAndLoseNoLine()
{
    QFETCH(double, pageWidth);
    QFETCH(double, pageHeight);
    std::vector<ReportLine> lines(250);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].name = QStringLiteral("Line %1").arg(i);
        lines[i].comment = QStringLiteral("Comment %1").arg(i);
    }
    ReportLayout layout(QStringLiteral("Home's Phone Book"), lines, pageWidth, pageHeight);
    QVERIFY(layout.fit() > 0 && layout.fit() <= 1);
    QVERIFY(layout.pageCount() >= 2);
    QStringList seen;
    for (int p = 0; p < layout.pageCount(); ++p) {
        int titles = 0, headings = 0;
        double lowest = 0;
        for (const ReportItem &item : layout.page(p)) {
            // No band runs off its page, across or down, once the page is drawn to fit.
            QVERIFY(item.rect.bottom() * layout.fit() <= pageHeight);
            QVERIFY(item.rect.right() * layout.fit() <= pageWidth + 1e-9);
            lowest = std::max(lowest, item.rect.bottom());
            if (item.kind == ReportItem::Title) {
                ++titles;
                QCOMPARE(item.text, QStringLiteral("Home's Phone Book"));
                QCOMPARE(item.rect.center().x() * layout.fit(), pageWidth / 2); // centred on the paper
            } else if (item.kind == ReportItem::Heading) {
                ++headings;
            } else if (item.kind == ReportItem::Detail && item.rect.left() == 0) {
                seen << item.text;
            }
        }
        QCOMPARE(titles, 1);
        QCOMPARE(headings, 7);
        if (p + 1 < layout.pageCount()) // a full page has no room left for one more line
            QVERIFY((lowest + ReportLayout::kDetailBand) * layout.fit() > pageHeight);
    }
    // The whole width of the bands is on the paper: the Comment column's end, when narrower.
    QCOMPARE(layout.fit(), std::min(1.0, pageWidth / ReportLayout::kReportWidth));
    QCOMPARE(seen.size(), 250);
    QCOMPARE(seen.first(), QStringLiteral("Line 0"));
    QCOMPARE(seen.last(), QStringLiteral("Line 249"));
}

namespace {
QString lineText(const ReportLine &l)
{
    return QStringList{l.name, l.address, l.city, l.state, l.zip, l.phoneType, l.phoneNumber, l.comment}.join(QLatin1Char('|'));
}

QStringList lineTexts(const std::vector<ReportLine> &lines, size_t first = 0, size_t n = size_t(-1))
{
    QStringList texts;
    for (size_t i = first; i < lines.size() && i - first < n; ++i)
        texts << lineText(lines[i]);
    return texts;
}
} // namespace

void TestReport::tableLinesReadAnyPageAsProduced_data()
{
    QTest::addColumn<int>("perRead");
    QTest::newRow("one line") << 1;
    QTest::newRow("a short page") << 7;
    QTest::newRow("a long page") << 61;
}

// The report read a page at a time, in any order, gives exactly the lines read all at once.
void TestReport::tableLinesReadAnyPageAsProduced()
{
    QFETCH(int, perRead);
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    t.addBook(QStringLiteral("Other"));
    store::Transaction rows(t.db); // one durable commit for the rows below
    for (int i = 1; i <= 120; ++i) {
        t.addEntry(QStringLiteral("Home"), i, QStringLiteral("Last%1").arg(i % 37), QStringLiteral("First%1").arg(i));
        if (i % 4 == 0)
            t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Comment = 'comment' WHERE EntryID = ?1"), {i});
    }
    // Numbers stored out of entry order, 0 to 5 per entry, some with notes.
    for (int i = 120; i >= 1; --i)
        for (int n = 0; n < (i * 7) % 6; ++n)
            t.addNumber(QStringLiteral("Home"), i, QStringLiteral("617555%1").arg(i * 10 + n, 4, 10, QLatin1Char('0')), QString(),
                        n % 7 + 1, n == 1 ? QStringLiteral("note %1").arg(i) : QString());
    t.addEntry(QStringLiteral("Other"), 1, QStringLiteral("Elsewhere"));
    rows.commit();
    produce(t, QStringLiteral("Other")); // the work tables held another book before
    const std::vector<ReportLine> all = produce(t, QStringLiteral("Home"));
    store::PhoneTypeList types;
    types.load(t.db);
    ReportTableLines lines(t.db, types, QStringLiteral("Home"));
    QCOMPARE(lines.title(), QStringLiteral("Home's Phone Book"));
    QCOMPARE(lines.count(), int(all.size()));
    const int reads = (lines.count() + perRead - 1) / perRead;
    // In order, then backwards, then jumping about, then past the end.
    std::vector<int> order;
    order.reserve(2 * size_t(reads) + 6);
    for (int r = 0; r < reads; ++r)
        order.push_back(r);
    for (int r = reads - 1; r >= 0; --r)
        order.push_back(r);
    for (int r : {reads / 2, 0, reads - 1, reads / 3, reads / 3 + 1, reads})
        order.push_back(r);
    for (int r : order) {
        const int first = r * perRead;
        QCOMPARE(lineTexts(lines.read(first, perRead)), lineTexts(all, size_t(first), size_t(perRead)));
    }
}

void TestReport::pdfHoldsEveryLineInColumnOrder()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestDatabase t;
    t.addBook(QStringLiteral("Home"));
    for (int i = 1; i <= 120; ++i) {
        t.addEntry(QStringLiteral("Home"), i, QStringLiteral("Last%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("First"));
        t.addNumber(QStringLiteral("Home"), i, QStringLiteral("617555%1").arg(i, 4, 10, QLatin1Char('0')), QString(), 5,
                    QStringLiteral("note%1").arg(i));
    }
    t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET City = 'Boston', State = 'MA', Zip = '02138', Address1 = '1 Main St'"));
    const auto lines = produce(t, QStringLiteral("Home"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = t.appDir() + QStringLiteral("report.pdf");
    printer.setOutputFileName(pdf);
    const QRect area = printer.pageLayout().paintRectPixels(96);
    ReportLayout layout(QStringLiteral("Home's Phone Book"), lines, area.width(), area.height());
    QVERIFY(layout.pageCount() >= 2);
    QVERIFY(PrintReport(printer, layout, 0, layout.pageCount() - 1));
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QCOMPARE(text.count(QStringLiteral("Home's Phone Book")), layout.pageCount());
    const QRegularExpression row(QStringLiteral("(Last\\d{3}, First)\\s+1 Main St\\s+Boston\\s+MA\\s+02138\\s+H:\\s+\\(617\\) 555-(\\d{4})\\s+note(\\d+)"));
    int found = 0;
    for (auto it = row.globalMatch(text); it.hasNext(); ++found) {
        const auto match = it.next();
        QCOMPARE(match.captured(2).toInt(), match.captured(3).toInt());
    }
    QCOMPARE(found, 120);
    const QString keep = qEnvironmentVariable("ONDREVO_SCREENSHOTS");
    if (!keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/report.pdf"));
}

namespace {
QString entryName(int id) { return QStringLiteral("Name%1").arg(id, 3, 10, QLatin1Char('0')); }

// Detail lines under the title, headings and rule of a page of this printer.
int linesPerPage(const QPrinter &printer)
{
    const QRectF area = PrintableArea(printer.pageLayout());
    return ReportLayout(QString(), std::vector<ReportLine>(), area.width(), area.height()).linesPerPage();
}

// A book in a real file printed as the print command prints it: its report made from the
// file and shown in the preview, over a window standing for the program's.
struct Printing {
    TestDatabase t;
    ScriptedMessages messages;
    QPrinter printer{QPrinter::HighResolution};
    QWidget window;
    Printing() { window.resize(745, 516); }
    // The preview until it is closed.
    void print()
    {
        store::PhoneTypeList types;
        types.load(t.db);
        const auto layout = BookReport(t.db, types, QStringLiteral("Home"), printer.pageLayout());
        TReportPreview preview(*layout, printer, messages, &window);
        preview.exec();
    }
};

// Book Home of n entries, Name001 upwards, and the window shown.
void startWithBook(Printing &f, int entries)
{
    f.t.addBook(QStringLiteral("Home"));
    for (int i = 1; i <= entries; ++i)
        f.t.addEntry(QStringLiteral("Home"), i, entryName(i));
    f.window.show();
}

bool hasInk(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) < 128)
                return true;
    }
    return false;
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// The print command's preview: every produced page can be reached, by button, key and page
// number, and the page shown is painted.
void TestReport::previewReachesEveryPage()
{
    Printing f;
    startWithBook(f, 250);
    const int perPage = linesPerPage(f.printer);
    const int expected = (250 + perPage - 1) / perPage;
    QVERIFY(expected >= 3);
    bool checked = false;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] { preview->reject(); }); // a failed check must not hang the test
        QVERIFY(QTest::qWaitForWindowActive(preview)); // keys reach its shortcuts only then
        auto action = [&](const char *name) { return preview->findChild<QAction *>(QLatin1String(name)); };
        QCOMPARE(preview->pageCount(), expected);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("PageTotal"))->text(), QStringLiteral(" of %1 ").arg(expected));
        QCOMPARE(preview->currentPage(), 0);
        QVERIFY(!action("PriorPage")->isEnabled());
        const QImage first = preview->renderedPage();
        QVERIFY(hasInk(first));

        QTest::keyClick(preview, Qt::Key_PageDown);
        QCOMPARE(preview->currentPage(), 1);
        QVERIFY(preview->renderedPage() != first);
        action("LastPage")->trigger();
        QCOMPARE(preview->currentPage(), expected - 1);
        QVERIFY(!action("NextPage")->isEnabled());
        QVERIFY(!action("LastPage")->isEnabled());
        action("NextPage")->trigger(); // a key press past the end stays on the last page
        QCOMPARE(preview->currentPage(), expected - 1);
        preview->findChild<QSpinBox *>(QStringLiteral("PageNumber"))->setValue(2);
        QCOMPARE(preview->currentPage(), 1);
        QTest::keyClick(preview, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(preview->currentPage(), 0);
        QCOMPARE(preview->renderedPage(), first);

        action("WholePage")->trigger();
        const double whole = preview->zoom();
        action("PageWidth")->trigger();
        QVERIFY(preview->zoom() > whole);
        const double width = preview->zoom();
        action("ZoomIn")->trigger();
        QVERIFY(preview->zoom() > width);
        QVERIFY(!action("PageWidth")->isChecked());
        // With the whole page in view, the wheel turns the page.
        action("WholePage")->trigger();
        QWidget *viewport = preview->findChild<QScrollArea *>()->viewport();
        QWheelEvent down(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &down);
        QCOMPARE(preview->currentPage(), 1);
        const QString keep = qEnvironmentVariable("ONDREVO_SCREENSHOTS");
        if (!keep.isEmpty()) {
            action("PageWidth")->trigger();
            preview->grab().save(keep + QStringLiteral("/preview.png"));
        }
        checked = true;
    });
    f.print();
    QVERIFY(checked);
    QVERIFY(f.messages.said.isEmpty());
}

void TestReport::previewPrintsChosenPages_data()
{
    QTest::addColumn<int>("range"); // QPrinter::PrintRange
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("firstPrinted"); // 0-based; -1: nothing printed
    QTest::addColumn<int>("printedPages");
    QTest::newRow("all pages") << int(QPrinter::AllPages) << 0 << 0 << 0 << 0 << 3;
    QTest::newRow("pages 2 to 3") << int(QPrinter::PageRange) << 0 << 2 << 3 << 1 << 2;
    QTest::newRow("range past the end") << int(QPrinter::PageRange) << 0 << 3 << 9 << 2 << 1;
    QTest::newRow("current page") << int(QPrinter::CurrentPage) << 1 << 0 << 0 << 1 << 1;
}

// Printing from the preview through the real print dialog, to a PDF file.
void TestReport::previewPrintsChosenPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(int, range);
    QFETCH(int, shownPage);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, firstPrinted);
    QFETCH(int, printedPages);
    Printing f;
    startWithBook(f, 1); // for the page count below; the book is refilled
    const int perPage = linesPerPage(f.printer);
    for (int i = 2; i <= 2 * perPage + 1; ++i) // three pages
        f.t.addEntry(QStringLiteral("Home"), i, entryName(i));
    const QString pdf = f.t.appDir() + QStringLiteral("out.pdf");
    f.printer.setOutputFormat(QPrinter::PdfFormat);
    f.printer.setOutputFileName(pdf);
    f.printer.setPrintRange(QPrinter::PrintRange(range));
    f.printer.setFromTo(from, to);
    bool closed = false;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] {
            if (preview->isVisible())
                preview->reject();
        });
        QCOMPARE(preview->pageCount(), 3);
        preview->showPage(shownPage);
        whenModal([](QWidget *dialog) { QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection); });
        preview->findChild<QAction *>(QStringLiteral("Print"))->trigger();
        closed = !preview->isVisible();
    });
    f.print();
    QVERIFY(closed); // printing ends the preview
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(QStringLiteral("Home's Phone Book")), printedPages);
    const QString firstName = entryName(firstPrinted * perPage + 1);
    QVERIFY2(text.contains(firstName), qPrintable(firstName));
    if (firstPrinted > 0)
        QVERIFY(!text.contains(entryName(firstPrinted * perPage)));
    QVERIFY(f.messages.said.isEmpty());
}

// A printer that cannot be opened is said so, and the preview stays open.
void TestReport::previewSaysWhenPrinterFails()
{
    Printing f;
    startWithBook(f, 3);
    f.printer.setOutputFormat(QPrinter::PdfFormat);
    f.printer.setOutputFileName(f.t.regularFile(QStringLiteral("file")) + QStringLiteral("/out.pdf"));
    bool open = false;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] { preview->reject(); });
        QVERIFY(!preview->printPages(0, 0));
        open = preview->isVisible();
    });
    f.print();
    QVERIFY(open);
    QCOMPARE(f.messages.texts(),
             QStringList{
                 QStringLiteral("The report could not be printed: the printer or its output file cannot be opened.")});
}

void TestReport::printFitsThePaperChosenInTheDialog_data()
{
    QTest::addColumn<int>("paper"); // QPageSize::PageSizeId
    QTest::addColumn<int>("orientation");
    QTest::newRow("A4 portrait") << int(QPageSize::A4) << int(QPageLayout::Portrait);
    QTest::newRow("Letter portrait") << int(QPageSize::Letter) << int(QPageLayout::Portrait);
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << int(QPageLayout::Landscape);
}

// The preview is made for A4 portrait; the paper is then changed in the print dialog. Every
// line of the report is on the printed pages once, to the end of its Comment column.
void TestReport::printFitsThePaperChosenInTheDialog()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(int, paper);
    QFETCH(int, orientation);
    Printing f;
    f.t.addBook(QStringLiteral("Home"));
    // Comments as wide as their column allows, so that a cut column loses their last word.
    const QFontMetricsF metrics(ReportFont(ReportItem::Detail));
    auto comment = [&](int id, int n) {
        const QString head = QStringLiteral("L%1-%2 ").arg(id).arg(n), tail = QStringLiteral(" END%1-%2").arg(id).arg(n);
        QString fill;
        while (metrics.horizontalAdvance(head + fill + QLatin1Char('w') + tail) < 214)
            fill += QLatin1Char('w');
        return head + fill + tail;
    };
    QStringList expected; // one key per report line: entry and number
    store::Transaction rows(f.t.db);
    for (int id = 1; id <= 150; ++id) {
        f.t.addEntry(QStringLiteral("Home"), id, entryName(id), QStringLiteral("Ann"));
        f.t.db.execute(QStringLiteral("UPDATE \"PhoneBook_Home\" SET Address1 = '12 Long Street', City = 'Springfield', "
                                      "State = 'MA', Zip = '02138-1234', Comment = ?1 WHERE EntryID = ?2"),
                       {comment(id, 0), id});
        const int numbers = id % 3;
        for (int n = 1; n <= numbers; ++n)
            f.t.addNumber(QStringLiteral("Home"), id, QStringLiteral("617555%1").arg(id * 10 + n, 4, 10, QLatin1Char('0')),
                          QString(), 1, comment(id, n));
        for (int n = numbers ? 1 : 0; n <= numbers; ++n)
            expected << QStringLiteral("%1-%2").arg(id).arg(n);
    }
    rows.commit();
    f.window.show();
    const QString pdf = f.t.appDir() + QStringLiteral("book.pdf");
    f.printer.setOutputFormat(QPrinter::PdfFormat);
    f.printer.setOutputFileName(pdf);
    f.printer.setPageSize(QPageSize(QPageSize::A4));
    f.printer.setPageOrientation(QPageLayout::Portrait);
    int pages = 0;
    bool closed = false;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] {
            if (preview->isVisible())
                preview->reject();
        });
        whenModal([&](QWidget *dialog) {
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            QVERIFY(print);
            // What the dialog's paper settings do: the printer's page layout changes as it is accepted.
            connect(print, qOverload<QPrinter *>(&QPrintDialog::accepted), print, [&] {
                f.printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
                f.printer.setPageOrientation(QPageLayout::Orientation(orientation));
            });
            QMetaObject::invokeMethod(print, "accept", Qt::QueuedConnection);
        });
        preview->findChild<QAction *>(QStringLiteral("Print"))->trigger();
        pages = preview->pageCount();
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("PageTotal"))->text(), QStringLiteral(" of %1 ").arg(pages));
        closed = !preview->isVisible();
    });
    f.print();
    QVERIFY(closed);
    QVERIFY(f.messages.said.isEmpty());
    const QString text = pdfText(pdf);
    const QStringList sheets = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), pages);
    QCOMPARE(text.count(QStringLiteral("Home's Phone Book")), pages);
    QStringList found;
    const QRegularExpression line(QStringLiteral("(Name\\d{3}), Ann\\s.*\\bL(\\d+-\\d+) w+ END(\\d+-\\d+)\\s*$"),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        QCOMPARE(match.captured(2), match.captured(3));
        QCOMPARE(match.captured(1), entryName(match.captured(2).section(QLatin1Char('-'), 0, 0).toInt()));
        found << match.captured(2);
    }
    QCOMPARE(found, expected); // each line once, in the report's order
    const QString keep = qEnvironmentVariable("ONDREVO_SCREENSHOTS");
    if (!keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/paper-%1-%2.pdf").arg(paper).arg(orientation));
}

void TestReport::printCancelLeavesNoPartialFile_data()
{
    QTest::addColumn<int>("cancelAfter"); // pages; 0: never
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("cancelled, new file") << 2 << false;
    QTest::newRow("cancelled, file there") << 3 << true;
    QTest::newRow("printed, file there") << 0 << true;
}

// Cancel in the progress dialog while printing to a file: no file, or the earlier one as it
// was; a finished print replaces the earlier file. Nothing else is left in the folder.
void TestReport::printCancelLeavesNoPartialFile()
{
    QFETCH(int, cancelAfter);
    QFETCH(bool, fileThere);
    Printing f;
    startWithBook(f, 1);
    const int perPage = linesPerPage(f.printer);
    store::Transaction rows(f.t.db);
    for (int i = 2; i <= 6 * perPage; ++i) // six pages
        f.t.addEntry(QStringLiteral("Home"), i, entryName(i));
    rows.commit();
    const QString pdf = f.t.appDir() + QStringLiteral("out.pdf");
    if (fileThere) {
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    const QStringList before = QDir(f.t.appDir()).entryList(QDir::Files | QDir::Hidden);
    f.printer.setOutputFormat(QPrinter::PdfFormat);
    f.printer.setOutputFileName(pdf);
    bool printed = false;
    int seenPages = 0;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] { preview->reject(); });
        QCOMPARE(preview->pageCount(), 6);
        // Runs between the pages, as the window's own events do while it prints.
        QTimer watch;
        connect(&watch, &QTimer::timeout, preview, [&] {
            auto *progress = preview->findChild<QProgressDialog *>(QStringLiteral("PrintProgress"));
            if (!progress)
                return;
            seenPages = std::max(seenPages, progress->value());
            if (cancelAfter && progress->value() == cancelAfter)
                progress->findChild<QPushButton *>()->click();
        });
        watch.start(0);
        printed = preview->printPages(0, 5);
        QVERIFY(preview->isVisible());
    });
    f.print();
    QVERIFY(f.messages.said.isEmpty()); // a cancel is no failure
    QVERIFY(seenPages >= (cancelAfter ? cancelAfter : 5)); // the window went on answering while it printed
    QCOMPARE(printed, cancelAfter == 0);
    QStringList after = QDir(f.t.appDir()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = before;
    if (printed && !fileThere)
        expected << QStringLiteral("out.pdf");
    expected.sort();
    after.sort();
    QCOMPARE(after, expected);
    QFile out(pdf);
    if (!printed && fileThere) {
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("earlier"));
    } else if (printed && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QCOMPARE(pdfText(pdf).count(QStringLiteral("Home's Phone Book")), 6);
    }
}

void TestReport::titleInAnyScriptReachesThePdf_data()
{
    QTest::addColumn<QString>("bookName");
    QTest::newRow("Chinese") << QStringLiteral("山田家");
    QTest::newRow("Japanese kana") << QStringLiteral("やまだ");
    QTest::newRow("Korean") << QStringLiteral("김씨네");
    QTest::newRow("symbols") << QStringLiteral("☎ Calls ☕ ✈");
    QTest::newRow("Latin, CJK and a symbol") << QStringLiteral("Team 東京 ☕");
}

// A book named in a script the report's font lacks prints its name in the title, in fonts
// the PDF carries with it.
void TestReport::titleInAnyScriptReachesThePdf()
{
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (pdffonts.isEmpty())
        QSKIP("pdffonts (poppler-utils) is not installed");
    QFETCH(QString, bookName);
    TestDatabase t;
    t.addBook(bookName);
    t.addEntry(bookName, 1, QStringLiteral("Smith"), QStringLiteral("Ann"));
    store::PhoneTypeList types;
    types.load(t.db);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = t.appDir() + QStringLiteral("title.pdf");
    printer.setOutputFileName(pdf);
    const auto layout = BookReport(t.db, types, bookName, printer.pageLayout());
    QVERIFY(PrintReport(printer, *layout, 0, 0));
    // Qt's PDF writer names a glyph by the lowest code point that shows it, so an ideograph
    // such as 山 reads back as the Kangxi radical ⼭ drawn by the same glyph; NFKC folds them.
    const QString text = pdfText(pdf).normalized(QString::NormalizationForm_KC);
    QVERIFY2(text.contains(bookName + QStringLiteral("'s Phone Book")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("Smith, Ann")));
    QProcess fonts;
    fonts.start(pdffonts, {pdf});
    QVERIFY(fonts.waitForFinished(30000));
    const QStringList rows =
        QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(rows.size() > 2);                // a heading, a rule, then one row per font
    for (const QString &row : rows.mid(2)) { // ... emb sub uni object ID: embedded is fifth from the end
        const QStringList fields = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(fields.size() > 5 && fields.at(fields.size() - 5) == QLatin1String("yes"), qPrintable(row));
    }
}

void TestReport::reportFontsDrawEveryCharacter_data()
{
    QTest::addColumn<QString>("text"); // no blanks: every character has ink
    QTest::newRow("emoji past the first plane") << QStringLiteral("Friends📞🎉");
    QTest::newRow("symbols") << QStringLiteral("☎☕✈");
    QTest::newRow("Chinese") << QStringLiteral("山田家");
    QTest::newRow("Korean") << QStringLiteral("김씨네");
    QTest::newRow("accented Latin") << QStringLiteral("ÉloïseČapekÑúñezİpek");
    QTest::newRow("Greek and Cyrillic") << QStringLiteral("ΕλένηИванов");
}

// Each character of a name comes out of a font that draws it in outlines, for the title and the
// detail lines alike: a glyph from a colour bitmap font has no outline and prints blank in a PDF.
void TestReport::reportFontsDrawEveryCharacter()
{
    QFETCH(QString, text);
    for (const ReportItem::Kind kind : {ReportItem::Title, ReportItem::Detail}) {
        QTextLayout line(text, ReportFont(kind));
        line.beginLayout();
        line.createLine();
        line.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            for (const quint32 glyph : run.glyphIndexes()) {
                ++glyphs;
                QVERIFY2(glyph != 0 && !font.pathForGlyph(glyph).isEmpty(),
                         qPrintable(QStringLiteral("%1, glyph %2").arg(font.familyName()).arg(glyph)));
            }
        }
        QVERIFY(glyphs > 0);
    }
}

void TestReport::ruleUnderHeadingsIsTwoPixels_data()
{
    QTest::addColumn<double>("scale"); // device pixels per report pixel
    QTest::newRow("screen") << 1.0;
    QTest::newRow("zoomed preview") << 2.0;
    QTest::newRow("1200 dpi printer") << 12.5;
}

// The rule under the column headings is a line 2 report pixels thick, from left 4 to 814 (the
// width of its shape), between the headings and the first line: no bar.
void TestReport::ruleUnderHeadingsIsTwoPixels()
{
    QFETCH(double, scale);
    const ReportLayout layout(QStringLiteral("Home's Phone Book"), std::vector<ReportLine>(1), 900, 1000);
    QImage page(QSize(int(900 * scale), int((ReportLayout::kHeaderHeight + 20) * scale)), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing); // as the preview paints
        PaintReportPage(painter, layout, 0, scale);
    }
    auto inked = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // Below the headings' text and above the first detail line: only the rule has ink there.
    const int top = int((ReportLayout::kTitleBand + ReportLayout::kHeadingBand) * scale);
    const int bottom = int(ReportLayout::kHeaderHeight * scale);
    auto rows = [&](int x) {
        QList<int> found;
        for (int y = top; y < bottom; ++y)
            if (inked(x, y))
                found << y;
        return found;
    };
    const QList<int> middle = rows(int(400 * scale));
    QCOMPARE(middle.size(), qRound(2 * scale));
    QCOMPARE(middle.last() - middle.first() + 1, middle.size()); // one solid line
    QCOMPARE(rows(int(5 * scale)), middle);
    QCOMPARE(rows(int(813 * scale)), middle);
    QVERIFY(rows(int(3 * scale) - 1).isEmpty());
    QVERIFY(rows(int(815 * scale)).isEmpty());
}

namespace {
// The print dialog's options, shown as a person opens them.
QWidget *printOption(QPrintDialog *dialog, const char *name)
{
    auto *more = dialog->findChild<QPushButton *>(QStringLiteral("collapseButton"));
    if (more && more->isVisible() && !dialog->findChild<QWidget *>(QStringLiteral("copies"))->isVisible())
        QTest::mouseClick(more, Qt::LeftButton);
    return dialog->findChild<QWidget *>(QLatin1String(name));
}

// Types a number into a spin box of a dialog, as a person does: all its text selected, then the digits.
void typeNumber(QWidget *box, int n)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(n));
}

// The first name on each printed sheet, as the page of the report it starts (0-based).
QList<int> printedPages(const QString &pdf, int perPage)
{
    QList<int> pages;
    const QRegularExpression name(QStringLiteral("Name(\\d{3})"));
    for (const QString &sheet : pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
        const auto match = name.match(sheet);
        pages << (match.hasMatch() ? (match.captured(1).toInt() - 1) / perPage : -1);
    }
    return pages;
}
} // namespace

// The preview is made for A4 portrait; in the print dialog the paper becomes A5 landscape, which
// has more pages, and a range past the old last page is typed: it is printed, as the pages of A5.
void TestReport::printRangeReachesThePagesOfTheNewPaper()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    Printing f;
    startWithBook(f, 1);
    f.printer.setPageSize(QPageSize(QPageSize::A5));
    f.printer.setPageOrientation(QPageLayout::Landscape);
    const int perPage = linesPerPage(f.printer);
    f.printer.setPageSize(QPageSize(QPageSize::A4));
    f.printer.setPageOrientation(QPageLayout::Portrait);
    const int a4PerPage = linesPerPage(f.printer);
    const int entries = 300;
    store::Transaction rows(f.t.db);
    for (int i = 2; i <= entries; ++i)
        f.t.addEntry(QStringLiteral("Home"), i, entryName(i));
    rows.commit();
    const int a4Pages = (entries + a4PerPage - 1) / a4PerPage, a5Pages = (entries + perPage - 1) / perPage;
    QVERIFY(a5Pages > a4Pages + 2);
    const int from = a4Pages + 2, to = a5Pages; // 1-based, as typed
    const QString pdf = f.t.appDir() + QStringLiteral("a5.pdf");
    f.printer.setOutputFormat(QPrinter::PdfFormat);
    f.printer.setOutputFileName(pdf);
    int pages = 0;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] {
            if (preview->isVisible())
                preview->reject();
        });
        QCOMPARE(preview->pageCount(), a4Pages);
        whenModal([&](QWidget *dialog) {
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            QVERIFY(print);
            const auto acceptAnyway =
                qScopeGuard([print] { QMetaObject::invokeMethod(print, "accept", Qt::QueuedConnection); });
            QTest::mouseClick(printOption(print, "printRange"), Qt::LeftButton);
            typeNumber(printOption(print, "to"), to);
            typeNumber(printOption(print, "from"), from);
            QCOMPARE(qobject_cast<QSpinBox *>(printOption(print, "to"))->value(), to);
            QCOMPARE(qobject_cast<QSpinBox *>(printOption(print, "from"))->value(), from);
            // What the dialog's paper settings do: the printer's page layout changes as it is accepted.
            connect(print, qOverload<QPrinter *>(&QPrintDialog::accepted), print, [&] {
                f.printer.setPageSize(QPageSize(QPageSize::A5));
                f.printer.setPageOrientation(QPageLayout::Landscape);
            });
        });
        preview->findChild<QAction *>(QStringLiteral("Print"))->trigger();
        pages = preview->pageCount();
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("PageTotal"))->text(),
                 QStringLiteral(" of %1 ").arg(pages));
    });
    f.print();
    QVERIFY(f.messages.said.isEmpty());
    QCOMPARE(pages, a5Pages);
    QList<int> expected;
    for (int page = from - 1; page < to; ++page)
        expected << page;
    QCOMPARE(printedPages(pdf, perPage), expected);
}

// Page Setup in the preview lays the report out for the paper chosen there: the page count, the
// page number's range and the last page shown are those of the new paper.
void TestReport::previewFollowsPageSetup()
{
    Printing f;
    startWithBook(f, 300);
    f.printer.setPageSize(QPageSize(QPageSize::A5));
    f.printer.setPageOrientation(QPageLayout::Landscape);
    const int a5Pages = (300 + linesPerPage(f.printer) - 1) / linesPerPage(f.printer);
    f.printer.setPageSize(QPageSize(QPageSize::A4));
    f.printer.setPageOrientation(QPageLayout::Portrait);
    const int a4Pages = (300 + linesPerPage(f.printer) - 1) / linesPerPage(f.printer);
    QVERIFY(a5Pages > a4Pages);
    bool checked = false;
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] { preview->reject(); });
        QCOMPARE(preview->pageCount(), a4Pages);
        bool setUp = false;
        whenModal([&](QWidget *dialog) {
            const auto acceptAnyway =
                qScopeGuard([dialog] { QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection); });
            auto *size = dialog->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
            QVERIFY(size);
            const int a5 = size->findData(QVariant::fromValue(QPageSize(QPageSize::A5)));
            QVERIFY(a5 >= 0);
            size->setFocus();
            size->setCurrentIndex(a5);
            auto *landscape = dialog->findChild<QRadioButton *>(QStringLiteral("landscape"));
            QVERIFY(landscape && landscape->isVisible());
            landscape->click();
            setUp = true;
        });
        preview->findChild<QAction *>(QStringLiteral("PageSetup"))->trigger();
        QVERIFY(setUp);
        QCOMPARE(f.printer.pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(f.printer.pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(preview->pageCount(), a5Pages);
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("PageTotal"))->text(),
                 QStringLiteral(" of %1 ").arg(a5Pages));
        auto *number = preview->findChild<QSpinBox *>(QStringLiteral("PageNumber"));
        QCOMPARE(number->maximum(), a5Pages);
        QVERIFY(QTest::qWaitForWindowActive(preview)); // keys reach its shortcuts only then
        QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(preview->currentPage(), a5Pages - 1);
        QCOMPARE(number->value(), a5Pages);
        QVERIFY(hasInk(preview->renderedPage()));
        checked = true;
    });
    f.print();
    QVERIFY(checked);
    QVERIFY(f.messages.said.isEmpty());
}

void TestReport::printHonoursCopiesAndPageOrder_data()
{
    QTest::addColumn<int>("from"); // 1-based; 0: all pages
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QList<int>>("sheets"); // the report's page on each printed sheet, 0-based
    QTest::newRow("one copy") << 0 << 0 << 1 << false << false << QList<int>{0, 1, 2};
    QTest::newRow("reversed") << 0 << 0 << 1 << false << true << QList<int>{2, 1, 0};
    QTest::newRow("two copies, collated") << 0 << 0 << 2 << true << false << QList<int>{0, 1, 2, 0, 1, 2};
    QTest::newRow("two copies, not collated") << 0 << 0 << 2 << false << false << QList<int>{0, 0, 1, 1, 2, 2};
    QTest::newRow("two copies reversed, collated") << 0 << 0 << 2 << true << true << QList<int>{2, 1, 0, 2, 1, 0};
    QTest::newRow("pages 2 to 3 reversed, three copies")
        << 2 << 3 << 3 << false << true << QList<int>{2, 2, 2, 1, 1, 1};
}

// Copies and Reverse as set in the print dialog, printing to a PDF file (which makes no copies
// of its own): the sheets come out in the order and number asked for.
void TestReport::printHonoursCopiesAndPageOrder()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, reverse);
    QFETCH(QList<int>, sheets);
    Printing f;
    startWithBook(f, 1);
    const int perPage = linesPerPage(f.printer);
    for (int i = 2; i <= 2 * perPage + 1; ++i) // three pages
        f.t.addEntry(QStringLiteral("Home"), i, entryName(i));
    const QString pdf = f.t.appDir() + QStringLiteral("copies.pdf");
    f.printer.setOutputFormat(QPrinter::PdfFormat);
    f.printer.setOutputFileName(pdf);
    whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TReportPreview *>(w);
        QVERIFY(preview);
        const auto closeAnyway = qScopeGuard([preview] {
            if (preview->isVisible())
                preview->reject();
        });
        QCOMPARE(preview->pageCount(), 3);
        whenModal([&](QWidget *dialog) {
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            QVERIFY(print);
            const auto acceptAnyway =
                qScopeGuard([print] { QMetaObject::invokeMethod(print, "accept", Qt::QueuedConnection); });
            if (from) {
                QTest::mouseClick(printOption(print, "printRange"), Qt::LeftButton);
                typeNumber(printOption(print, "to"), to);
                typeNumber(printOption(print, "from"), from);
            }
            QWidget *count = printOption(print, "copies");
            QVERIFY(count->isEnabled());
            typeNumber(count, copies);
            auto *collated = qobject_cast<QCheckBox *>(printOption(print, "collate"));
            if (collated->isChecked() != collate)
                QTest::mouseClick(collated, Qt::LeftButton);
            auto *reversed = qobject_cast<QCheckBox *>(printOption(print, "reverse"));
            if (reversed->isChecked() != reverse)
                QTest::mouseClick(reversed, Qt::LeftButton);
        });
        preview->findChild<QAction *>(QStringLiteral("Print"))->trigger();
    });
    f.print();
    QVERIFY(f.messages.said.isEmpty());
    QCOMPARE(f.printer.copyCount(), copies);
    QCOMPARE(printedPages(pdf, perPage), sheets);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
