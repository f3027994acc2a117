#pragma once
// Where the program keeps its database, and what its command line asks for.
#include <QString>
#include <QStringList>

namespace startup {

// The database used when the command line names none: PhoneBook.mdb beside the program when
// that folder already holds one or can be written (a portable copy keeps working) and is not one
// that installed programs share (/usr/bin and the like), else in the user's data folder
// (~/.local/share/Ondrevo), which is made when missing. programDir ends with '/'.
QString defaultDatabase(const QString &programDir);

struct Options {
    QString database;   // the file to open or create; absolute
    // --import CONTACTS --into BOOK, or --export BOOK --to CONTACTS [--format]: run without a window.
    QString importFile, intoBook, exportBook, toFile, format;
    // --sync BOOK [--server URL --user NAME] [--allow-http]: link (the first time) and sync.
    QString syncBook, server, user;
    bool allowHttp = false;
    // --allow-mass-delete lets a sync delete more than a quarter of the book; --relink, --unlink
    // and --change-password change the link instead of syncing as it stands.
    bool allowMassDelete = false, relink = false, unlink = false, changePassword = false;
    // Files named without an option (ondrevo FILE.vcf, as the desktop's file manager starts it):
    // imported into the running window as File > Import does; absolute.
    QStringList files;
    bool windowless() const { return !importFile.isEmpty() || !exportBook.isEmpty() || !syncBook.isEmpty(); }
    bool done = false;  // --help or --version answered, or the command line was refused
    int exitCode = 0;   // when done
};

// Files and folders the program makes are its user's alone (0600 and 0700): the database, its
// journal and lock, the settings, and what is exported. Files that exist keep their mode.
void keepFilesPrivate();

// Reads the command line (arguments as the program got them, the program's name first).
// Help, version and refusals are printed here; the caller then ends with exitCode.
Options parse(const QStringList &arguments, const QString &programDir);

// Runs --import, --export or --sync: the summary on standard output, errors on standard error.
// Returns the exit status: 0 only when everything was taken.
int runWindowless(const Options &options);

} // namespace startup
