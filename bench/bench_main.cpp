// Each figure of the program beside a raw-SQLite reference doing the same work with
// hand-written prepared statements, in the same run. Pairs are named <Figure>/program and
// <Figure>/raw; bench/table.py turns a JSON run into the README's table.
#include "FullBook.h"
#include "phones/PhoneFormat.h"
#include "phones/PhoneList.h"
#include "app/Main.h"
#include "interchange/Interchange.h"
#include "report/PhoneReport.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"
#include "report/ReportTables.h"
#include "store/Maintenance.h"
#include "transfer/Transfer.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

class QuietMessages : public store::Messages {
public:
    void information(const QString &) override {}
    void error(const QString &text) override { qWarning("%s", qPrintable(text)); }
    bool yesNo(const QString &) override { return true; }
    bool okCancel(const QString &) override { return true; }
};

const QString kBig = QString::fromLatin1(FullBook::kBig);
const QString kSecond = QString::fromLatin1(FullBook::kSecond);

struct Program {
    QuietMessages messages;
    std::unique_ptr<TMain> main;
    TPhoneBook *book = nullptr;
    explicit Program(const QString &dir, bool openBig = true)
    {
        main = std::make_unique<TMain>(dir, &messages);
        if (openBig)
            book = TPhoneBook::Open(*main, kBig);
    }
};

