#pragma once
// One program owns a database file at a time: a second one would pack a stale copy over the
// file, undo the other's edits, or delete a file the other has just made. The window and every
// command-line command take the same lock before they touch the file.
//
// Two locks make it. A lock file beside the database (PhoneBook.mdb.lock, beside the target when
// the database is a link) names the program that holds it and keeps a second program from making
// a new database at the same time. An advisory lock on the database file itself, held on a
// descriptor kept open, keeps a second program out also when the lock file has been deleted, or
// when the file is reached by another name. Both end with their process, so the lock of a
// program that is gone is taken over.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QLockFile;

namespace store {

class OwnerLock {
public:
    OwnerLock();
    ~OwnerLock();
    OwnerLock(const OwnerLock &) = delete;
    OwnerLock &operator=(const OwnerLock &) = delete;

    // Takes the database at path for this program; false when another running program holds it
    // (refusal() then says so). Where no lock file can be made (a read-only folder) and where the
    // file cannot be written, that lock is not taken: no program can change the file there either.
    [[nodiscard]] bool take(const QString &path);
    // Locks the database file once take() found none and the program has made it.
    [[nodiscard]] bool holdFile();
    // The message for a program that found the file taken: which program has it, when known.
    QString refusal() const;
    void release();

    // Pack and repair put a new file in the database's place. Every lock this process holds on
    // the file now at `current` is taken on `replacement` first; once the replacement has the
    // name, commit() lets go of the old file. Ended without commit(), the new locks go again.
    class Handover {
    public:
        Handover(const QString &current, const QString &replacement); // throws DbError
        ~Handover();
        Handover(const Handover &) = delete;
        Handover &operator=(const Handover &) = delete;
        void commit();

    private:
        std::vector<std::pair<OwnerLock *, int>> m_taken; // an owner and its descriptor of the replacement
    };

private:
    [[nodiscard]] bool lockFile(); // the lock on the database file itself
    void forgetFile();

    QString m_path;
    std::unique_ptr<QLockFile> m_side;
    int m_fd = -1;    // the database file, locked; -1 when no file lock is held
    QString m_holder; // " (program, process N on host)" when take() failed and the lock file told
};

} // namespace store
