#pragma once
// Pack and repair: the database file is replaced by a compacted (and, for repair, salvaged)
// copy, atomically; OldPB.mdb keeps the file as it was. Whatever fails, the database is
// open again afterwards on a whole PhoneBook.mdb.
#include "Database.h"

namespace store {

inline const QString kNewFile = QStringLiteral("NewPB.mdb");
inline const QString kOldFile = QStringLiteral("OldPB.mdb");

struct TableRepair {
    QString table;
    qint64 rowsSaved = 0;
    qint64 rowsLost = 0; // rows known from the table or an index but not readable or refused
};

struct RepairReport {
    bool wasDamaged = false;
    qint64 rowsSaved = 0;
    qint64 rowsLost = 0;
    std::vector<TableRepair> tables; // each table copied from a damaged file, in file order
    QStringList leftOut;             // tables of a damaged file that the program did not make
};

// Throws DbError when the command failed; the database is open again all the same.
void PackDatabase(Database &db, const QString &appDir);
RepairReport RepairDatabase(Database &db, const QString &appDir);

// The steps between writing NewPB.mdb and reopening, for tests that fail one of them.
enum class MaintenanceStep { Compact, Check, KeepOld, Replace, Reopen };
using MaintenanceFault = bool (*)(MaintenanceStep);
void setMaintenanceFault(MaintenanceFault fault); // nullptr: no fault

} // namespace store