// The raw reference: one connection with the program's durability settings.
struct Raw {
    sqlite3 *db = nullptr;
    std::vector<sqlite3_stmt *> statements;
    explicit Raw(const QString &dir)
    {
        sqlite3_open_v2((dir + store::kDatabaseFile).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16384;", nullptr, nullptr,
                     nullptr);
    }
    ~Raw()
    {
        for (auto *s : statements)
            sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
        statements.push_back(s);
        return s;
    }
    void exec(const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Reads every column of every row, as showing them would.
    static int readAll(sqlite3_stmt *s)
    {
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        sqlite3_reset(s);
        return rows;
    }
};

#define ROW_COLUMNS "rowid, EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, Comment, EMailAddress"
const char *kFirstSql = "SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" ORDER BY LastName, FirstName, Company, rowid LIMIT 1";
const char *kNumbersSql = "SELECT EntryID, PhoneNumber, Extension, PhoneType, Notes FROM \"PhoneNumbers_Contacts\" "
                          "WHERE EntryID = ?1 ORDER BY EntryID, rowid";

// What showing an entry costs outside the database: the same ten boxes and list the window has.
struct RawView {
    QWidget window;
    QLineEdit *boxes[10];
    QListWidget *list;
    RawView()
    {
        for (auto &b : boxes)
            b = new QLineEdit(&window);
        list = new QListWidget(&window);
        list->setFont(PhoneListFont());
    }
};

RawView &rawView()
{
    static RawView view;
    return view;
}

QString columnText(sqlite3_stmt *s, int c)
{
    const unsigned char *text = sqlite3_column_text(s, c);
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// Shows one entry the raw way: the row (rowid, EntryID, ten fields) is current in `row`; its numbers follow.
void rawShow(sqlite3_stmt *numbers, sqlite3_stmt *row)
{
    RawView &view = rawView();
    for (int i = 0; i < 10; ++i)
        view.boxes[i]->setText(columnText(row, i + 2));
    sqlite3_bind_int(numbers, 1, sqlite3_column_int(row, 1));
    view.list->clear();
    static const char *types[] = {"", "Business", "Car", "Cellular", "Fax", "Home", "Pager", "Other"};
    while (sqlite3_step(numbers) == SQLITE_ROW) {
        const int type = sqlite3_column_int(numbers, 3);
        view.list->addItem(PhoneListLine(QString::fromLatin1(types[type >= 0 && type < 8 ? type : 0]),
                                         FormatPhoneNumber(columnText(numbers, 1)), FormatExtension(columnText(numbers, 2)),
                                         columnText(numbers, 4)));
    }
    sqlite3_reset(numbers);
}

void Open_program(benchmark::State &state)
{
    Program p(FullBook::templateDir(FullBook::entries()), false);
    for (auto _ : state) {
        TPhoneBook *book = TPhoneBook::Open(*p.main, kBig);
        benchmark::DoNotOptimize(book);
        state.PauseTiming();
        p.main->CloseAll1Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void Open_raw(benchmark::State &state)
{
    Raw raw(FullBook::templateDir(FullBook::entries()));
    for (auto _ : state) {
        RawView window; // a window of the same boxes, as opening makes one
        sqlite3_stmt *first = raw.prepare(kFirstSql);
        sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
        sqlite3_step(first);
        rawShow(numbers, first);
        sqlite3_reset(first);
        state.PauseTiming();
        for (auto *s : raw.statements)
            sqlite3_finalize(s);
        raw.statements.clear();
        state.ResumeTiming();
    }
}

void Step_program(benchmark::State &state)
{
    const bool forward = state.range(0) == 1;
    Program p(FullBook::templateDir(FullBook::entries()));
    forward ? p.book->MoveToFirst() : p.book->MoveToLast();
    int n = 0;
    for (auto _ : state) {
        forward ? p.book->MoveToNext() : p.book->MoveToPrior();
        if (++n % (FullBook::entries() - 2) == 0) {
            state.PauseTiming();
            forward ? p.book->MoveToFirst() : p.book->MoveToLast();
            state.ResumeTiming();
        }
    }
}

void Step_raw(benchmark::State &state)
{
    const bool forward = state.range(0) == 1;
    Raw raw(FullBook::templateDir(FullBook::entries()));
    sqlite3_stmt *edge = raw.prepare(forward ? kFirstSql
                                             : "SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" ORDER BY LastName DESC, "
                                               "FirstName DESC, Company DESC, rowid DESC LIMIT 1");
    sqlite3_stmt *step = raw.prepare(
        forward ? "SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" WHERE (LastName, FirstName, Company, rowid) > (?1, ?2, ?3, ?4) "
                  "ORDER BY LastName, FirstName, Company, rowid LIMIT 1"
                : "SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" WHERE (LastName, FirstName, Company, rowid) < (?1, ?2, ?3, ?4) "
                  "ORDER BY LastName DESC, FirstName DESC, Company DESC, rowid DESC LIMIT 1");
    sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
    std::string key[3];
    sqlite3_int64 rowid = 0;
    auto take = [&](sqlite3_stmt *s) {
        if (sqlite3_step(s) != SQLITE_ROW)
            return false;
        rowid = sqlite3_column_int64(s, 0);
        for (int i = 0; i < 3; ++i)
            key[i] = reinterpret_cast<const char *>(sqlite3_column_text(s, i == 0 ? 2 : i == 1 ? 3 : 4));
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        rawShow(numbers, s);
        sqlite3_reset(s);
        return true;
    };
    take(edge);
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_text(step, i + 1, key[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(step, 4, rowid);
        if (!take(step)) {
            sqlite3_reset(step);
            take(edge);
        }
    }
}

const char *kPrefixes[] = {"S", "Sm", "Smi", "J", "Jo", "Joh", "W", "Wi", "Br", "Ga", "M", "Mi", "Da", "Ro", "T", "Ta"};

void Search_program(benchmark::State &state)
{
    Program p(FullBook::templateDir(FullBook::entries()));
    TPhoneSearch *search = p.main->PhoneSearch;
    search->FormShow();
    size_t i = 0;
    for (auto _ : state) {
        search->edtSearch->setText(QString::fromLatin1(kPrefixes[i++ % std::size(kPrefixes)]));
        search->edtSearchKeyUp();
    }
}

void Search_raw(benchmark::State &state)
{
    Raw raw(FullBook::templateDir(FullBook::entries()));
    sqlite3_stmt *seek = raw.prepare("SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" WHERE LastName >= ?1 "
                                     "ORDER BY LastName, FirstName, Company, rowid LIMIT 1");
    sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
    size_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(seek, 1, kPrefixes[i++ % std::size(kPrefixes)], -1, SQLITE_STATIC);
        if (sqlite3_step(seek) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(seek); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(seek, c));
            rawShow(numbers, seek);
        }
        sqlite3_reset(seek);
    }
}

void Add_program(benchmark::State &state)
{
    Program p(FullBook::freshCopy(FullBook::entries()));
    p.book->DeleteEntry(FullBook::entries()); // frees the highest EntryID for the new entries
    for (auto _ : state) {
        p.book->AddEntry();
        state.PauseTiming();
        p.book->DeleteEntry(p.book->CurrentEntryID);
        p.book->MoveToFirst();
        state.ResumeTiming();
    }
}

void Add_raw(benchmark::State &state)
{
    Raw raw(FullBook::freshCopy(FullBook::entries()));
    raw.exec("DELETE FROM \"PhoneBook_Contacts\" WHERE EntryID = (SELECT max(EntryID) FROM \"PhoneBook_Contacts\")");
    sqlite3_stmt *max = raw.prepare("SELECT max(EntryID) FROM \"PhoneBook_Contacts\"");
    sqlite3_stmt *insert = raw.prepare("INSERT INTO \"PhoneBook_Contacts\" (EntryID, Company, LastName, FirstName) VALUES (?1, '', '', '')");
    sqlite3_stmt *remove = raw.prepare("DELETE FROM \"PhoneBook_Contacts\" WHERE EntryID = ?1");
    for (auto _ : state) {
        sqlite3_step(max);
        const int id = sqlite3_column_int(max, 0) + 1;
        sqlite3_reset(max);
        sqlite3_bind_int(insert, 1, id);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        state.PauseTiming();
        sqlite3_bind_int(remove, 1, id);
        sqlite3_step(remove);
        sqlite3_reset(remove);
        state.ResumeTiming();
    }
}

void Undo_program(benchmark::State &state)
{
    Program p(FullBook::freshCopy(FullBook::entries()));
    for (auto _ : state)
        p.book->UndoEntryChanges();
}

void Undo_raw(benchmark::State &state)
{
    Raw raw(FullBook::freshCopy(FullBook::entries()));
    sqlite3_stmt *first = raw.prepare(kFirstSql);
    sqlite3_step(first);
    const sqlite3_int64 rowid = sqlite3_column_int64(first, 0);
    std::vector<std::string> values;
    for (int c = 2; c < 12; ++c) {
        const unsigned char *text = sqlite3_column_text(first, c);
        values.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
    }
    const int id = sqlite3_column_int(first, 1);
    sqlite3_reset(first);
    sqlite3_stmt *update = raw.prepare("UPDATE \"PhoneBook_Contacts\" SET LastName = ?1, FirstName = ?2, Company = ?3, "
                                       "Address1 = ?4, Address2 = ?5, City = ?6, State = ?7, Zip = ?8, Comment = ?9, "
                                       "EMailAddress = ?10 WHERE rowid = ?11");
    sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            sqlite3_bind_text(update, i + 1, values[size_t(i)].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(update, 11, rowid);
        sqlite3_step(update);
        sqlite3_reset(update);
        for (int i = 0; i < 10; ++i)
            rawView().boxes[i]->setText(QString::fromStdString(values[size_t(i)]));
        sqlite3_bind_int(numbers, 1, id);
        Raw::readAll(numbers);
    }
}

void Tag_program(benchmark::State &state)
{
    Program p(FullBook::templateDir(FullBook::entries()));
    for (auto _ : state)
        p.main->btnCheckedClick();
}

constexpr int kTransferCount = 5000;

void tagFirst(TPhoneBook &book, int n)
{
    book.TaggedEntries.clear();
    for (int id = 1; id <= n; ++id)
        book.TaggedEntries << QString::number(id);
}

void Transfer_program(benchmark::State &state)
{
    const auto kind = state.range(0) == 0 ? TransferKind::Copy : TransferKind::Move;
    const int n = std::min(kTransferCount, FullBook::entries() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<Program>(FullBook::freshCopy(FullBook::entries()));
        tagFirst(*p->book, n);
        state.ResumeTiming();
        if (TransferTagged(*p->main, *p->book, kSecond, kind) != 0)
            state.SkipWithError("the transfer failed");
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = n;
}

void Transfer_raw(benchmark::State &state)
{
    const bool move = state.range(0) == 1;
    const int n = std::min(kTransferCount, FullBook::entries() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<Raw>(FullBook::freshCopy(FullBook::entries()));
        sqlite3_stmt *copyEntry = raw->prepare(
            "INSERT INTO \"PhoneBook_Second\" (EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, "
            "EMailAddress, Comment) SELECT (SELECT ifnull(max(EntryID), 0) + 1 FROM \"PhoneBook_Second\"), LastName, "
            "FirstName, Company, Address1, Address2, City, State, Zip, EMailAddress, Comment FROM \"PhoneBook_Contacts\" "
            "WHERE EntryID = ?1");
        sqlite3_stmt *copyNumbers = raw->prepare(
            "INSERT INTO \"PhoneNumbers_Second\" (EntryID, PhoneNumber, PhoneType, Extension, Notes) SELECT (SELECT "
            "max(EntryID) FROM \"PhoneBook_Second\"), PhoneNumber, PhoneType, Extension, Notes FROM \"PhoneNumbers_Contacts\" "
            "WHERE EntryID = ?1");
        sqlite3_stmt *deleteNumbers = raw->prepare("DELETE FROM \"PhoneNumbers_Contacts\" WHERE EntryID = ?1");
        sqlite3_stmt *deleteEntry = raw->prepare("DELETE FROM \"PhoneBook_Contacts\" WHERE EntryID = ?1");
        state.ResumeTiming();
        raw->exec("BEGIN IMMEDIATE");
        for (int id = 1; id <= n; ++id) {
            for (sqlite3_stmt *s : {copyEntry, copyNumbers}) {
                sqlite3_bind_int(s, 1, id);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
            if (move)
                for (sqlite3_stmt *s : {deleteNumbers, deleteEntry}) {
                    sqlite3_bind_int(s, 1, id);
                    sqlite3_step(s);
                    sqlite3_reset(s);
                }
        }
        raw->exec("COMMIT");
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = n;
}

// Print: the work tables, the report's lines, then the pages.
int printSize(const benchmark::State &state) { return state.range(0) == 0 ? FullBook::entries() : FullBook::entries() / 2; }

void PrintFill_program(benchmark::State &state)
{
    Program p(FullBook::freshCopy(FullBook::entries()), false);
    for (auto _ : state)
        report::FillReportTables(p.main->Db, kBig);
}

void PrintFill_raw(benchmark::State &state)
{
    Raw raw(FullBook::freshCopy(FullBook::entries()));
    for (auto _ : state) {
        raw.exec("BEGIN IMMEDIATE; DELETE FROM ReportBase; DELETE FROM ReportNumbers;"
                 "INSERT INTO ReportBase SELECT * FROM \"PhoneBook_Contacts\" ORDER BY (Company || LastName || FirstName) COLLATE NOCASE, EntryID;"
                 "INSERT INTO ReportNumbers SELECT * FROM \"PhoneNumbers_Contacts\"; COMMIT");
    }
}

void PrintLines_program(benchmark::State &state)
{
    Program p(FullBook::freshCopy(FullBook::entries()), false);
    report::FillReportTables(p.main->Db, kBig);
    for (auto _ : state) {
        report::TQRPhoneReport feed(p.main->Db, p.main->PhoneTypes);
        benchmark::DoNotOptimize(feed.produce(kBig).size());
    }
}

void PrintLines_raw(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    {
        Program p(dir, false);
        report::FillReportTables(p.main->Db, kBig);
    }
    Raw raw(dir);
    // The same access as the report: the entries in stored order, one seek for each entry's numbers.
    sqlite3_stmt *entries = raw.prepare("SELECT EntryID, Company, LastName, FirstName, Address1, City, State, Zip, Comment "
                                        "FROM ReportBase ORDER BY rowid");
    sqlite3_stmt *numbers = raw.prepare("SELECT PhoneNumber, PhoneType, Notes FROM ReportNumbers WHERE EntryID = ?1");
    for (auto _ : state) {
        std::vector<report::ReportLine> lines;
        while (sqlite3_step(entries) == SQLITE_ROW) {
            report::ReportLine line;
            line.name = report::ReportName(columnText(entries, 1), columnText(entries, 2), columnText(entries, 3));
            line.address = columnText(entries, 4);
            line.city = columnText(entries, 5);
            line.state = columnText(entries, 6);
            line.zip = columnText(entries, 7);
            sqlite3_bind_int(numbers, 1, sqlite3_column_int(entries, 0));
            bool any = false;
            while (sqlite3_step(numbers) == SQLITE_ROW) {
                any = true;
                report::ReportLine withNumber = line;
                withNumber.phoneNumber = FormatPhoneNumber(columnText(numbers, 0));
                withNumber.phoneType = QStringLiteral("H:");
                withNumber.comment = columnText(numbers, 2);
                lines.push_back(withNumber);
            }
            sqlite3_reset(numbers);
            if (!any)
                lines.push_back(line);
        }
        sqlite3_reset(entries);
        benchmark::DoNotOptimize(lines.size());
    }
}

std::vector<report::ReportLine> &linesFor(int entries)
{
    static std::map<int, std::vector<report::ReportLine>> cache;
    auto found = cache.find(entries);
    if (found == cache.end()) {
        Program p(FullBook::freshCopy(entries), false);
        report::FillReportTables(p.main->Db, kBig);
        report::TQRPhoneReport feed(p.main->Db, p.main->PhoneTypes);
        found = cache.emplace(entries, feed.produce(kBig)).first;
    }
    return found->second;
}

void PrintPages(benchmark::State &state)
{
    const int entries = printSize(state);
    const bool allPages = state.range(1) == 1;
    const auto &lines = linesFor(entries);
    QImage page(816, 1056, QImage::Format_RGB32); // letter at 96 dpi
    int pages = 0;
    for (auto _ : state) {
        report::ReportLayout layout(QStringLiteral("Contacts's Phone Book"), lines, 816, 1056);
        pages = allPages ? layout.pageCount() : 1;
        for (int i = 0; i < pages; ++i) {
            page.fill(Qt::white);
            QPainter painter(&page);
            report::PaintReportPage(painter, layout, i, 1.0);
        }
    }
    state.counters["entries"] = entries;
    state.counters["pages"] = pages;
}

// The print command up to a page on the preview's screen: work tables, lines, layout, the
// preview window, and its first or its last page painted.
void PrintPreview(benchmark::State &state)
{
    const int entries = printSize(state);
    const bool lastPage = state.range(1) == 1;
    Program p(FullBook::freshCopy(entries), false);
    p.book = TPhoneBook::Open(*p.main, kBig);
    int pages = 0;
    p.main->showReport = [&](const report::ReportLayout &layout, QPrinter &printer) {
        report::TReportPreview preview(layout, printer, p.messages, p.main.get());
        preview.show();
        if (lastPage)
            preview.showPage(preview.pageCount() - 1);
        benchmark::DoNotOptimize(preview.renderedPage().constBits());
        pages = preview.pageCount();
    };
    for (auto _ : state)
        p.main->Print1Click();
    state.counters["entries"] = entries;
    state.counters["pages"] = pages;
}

void Pack_program(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = FullBook::freshCopy(FullBook::entries());
        store::Database db;
        store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
        state.ResumeTiming();
        store::PackDatabase(db, dir);
    }
}

void Pack_raw(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = FullBook::freshCopy(FullBook::entries());
        Raw raw(dir);
        state.ResumeTiming();
        const QString sql = QStringLiteral("VACUUM INTO '%1'").arg(dir + store::kNewFile);
        raw.exec(sql.toUtf8().constData());
    }
}

void Startup_program(benchmark::State &state)
{
    const QString dir = FullBook::templateDir(FullBook::entries());
    for (auto _ : state) {
        QuietMessages messages;
        TMain main(dir, &messages);
        benchmark::DoNotOptimize(main.Catalogue.PhoneBookNames.size());
    }
}

void Startup_raw(benchmark::State &state)
{
    const QString dir = FullBook::templateDir(FullBook::entries());
    for (auto _ : state) {
        Raw raw(dir);
        sqlite3_stmt *tables = raw.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
        sqlite3_stmt *types = raw.prepare("SELECT * FROM PhoneTypes ORDER BY Code");
        Raw::readAll(tables);
        Raw::readAll(types);
    }
}

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Import and export of the whole big book. The references read and write the same file with
// no database work: parsing the file into contacts, and writing contacts already in memory.
interchange::FileFormat benchFormat(const benchmark::State &state)
{
    return state.range(0) == 0 ? interchange::FileFormat::VCard4 : interchange::FileFormat::Csv;
}

QString benchFile(const QString &dir, const benchmark::State &state)
{
    return dir + (state.range(0) == 0 ? QStringLiteral("contacts.vcf") : QStringLiteral("contacts.csv"));
}

void Export_program(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    store::Database db;
    store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
    int entries = 0;
    for (auto _ : state)
        entries = interchange::exportContacts(db, kBig, benchFile(dir, state), benchFormat(state)).entries;
    state.counters["entries"] = entries;
}

void Export_raw(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    std::vector<interchange::Contact> contacts;
    {
        store::Database db;
        store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
        interchange::exportContacts(db, kBig, benchFile(dir, state), benchFormat(state));
        QFile file(benchFile(dir, state));
        file.open(QIODevice::ReadOnly);
        interchange::ReadProblems problems;
        contacts = interchange::readContacts(file.readAll(), benchFormat(state), problems);
    }
    const QStringList types = {QStringLiteral("Business"), QStringLiteral("Car"), QStringLiteral("Cellular"),
                               QStringLiteral("Fax"), QStringLiteral("Home"), QStringLiteral("Pager"), QStringLiteral("Other")};
    for (auto _ : state) {
        QByteArray out;
        if (state.range(0) == 1)
            interchange::appendCsvRow(out, interchange::csvHeader(types));
        int id = 0;
        for (const interchange::Contact &c : contacts) {
            if (state.range(0) == 0)
                interchange::appendVCard(out, c, interchange::VCardVersion::V4, interchange::entryUid(kBig, ++id));
            else
                interchange::appendCsvRow(out, interchange::csvRow(c, types));
        }
        QSaveFile file(benchFile(dir, state));
        file.open(QIODevice::WriteOnly);
        file.write(out);
        file.commit();
    }
    state.counters["entries"] = double(contacts.size());
}

void Import_program(benchmark::State &state)
{
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = FullBook::freshCopy(FullBook::entries());
        store::Database db;
        store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
        interchange::exportContacts(db, kBig, benchFile(dir, state), benchFormat(state));
        state.ResumeTiming();
        entries = interchange::importContacts(db, benchFile(dir, state), QStringLiteral("Imported"), true).entries;
    }
    state.counters["entries"] = entries;
}

void Import_raw(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    {
        store::Database db;
        store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
        interchange::exportContacts(db, kBig, benchFile(dir, state), benchFormat(state));
    }
    size_t entries = 0;
    for (auto _ : state) {
        QFile file(benchFile(dir, state));
        file.open(QIODevice::ReadOnly);
        interchange::ReadProblems problems;
        entries = interchange::readContacts(file.readAll(), benchFormat(state), problems).size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
}

void PeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        Program p(FullBook::templateDir(FullBook::entries()));
        report::FillReportTables(p.main->Db, kBig);
        report::TQRPhoneReport feed(p.main->Db, p.main->PhoneTypes);
        report::ReportLayout layout(feed.lblTitle, feed.produce(kBig), 816, 1056);
        benchmark::DoNotOptimize(layout.pageCount());
    }
    state.counters["peak_MiB"] = double(peakKiB()) / 1024.0;
}

} // namespace

BENCHMARK(Open_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Open_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Step_program)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step_raw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Search_program)->Unit(benchmark::kMicrosecond);
BENCHMARK(Search_raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(Add_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Add_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Tag_program)->Unit(benchmark::kMicrosecond);
BENCHMARK(Transfer_program)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Transfer_raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintFill_program)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintFill_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLines_program)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLines_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintPages)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(PrintPreview)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(Pack_program)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Pack_raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Startup_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Startup_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Export_program)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Export_raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Import_program)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Import_raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns on every window it shows; the figures are what matters here.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            previous(type, context, text);
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
