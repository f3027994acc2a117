/*
 * Turns the command line into Options and carries out the commands that need no window: import,
 * export and sync. parse() checks the arguments, and either marks the Options as done with an exit
 * code or fills them in, with the database's path settled by --database or defaultDatabase().
 * runWindowless() then takes the database's lock, opens the file and runs the one command asked
 * for; a sync runs as a coroutine, runSync(), which awaits the server and the keyring. Failures
 * travel as exceptions up to runWindowless(), which prints them to stderr. The exit status is 2
 * for a wrong command line, 1 for a failed or incomplete command and 0 otherwise.
 */
#include "Startup.h"

#include "interchange/FormatError.h"
#include "interchange/Interchange.h"
#include "store/Catalogue.h"
#include "store/Maintenance.h"
#include "store/OwnerLock.h"
#include "store/Messages.h"
#include "store/Schema.h"
#include "sync/Keyring.h"
#include "sync/Sync.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace startup {

namespace {
// The folders that installed programs share: a user's data never goes there, even where the
// user (root) could write it.
bool sharedProgramFolder(const QString &programDir)
{
    // The comparison is by text, so a trailing slash has to go first: "/usr/bin/" becomes
    // "/usr/bin". cleanPath() does not follow symbolic links, so a folder that merely links to one
    // of these is not recognised.
    const QString dir = QDir::cleanPath(programDir);
    for (const char *shared : {"/usr/bin", "/usr/local/bin", "/bin", "/usr/sbin", "/usr/local/sbin", "/sbin"})
        if (dir == QLatin1String(shared))
            return true;
    return false;
}
} // namespace

// Picks the database used without --database: the one beside the program when it exists or may be
// made there, else one in the user's data folder. This can create that data folder, so it is more
// than a lookup.
QString defaultDatabase(const QString &programDir)
{
    // The two parts are joined as they are, so programDir has to end in a slash.
    QString beside = programDir + store::kDatabaseFile;
    // A file already there wins even in a shared folder; the writability and folder tests matter
    // only for a new one. exists() follows links and is false for a link whose target is missing,
    // hence the separate isSymLink() test, which keeps such a link from being passed over for
    // another database.
    if (QFileInfo::exists(beside) || QFileInfo(beside).isSymLink()
        || (QFileInfo(programDir).isWritable() && !sharedProgramFolder(programDir)))
        return beside;
    // Qt derives this path from the application's and organisation's names, so they have to be set
    // before this runs.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A folder that cannot be made is reported when the database cannot be created. One made here
    // is the user's alone; one that exists keeps its mode.
    if (!QFileInfo::exists(data) && QDir().mkpath(data))
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QDir(data).filePath(store::kDatabaseFile);
}

// Takes group and other permissions from the files and folders that this process creates from now
// on. A file asked for with 0666 is made with 0600. Files that exist keep their mode.
void keepFilesPrivate()
{
    // umask() can be read only by setting it, so the strict mask is set first and then joined with
    // the old one. An old mask of 022 gives 077, while a stricter 0177 stays 0177 instead of being
    // loosened.
    const mode_t previous = ::umask(077);
    ::umask(previous | 077);
}

