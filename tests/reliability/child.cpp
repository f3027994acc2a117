// Runs one operation of the program on a database directory, with the fault VFS armed for it:
//   reliability_child <operation> <dir> <off|crash|crash-step|fail-once|fail-from|full|setup-only> <event> [journal-off]
// (operation "idle": steps, then waits <event> ms in the event loop, printing "IDLE" once waiting.)
// Prints "MSG <text>" for each message, "EVENTS <n>" and "DONE" when the operation returned,
// then, after disarming, "FOLLOWUP ok" when a later change could still be saved.
#include "FaultVfs.h"
#include "../Ui.h"
#include "app/Main.h"
#include "phonebook/PhoneBook.h"
#include "report/PhoneReport.h"
#include "report/ReportTables.h"
#include "store/Maintenance.h"
#include "store/PhoneBookTables.h"
#include "transfer/Transfer.h"

#include <QApplication>
#include <QTimer>
#include <sqlite3.h>
#include <cstdio>
#include <unistd.h>

namespace {
// Stands in for the message boxes: it prints the text and agrees to every question, so an
// operation that asks for confirmation runs to its end without a person.
class PrintedMessages : public store::Messages {
public:
    void information(const QString &text) override { say(text); }
    void error(const QString &text) override { say(text); }
    bool yesNo(const QString &text) override { return say(text), true; }
    bool okCancel(const QString &text) override { return say(text), true; }

private:
    static void say(const QString &text)
    {
        std::printf("MSG %s\n", qPrintable(text));
        // A crash ends the process with _exit, which does not write out stdio's buffers; without
        // the flush, messages said before the crash would be lost when the output goes to a pipe.
        std::fflush(stdout);
    }
};

TPhoneInfo number(const char *digits, const char *notes = "")
{
    return TPhoneInfo::make(1, 1, QString::fromLatin1(digits), QString(), QString::fromLatin1(notes));
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Must come before TMain opens the database, because a connection keeps the VFS it was opened
    // with.
    faultvfs::install();
    const QString op = QString::fromLatin1(argv[1]);
    const QString dir = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    const QString modeName = QString::fromLatin1(argv[3]);
    const int event = std::atoi(argv[4]);
    const bool journalOff = argc > 5 && QByteArray(argv[5]) == "journal-off";
    // Names without a mode of their own, crash-step and setup-only among them, end as Off. In that
    // mode events are still counted but none is hit, so an "off" run tells in its EVENTS line
    // which event numbers a fault run can aim at.
    const faultvfs::Mode mode = modeName == QLatin1String("crash")       ? faultvfs::Mode::Crash
                                : modeName == QLatin1String("fail-once") ? faultvfs::Mode::FailOnce
                                : modeName == QLatin1String("fail-from") ? faultvfs::Mode::FailFrom
                                : modeName == QLatin1String("full")      ? faultvfs::Mode::Full
                                                                          : faultvfs::Mode::Off;

    // Here the event argument is the number of a maintenance step, not of a file event. The
    // variable is static so that the lambda can read it without a capture. Returning false lets
    // the steps that are not meant go on.
    if (modeName == QLatin1String("crash-step")) {
        static int crashStep;
        crashStep = event;
        store::setMaintenanceFault([](store::MaintenanceStep s) {
            if (int(s) == crashStep)
                _exit(faultvfs::kCrashExitCode);
            return false;
        });
    }
    PrintedMessages messages;
    TMain main(dir, &messages);
    if (!main.started())
        return 3;
    if (journalOff) { // the mutant the harness must catch; defensive mode would keep the journal on
        sqlite3_db_config(main.PhoneDb().handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        main.PhoneDb().execute(QStringLiteral("PRAGMA journal_mode=OFF"));
    }
    // The operations named here work on the catalogue or the whole file and run with no book
    // window. The others need a book called Home in the directory, and end with code 4 when it
    // cannot be opened.
    const bool needsBook = op != QLatin1String("create") && op != QLatin1String("rename") && op != QLatin1String("deleteBook")
        && op != QLatin1String("pack") && op != QLatin1String("repair");
    TPhoneBook *book = needsBook ? TPhoneBook::Open(main, QStringLiteral("Home")) : nullptr;
    if (needsBook && !book)
        return 4;
    if (book)
        std::printf("BOXES %s\n", ui<QLineEdit>(book, "edtCity")->isReadOnly() ? "readonly" : "writable");

    // Changes made before the fault is armed are confirmed: they must survive whatever follows.
    if (op == QLatin1String("undo") || op == QLatin1String("redo")) {
        // Makes two changes, a city and a number, so that the undo under test has something to
        // take back. For redo, one undo is done here as well, still unarmed, so that the armed
        // part is the redo alone.
        ui<QLineEdit>(book, "edtCity")->setText(QStringLiteral("Changed"));
        book->FieldExit(TPhoneBook::City);
        if (!book->writePhone(number("9999999999"), std::nullopt)) // as the number dialog's OK does
            return 5;
        if (op == QLatin1String("redo"))
            main.Undo1Click();
    } else if (op == QLatin1String("copy3") || op == QLatin1String("move3")) {
        book->tags() = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    }

    // The line is printed only after FieldExit has returned, so whoever kills the process knows
    // which value had been reported as saved. With event 7 the values are "7 1", "7 2", "7 3"; the
    // first number tells one run from another.
    if (op == QLatin1String("soak")) {
        // Saves as fast as it can, saying which save returned, until it is killed.
        for (int i = 1;; ++i) {
            const QString value = QStringLiteral("%1 %2").arg(event).arg(i);
            ui<QLineEdit>(book, "edtCity")->setText(value);
            book->FieldExit(TPhoneBook::City);
            std::printf("SAVED %s\n", qPrintable(value));
            std::fflush(stdout);
        }
    }
    if (op == QLatin1String("idle")) {
        // Steps through the book, then waits for the user for <event> ms as the program does.
        book->MoveToNext();
        book->MoveToNext();
        book->MoveToPrior();
        // A zero timer fires only once exec() is running, so "IDLE" tells the observer that the
        // start and the steps are over and that what follows is pure waiting.
        QTimer::singleShot(0, &app, [] {
            std::printf("IDLE\n");
            std::fflush(stdout);
        });
        QTimer::singleShot(event, &app, &QCoreApplication::quit);
        app.exec();
        std::printf("DONE\n");
        return 0;
    }
    if (modeName == QLatin1String("setup-only")) {
        std::printf("DONE\n");
        return 0;
    }
    // Arming comes after the whole setup, so event 1 is the operation's own first write, sync,
    // truncate or delete, and the numbering does not depend on what opening the book did.
    faultvfs::arm(mode, event);
    if (op == QLatin1String("box")) {
        ui<QLineEdit>(book, "edtCity")->setText(QStringLiteral("Crashville"));
        // FieldExit may throw a store error; reportErrors turns it into a printed message so that
        // the run reaches its EVENTS line.
        store::reportErrors(messages, [&] { book->FieldExit(TPhoneBook::City); });
    } else if (op == QLatin1String("add")) {
        main.btnAddClick();
    } else if (op == QLatin1String("delete")) {
        main.btnDeleteClick();
    } else if (op == QLatin1String("phoneAdd")) {
        std::printf("NUMBER %s\n", book->AddPhoneRecord(number("6175550100", "new")) ? "written" : "refused");
    } else if (op == QLatin1String("phoneModify")) {
        std::printf("NUMBER %s\n",
                    book->ModifyPhoneRecord(number("6175550199", "changed"), number("6175550001")) ? "written"
                                                                                                   : "refused");
    } else if (op == QLatin1String("phoneDelete")) {
        std::printf("NUMBER %s\n", book->DeletePhoneRecord(number("6175550001")) ? "written" : "refused");
    } else if (op == QLatin1String("undo")) {
        main.Undo1Click();
    } else if (op == QLatin1String("redo")) {
        main.Redo1Click();
    } else if (op == QLatin1String("copy3") || op == QLatin1String("move3")) {
        const int result = TransferTagged(book->rules(), QStringLiteral("Dest"),
                                          op == QLatin1String("copy3") ? TransferKind::Copy : TransferKind::Move);
        if (result != 0)
            messages.information(QStringLiteral("Error while trying to transfer records."));
    } else if (op == QLatin1String("copy1") || op == QLatin1String("move1")) {
        // The entry shown, without tags: a command of its own, not a run of the tagged loop.
        const int result = TransferShown(book->rules(), QStringLiteral("Dest"),
                                         op == QLatin1String("copy1") ? TransferKind::Copy : TransferKind::Move);
        if (result != 0)
            messages.information(QStringLiteral("Error while trying to transfer records."));
    } else if (op == QLatin1String("create")) {
        ui<TNewPhoneBookDlg>(&main, "NewPhoneBookDlg")->FormActivate();
        ui<QLineEdit>(ui<TNewPhoneBookDlg>(&main, "NewPhoneBookDlg"), "edtPBName")->setText(QStringLiteral("Fresh"));
        ui<TNewPhoneBookDlg>(&main, "NewPhoneBookDlg")->btnOKClick();
    } else if (op == QLatin1String("rename")) {
        ui<TRenameTable>(&main, "RenameTable")->setOldName(QStringLiteral("Work"));
        ui<TRenameTable>(&main, "RenameTable")->FormShow();
        ui<QLineEdit>(ui<TRenameTable>(&main, "RenameTable"), "edtNewName")->setText(QStringLiteral("Office"));
        ui<TRenameTable>(&main, "RenameTable")->btnOKClick();
    } else if (op == QLatin1String("deleteBook")) {
        ui<TDeleteTable>(&main, "DeleteTable")->FormActivate();
        const auto items = ui<QListWidget>(ui<TDeleteTable>(&main, "DeleteTable"), "lbTables")
                               ->findItems(QStringLiteral("Work"), Qt::MatchExactly);
        // The directory must hold a book named Work: first() may not be called on an empty list.
        ui<QListWidget>(ui<TDeleteTable>(&main, "DeleteTable"), "lbTables")->setCurrentItem(items.first());
        ui<TDeleteTable>(&main, "DeleteTable")->btnOKClick();
    } else if (op == QLatin1String("print")) {
        store::reportErrors(messages, [&] {
            report::FillReportTables(main.PhoneDb(), QStringLiteral("Home"));
            report::TQRPhoneReport feed(main.PhoneDb(), main.phoneTypes());
            std::printf("PRINTED %d lines\n", int(feed.produce(QStringLiteral("Home")).size()));
        });
    } else if (op == QLatin1String("pack")) {
        main.PackDatabase1Click();
    } else if (op == QLatin1String("repair")) {
        main.RepairDatabase1Click();
    } else {
        return 5;
    }
    const int counted = faultvfs::events();
    // Without this, FailFrom and Full would go on refusing each later event, and the follow-up
    // below could not tell a cleared fault from lasting damage.
    faultvfs::disarm();
    std::printf("EVENTS %d\nDONE\n", counted);
    std::fflush(stdout);

    // Once the fault clears the program goes on working: a new phone book can be made.
    const bool followed = store::reportErrors(messages, [&] {
        if (book)
            main.CloseAll1Click();
        // No event loop runs at this point, so the windows that closing left for deferred deletion
        // are destroyed by hand before the new book is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store::createPhoneBook(main.PhoneDb(), QStringLiteral("Followup"));
    });
    // A failed follow-up shows only in this line; the exit code stays 0.
    std::printf("FOLLOWUP %s\n", followed ? "ok" : "failed");
    return 0;
}
