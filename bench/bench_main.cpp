// Each figure of the program beside a raw-SQLite reference doing the same work with
// hand-written prepared statements, in the same run. Pairs are named <Figure>/program and
// <Figure>/raw; bench/table.py turns a JSON run into the README's table.
#include "FullBook.h"
#include "tests/Pathological.h"
#include "phones/PhoneFormat.h"
#include "phones/PhoneList.h"
#include "app/Main.h"
#include "interchange/Interchange.h"
#include "report/PhoneReport.h"
#include "report/ReportLayout.h"
#include "report/ReportPreview.h"
#include "report/ReportTables.h"
#include "store/Maintenance.h"
#include "store/SortKey.h"
#include "transfer/Transfer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <array>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

namespace {

// Stands in for the program's message boxes so that no dialog can stop a timed loop: questions are
// answered yes or OK at once, information is dropped, and errors go to Qt's log while the run goes
// on.
class QuietMessages : public store::Messages {
public:
    void information(const QString &) override {}
    void error(const QString &text) override { qWarning("%s", qPrintable(text)); }
    bool yesNo(const QString &) override { return true; }
    bool okCancel(const QString &) override { return true; }
};

const QString kBig = QString::fromLatin1(FullBook::kBig);
const QString kSecond = QString::fromLatin1(FullBook::kSecond);

// The program under test, without its main() and event loop. `messages` is declared before `main`
// because TMain is given its address: members are destroyed in reverse order, so the messages
// outlive the main window. `book` stays null when openBig is false, and such a caller must open
// the book itself before using it.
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

// The raw reference: one connection with the program's durability settings, and like the
// program's without a mutex of its own (one thread uses it).
struct Raw {
    sqlite3 *db = nullptr;
    // The statements handed out by prepare(). They belong to this object, so callers reset them
    // but must not finalize them.
    std::vector<sqlite3_stmt *> statements;
    explicit Raw(const QString &dir)
    {
        sqlite3_open_v2((dir + store::kDatabaseFile).toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // A negative cache_size counts KiB, so -16384 is a page cache of 16 MiB. The journal mode
        // and synchronous=FULL decide what each commit costs, so changing either here alone would
        // make the write benchmarks compare different guarantees.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; "
                         "PRAGMA temp_store=MEMORY; PRAGMA cache_size=-16384;",
                     nullptr, nullptr, nullptr);
        // The report's order folds names as the program's does, with the same fold.
        sqlite3_create_function_v2(
            db, "ondrevo_sortfold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            [](sqlite3_context *context, int, sqlite3_value **values) {
                // NULL passes through as NULL, so a row whose joined name is NULL keeps SQLite's
                // own place for NULLs in the order.
                if (sqlite3_value_type(values[0]) == SQLITE_NULL)
                    return sqlite3_result_null(context);
                const QByteArray folded =
                    store::sortFold(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(values[0])),
                                                      sqlite3_value_bytes(values[0])))
                        .toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `folded` is gone
                // when this function returns.
                sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
            },
            nullptr, nullptr, nullptr);
    }
    // Statements are finalized before the connection closes; sqlite3_close_v2 would otherwise keep
    // the connection alive, with its file open, until the last one was gone.
    ~Raw()
    {
        for (auto *s : statements)
            sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    // Compiles one statement and keeps it for the life of the connection; the persistent flag
    // tells SQLite to expect that. An error ends the process with the SQL and SQLite's message, so
    // callers use the result without a null test. The tables it names must exist by the time of
    // the call.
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
            // Asking for each column as text makes SQLite decode and convert the value, and
            // DoNotOptimize keeps the compiler from dropping the call.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        // The reset ends the read and makes the statement ready to run again. Bound parameters
        // survive it, but new ones may be bound only after it.
        sqlite3_reset(s);
        return rows;
    }
};

// The order matters: the report's work table is filled from this list by position, without naming
// its own columns.
#define ENTRY_COLUMNS                                                                                                  \
    "EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, EMailAddress, Comment"
// Read by position: 0 is the rowid, 1 the EntryID, and 2 to 11 the ten fields in the order of
// RawView's boxes. Comment comes before EMailAddress here, the other way round from ENTRY_COLUMNS,
// so the two lists cannot be swapped.
#define ROW_COLUMNS "rowid, EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, Comment, EMailAddress"
// The rowid at the end of the order breaks ties between entries with equal names, so the same
// entry comes first in each run.
const char *kFirstSql =
    "SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" ORDER BY LastNameKey, FirstNameKey, CompanyKey, rowid LIMIT 1";
// rawShow reads these columns by position: 1 the number, 2 the extension, 3 the type code, 4 the
// notes.
const char *kNumbersSql = "SELECT EntryID, PhoneNumber, Extension, PhoneType, Notes FROM \"PhoneNumbers_Contacts\" "
                          "WHERE EntryID = ?1 ORDER BY EntryID, rowid";

// What showing an entry costs outside the database: the same ten boxes, captions and number
// list as the phone book window, in the same places.
struct RawView {
    // A plain member, while the boxes, labels and list are its children on the heap. Qt deletes
    // the children with the window, so the pointers below own nothing. The window itself must not
    // be deleted by some other parent.
    QWidget window;
    QLineEdit *boxes[10];
    QListWidget *list;
    RawView()
    {
        // The rows follow the field order of ROW_COLUMNS, because rawShow fills box i from column
        // i + 2. The fifth has no caption: it is the second address line, beside the first.
        static const struct {
            const char *caption;
            int x, y, width;
        } kBoxes[10] = {{"Last Name:", 95, 10, 170}, {"First Name:", 365, 10, 140}, {"Company:", 95, 40, 250},
                        {"Address:", 95, 70, 235},   {nullptr, 340, 70, 235},       {"City:", 95, 100, 200},
                        {"ST:", 330, 100, 35},       {"Zip Code:", 450, 100, 90},   {"Comment:", 95, 160, 480},
                        {"EMail:", 95, 130, 250}};
        window.setFixedSize(600, 345);
        for (int i = 0; i < 10; ++i) {
            boxes[i] = new QLineEdit(&window);
            boxes[i]->setGeometry(kBoxes[i].x, kBoxes[i].y, kBoxes[i].width, 22);
            // Captions of the left column (box at x = 95) start at 10; others start 75 pixels left
            // of their box, so the first name's box at 365 has its label at 290.
            if (kBoxes[i].caption)
                (new QLabel(QString::fromLatin1(kBoxes[i].caption), &window))
                    ->move(kBoxes[i].x == 95 ? 10 : kBoxes[i].x - 75, kBoxes[i].y + 3);
        }
        (new QLabel(QStringLiteral("<u>Phone Numbers</u>"), &window))->move(95, 206);
        list = new QListWidget(&window);
        list->setGeometry(95, 226, 490, 105);
        list->setFont(PhoneListFont());
    }
};

