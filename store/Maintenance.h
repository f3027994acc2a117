#pragma once
// Pack and repair: the database file is replaced by a compacted (and, for repair, salvaged)
// copy, atomically; OldPB.mdb keeps the file as it was. Whatever fails, the database is
// open again afterwards on a whole PhoneBook.mdb.
#include "Database.h"
#include "Schema.h"

namespace store {

inline const QString kNewFile = QStringLiteral("NewPB.mdb");
inline const QString kOldFile = QStringLiteral("OldPB.mdb");
// The last name of an entry that Repair makes to keep the phone numbers of an entry it lost.
inline const QString kRecoveredNumbers = QStringLiteral("Recovered numbers");

struct TableRepair {
    QString table;
    qint64 rowsSaved = 0;
    // Rows the file shows existed (an index lists them, a page counts them, for entries also the
    // numbers that name them) but that no whole page held, or that the table's checks refused.
    qint64 rowsLost = 0;
    qint64 rowsCutOff = 0;              // of rowsSaved: found on pages cut off from the table's tree
    qint64 entriesMade = 0;             // entries table: entries named kRecoveredNumbers
    qint64 numbersUnderMadeEntries = 0; // numbers table: the numbers those entries hold
};

struct RepairReport {
    bool wasDamaged = false;
    qint64 rowsSaved = 0;
    qint64 rowsLost = 0;
    std::vector<TableRepair> tables; // each table copied from a damaged file, in file order
    QStringList leftOut;             // tables of a damaged file that the program did not make
    bool tableListDamaged = false;   // part of the file's list of tables could not be read
};

// Throws DbError when the command failed; the database is open again all the same.
// name: the database's file name in appDir (PhoneBook.mdb unless the command line named another).
void PackDatabase(Database &db, const QString &appDir, const QString &name = kDatabaseFile);
RepairReport RepairDatabase(Database &db, const QString &appDir, const QString &name = kDatabaseFile);
// What a repair of a damaged file recovered and lost, phone book by phone book: the lines that
// follow the closing message.
QString repairSummary(const RepairReport &report);
// OldPB.mdb in appDir holds a damaged file (as Repair keeps the file it repaired), or one that is
// not a database at all: what Repair could not recover may still be read from it.
bool keptFileIsDamaged(const QString &appDir);

// Opening the database when a journal of an interrupted change lies beside it. SQLite plays a
// journal back into whatever file has the database's name, also a backup copy put there since;
// so the file and the journal are first copied aside, and when the file fails its integrity
// check after opening, the copies are put back as they were.
struct JournalGuard {
    bool hadJournal = false;
    bool restored = false;  // the file failed its check; database and journal are as they were
    QString savedDatabase;  // the copies, kept when restored
    QString savedJournal;
    QString problem;        // what the check or the opening said
    // What the user is told when restored: why the program ends, and where the copies are.
    QString explanation(const QString &path) const;
};
// Opens the phone book database at path (throws DbError as OpenPhoneDatabase does when no journal
// lies beside it). When the result says restored, the database is closed.
JournalGuard OpenGuardingJournal(Database &db, const QString &path);

// The steps between writing NewPB.mdb and reopening, for tests that fail one of them.
enum class MaintenanceStep { Compact, Check, KeepOld, Replace, Reopen };
using MaintenanceFault = bool (*)(MaintenanceStep);
void setMaintenanceFault(MaintenanceFault fault); // nullptr: no fault

} // namespace store
