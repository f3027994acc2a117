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
    QStringList numbersNotImported; // with their contact and why
    QStringList shortened;          // "Ann Lee: State (Massachusetts)"
    QStringList skipped;            // cards or rows, and why
    bool bookCreated = false;

    bool everythingTaken() const { return numbersNotImported.isEmpty() && shortened.isEmpty() && skipped.isEmpty(); }
    QString text(const QString &book) const;
};

// Called now and then with the contacts written so far; false cancels the import.
using Progress = std::function<bool(int done, int total)>;

// Reads the whole file first (FormatError when it cannot be read: nothing is written), then
// appends its contacts to the book in one transaction, EntryIDs after the highest; the book is
// created when create is true (the same name rules as a new phone book). DbError when the
// engine refuses (a full book), Cancelled when progress said so: either way nothing is kept.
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

// Writes the book, or only the entries whose EntryIDs are given, through QSaveFile: an export
// that fails leaves any older file as it was. FormatError when the file cannot be written.
ExportSummary exportContacts(store::Database &db, const QString &book, const QString &path, FileFormat format,
                             const std::optional<std::set<int>> &only = std::nullopt);

// The same UID on every export of an entry: derived from the phone book's name and the EntryID.
QString entryUid(const QString &book, int entryId);

// Cuts values longer than their column to what fits, and says which (to shortened).
void fitToColumns(Contact &contact, QStringList &shortened);

// The contacts of a file as the phone book would receive them (for the benchmark's reference).
std::vector<Contact> readContacts(const QByteArray &data, FileFormat format, ReadProblems &problems);

} // namespace interchange