// Paints a window as the screen would show it.
void paintWindow(QWidget &window, QImage &image)
{
    // The image is kept between calls, so memory is allocated on the first paint and after a
    // change of size, not in each timed iteration.
    if (image.size() != window.size())
        image = QImage(window.size(), QImage::Format_RGB32);
    // render() draws the window and its children straight into the image, so the paint is done
    // when the call returns and needs no event loop.
    window.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// One for the whole run, gone before the application object (a widget must not outlive it).
std::unique_ptr<RawView> &rawViewSlot()
{
    static std::unique_ptr<RawView> view;
    return view;
}

// Made on first use, because widgets need the application object, and then shared by the stepping,
// searching and undo references. Text left by one benchmark stays in the boxes until the next one
// fills them. It must not be called after main() has emptied the slot.
RawView &rawView()
{
    if (!rawViewSlot())
        rawViewSlot() = std::make_unique<RawView>();
    return *rawViewSlot();
}

// Copies the text out at once, since SQLite's pointer is good only until the statement is stepped
// or reset. NULL becomes a null QString, which a line edit shows as no text.
QString columnText(sqlite3_stmt *s, int c)
{
    const unsigned char *text = sqlite3_column_text(s, c);
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// Shows one entry the raw way: the row (rowid, EntryID, ten fields) is current in `row`; its numbers follow.
void rawShow(RawView &view, sqlite3_stmt *numbers, sqlite3_stmt *row)
{
    // Columns 0 and 1 are the rowid and the EntryID, so box 0 takes column 2 and box 9 takes
    // column 11. `row` must be on a row and not yet reset.
    for (int i = 0; i < 10; ++i)
        view.boxes[i]->setText(columnText(row, i + 2));
    // The EntryID links the entry to its numbers. Binding works because each earlier call left
    // `numbers` reset.
    sqlite3_bind_int(numbers, 1, sqlite3_column_int(row, 1));
    view.list->clear();
    // Indexed by the stored type code, 1 to 7. A code outside the array takes slot 0 instead of
    // reading past the end.
    static const char *types[] = {"", "Business", "Car", "Cellular", "Fax", "Home", "Pager", "Other"};
    while (sqlite3_step(numbers) == SQLITE_ROW) {
        const int type = sqlite3_column_int(numbers, 3);
        view.list->addItem(PhoneListLine(QString::fromLatin1(types[type >= 0 && type < 8 ? type : 0]),
                                         FormatPhoneNumber(columnText(numbers, 1)), FormatExtension(columnText(numbers, 2)),
                                         columnText(numbers, 4)));
    }
    // Without this reset SQLite would refuse the next call's bind, and the list would not follow
    // the entry.
    sqlite3_reset(numbers);
}

// What the event loop does between two commands: every posted event delivered, and objects
// whose deletion was asked for deleted. Opening makes new widgets, which post events; without
// this, the events meant for the closed windows' neighbours stayed queued, the queue grew with
// each iteration and every later post (which searches it) with it, so that an open took about
// twice as long after a few thousand iterations as at first. The program never runs that way.
void betweenCommands()
{
    // Three passes, because a plain call leaves deletions asked for with deleteLater() in the
    // queue; the second names that event type to carry them out, and the third delivers what the
    // deletions themselves posted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

// Each interactive figure is measured twice: the command alone, and the command with the window
// it changed painted afterwards ("Shown"), beside a reference that paints the same boxes.
void openProgram(benchmark::State &state, bool paint)
{
    // The main window is built once, with no book open, since opening the book is the thing
    // measured.
    Program p(FullBook::templateDir(FullBook::entries()), false);
    if (paint)
        p.main->show();
    QImage image;
    for (auto _ : state) {
        TPhoneBook *book = TPhoneBook::Open(*p.main, kBig);
        benchmark::DoNotOptimize(book);
        if (paint)
            paintWindow(*book, image);
        // Closing the book and draining the queue are left out of the time. Each iteration thus
        // begins with the book closed and has to build its window again.
        state.PauseTiming();
        p.main->CloseAll1Click();
        betweenCommands();
        state.ResumeTiming();
    }
}

// The reference: the same window of boxes filled by hand. Framed, it sits in a frame of a
// multiple-document area, as the program opens each phone book in one (Qt builds the frame with
// its title bar and system menu; the program cannot open a book without it): paired with the
// same program figure, the table shows how much of the program's open is the frame.
void openRaw(benchmark::State &state, bool paint, bool framed)
{
    Raw raw(FullBook::templateDir(FullBook::entries()));
    sqlite3_stmt *first = raw.prepare(kFirstSql);
    sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
    // The area is created outside the loop, so its cost is not part of an open. In the unframed
    // variants it stays empty and hidden.
    QMdiArea area;
    area.resize(745, 480);
    if (paint && framed)
        area.show();
    QPixmap iconPicture(32, 32);
    iconPicture.fill(Qt::darkBlue);
    const QIcon icon(iconPicture);
    QImage image;
    for (auto _ : state) {
        // A new view in each iteration, unlike the shared one of the stepping and searching
        // references, because making the widgets is part of the cost of opening.
        auto view = std::make_unique<RawView>(); // a window of the same boxes, as opening makes one
        QMdiSubWindow *sub = nullptr;
        if (framed) {
            // The frame takes the view's window as its child and becomes its parent, which is why
            // the two are separated again below before either is destroyed.
            sub = area.addSubWindow(&view->window,
                                    Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
            sub->setWindowIcon(icon);
            sub->setWindowTitle(QStringLiteral("Contacts's Phonebook"));
            sub->show();
            area.setActiveSubWindow(sub);
        } else if (paint) {
            view->window.show();
        }
        sqlite3_step(first);
        rawShow(*view, numbers, first);
        // Reset after rawShow, which still reads the columns of this row. The next iteration then
        // runs the query anew instead of finding the end of a one-row result.
        sqlite3_reset(first);
        if (paint)
            paintWindow(view->window, image);
        state.PauseTiming();
        // Deleting a frame deletes its child widgets too. The child here is a member of the
        // RawView, not an object of its own on the heap, so without the separation it would be
        // destroyed by the frame and then once more by the view.
        if (sub) {
            sub->setWidget(nullptr); // the window is the view's own
            delete sub;
        }
        // The view goes while the clock is stopped, and the queue is drained as in openProgram, so
        // both sides start an iteration with an equally short event queue.
        view.reset();
        betweenCommands();
        state.ResumeTiming();
    }
}

void Open_program(benchmark::State &state) { openProgram(state, false); }
void Open_raw(benchmark::State &state) { openRaw(state, false, false); }
void OpenShown_program(benchmark::State &state) { openProgram(state, true); }
void OpenShown_raw(benchmark::State &state) { openRaw(state, true, false); }
// The same work as Open_program under a second name: pairs are matched by name, so the framed
// reference needs a program figure of its own. OpenShownFramed_program repeats OpenShown_program
// for the same reason.
void OpenFramed_program(benchmark::State &state) { openProgram(state, false); }
void OpenFramed_raw(benchmark::State &state) { openRaw(state, false, true); }
void OpenShownFramed_program(benchmark::State &state) { openProgram(state, true); }
void OpenShownFramed_raw(benchmark::State &state) { openRaw(state, true, true); }

void stepProgram(benchmark::State &state, bool paint)
{
    // Argument 1 steps forward from the first entry; 0 steps backward from the last.
    const bool forward = state.range(0) == 1;
    Program p(FullBook::templateDir(FullBook::entries()));
    if (paint)
        p.main->show();
    QImage image;
    forward ? p.book->MoveToFirst() : p.book->MoveToLast();
    int n = 0;
    for (auto _ : state) {
        forward ? p.book->MoveToNext() : p.book->MoveToPrior();
        if (paint)
            paintWindow(*p.book, image);
        // Goes back to the start, untimed, before the end is reached, so that the timed steps are
        // real moves. With 32,767 entries there are 32,766 steps from end to end, and the return
        // comes after 32,765.
        if (++n % (FullBook::entries() - 2) == 0) {
            state.PauseTiming();
            forward ? p.book->MoveToFirst() : p.book->MoveToLast();
            state.ResumeTiming();
        }
    }
}

// The raw reader reads on in one open statement in the window's order, as the program's steps do.
void stepRaw(benchmark::State &state, bool paint)
{
    const bool forward = state.range(0) == 1;
    Raw raw(FullBook::templateDir(FullBook::entries()));
    // The backward query turns round each key, the rowid included. It is then the exact mirror of
    // the forward order, also among entries with equal names, and the index can be read from its
    // other end.
    sqlite3_stmt *scan = raw.prepare(
        forward ? "SELECT " ROW_COLUMNS
                  " FROM \"PhoneBook_Contacts\" ORDER BY LastNameKey, FirstNameKey, CompanyKey, rowid"
                : "SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" ORDER BY LastNameKey DESC, FirstNameKey DESC, "
                  "CompanyKey DESC, rowid DESC");
    sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
    RawView &view = rawView();
    if (paint)
        view.window.show();
    QImage image;
    // This row is not shown; the first timed step moves on to the second entry, as MoveToNext does
    // from the first.
    sqlite3_step(scan); // on the first (or last) entry, where the program starts
    for (auto _ : state) {
        // At the end of the scan the query is started again and brought to its first row with the
        // clock stopped. The step after that is timed and lands on the second row, so this
        // iteration also shows an entry after one ordinary step.
        if (sqlite3_step(scan) != SQLITE_ROW) {
            state.PauseTiming();
            sqlite3_reset(scan);
            sqlite3_step(scan);
            state.ResumeTiming();
            sqlite3_step(scan);
        }
        rawShow(view, numbers, scan);
        if (paint)
            paintWindow(view.window, image);
    }
}

void Step_program(benchmark::State &state) { stepProgram(state, false); }
void Step_raw(benchmark::State &state) { stepRaw(state, false); }
void StepShown_program(benchmark::State &state) { stepProgram(state, true); }
void StepShown_raw(benchmark::State &state) { stepRaw(state, true); }

// Used in turn and then from the start again. Runs such as S, Sm, Smi grow by a letter, as typing
// does, while the change from Smi to J jumps to another part of the book.
const char *kPrefixes[] = {"S", "Sm", "Smi", "J", "Jo", "Joh", "W", "Wi", "Br", "Ga", "M", "Mi", "Da", "Ro", "T", "Ta"};

void searchProgram(benchmark::State &state, bool paint)
{
    Program p(FullBook::templateDir(FullBook::entries()));
    if (paint)
        p.main->show();
    QImage image;
    // The form and its edit box are looked up by object name, so renaming either in the program
    // breaks this benchmark.
    auto *search = p.main->findChild<TPhoneSearch *>(QStringLiteral("PhoneSearch"));
    search->FormShow();
    auto *box = search->findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    size_t i = 0;
    for (auto _ : state) {
        box->setText(QString::fromLatin1(kPrefixes[i++ % std::size(kPrefixes)]));
        // setText() makes no key event, so the handler that a released key would reach is called
        // by hand; without it the text would change and no search would follow.
        search->edtSearchKeyUp();
        if (paint)
            paintWindow(*p.book, image);
    }
}

void searchRaw(benchmark::State &state, bool paint)
{
    Raw raw(FullBook::templateDir(FullBook::entries()));
    // Finds the first entry whose key is not below the typed one, so a prefix that no name starts
    // with still lands on the next name after it. When there is none, no row comes back and the
    // boxes keep their former text.
    sqlite3_stmt *seek = raw.prepare("SELECT " ROW_COLUMNS " FROM \"PhoneBook_Contacts\" WHERE LastNameKey >= ?1 "
                                     "ORDER BY LastNameKey, FirstNameKey, CompanyKey, rowid LIMIT 1");
    sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
    RawView &view = rawView();
    if (paint)
        view.window.show();
    QImage image;
    size_t i = 0;
    for (auto _ : state) {
        // The typed letters folded as the program folds them before it seeks.
        const QByteArray key =
            store::sortSearchKey(QString::fromLatin1(kPrefixes[i++ % std::size(kPrefixes)])).toUtf8();
        // The copy made for SQLITE_TRANSIENT matters because `key` ends with the iteration, while
        // the statement stays bound until the next one.
        sqlite3_bind_text(seek, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(seek) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(seek); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(seek, c));
            rawShow(view, numbers, seek);
        }
        sqlite3_reset(seek);
        if (paint)
            paintWindow(view.window, image);
    }
}

void Search_program(benchmark::State &state) { searchProgram(state, false); }
void Search_raw(benchmark::State &state) { searchRaw(state, false); }
void SearchShown_program(benchmark::State &state) { searchProgram(state, true); }
void SearchShown_raw(benchmark::State &state) { searchRaw(state, true); }

// Each timed add meets a book of one entry less than full size: the new entry is deleted again
// with the clock stopped. A fresh copy is used because the book is written to, and the template
// must stay as built for other benchmarks.
void Add_program(benchmark::State &state)
{
    Program p(FullBook::freshCopy(FullBook::entries()));
    p.book->DeleteEntry(FullBook::entries()); // frees the highest EntryID for the new entries
    for (auto _ : state) {
        p.book->AddEntry();
        state.PauseTiming();
        // Relies on AddEntry leaving the new entry as the current one. The move to the first entry
        // then gives each iteration the same starting point.
        p.book->DeleteEntry(p.book->currentEntryId());
        p.book->MoveToFirst();
        state.ResumeTiming();
    }
}

void Add_raw(benchmark::State &state)
{
    Raw raw(FullBook::freshCopy(FullBook::entries()));
    // Makes room as Add_program does. With 32,767 entries the highest id left is 32,766, so each
    // timed insert gets 32,767.
    raw.exec("DELETE FROM \"PhoneBook_Contacts\" WHERE EntryID = (SELECT max(EntryID) FROM \"PhoneBook_Contacts\")");
    sqlite3_stmt *max = raw.prepare("SELECT max(EntryID) FROM \"PhoneBook_Contacts\"");
    sqlite3_stmt *insert = raw.prepare("INSERT INTO \"PhoneBook_Contacts\" (EntryID, Company, LastName, FirstName) VALUES (?1, '', '', '')");
    sqlite3_stmt *remove = raw.prepare("DELETE FROM \"PhoneBook_Contacts\" WHERE EntryID = ?1");
    for (auto _ : state) {
        sqlite3_step(max);
        // The value is read before the reset, which ends the row. In an empty table max() is NULL,
        // which reads as 0, so the first id would be 1.
        const int id = sqlite3_column_int(max, 0) + 1;
        sqlite3_reset(max);
        sqlite3_bind_int(insert, 1, id);
        // No transaction is open, so SQLite commits this insert on its own, and the time includes
        // the journal and the syncs of one durable write.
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
    // One copy serves the whole run. Nothing is edited between the calls, so each undo starts from
    // what the one before it left.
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
    // The first entry's ten fields, kept in the order of ROW_COLUMNS from column 2 on. That is
    // also the order of ?1 to ?10 in the update, so index i binds parameter i + 1. A NULL is kept
    // as empty text, because std::string cannot be made from a null pointer.
    std::vector<std::string> values;
    for (int c = 2; c < 12; ++c) {
        const unsigned char *text = sqlite3_column_text(first, c);
        values.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
    }
    // Like the rowid and the fields, the id must be read before the reset below ends the row.
    const int id = sqlite3_column_int(first, 1);
    sqlite3_reset(first);
    sqlite3_stmt *update = raw.prepare("UPDATE \"PhoneBook_Contacts\" SET LastName = ?1, FirstName = ?2, Company = ?3, "
                                       "Address1 = ?4, Address2 = ?5, City = ?6, State = ?7, Zip = ?8, Comment = ?9, "
                                       "EMailAddress = ?10, LastNameKey = ?12, FirstNameKey = ?13, CompanyKey = ?14 "
                                       "WHERE rowid = ?11");
    sqlite3_stmt *numbers = raw.prepare(kNumbersSql);
    for (auto _ : state) {
        // SQLITE_STATIC makes no copy: `values` is not changed after this point and outlives the
        // loop, so the pointers stay good.
        for (int i = 0; i < 10; ++i)
            sqlite3_bind_text(update, i + 1, values[size_t(i)].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(update, 11, rowid);
        // The names' sort keys, written with them as the program writes them.
        std::array<QByteArray, 3> keys;
        // The first three values are last name, first name and company, so their keys go to ?12,
        // ?13 and ?14. They are bound without a copy too, which is why `keys` is declared outside
        // this inner loop: the bytes must last until the update has been stepped.
        for (int i = 0; i < 3; ++i) {
            keys[size_t(i)] = store::sortKeyOf(QString::fromUtf8(values[size_t(i)])).toString().toUtf8();
            sqlite3_bind_text(update, 12 + i, keys[size_t(i)].constData(), int(keys[size_t(i)].size()), SQLITE_STATIC);
        }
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
    // This figure has no raw partner: it times the button's handler alone, on the open book.
    Program p(FullBook::templateDir(FullBook::entries()));
    for (auto _ : state)
        p.main->btnCheckedClick();
}

// An upper limit. Both transfer benchmarks also stop at half the book, so a run with 500 entries
// moves 250, and source rows remain after a move.
constexpr int kTransferCount = 5000;

// Replaces the tags with the ids 1 to n as decimal text. That these entries exist follows from the
// way the template is numbered, so n must not exceed the book's size.
void tagFirst(TPhoneBook &book, int n)
{
    book.tags().clear();
    for (int id = 1; id <= n; ++id)
        book.tags() << QString::number(id);
}

void Transfer_program(benchmark::State &state)
{
    const auto kind = state.range(0) == 0 ? TransferKind::Copy : TransferKind::Move;
    const int n = std::min(kTransferCount, FullBook::entries() / 2);
    for (auto _ : state) {
        // Each iteration needs a new copy, because a move empties part of the source and both
        // kinds enlarge the target. Copying, opening and tagging are not timed.
        state.PauseTiming();
        auto p = std::make_unique<Program>(FullBook::freshCopy(FullBook::entries()));
        tagFirst(*p->book, n);
        state.ResumeTiming();
        if (TransferTagged(p->book->rules(), kSecond, kind) != 0)
            state.SkipWithError("the transfer failed");
        state.PauseTiming();
        // Destroyed here rather than at the end of the scope, so that closing the windows and the
        // database stays out of the time.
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
        // The new id is one above the target's highest. The second book starts with ids 1 to 100,
        // so the first entry copied becomes 101; ifnull gives 1 for an empty target.
        sqlite3_stmt *copyEntry = raw->prepare(
            "INSERT INTO \"PhoneBook_Second\" (EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, "
            "EMailAddress, Comment) SELECT (SELECT ifnull(max(EntryID), 0) + 1 FROM \"PhoneBook_Second\"), LastName, "
            "FirstName, Company, Address1, Address2, City, State, Zip, EMailAddress, Comment FROM \"PhoneBook_Contacts\" "
            "WHERE EntryID = ?1");
        // Takes the target's highest id to be that of the entry just copied. It must therefore run
        // straight after copyEntry for the same source id; run first, it would attach the numbers
        // to the previous entry.
        sqlite3_stmt *copyNumbers = raw->prepare(
            "INSERT INTO \"PhoneNumbers_Second\" (EntryID, PhoneNumber, PhoneType, Extension, Notes) SELECT (SELECT "
            "max(EntryID) FROM \"PhoneBook_Second\"), PhoneNumber, PhoneType, Extension, Notes FROM \"PhoneNumbers_Contacts\" "
            "WHERE EntryID = ?1");
        sqlite3_stmt *deleteNumbers = raw->prepare("DELETE FROM \"PhoneNumbers_Contacts\" WHERE EntryID = ?1");
        sqlite3_stmt *deleteEntry = raw->prepare("DELETE FROM \"PhoneBook_Contacts\" WHERE EntryID = ?1");
        state.ResumeTiming();
        // One transaction for the whole transfer, so there is one durable commit instead of one
        // for each statement. IMMEDIATE takes the write lock at the start.
        raw->exec("BEGIN IMMEDIATE");
        for (int id = 1; id <= n; ++id) {
            // The order in this list is the one copyNumbers depends on.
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

// Runs on a fresh copy because the work tables are written. No book window is opened; the fill
// needs just the database and the book's name.
void PrintFill_program(benchmark::State &state)
{
    Program p(FullBook::freshCopy(FullBook::entries()), false);
    for (auto _ : state)
        report::FillReportTables(p.main->PhoneDb(), kBig);
}

void PrintFill_raw(benchmark::State &state)
{
    Raw raw(FullBook::freshCopy(FullBook::entries()));
    for (auto _ : state) {
        // Emptying the tables first gives each iteration the same amount of work. Rows are
        // inserted in the report's order, so readers get it back with ORDER BY rowid and need no
        // sort. The order compares company, last and first name as one joined text, and EntryID
        // breaks ties.
        raw.exec("BEGIN IMMEDIATE; DELETE FROM ReportBase; DELETE FROM ReportNumbers;"
                 "INSERT INTO ReportBase SELECT " ENTRY_COLUMNS " FROM \"PhoneBook_Contacts\" "
                 "ORDER BY ondrevo_sortfold(Company || LastName || FirstName), EntryID;"
                 "INSERT INTO ReportNumbers SELECT * FROM \"PhoneNumbers_Contacts\"; COMMIT");
    }
}

void PrintLines_program(benchmark::State &state)
{
    Program p(FullBook::freshCopy(FullBook::entries()), false);
    // The work tables are filled once, before the clock starts; the loop measures turning them
    // into report lines.
    report::FillReportTables(p.main->PhoneDb(), kBig);
    for (auto _ : state) {
        report::TQRPhoneReport feed(p.main->PhoneDb(), p.main->phoneTypes());
        benchmark::DoNotOptimize(feed.produce(kBig).size());
    }
}

void PrintLines_raw(benchmark::State &state)
{
    // The program fills the tables in this directory and is destroyed at the end of the inner
    // block, so its connection is closed before the raw one opens the same file.
    const QString dir = FullBook::freshCopy(FullBook::entries());
    {
        Program p(dir, false);
        report::FillReportTables(p.main->PhoneDb(), kBig);
    }
    Raw raw(dir);
    // The same access as the report: the entries in stored order, one seek for each entry's numbers.
    sqlite3_stmt *entries = raw.prepare("SELECT EntryID, Company, LastName, FirstName, Address1, City, State, Zip, Comment "
                                        "FROM ReportBase ORDER BY rowid");
    sqlite3_stmt *numbers = raw.prepare("SELECT PhoneNumber, PhoneType, Notes FROM ReportNumbers WHERE EntryID = ?1");
    for (auto _ : state) {
        std::vector<report::ReportLine> lines;
        // Yields one line for each number, with the entry's own fields repeated, and a single line
        // for an entry without numbers. A full book of 32,767 entries with three numbers each
        // makes 98,301 lines.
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
            // Needed before the next entry's id can be bound.
            sqlite3_reset(numbers);
            if (!any)
                lines.push_back(line);
        }
        sqlite3_reset(entries);
        benchmark::DoNotOptimize(lines.size());
    }
}

// Keeps the lines for each book size, so the page benchmarks that share a size pay for the fill
// once, outside their loops. A std::map does not move its elements when it grows, so a returned
// reference stays good after later calls with other sizes.
std::vector<report::ReportLine> &linesFor(int entries)
{
    static std::map<int, std::vector<report::ReportLine>> cache;
    auto found = cache.find(entries);
    if (found == cache.end()) {
        Program p(FullBook::freshCopy(entries), false);
        report::FillReportTables(p.main->PhoneDb(), kBig);
        report::TQRPhoneReport feed(p.main->PhoneDb(), p.main->phoneTypes());
        found = cache.emplace(entries, feed.produce(kBig)).first;
    }
    return found->second;
}

// The first argument picks the full or the half book, the second the first page or all pages. The
// layout is made anew in each iteration and is part of the time; the lines come ready from
// linesFor.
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
            // A painter for each page, ended at the close of the round, so none is active on the
            // image when it is filled white again.
            QPainter painter(&page);
            report::PaintReportPage(painter, layout, i, 1.0);
        }
    }
    state.counters["entries"] = entries;
    state.counters["pages"] = pages;
}

// The print command up to a page on the preview's screen: work tables, lines, layout, the
// preview window, and its first or its last page painted.
void PrintPreview_program(benchmark::State &state)
{
    const int entries = printSize(state);
    const bool lastPage = state.range(1) == 1;
    Program p(FullBook::freshCopy(entries), false);
    p.book = TPhoneBook::Open(*p.main, kBig);
    int pages = 0;
    // Print1Click calls this viewer, so everything in it is timed. The preview is a local object
    // and is gone before the command returns, so no windows pile up over the iterations.
    p.main->setReportViewer([&](report::ReportLayout &layout, QPrinter &printer) {
        report::TReportPreview preview(layout, printer, p.messages, p.main.get());
        preview.show();
        if (lastPage)
            preview.showPage(preview.pageCount() - 1);
        // Asks for the finished picture of the current page, so that the time covers its painting
        // and not just the opening of the window.
        benchmark::DoNotOptimize(preview.renderedPage().constBits());
        pages = preview.pageCount();
    });
    for (auto _ : state)
        p.main->Print1Click();
    state.counters["entries"] = entries;
    state.counters["pages"] = pages;
}

// The report's lines the raw way: entries in stored order, each one's numbers by its EntryID.
struct RawLines {
    sqlite3_stmt *entries, *numbers;
    bool onEntry = false, anyNumber = false;
    report::ReportLine line;
    QString comment;
    explicit RawLines(Raw &raw)
    {
        entries = raw.prepare("SELECT EntryID, Company, LastName, FirstName, Address1, City, State, Zip, Comment "
                              "FROM ReportBase ORDER BY rowid");
        numbers = raw.prepare("SELECT PhoneNumber, PhoneType, Notes FROM ReportNumbers WHERE EntryID = ?1 ORDER BY EntryID, rowid");
    }
    // Must run before the work tables are filled again: a caller that stopped after one page
    // leaves both queries half read, and they would otherwise stay open on tables being emptied.
    // It also drops the current entry, so the next line is the report's first.
    void restart()
    {
        sqlite3_reset(entries);
        sqlite3_reset(numbers);
        onEntry = false;
    }
    // Returns true with `line` filled, or false when the entries are used up. An entry with two
    // numbers answers two calls; the third finds no more numbers, goes round the loop and returns
    // the first line of the next entry.
    bool next()
    {
        static const char *types[] = {"?:", "B:", "C:", "C:", "F:", "H:", "P:", "O:"};
        for (;;) {
            if (!onEntry) {
                if (sqlite3_step(entries) != SQLITE_ROW)
                    return false;
                line.name = report::ReportName(columnText(entries, 1), columnText(entries, 2), columnText(entries, 3));
                line.address = columnText(entries, 4);
                line.city = columnText(entries, 5);
                line.state = columnText(entries, 6);
                line.zip = columnText(entries, 7);
                comment = columnText(entries, 8);
                // Links the numbers query to the new entry. It is in its reset state here, through
                // restart() or through the end of the entry before.
                sqlite3_bind_int(numbers, 1, sqlite3_column_int(entries, 0));
                onEntry = true;
                anyNumber = false;
            }
            if (sqlite3_step(numbers) == SQLITE_ROW) {
                anyNumber = true;
                const int type = sqlite3_column_int(numbers, 1);
                line.phoneType = QString::fromLatin1(types[type >= 0 && type < 8 ? type : 0]);
                // The number is cut to ten characters before it is formatted, so a stored
                // +442004150037 enters as +442004150.
                line.phoneNumber = FormatPhoneNumber(columnText(numbers, 0).left(10));
                const QString notes = columnText(numbers, 2);
                // A number without notes, or with nothing but spaces in them, shows the entry's
                // comment instead.
                line.comment = notes.trimmed().isEmpty() ? comment : notes;
                return true;
            }
            sqlite3_reset(numbers);
            onEntry = false;
            // An entry without numbers still gets one line. Type and number are cleared because
            // `line` may hold those of an earlier entry. If the entry did give lines, the loop
            // goes on to the next one.
            if (!anyNumber) {
                line.phoneType.clear();
                line.phoneNumber.clear();
                line.comment = comment;
                return true;
            }
        }
    }
};

// The same statements as PrintFill_raw, shared by the preview and PDF references. They need the
// sort function that Raw registers on its connection, and replace whatever an earlier fill left.
void rawFill(Raw &raw)
{
    raw.exec("BEGIN IMMEDIATE; DELETE FROM ReportBase; DELETE FROM ReportNumbers;"
             "INSERT INTO ReportBase SELECT " ENTRY_COLUMNS " FROM \"PhoneBook_Contacts\" "
             "ORDER BY ondrevo_sortfold(Company || LastName || FirstName), EntryID;"
             "INSERT INTO ReportNumbers SELECT * FROM \"PhoneNumbers_Contacts\"; COMMIT");
}

// The report's bands drawn by hand: title, headings, rule and the detail lines of one page.
struct RawPage {
    struct Column {
        int left, width;
        const char *heading;
    };
    // The order must match the texts listed in line(), which pairs the two by index. The narrow
    // sixth column holds the phone type and has no heading.
    static constexpr Column kColumns[] = {{0, 145, "Name"},         {145, 144, "Address"}, {288, 97, "City"},
                                          {384, 21, "ST"},          {404, 69, "Zip Code"}, {476, 17, nullptr},
                                          {496, 101, "Phone Number"}, {596, 221, "Comment"}};
    QFont title = report::ReportFont(report::ReportItem::Title), heading = report::ReportFont(report::ReportItem::Heading),
          detail = report::ReportFont(report::ReportItem::Detail);
    // Used to centre the title; the columns and the rule keep their fixed places.
    double width; // the page in report pixels
    void header(QPainter &painter)
    {
        painter.setPen(Qt::black);
        painter.setFont(title);
        painter.drawText(QRectF(0, 8, width, 22), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Contacts's Phone Book"));
        painter.setFont(heading);
        for (const Column &c : kColumns)
            if (c.heading)
                painter.drawText(QRectF(c.left, 43, c.width, 14), Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(c.heading));
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(4, 59, 810, 5));
        painter.setPen(Qt::black);
        painter.setFont(detail);
    }
    void line(QPainter &painter, int row, const report::ReportLine &l)
    {
        const QString *texts[] = {&l.name, &l.address, &l.city, &l.state, &l.zip, &l.phoneType, &l.phoneNumber, &l.comment};
        // Lines are 13 pixels apart from 65 down, and each box starts one pixel higher: row 0 at
        // 64, row 1 at 77. The boxes are 14 high, so neighbours overlap by one pixel.
        const double top = 65 + row * 13 - 1;
        for (size_t c = 0; c < std::size(kColumns); ++c)
            if (!texts[c]->isEmpty())
                painter.drawText(QRectF(kColumns[c].left, top, kColumns[c].width, 14), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 *texts[c]);
    }
};

// The lean reference for the first preview page: the same work tables, then only the first
// page's lines, painted once.
void PrintPreview_raw(benchmark::State &state)
{
    const int entries = printSize(state);
    Raw raw(FullBook::freshCopy(entries));
    RawLines lines(raw);
    QImage page(816, 1056, QImage::Format_RGB32); // letter at 96 dpi
    // (1056 - 65) / 13 is 76.2, so 76 lines fit below the headings. The last starts at 65 + 75 *
    // 13 - 1 = 1039 and ends at 1053, inside the page.
    const int perPage = (1056 - 65) / 13;
    for (auto _ : state) {
        // Resets the queries left half read by the previous page, before rawFill empties their
        // tables.
        lines.restart();
        rawFill(raw);
        page.fill(Qt::white);
        QPainter painter(&page);
        RawPage drawn{.width = 816};
        drawn.header(painter);
        // The row is tested first, so no line is fetched once the page is full.
        for (int row = 0; row < perPage && lines.next(); ++row)
            drawn.line(painter, row, lines.line);
    }
    state.counters["entries"] = entries;
}

// The whole book to a PDF file through the print command: work tables, preview, every page.
void PrintPdf_program(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    Program p(dir, false);
    p.book = TPhoneBook::Open(*p.main, kBig);
    // Set before the first print, so the command writes to this file and needs no device. Each
    // iteration writes the same file again.
    p.main->printer().setOutputFormat(QPrinter::PdfFormat);
    p.main->printer().setOutputFileName(dir + QStringLiteral("book.pdf"));
    int pages = 0;
    // Takes the place of a user at the preview: it prints the whole range at once without showing
    // the window. The last page's index is pages - 1, because pages count from 0.
    p.main->setReportViewer([&](report::ReportLayout &layout, QPrinter &printer) {
        report::TReportPreview preview(layout, printer, p.messages, p.main.get());
        pages = preview.pageCount();
        if (!preview.printPages(0, pages - 1))
            state.SkipWithError("printing failed");
    });
    for (auto _ : state)
        p.main->Print1Click();
    state.counters["pages"] = pages;
}

// The same text drawn with QPdfWriter alone, from lines read the raw way, on the same paper.
void PrintPdf_raw(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    Raw raw(dir);
    RawLines lines(raw);
    const QPageLayout paper = QPrinter(QPrinter::HighResolution).pageLayout();
    const QRectF area = report::PrintableArea(paper);
    // Shrinks the report when the printable width is under 818 report pixels but does not enlarge
    // it. A width of 409 gives 0.5, and a height of 500 then counts as 1000 and holds (1000 - 65)
    // / 13 = 71 lines.
    const double fit = std::min(1.0, area.width() / 818);
    const int perPage = int((area.height() / fit - 65) / 13);
    int pages = 0;
    for (auto _ : state) {
        lines.restart();
        rawFill(raw);
        QPdfWriter writer(dir + QStringLiteral("raw.pdf"));
        writer.setPageLayout(paper);
        writer.setResolution(1200);
        QPainter painter(&writer);
        // The writer has 1200 dots to the inch and the report 96 pixels, so one report pixel is
        // 12.5 dots, times the shrink. All later drawing stays in report pixels.
        painter.scale(1200 / 96.0 * fit, 1200 / 96.0 * fit);
        RawPage drawn{.width = area.width() / fit};
        pages = 0;
        // One line is read ahead, so a new page is begun only when there is something to put on
        // it, and a book that ends exactly at the foot of a page adds no page of headings alone.
        bool more = lines.next();
        while (more) {
            // The writer starts with a first page of its own, so newPage() is needed from the
            // second on.
            if (pages++)
                writer.newPage();
            drawn.header(painter);
            // When the page is full, the line already fetched stays in `lines` undrawn and becomes
            // the first one of the next page.
            for (int row = 0; row < perPage && more; ++row, more = lines.next())
                drawn.line(painter, row, lines.line);
        }
    }
    state.counters["pages"] = pages;
}

void Pack_program(benchmark::State &state)
{
    for (auto _ : state) {
        // Packing works on a new copy each time, so an iteration does not meet a file that an
        // earlier one has packed. Copying and opening are not timed.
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
        // VACUUM INTO writes a compact copy and refuses a target that already has content; the new
        // directory in each iteration takes care of that.
        const QString sql = QStringLiteral("VACUUM INTO '%1'").arg(dir + store::kNewFile);
        raw.exec(sql.toUtf8().constData());
    }
}

// A copy of the full book with one interior page of the big book's entries and one of its
// numbers overwritten, as a failing disk leaves them; returns its directory.
QString damagedCopy()
{
    QString dir = FullBook::freshCopy(FullBook::entries());
    std::vector<qint64> pages;
    int pageSize = 0;
    {
        store::Database db;
        store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        // dbstat lists the pages of a table, with '/' as the path of its root. An interior page
        // below the root is preferred, because losing one cuts off the leaves under it. A table
        // too small to have one gives its root page instead.
        for (const QString &table : {QStringLiteral("PhoneBook_Contacts"), QStringLiteral("PhoneNumbers_Contacts")})
            pages.push_back(db.scalar(QStringLiteral("SELECT coalesce((SELECT pageno FROM dbstat WHERE name = ?1 AND "
                                                     "pagetype = 'internal' AND path <> '/' LIMIT 1), (SELECT pageno "
                                                     "FROM dbstat WHERE name = ?1 AND path = '/'))"),
                                      {table})
                                .toLongLong());
    }
    // Opened after the block above has closed the database, so the bytes change under no open
    // connection.
    QFile file(dir + store::kDatabaseFile);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot damage the copy");
    QByteArray junk(pageSize, '\0');
    // A fixed pattern, so each run damages the file in the same way: bytes 11, 48, 85 and so on.
    // The first byte of a b-tree page tells its kind, and 11 is none of SQLite's values (2, 5, 10,
    // 13), so the page cannot be taken for a valid one.
    for (int i = 0; i < pageSize; ++i)
        junk[i] = char((i * 37 + 11) % 256);
    for (qint64 page : pages) {
        // SQLite numbers its pages from 1, so page 5 of 4096 bytes starts at 4 * 4096 = 16384.
        file.seek((page - 1) * pageSize);
        file.write(junk);
    }
    return dir;
}

void Repair_program(benchmark::State &state)
{
    qint64 saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = damagedCopy();
        store::Database db;
        db.open(dir + store::kDatabaseFile);
        state.ResumeTiming();
        const store::RepairReport report = store::RepairDatabase(db, dir);
        // Started again in each iteration, so the counter shows what one repair saved, not the sum
        // of them all. Only the two tables of the big book count, picked out by the end of their
        // names.
        saved = 0;
        for (const store::TableRepair &t : report.tables)
            if (t.table.endsWith(QLatin1String("_Contacts")))
                saved += t.rowsSaved;
    }
    state.counters["rows"] = double(saved); // the big book's entries and numbers
}

// SQLite's own page-level recovery, piped into a second shell that loads it into a new file.
// It needs a sqlite3 shell built with SQLITE_ENABLE_DBPAGE_VTAB (Debian's is not), named by
// ONDREVO_RECOVER_SHELL.
void Repair_raw(benchmark::State &state)
{
    const QString shell = qEnvironmentVariable("ONDREVO_RECOVER_SHELL");
    if (shell.isEmpty() || !QFile::exists(shell)) {
        state.SkipWithError("ONDREVO_RECOVER_SHELL names no sqlite3 shell with .recover");
        // After SkipWithError the loop makes no passes; it is here so that the state is still run
        // through before the return.
        for (auto _ : state) {}
        return;
    }
    qint64 loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = damagedCopy();
        state.ResumeTiming();
        QProcess recover, load;
        // Joins the two shells by a pipe; this has to be set before either is started.
        recover.setStandardOutputProcess(&load);
        load.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        recover.start(shell, {dir + store::kDatabaseFile, QStringLiteral(".recover")});
        load.start(shell, {dir + store::kNewFile});
        // -1 waits without a time limit. The recovering shell is waited for first, since the
        // loading one ends when its input does. Success is judged by the loading shell's exit
        // code.
        if (!recover.waitForFinished(-1) || !load.waitForFinished(-1) || load.exitCode() != 0)
            state.SkipWithError("the recovery or the load failed");
        state.PauseTiming();
        store::Database result;
        result.open(dir + store::kNewFile);
        // Rows of cut-off leaves go to a table of their own.
        const bool lostAndFound = result.hasTable(QStringLiteral("lost_and_found"));
        // The counter adds up both tables of the big book. The extra table is named in the query
        // only when it exists, because a missing table would make the whole query fail.
        loaded = result
                     .scalar(QStringLiteral("SELECT (SELECT count(*) FROM \"PhoneBook_Contacts\") + "
                                            "(SELECT count(*) FROM \"PhoneNumbers_Contacts\") + %1")
                                 .arg(lostAndFound ? QStringLiteral("(SELECT count(*) FROM lost_and_found)")
                                                   : QStringLiteral("0")))
                     .toLongLong();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(loaded);
}

void Startup_program(benchmark::State &state)
{
    const QString dir = FullBook::templateDir(FullBook::entries());
    for (auto _ : state) {
        QuietMessages messages;
        // Built and destroyed within the iteration, so the time covers closing down as well as
        // starting. The reference likewise opens and closes its connection each time.
        TMain main(dir, &messages);
        benchmark::DoNotOptimize(main.catalogue().PhoneBookNames.size());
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

// Linux keeps a process's highest resident size in this file, on a line such as "VmHWM: 51200 kB",
// from which 51200 is returned. The result is -1 when the file cannot be opened or has no such
// line.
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

// The program alone, in a process of its own: it starts, opens the book of `entries` entries
// and prints it whole to a PDF file; it writes its peak resident memory (KiB) on stdout.
int peakChild(const QString &dir)
{
    // Opens the big book at once, as Program does by default, so its window counts in the peak.
    Program p(dir);
    p.main->printer().setOutputFormat(QPrinter::PdfFormat);
    p.main->printer().setOutputFileName(dir + QStringLiteral("peak.pdf"));
    p.main->show();
    p.main->setReportViewer([&](report::ReportLayout &layout, QPrinter &printer) {
        report::TReportPreview preview(layout, printer, p.messages, p.main.get());
        preview.show();
        preview.printPages(0, preview.pageCount() - 1);
    });
    p.main->Print1Click();
    QFile::remove(dir + QStringLiteral("peak.pdf"));
    // PeakMemory reads the whole output as one number, so nothing else may be printed to stdout.
    // The mark does not fall again, so one reading at the end covers everything before it.
    printf("%ld\n", peakKiB());
    return 0;
}

// Import and export of the whole big book. The references read and write the same file with
// no database work: parsing the file into contacts, and writing contacts already in memory.
interchange::FileFormat benchFormat(const benchmark::State &state)
{
    // Argument 0 is vCard and anything else CSV. benchFile makes the same choice, which keeps the
    // file's extension and its contents in step.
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
    // Each iteration writes over the file of the one before, so one copy of the database is
    // enough.
    for (auto _ : state)
        entries = interchange::exportContacts(db, kBig, benchFile(dir, state), benchFormat(state)).entries;
    state.counters["entries"] = entries;
}

void Export_raw(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    // The contacts come from the program's own export, read back from the file, so the reference
    // writes the same people. All of this, and closing the database, happens before the loop.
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
    // The list goes to both the header and the rows, so that the columns of each type line up in
    // the CSV file.
    const QStringList types = {QStringLiteral("Business"), QStringLiteral("Car"), QStringLiteral("Cellular"),
                               QStringLiteral("Fax"), QStringLiteral("Home"), QStringLiteral("Pager"), QStringLiteral("Other")};
    for (auto _ : state) {
        QByteArray out;
        if (state.range(0) == 1)
            interchange::appendCsvRow(out, interchange::csvHeader(types));
        int id = 0;
        for (const interchange::Contact &c : contacts) {
            // The uid is made from the book's name and a running number from 1, in the order of
            // the contacts. Counting starts again in each iteration, so the file comes out the
            // same.
            if (state.range(0) == 0)
                interchange::appendVCard(out, c, interchange::VCardVersion::V4, interchange::entryUid(kBig, ++id));
            else
                interchange::appendCsvRow(out, interchange::csvRow(c, types));
        }
        // QSaveFile writes to a temporary file and puts it in place of the old one at commit(),
        // which is part of the time.
        QSaveFile file(benchFile(dir, state));
        file.open(QIODevice::WriteOnly);
        file.write(out);
        file.commit();
    }
    state.counters["entries"] = double(contacts.size());
}

// A fresh copy of the full book, and the book exported beside it in the row's format.
QString exportedCopy(benchmark::State &state)
{
    QString dir = FullBook::freshCopy(FullBook::entries());
    // Closed when the function returns, so the caller opens the finished file on a connection of
    // its own.
    store::Database db;
    store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
    interchange::exportContacts(db, kBig, benchFile(dir, state), benchFormat(state));
    return dir;
}

void Import_program(benchmark::State &state)
{
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new copy for each iteration, so that the import finds no "Imported" book left by the
        // last one.
        const QString dir = exportedCopy(state);
        store::Database db;
        store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
        state.ResumeTiming();
        entries = interchange::importContacts(db, benchFile(dir, state), QStringLiteral("Imported"), true).entries;
    }
    state.counters["entries"] = entries;
}

void Import_raw(benchmark::State &state)
{
    // Nothing is written here, so one exported file serves all iterations. Reading the file from
    // disk is timed along with parsing it.
    const QString dir = exportedCopy(state);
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

// The whole import done by hand: the same reading of the file into contacts, then the same rows
// written with hand-written statements into a new book made from the file's own definitions of
// the big book's tables and indexes (the indexes after the rows, as the program does), in one
// durable transaction. Not a pair: it shows what the engine's own work costs beside Import.
void ImportBySqlite(benchmark::State &state)
{
    size_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = exportedCopy(state);
        // Held by pointer so that the connection can be closed while the clock is stopped. `raw`
        // refers to the same object and must not be used after that reset.
        auto connection = std::make_unique<Raw>(dir);
        Raw &raw = *connection;
        std::vector<std::string> tables, indexes;
        sqlite3_stmt *schema =
            raw.prepare("SELECT type, sql FROM sqlite_master WHERE tbl_name IN ('PhoneBook_Contacts', "
                        "'PhoneNumbers_Contacts') ORDER BY type DESC, rowid");
        while (sqlite3_step(schema) == SQLITE_ROW) {
            std::string sql = reinterpret_cast<const char *>(sqlite3_column_text(schema, 1));
            // Renames the table throughout its definition, index names included. Both names have 9
            // characters, and the new one does not contain the old, so the search runs out and the
            // loop ends.
            for (size_t at; (at = sql.find("_Contacts")) != std::string::npos;)
                sql.replace(at, 9, "_Imported");
            (std::string(reinterpret_cast<const char *>(sqlite3_column_text(schema, 0))) == "table" ? tables : indexes)
                .push_back(sql);
        }
        sqlite3_reset(schema);
        state.ResumeTiming();
        QFile file(benchFile(dir, state));
        file.open(QIODevice::ReadOnly);
        interchange::ReadProblems problems;
        const std::vector<interchange::Contact> contacts =
            interchange::readContacts(file.readAll(), benchFormat(state), problems);
        raw.exec("BEGIN IMMEDIATE");
        for (const std::string &sql : tables)
            raw.exec(sql.c_str());
        // Prepared after the tables were created, since a statement cannot be compiled for a table
        // that does not exist. The preparation is therefore part of the time.
        sqlite3_stmt *entry =
            raw.prepare("INSERT INTO \"PhoneBook_Imported\" (EntryID, LastName, FirstName, Company, Address1, "
                        "Address2, City, State, Zip, EMailAddress, Comment) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                        "?9, ?10, ?11)");
        sqlite3_stmt *number =
            raw.prepare("INSERT INTO \"PhoneNumbers_Imported\" (EntryID, PhoneNumber, Extension, PhoneType, "
                        "Notes) VALUES (?1, ?2, ?3, ?4, ?5)");
        // "Other" is left out: a type not found here is stored as 7 further down, and so is any
        // name the program does not know.
        static const std::map<QString, int> kCodes = {{QStringLiteral("Business"), 1}, {QStringLiteral("Car"), 2},
                                                      {QStringLiteral("Cellular"), 3}, {QStringLiteral("Fax"), 4},
                                                      {QStringLiteral("Home"), 5},     {QStringLiteral("Pager"), 6}};
        int id = 0;
        // Holds the UTF-8 bytes that SQLite reads through the bound pointers, so an element may be
        // changed only after the statement using it was stepped. The number rows reuse the first
        // three elements once the entry is written.
        QByteArray texts[10];
        for (const interchange::Contact &c : contacts) {
            sqlite3_bind_int(entry, 1, ++id);
            // Field f goes to parameter f + 2, because ?1 is the id. The order of a contact's
            // fields must therefore match the column list above, and there may be no more than the
            // ten that `texts` and the statement hold.
            for (int f = 0; f < interchange::FieldCount; ++f) {
                texts[f] = c.fields[size_t(f)].toUtf8();
                sqlite3_bind_text(entry, f + 2, texts[f].constData(), -1, SQLITE_STATIC);
            }
            sqlite3_step(entry);
            sqlite3_reset(entry);
            for (const interchange::ContactNumber &n : c.numbers) {
                texts[0] = n.number.toUtf8();
                texts[1] = n.extension.toUtf8();
                texts[2] = n.notes.toUtf8();
                const auto code = kCodes.find(n.type);
                sqlite3_bind_int(number, 1, id);
                sqlite3_bind_text(number, 2, texts[0].constData(), -1, SQLITE_STATIC);
                sqlite3_bind_text(number, 3, texts[1].constData(), -1, SQLITE_STATIC);
                sqlite3_bind_int(number, 4, code == kCodes.end() ? 7 : code->second);
                sqlite3_bind_text(number, 5, texts[2].constData(), -1, SQLITE_STATIC);
                sqlite3_step(number);
                sqlite3_reset(number);
            }
        }
        // Building an index over finished rows sorts them once, instead of updating the index with
        // each insert.
        for (const std::string &sql : indexes)
            raw.exec(sql.c_str());
        raw.exec("COMMIT");
        state.PauseTiming();
        // Outside the time, the rows are counted against the contacts that were read. The
        // statements above are stepped without looking at their results, so this is where a failed
        // write shows.
        sqlite3_stmt *count = raw.prepare("SELECT (SELECT count(*) FROM \"PhoneBook_Imported\"), "
                                          "(SELECT count(*) FROM \"PhoneNumbers_Imported\")");
        sqlite3_step(count);
        entries = size_t(sqlite3_column_int(count, 0));
        size_t numbers = 0;
        for (const interchange::Contact &c : contacts)
            numbers += c.numbers.size();
        if (entries != contacts.size() || size_t(sqlite3_column_int(count, 1)) != numbers)
            state.SkipWithError("the rows were not all written");
        connection.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
}

// Files made to be hard on the readers (tests/Pathological.h): each read beside an ordinary file
// of the same size and format (Pathological_program against Pathological_raw: the ratio).
qsizetype pathologicalSize() { return FullBook::entries() >= 32767 ? qsizetype(4) << 20 : qsizetype(256) << 10; }

// Files are made once for each index and kind and then kept; main memory holds them until the
// process ends. The reference stays good because std::map does not move its elements.
const QByteArray &pathologicalFile(size_t index, bool ordinary)
{
    static std::map<std::pair<size_t, bool>, QByteArray> made;
    QByteArray &file = made[{index, ordinary}];
    if (file.isEmpty()) {
        const pathological::File &f = pathological::files()[index];
        // The hard file is made even when the ordinary one is wanted, since its real length may
        // differ from the size asked for and the ordinary file has to match it. The size asked for
        // is 4 MiB with a full book and 256 KiB with a smaller one.
        file = f.make(pathologicalSize());
        if (ordinary)
            file = pathological::ordinaryFor(f, file.size());
    }
    return file;
}

void readPathological(benchmark::State &state, bool ordinary)
{
    const auto index = size_t(state.range(0));
    const QByteArray &data = pathologicalFile(index, ordinary);
    // The format follows from the listed file name, so the ordinary file is read by the same
    // reader as the hard one.
    const interchange::FileFormat format =
        interchange::formatOf(QString::fromLatin1(pathological::files()[index].fileName));
    for (auto _ : state) {
        interchange::ReadProblems problems;
        interchange::KeptList shortened;
        try {
            // Contacts are handed over one at a time, shortened to the columns' widths and
            // dropped. No list of them builds up, and the time holds reading and fitting but no
            // database work.
            interchange::readContacts(data, format, problems,
                                      [&](interchange::Contact &&c) { interchange::fitToColumns(c, shortened); });
        } catch (const interchange::FormatError &) {
            // timed to where the reader says so
        }
    }
    state.counters["bytes"] = double(data.size());
    state.SetLabel(pathological::files()[index].name);
}

void Pathological_program(benchmark::State &state) { readPathological(state, false); }
void Pathological_raw(benchmark::State &state) { readPathological(state, true); }

// The same reading as peakKiB for a field given by the caller. Pass the name with its colon: the
// length of the text is what gets skipped, and a bare name would also match longer ones.
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// A whole import of the file into a new book of the database, in a process of its own: prints
// the peak resident memory the import added (KiB) to what the process had reached before, and the
// most SQLite held meanwhile beyond what it held before (KiB).
int importPeakChild(const QString &database, const QString &file)
{
    store::Database db;
    store::OpenPhoneDatabase(db, database);
    // Taken after the database is open. The mark only rises, so the later difference is what the
    // import added above the highest point so far, and is 0 if it stayed below that.
    const long before = statusKiB("VmHWM:");
    sqlite3_int64 engineNow = 0, engineHighest = 0;
    // The last argument, 1, sets SQLite's high mark back to what is in use now, so that the second
    // reading shows the import's own peak and not that of opening the file.
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &engineNow, &engineHighest, 1);
    try {
        interchange::importContacts(db, file, QStringLiteral("Peak"), true);
    } catch (const std::exception &) {
        // a file the import refuses (a full book) costs its memory all the same
    }
    // Saved first, because the next call writes over engineNow.
    const sqlite3_int64 engineBefore = engineNow;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &engineNow, &engineHighest, 0);
    // Two numbers with a space between them, in KiB; ImportPeak splits the output at that space.
    printf("%ld %lld\n", statusKiB("VmHWM:") - before, (engineHighest - engineBefore) / 1024);
    return 0;
}

// The peak memory an import adds, against the file's size: /0 and /1 the full book exported as
// vCard and CSV, /2 on the files made to be hard on the readers.
void ImportPeak(benchmark::State &state)
{
    const QString dir = FullBook::freshCopy(FullBook::entries());
    QString file;
    // The book is exported inside this block, so the database is closed before the child process
    // opens it.
    if (state.range(0) < 2) {
        store::Database db;
        store::OpenPhoneDatabase(db, dir + store::kDatabaseFile);
        file = dir + (state.range(0) == 0 ? QStringLiteral("contacts.vcf") : QStringLiteral("contacts.csv"));
        interchange::exportContacts(
            db, kBig, file, state.range(0) == 0 ? interchange::FileFormat::VCard4 : interchange::FileFormat::Csv);
    } else {
        // Arguments 0 and 1 are taken by the exported book, so argument 2 means the first of the
        // hard files.
        const auto index = size_t(state.range(0) - 2);
        file = dir + QLatin1String(pathological::files()[index].fileName);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pathologicalFile(index, false));
        state.SetLabel(pathological::files()[index].name);
    }
    const double size = double(QFileInfo(file).size());
    double added = 0, engine = 0;
    for (auto _ : state) {
        // A process's peak cannot be lowered again, so the import runs in a new one, where neither
        // this process's earlier benchmarks nor its cached files count.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--import-peak-child"), dir + store::kDatabaseFile, file});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            state.SkipWithError("the measuring process failed");
        // value() gives an empty array for a missing part, which reads as 0. The child reports
        // KiB; both figures are turned into bytes here.
        const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split(' ');
        added = said.value(0).toDouble() * 1024.0;
        engine = said.value(1).toDouble() * 1024.0;
    }
    state.counters["bytes"] = size;
    state.counters["peak_MiB"] = added / 1048576.0;
    // Memory added for each byte of the file: an import that adds 8 MiB for a file of 4 MiB shows
    // 2.
    state.counters["peak_x"] = added / size;
    // SQLite's own part: mostly its page cache, which stops at the 16 MiB the program gives it.
    state.counters["engine_MiB"] = engine / 1048576.0;
}

void PeakMemory(benchmark::State &state)
{
    const int entries = printSize(state);
    const QString dir = FullBook::freshCopy(entries);
    double mib = 0;
    for (auto _ : state) {
        QProcess child;
        // The child is this same program; main() recognises the flag and measures instead of
        // running benchmarks. It finds the book's size in the copied file, so only the directory
        // is passed.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-child"), dir});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            state.SkipWithError("the measuring process failed");
        // The child prints KiB, so 51200 becomes 50 MiB.
        mib = child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
    }
    state.counters["entries"] = entries;
    state.counters["peak_MiB"] = mib;
}

} // namespace

BENCHMARK(Open_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Open_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenShown_program)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenShown_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFramed_program)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFramed_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenShownFramed_program)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenShownFramed_raw)->Unit(benchmark::kMillisecond);
// Argument 1 is the forward direction, 0 the backward one.
BENCHMARK(Step_program)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step_raw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepShown_program)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepShown_raw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Search_program)->Unit(benchmark::kMicrosecond);
BENCHMARK(Search_raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchShown_program)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchShown_raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(Add_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Add_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Tag_program)->Unit(benchmark::kMicrosecond);
// Argument 0 copies and 1 moves. The number of iterations is fixed because the copying and opening
// around each one is not timed: left to itself, the library would repeat until enough timed work
// had added up, however long the rest took.
BENCHMARK(Transfer_program)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Transfer_raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintFill_program)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintFill_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLines_program)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLines_raw)->Unit(benchmark::kMillisecond);
// The first number is the book's size (0 full, 1 half), the second the extent (0 the first page, 1
// all). In the preview below, 1 as the second number means the last page.
BENCHMARK(PrintPages)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(PrintPreview_program)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);
// Full book and first page only, matching the first row of the program's preview.
BENCHMARK(PrintPreview_raw)->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(PrintPdf_program)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintPdf_raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Pack_program)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Pack_raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Repair_program)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Repair_raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Startup_program)->Unit(benchmark::kMillisecond);
BENCHMARK(Startup_raw)->Unit(benchmark::kMillisecond);
// One pass, because the result is the memory counter and the time is incidental.
BENCHMARK(PeakMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Export_program)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Export_raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Import_program)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Import_raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportBySqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
// DenseRange includes both ends, so the last index is one below the number of files.
BENCHMARK(Pathological_program)->DenseRange(0, int(pathological::files().size()) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Pathological_raw)->DenseRange(0, int(pathological::files().size()) - 1)->Unit(benchmark::kMillisecond);
// Two more arguments than there are files, for the two exported books. One iteration each, since
// the import leaves a book named "Peak" in the copy, which a second pass would meet.
BENCHMARK(ImportPeak)
    ->DenseRange(0, int(pathological::files().size()) + 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    // Read when the application object is built, so it has to be set before that. A platform
    // chosen by the user is kept, and the measuring child processes inherit the setting.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns on every window it shows; the figures are what matters here.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // The handler must be a plain function pointer, so the lambda captures nothing and reaches
    // `previous` because that is static. Other messages are passed on unchanged.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            previous(type, context, text);
    });
    QApplication app(argc, argv);
    // The child modes are handled before the benchmark library sees the arguments. They come after
    // the application object, which peakChild needs for its widgets.
    if (argc == 3 && qstrcmp(argv[1], "--peak-child") == 0)
        return peakChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], "--import-peak-child") == 0)
        return importPeakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared view is held by a static, which would outlive `app`, a local of this function; so
    // it is destroyed here while the application still exists.
    rawViewSlot().reset();
    return 0;
}