// Reads and checks the command line without ending the process: the caller looks at done and, when
// it is set, finishes with exitCode. The checks run in order and the first that fails is the one
// reported. The database path and the file names are filled in only after they have all passed.
Options parse(const QStringList &arguments, const QString &programDir)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("Startup", "Ondrevo: an address and telephone book."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption database(
        QStringList{QStringLiteral("database"), QStringLiteral("d")},
        QCoreApplication::translate("Startup", "Open or create the database FILE instead of the usual one."),
        QStringLiteral("FILE"));
    parser.addOption(database);
    parser.addPositionalArgument(
        QStringLiteral("FILES"),
        QCoreApplication::translate("Startup",
                                    "vCard or CSV files to import into the active phone book or a new "
                                    "one, as File > Import does (into the program already running on "
                                    "the database, when there is one)."),
        QStringLiteral("[FILE...]"));
    const QCommandLineOption importOption(
        QStringLiteral("import"),
        QCoreApplication::translate("Startup",
                                    "Import the contacts of FILE (vCard or CSV) into the phone "
                                    "book named by --into, without a window."),
        QStringLiteral("FILE"));
    const QCommandLineOption into(
        QStringLiteral("into"),
        QCoreApplication::translate("Startup", "The phone book that --import fills; it is created when missing."),
        QStringLiteral("BOOK"));
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QCoreApplication::translate("Startup",
                                    "Export the phone book BOOK to the file named by --to, "
                                    "without a window."),
        QStringLiteral("BOOK"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QCoreApplication::translate("Startup", "The file that --export writes."),
                                QStringLiteral("FILE"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QCoreApplication::translate("Startup",
                                    "What --export writes: vcard4 (the default), vcard3 or csv "
                                    "(the default for a name ending in .csv)."),
        QStringLiteral("FORMAT"));
    const QCommandLineOption syncOption(
        QStringLiteral("sync"),
        QCoreApplication::translate("Startup",
                                    "Sync the phone book BOOK with its CardDAV address book, "
                                    "without a window (the first time with --server and --user). "
                                    "The password comes from the keyring, the ONDREVO_PASSWORD "
                                    "environment variable or a prompt."),
        QStringLiteral("BOOK"));
    const QCommandLineOption server(
        QStringLiteral("server"),
        QCoreApplication::translate("Startup", "The CardDAV server (or address book) that --sync links BOOK to."),
        QStringLiteral("URL"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QCoreApplication::translate("Startup", "The user name on the --server."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption allowHttp(
        QStringLiteral("allow-http"),
        QCoreApplication::translate("Startup",
                                    "Let --sync use a plain http:// server on another machine "
                                    "(password and contacts travel unencrypted)."));
    const QCommandLineOption allowMassDelete(
        QStringLiteral("allow-mass-delete"),
        QCoreApplication::translate("Startup",
                                    "Let --sync delete entries here when the server's address "
                                    "book lost more than a quarter of them."));
    const QCommandLineOption relink(
        QStringLiteral("relink"),
        QCoreApplication::translate("Startup",
                                    "Link BOOK anew to the address book given by --server and --user "
                                    "(another one, or the same one again), then sync."));
    const QCommandLineOption unlink(
        QStringLiteral("unlink"),
        QCoreApplication::translate("Startup",
                                    "Remove BOOK's link to its address book (and the password kept for "
                                    "it); the entries stay on both sides."));
    const QCommandLineOption changePassword(
        QStringLiteral("change-password"),
        QCoreApplication::translate("Startup",
                                    "Keep a new password for BOOK's link in the keyring "
                                    "(from ONDREVO_PASSWORD or a prompt)."));
    parser.addOptions({importOption, into, exportOption, to, format, syncOption, server, user, allowHttp,
                       allowMassDelete, relink, unlink, changePassword});
    Options options;
    // QCommandLineParser's parse() reports an unknown option or a missing value by returning
    // false, where its process() would end the program by itself.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        options.done = true;
        options.exitCode = 2;
        return options;
    }
    const bool windowlessCommand = parser.isSet(importOption) || parser.isSet(exportOption) || parser.isSet(syncOption);
    // File names without an option belong to a start with a window, so beside --import, --export
    // or --sync they are refused. This comes before the help test: such a mixture is an error even
    // with --help.
    if (!parser.positionalArguments().isEmpty() && windowlessCommand) {
        std::fprintf(stderr, "Unexpected argument: %s\n%s", qPrintable(parser.positionalArguments().first()),
                     qPrintable(parser.helpText()));
        options.done = true;
        options.exitCode = 2;
        return options;
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        // With both options given, help wins. exitCode keeps its default, as nothing went wrong.
        const QString text = parser.isSet(help) ? parser.helpText()
                                                : QCoreApplication::applicationName() + QLatin1Char(' ')
                                                      + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        std::fputs(qPrintable(text), stdout);
        options.done = true;
        return options;
    }
    // Ends parse() with one line on stderr and status 2. It marks the enclosing options and
    // returns a copy of them, so that a check can be written as a single return statement.
    auto refuse = [&](const QString &why) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        options.done = true;
        options.exitCode = 2;
        return options;
    };
    // Each isSet() counts as 0 or 1, so a sum above 1 means that at least two of the commands were
    // given.
    if (int(parser.isSet(importOption)) + int(parser.isSet(exportOption)) + int(parser.isSet(syncOption)) > 1)
        return refuse(
            QCoreApplication::translate("Startup", "--import, --export and --sync cannot be given together."));
    if ((parser.isSet(server) || parser.isSet(user) || parser.isSet(allowHttp) || parser.isSet(allowMassDelete)
         || parser.isSet(relink) || parser.isSet(unlink) || parser.isSet(changePassword))
        && !parser.isSet(syncOption))
        return refuse(
            QCoreApplication::translate("Startup",
                                        "--server, --user, --allow-http, --allow-mass-delete, --relink, --unlink and "
                                        "--change-password belong to --sync."));
    if (int(parser.isSet(relink)) + int(parser.isSet(unlink)) + int(parser.isSet(changePassword)) > 1)
        return refuse(QCoreApplication::translate(
            "Startup", "--relink, --unlink and --change-password cannot be given together."));
    // runSync() falls back on the stored link's server when none is given; for a new link the
    // address has to be named.
    if (parser.isSet(relink) && !parser.isSet(server))
        return refuse(QCoreApplication::translate("Startup", "--relink needs --server URL (and --user NAME)."));
    // The two belong together: the test is true when exactly one of them is given, and passes both
    // or neither. The pair --export and --to is checked in the same way.
    if (parser.isSet(importOption) != parser.isSet(into))
        return refuse(
            QCoreApplication::translate("Startup", "--import FILE needs --into BOOK, and --into belongs to --import."));
    if (parser.isSet(exportOption) != parser.isSet(to))
        return refuse(
            QCoreApplication::translate("Startup", "--export BOOK needs --to FILE, and --to belongs to --export."));
    if (parser.isSet(format) && !parser.isSet(exportOption))
        return refuse(QCoreApplication::translate("Startup", "--format belongs to --export."));
    // The comparison minds case, so "CSV" is refused. runWindowless() relies on this check and has
    // no branch for an unknown format.
    if (parser.isSet(format)
        && !QStringList{QStringLiteral("vcard4"), QStringLiteral("vcard3"), QStringLiteral("csv")}.contains(
            parser.value(format)))
        return refuse(QCoreApplication::translate("Startup", "--format is vcard4, vcard3 or csv."));
    // An option that was not given yields an empty string here, and runWindowless() tells the
    // commands apart by which of these strings is filled.
    options.importFile = parser.value(importOption);
    options.intoBook = parser.value(into);
    options.exportBook = parser.value(exportOption);
    options.toFile = parser.value(to);
    options.format = parser.value(format);
    options.syncBook = parser.value(syncOption);
    options.server = parser.value(server);
    options.user = parser.value(user);
    options.allowHttp = parser.isSet(allowHttp);
    options.allowMassDelete = parser.isSet(allowMassDelete);
    options.relink = parser.isSet(relink);
    options.unlink = parser.isSet(unlink);
    options.changePassword = parser.isSet(changePassword);
    // Names are made absolute against this process's working folder. They may be handed to a
    // program already running, whose folder can be another, and SingleInstance refuses a request
    // with a relative name.
    for (const QString &file : parser.positionalArguments())
        options.files << QFileInfo(file).absoluteFilePath();
    // defaultDatabase() is called only without --database, so naming a database does not create
    // the data folder.
    options.database = parser.isSet(database) ? QFileInfo(parser.value(database)).absoluteFilePath()
                                              : defaultDatabase(programDir);
    return options;
}

namespace {

// A password typed on the terminal, not echoed; "" without a terminal.
QString promptPassword(const QString &prompt)
{
    // The terminal is opened directly instead of using stdin and stdout, so the prompt still works
    // when those are redirected.
    FILE *tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        return QString();
    std::fputs(qPrintable(prompt), tty);
    std::fflush(tty);
    termios old{};
    // When the terminal's settings cannot be read there is nothing to restore later, so echo is
    // then left as it is.
    const bool echoOff = tcgetattr(fileno(tty), &old) == 0;
    if (echoOff) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops input typed before the prompt, so stray keys do not become part of
        // the password.
        tcsetattr(fileno(tty), TCSAFLUSH, &quiet);
    }
    char line[1024] = {};
    // At most 1023 bytes are taken, since fgets() keeps one for the closing zero. End of input or
    // an error gives a null pointer and, below, an empty password.
    const bool read = std::fgets(line, sizeof line, tty) != nullptr;
    if (echoOff)
        tcsetattr(fileno(tty), TCSAFLUSH, &old);
    // The Enter that ended the input was not echoed, so the line break is written here.
    std::fputs("\n", tty);
    std::fclose(tty);
    QString password = read ? QString::fromLocal8Bit(line) : QString();
    // Just the line ending is cut off; spaces at either end stay, as they may belong to the
    // password.
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    return password;
}

// The password for a link: ONDREVO_PASSWORD, a password written in --server, the keyring, or a
// prompt on the terminal (then kept in the keyring once the sync took it).
struct PasswordAsker {
    // The asker is filled by a braced list in field order: server, user, written, typed,
    // keyringProblem. Moving a field means changing those lists too.
    QUrl server;
    QString user, written;
    // Set when the password came from the --server address or the prompt. runSync() then offers it
    // to the keyring; one from the environment or the keyring leaves this false.
    bool typed = false;
    // What went wrong on reading the keyring, empty when nothing did. With a problem noted here,
    // runSync() does not try to store the password there after the sync.
    QString keyringProblem;
    carddav::Task<QString> ask()
    {
        // The variable counts as soon as it is set, even to an empty text; the other sources are
        // then not looked at.
        if (const char *env = std::getenv("ONDREVO_PASSWORD"))
            co_return QString::fromLocal8Bit(env);
        if (!written.isEmpty()) {
            typed = true;
            co_return written;
        }
        // Reached only when neither the environment nor the address gave a password, so those two
        // work without a keyring being asked.
        const carddav::KeyringAnswer kept = co_await carddav::readPassword(server, user);
        if (kept.found)
            co_return kept.password;
        keyringProblem = kept.problem;
        if (!keyringProblem.isEmpty())
            std::fprintf(stderr, "%s.\n", qPrintable(carddav::passwordAskedText(keyringProblem)));
        typed = true;
        co_return promptPassword(
            QCoreApplication::translate("Startup", "Password for %1 on %2: ").arg(user, server.host()));
    }
};

// Whether another phone book's link still uses this server and user (its password stays then).
bool passwordShared(store::Database &db, const QString &book, const carddav::Link &link)
{
    // Compares the origin of the server and the user, not the path: two phone books linked to
    // different address books of one account share a password. The book itself is skipped, so the
    // answer does not depend on whether its link has been removed yet.
    store::Catalogue catalogue;
    catalogue.read(db);
    for (const QString &other : catalogue.PhoneBookNames)
        if (!store::Catalogue::sameName(other, book))
            if (const std::optional<carddav::Link> l = carddav::readLink(db, other);
                l && carddav::originOf(l->server) == carddav::originOf(link.server) && l->user == link.user)
                return true;
    return false;
}

// The sync's whole conversation with the server and the keyring, awaited request by request;
// runWindowless runs it in the command's one event loop.
carddav::Task<int> runSync(Options options, store::Database &db, QString book)
{
    // Options and the book's name are taken by value, so the coroutine keeps its own copies across
    // its waits. The database is a reference and has to outlive the run.
    const std::optional<carddav::Link> link = carddav::readLink(db, book);
    // Past this check a missing --server implies a stored link, which is what allows the link to
    // be dereferenced further down.
    if (!link && options.server.isEmpty())
        throw carddav::SyncError(
            carddav::SyncError::NotFound,
            QCoreApplication::translate("Startup",
                                        "The %1 Phone Book is not linked to an address book yet: give --server "
                                        "URL (and --user NAME) the first time.")
                .arg(book));
    if (options.unlink) {
        if (!link)
            throw carddav::SyncError(
                carddav::SyncError::NotFound,
                QCoreApplication::translate("Startup", "The %1 Phone Book is not linked to an address book.")
                    .arg(book));
        // The link leaves the database first, but the copy read above stays and still tells which
        // password to forget and what to print. The password goes only when no other phone book
        // uses it.
        carddav::removeLink(db, book);
        if (!passwordShared(db, book, *link))
            co_await carddav::forgetPassword(link->server, link->user);
        std::fprintf(stdout, "%s is no longer linked to %s.\n", qPrintable(book),
                     qPrintable(carddav::describeLink(*link)));
        co_return 0;
    }
    // A password written in the address is used, kept in the keyring, and never stored or printed.
    const carddav::CardDavClient::UserInfo written = carddav::CardDavClient::userInfoOf(options.server);
    // An address given now comes before the stored one. The user name has more sources: --user,
    // then the name written in the address, then the link's, else empty.
    const QUrl server = options.server.isEmpty() ? link->server : carddav::CardDavClient::serverUrl(options.server);
    const QString user = !options.user.isEmpty() ? options.user
        : !written.user.isEmpty()                ? written.user
        : link                                   ? link->user
                                                 : QString();
    // The same rule as in the window: plain HTTP to another machine only when the user said so.
    if (server.scheme() == QLatin1String("http") && !carddav::CardDavClient::isLocal(server) && !options.allowHttp)
        throw carddav::SyncError(carddav::SyncError::Insecure,
                                 QCoreApplication::translate(
                                     "Startup", "%1 is not encrypted (plain HTTP); give --allow-http to use it anyway.")
                                     .arg(server.toString(QUrl::RemoveUserInfo)));
    if (options.changePassword) {
        PasswordAsker asker{server, user, written.password, true, QString()};
        const QString password = co_await asker.ask();
        const QString why = co_await carddav::storePassword(server, user, password);
        if (!why.isEmpty())
            throw carddav::SyncError(
                carddav::SyncError::Refused,
                QCoreApplication::translate("Startup", "No keyring could keep the password (%1).").arg(why));
        std::fprintf(stdout, "The password for %s on %s is kept in the keyring.\n", qPrintable(user),
                     qPrintable(server.host()));
        co_return 0;
    }
    // The client's callback refers to this asker, so the asker has to live longer than the client.
    // Being declared before the job that takes the client over, it is destroyed after it.
    PasswordAsker asker{server, user, written.password, false, QString()};
    auto client = std::make_unique<carddav::CardDavClient>(
        server, user, [&asker] { return asker.ask(); }, true);
    // A new link is made when there is none, when --relink asks for it, or when --server is given
    // and differs from the stored link in origin, path or user. Naming the same server and user
    // again is not new: it leads to the branch below that confirms the link.
    const bool fresh = !link || options.relink
        || (!options.server.isEmpty()
            && (carddav::originOf(link->server) != carddav::originOf(server) || link->server.path() != server.path()
                || link->user != user));
    if (fresh) {
        // The server's address may be the address book itself; else the user's book of this
        // name, made when there is none.
        carddav::AddressBookInfo chosen;
        const std::vector<carddav::AddressBookInfo> books = co_await client->discover();
        // An exact address beats a name, wherever it stands in the list: a name is taken only
        // while nothing is chosen, but an address match replaces it. For the book "Friends", a
        // server book "friends" found first is kept unless a later one has the very address given.
        for (const carddav::AddressBookInfo &b : books)
            if (b.url == server || (chosen.url.isEmpty() && b.name.compare(book, Qt::CaseInsensitive) == 0))
                chosen = b;
        if (chosen.url.isEmpty())
            chosen = co_await client->createAddressBook(book);
        const carddav::Link linked{server, chosen.url, user, QString()};
        // Saved before the sync starts, so a failure later on does not take the link back, and the
        // next sync needs no --server.
        carddav::saveLink(db, book, linked);
        carddav::confirmLink(linked);
        std::fprintf(stdout, "Linked %s to %s.\n", qPrintable(book), qPrintable(carddav::describeLink(linked)));
    } else if (!carddav::linkConfirmed(*link)) {
        // A link that came inside the file is used only once the user names it here.
        if (options.server.isEmpty())
            throw carddav::SyncError(
                carddav::SyncError::Insecure,
                QCoreApplication::translate("Startup",
                                            "The %1 Phone Book is linked to %2, a link that was not made on "
                                            "this machine (it came with the database file). Give --server and "
                                            "--user to confirm it.")
                    .arg(book, carddav::describeLink(*link)));
        // Here --server was given and agrees with the stored link, otherwise the link would have
        // counted as new above.
        carddav::confirmLink(*link);
    }
    carddav::SyncOptions syncOptions;
    syncOptions.allowMassDelete = options.allowMassDelete;
    // The job takes the client over; from here on it is reached through job.client().
    carddav::SyncJob job(db, book, std::move(client), syncOptions);
    // start() is handed over instead of being called first: a finished signal sent before anyone
    // waits for it would be lost.
    co_await carddav::signalled(&job, &carddav::SyncJob::finished, [&job] { job.start(); });
    carddav::SyncSummary summary;
    try {
        // Gives the summary or throws the error the sync ended with. The handlers below keep the
        // error's kind and add which options help; other kinds pass on unchanged.
        summary = job.result();
    } catch (const carddav::SyncError &e) {
        if (e.kind() == carddav::SyncError::MassDelete)
            throw carddav::SyncError(
                e.kind(),
                e.message() + QCoreApplication::translate("Startup", " Give --allow-mass-delete to delete them."));
        if (e.kind() == carddav::SyncError::NotFound || e.kind() == carddav::SyncError::Refused)
            throw carddav::SyncError(
                e.kind(),
                e.message()
                    + QCoreApplication::translate("Startup",
                                                  " Link the book anew with --relink --server URL "
                                                  "--user NAME, keep a new password with "
                                                  "--change-password, or remove the link with --unlink."));
        throw;
    }
    std::fprintf(stdout, "%s\n", qPrintable(summary.text(book)));
    // Reached only when result() did not throw, so a password from a sync that ended in an error
    // is not stored. It is taken from the client, which holds the one it used.
    if (asker.typed && asker.keyringProblem.isEmpty()) {
        const QString why = co_await carddav::storePassword(server, user, job.client().password());
        // Failing to keep the password gets a message but does not alter the status, since the
        // sync itself is over.
        if (!why.isEmpty())
            std::fprintf(stderr, "The password was not kept in the keyring (%s).\n", qPrintable(why));
    }
    co_return summary.complete() ? 0 : 1;
}

} // namespace

// Runs the single command that parse() let through and returns the process's exit status. Export
// needs only to read the database; import and sync need to write it, and import alone may create
// it.
int runWindowless(const Options &options)
{
    // The same lock as the window's: beside a running program nothing is read or written.
    store::OwnerLock lock;
    // The lock is held until this function returns. It is declared before the database, so the
    // database is closed before the lock goes.
    if (!lock.take(options.database)) {
        std::fprintf(stderr, "%s\n", qPrintable(lock.refusal()));
        return 1;
    }
    store::Database db;
    // Import and sync set this to 1 when they end without an error but incomplete; an export
    // leaves it at 0.
    int status = 0;
    const bool ok = [&] {
        try {
            if (!QFileInfo::exists(options.database)) {
                // Export and sync need something that exists, so a mistyped --database ends here
                // instead of leaving a new, empty database behind.
                if (options.importFile.isEmpty())
                    throw store::DbError(
                        QCoreApplication::translate("Startup", "There is no database %1.").arg(options.database));
                if (!store::CreateDatabase(db, options.database))
                    throw store::DbError(
                        QCoreApplication::translate("Startup", "Cannot create the database %1.").arg(options.database));
                // The file was not there when the lock was taken, so the lock takes hold of it now
                // that it has been created.
                if (!lock.holdFile())
                    throw store::DbError(lock.refusal());
            } else {
                // A journal beside the file is played back only into the file it belongs to.
                const store::JournalGuard guard = store::OpenGuardingJournal(db, options.database);
                // The command stops here with the guard's explanation, before the catalogue is
                // read.
                if (guard.restored)
                    throw store::DbError(guard.explanation(options.database));
            }
            // An export goes on with a read-only database. Sync has its own check further down,
            // after the phone book has been found.
            if (db.isReadOnly() && !options.importFile.isEmpty())
                throw store::DbError(
                    QCoreApplication::translate("Startup", "The database %1 cannot be written.").arg(options.database));
            store::Catalogue catalogue;
            catalogue.read(db);
            const QString wanted = !options.syncBook.isEmpty() ? options.syncBook
                : options.importFile.isEmpty()                ? options.exportBook
                                                              : options.intoBook;
            const int found = store::Catalogue::find(catalogue.PhoneBookNames, wanted);
            // The catalogue's spelling replaces the typed one when the book is found. A name not
            // found is kept as typed: import makes a book of it, while sync and export refuse it.
            const QString book = found >= 0 ? catalogue.PhoneBookNames.at(found) : wanted;
            if (!options.syncBook.isEmpty()) {
                if (found < 0)
                    throw store::DbError(
                        QCoreApplication::translate("Startup", "There is no phone book %1.").arg(wanted));
                if (db.isReadOnly())
                    throw store::DbError(QCoreApplication::translate("Startup", "The database %1 cannot be written.")
                                             .arg(options.database));
                // Runs the coroutine to its end before going on, so the references to the database
                // stay valid throughout. A SyncError thrown in it is caught below.
                status = carddav::runToEnd(runSync(options, db, book));
            } else if (!options.importFile.isEmpty()) {
                if (wanted.trimmed().isEmpty())
                    throw store::DbError(
                        QCoreApplication::translate("Startup", "You did not enter a name for the Phone Book."));
                // The last argument is true when no book of that name was found, so that one is
                // created.
                const interchange::ImportSummary summary =
                    interchange::importContacts(db, options.importFile, book, found < 0);
                std::fprintf(stdout, "%s\n", qPrintable(summary.text(book)));
                // A partial import still prints its summary, but the status tells a script that
                // something was left out.
                status = summary.everythingTaken() ? 0 : 1;
            } else {
                if (found < 0)
                    throw store::DbError(
                        QCoreApplication::translate("Startup", "There is no phone book %1.").arg(wanted));
                // The file's name suggests the format and --format overrules it: --to friends.csv
                // with --format vcard3 writes vCard 3 into friends.csv. Without --format the text
                // is empty, matches none of the three and leaves the suggestion.
                interchange::FileFormat format = interchange::formatOf(options.toFile);
                if (options.format == QLatin1String("csv"))
                    format = interchange::FileFormat::Csv;
                else if (options.format == QLatin1String("vcard3"))
                    format = interchange::FileFormat::VCard3;
                else if (options.format == QLatin1String("vcard4"))
                    format = interchange::FileFormat::VCard4;
                // The export gets the absolute path, whereas the message below shows the name as
                // the user typed it.
                const interchange::ExportSummary summary =
                    interchange::exportContacts(db, book, QFileInfo(options.toFile).absoluteFilePath(), format);
                std::fprintf(stdout, "%s\n", qPrintable(summary.text(book, options.toFile)));
            }
            return true;
        } catch (const interchange::FormatError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        } catch (const store::DbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        } catch (const carddav::SyncError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        } catch (const std::exception &e) {
            // The general handler stands last, because placed first it would also take those of
            // the program's own errors that derive from std::exception.
            std::fprintf(stderr, "%s\n", e.what());
        }
        return false;
    }();
    // After an error the result is 1, whatever status held by then.
    return ok ? status : 1;
}

} // namespace startup
