#pragma once
// Import of a contacts file into a phone book and export of a phone book, without windows.
#include "Contacts.h"
#include "store/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>

namespace interchange {

enum class FileFormat { VCard4, VCard3, Csv };

// From the name's ending (.csv, .vcf, .vcard), else from the first bytes.
FileFormat formatOf(const QString &path, const QByteArray &firstBytes = QByteArray());

struct ImportSummary {
    int entries = 0;
    int numbers = 0;
    KeptList numbersNotImported; // with their contact and why
    KeptList shortened;          // "Ann Lee: State (Massachusetts)"
    KeptList skipped;            // cards or rows, and why
    qsizetype groups = 0;        // of those skipped, the groups
    NotKept notKept;             // what the entries have no field for, by kind
    QString encoding;            // a sentence when the text was not read as UTF-8
    bool bookCreated = false;

    bool everythingTaken() const
    {
        return numbersNotImported.isEmpty() && shortened.isEmpty() && skipped.isEmpty() && notKept.total() == 0;
    }
    // Counts first, then what was not taken, each list and each value bounded.
    QString text(const QString &book) const;
};

// Called now and then, from before the file's first byte is read until just before the commit,
// with how far the import has come; false cancels it.
using Progress = std::function<bool(int done, int total)>;

// The largest file an import reads.
constexpr qint64 kLargestImport = qint64(256) << 20;

// Reads the file and appends its contacts to the book in one transaction, EntryIDs after the
// highest; the book is created when create is true (the same name rules as a new phone book).
// Only a regular file of at most kLargestImport bytes is read. FormatError when the file cannot be
// read (nothing is kept), DbError when the engine refuses or the book is full, Cancelled when
// progress said so: either way the database is as it was.
ImportSummary importContacts(store::Database &db, const QString &path, const QString &book, bool create,
                             const Progress &progress = {});

struct Cancelled : std::runtime_error {
    Cancelled() : std::runtime_error("The import was cancelled; nothing of it was kept.") {}
};

struct ExportSummary {
    int entries = 0;
    int numbers = 0;
    QString text(const QString &book, const QString &path) const;
};

// Writes the book, or only the entries whose EntryIDs are given, to a new file beside the target
// that then replaces it: an export that fails leaves any older file as it was. Only a regular
// file is written or replaced, and a replaced file keeps its mode. FormatError when the target is
// no file (a FIFO, a device, a folder), is read-only, or the file cannot be written (a full disk
// said as such).
ExportSummary exportContacts(store::Database &db, const QString &book, const QString &path, FileFormat format,
                             const std::optional<std::set<int>> &only = std::nullopt);

// The same UID on every export of an entry: derived from the phone book's name and the EntryID.
QString entryUid(const QString &book, int entryId);

// Cuts values longer than their column to what fits, and says which (to shortened, each value
// bounded).
void fitToColumns(Contact &contact, QStringList &shortened);
void fitToColumns(Contact &contact, KeptList &shortened);

// The contacts of a file's bytes as the phone book would receive them, each handed to take as
// soon as it is read; tick as the readers call it.
void readContacts(QByteArray data, FileFormat format, ReadProblems &problems,
                  const std::function<void(Contact &&)> &take, const Tick &tick = {});
// All at once (for the benchmark's reference).
std::vector<Contact> readContacts(const QByteArray &data, FileFormat format, ReadProblems &problems);

} // namespace interchange
