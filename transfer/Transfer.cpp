/*
 * Copies, moves or deletes the entry shown or all tagged entries of a phone book, and reports the
 * outcome in a message. TransferEntries() and DeleteEntries() settle the scope with the user, then
 * hand a single entry straight to the book and tagged entries to runTagged(), which loops inside
 * one transaction. Moves and deletes go through takeTagged() on the way, because they shrink the
 * tag list while it is being worked through. Failure travels as a nonzero result, and runTagged()
 * and moveOne() turn a DbError into -1.
 */
#include "Transfer.h"

#include "phones/BusyCursor.h"
#include "phones/Log.h"
#include "store/PhoneBookTables.h"

#include <QCoreApplication>
#include <functional>

using store::DbError;
using store::logCause;

// Tags are entry ids kept as decimal text: entry 12 is the string "12", which the loops below turn
// back with toInt().
bool IsTagged(const EntryRules &book) { return book.tags().contains(QString::number(book.currentEntryId())); }

// Appends without looking for the id first. Tagging an entry twice would list it twice, so a copy
// run would copy it twice and UntagEntry() would take out just one of the two; check IsTagged()
// before calling.
void TagEntry(EntryRules &book) { book.tags().append(QString::number(book.currentEntryId())); }

void UntagEntry(EntryRules &book) { book.tags().removeOne(QString::number(book.currentEntryId())); }

namespace {
enum class Scope { Cancelled, Current, AllTagged };

// Without tags there is nothing to choose, so the answer is Current and no dialog appears. The
// dialog's choice is read only after Accepted, as a cancelled one still holds its earlier answer.
Scope askScope(EntryRules &book, TTaggedRecChanges &scope, const QString &operation)
{
    if (book.tags().isEmpty())
        return Scope::Current;
    scope.setOperation(operation);
    if (scope.exec() != QDialog::Accepted)
        return Scope::Cancelled;
    return scope.allTagged() ? Scope::AllTagged : Scope::Current;
}

// Runs the loop over all tagged entries in one transaction. When the final commit fails,
// nothing of the run stays, so the tags and the entry shown go back to how they were.
int runTagged(EntryRules &book, const std::function<int(int)> &step)
{
    const QStringList tagsBefore = book.tags();
    const QVariant shownBefore = book.shownMark();
    BusyCursor busy;
    int result = 0;
    try {
        // Declared inside the try block so that it is destroyed before the handler runs; the tags
        // and the entry shown are put back only once the transaction has ended.
        store::Transaction transaction(book.database());
        const int n = int(book.tags().size());
        // A nonzero step ends the loop but not the transaction: if the third of five entries
        // fails, the commit below still keeps the first two and the caller gets the failure.
        for (int i = 0; i < n && result == 0; ++i)
            result = step(i);
        transaction.commit();
    } catch (const DbError &e) {
        logCause(lcUi(),
                 QStringLiteral("The tagged entries of phone book %1 could not be changed").arg(book.bookName()), e);
        book.tags() = tagsBefore;
        // Showing the entry again uses the database too and may fail in turn. That second error is
        // only logged, so the caller still gets -1 instead of an exception.
        try {
            if (shownBefore.isValid()) {
                book.showMark(shownBefore);
            } else {
                book.first();
            }
        } catch (const DbError &again) {
            logCause(lcUi(), QStringLiteral("The entry shown before could not be shown again"), again);
        }
        result = -1;
    }
    return result;
}

// Moves one entry: the copy and the delete together or not at all.
int moveOne(EntryRules &book, const QString &destination, int id)
{
    try {
        store::Savepoint savepoint(book.database(), QStringLiteral("move_entry"));
        // The copy comes first, so the entry is not removed unless the destination has it.
        // Returning before release() leaves the savepoint unreleased, which is what takes back a
        // copy whose delete failed.
        if (book.copyTo(destination, id) != 0 || book.remove(id) != 0)
            return -1;
        savepoint.release();
        return 0;
    } catch (const DbError &e) {
        // The number goes in first and the two names together in one arg() call, so a percent sign
        // in a book name is not taken for a placeholder.
        logCause(lcUi(),
                 QStringLiteral("Entry %1 of phone book %2 could not be moved to %3")
                     .arg(id)
                     .arg(book.bookName(), destination),
                 e);
        // Returning -1 instead of letting the error through keeps it from reaching the handler in
        // runTagged(), which would give up the entries already moved.
        return -1;
    }
}
// Moves or deletes every tagged entry in turn, each leaving the list as it goes (a delete takes
// the entry's tag with it); the window goes on to the next entry when the one it shows goes.
// Stops at the first failure.
int takeTagged(EntryRules &book, const std::function<int(int)> &takeOne)
{
    const int result = runTagged(book, [&](int) {
        // Takes the first tag each time instead of using the index, because the list shrinks: with
        // tags 4, 7, 9, removing 4 puts 7 in front, while index 1 would skip to 9.
        const int id = book.tags().first().toInt();
        const bool shown = id == book.currentEntryId();
        if (shown)
            book.discardPending();
        if (takeOne(id) != 0)
            return -1;
        if (shown)
            book.step(true);
        return 0;
    });
    // Called after a failed run as well, since the list may have shrunk part of the way or been
    // restored.
    book.tagsChanged();
    return result;
}
} // namespace

int TransferTagged(EntryRules &book, const QString &destination, TransferKind kind)
{
    if (kind == TransferKind::Copy)
        return runTagged(book, [&](int i) { return book.copyTo(destination, book.tags().at(i).toInt()); });
    return takeTagged(book, [&](int id) { return moveOne(book, destination, id); });
}

int TransferShown(EntryRules &book, const QString &destination, TransferKind kind)
{
    const int id = book.currentEntryId();
    if (kind == TransferKind::Copy)
        return book.copyTo(destination, id);
    // Drops unsaved typing, so a caller that wants it moved along must flush first, as
    // TransferEntries() does.
    book.discardPending();
    const int result = moveOne(book, destination, id);
    if (result == 0)
        book.step(true);
    return result;
}

void TransferEntries(EntryRules &book, store::Messages &messages, const store::Catalogue &catalogue, TDestTable &dest,
                     TTaggedRecChanges &scope, TransferKind kind)
{
    const bool move = kind == TransferKind::Move;
    const QString word =
        move ? QCoreApplication::translate("Transfer", "MOVE") : QCoreApplication::translate("Transfer", "COPY");
    // Must come before the transfer, because a move discards whatever is still pending.
    book.flush();
    if (catalogue.PhoneBookNames.size() < 2) {
        messages.information(
            QCoreApplication::translate("Transfer", "There are no other tables to allow a %1!").arg(word));
        return;
    }
    if (dest.exec() != QDialog::Accepted || dest.destBookName().isEmpty())
        return;
    const QString destination = dest.destBookName();
    const Scope chosen = askScope(book, scope, word);
    if (chosen == Scope::Cancelled)
        return;
    int result = 0;
    int count = 1;
    if (chosen == Scope::Current) {
        result = TransferShown(book, destination, kind);
    } else {
        // Counted before the run, since a move empties the list: three tagged entries would
        // otherwise be reported as 0.
        count = int(book.tags().size());
        result = TransferTagged(book, destination, kind);
    }
    if (result != 0)
        messages.information(move ? QCoreApplication::translate("Transfer", "Error while trying to move records.")
                                  : QCoreApplication::translate("Transfer", "Error while trying to copy records."));
    else
        messages.information(QString::number(count)
                             + (move ? QStringLiteral(" Phone Book record(s) moved.")
                                     : QStringLiteral(" Phone Book record(s) copied.")));
}

namespace {
// The entry shown and its book, as a question names them: a person sees which window it acts on.
QString entryInBook(const EntryRules &book)
{
    // With both names the result is "Last, First"; with one of them it is that name alone, without
    // a comma.
    QString name = book.shownText(EntryRules::LastName);
    const QString first = book.shownText(EntryRules::FirstName);
    if (!first.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + first;
    if (name.isEmpty())
        name = QStringLiteral("(no name)");
    return QStringLiteral("%1 in phone book %2").arg(name, book.bookName());
}
} // namespace

void DeleteEntries(EntryRules &book, store::Messages &messages, TTaggedRecChanges &scope)
{
    Scope chosen = Scope::Current;
    // With tags, the scope dialog takes the place of the yes/no question, so the user is asked
    // once either way.
    if (!book.tags().isEmpty()) {
        chosen = askScope(book, scope, QCoreApplication::translate("Transfer", "DELETE"));
        if (chosen == Scope::Cancelled)
            return;
    } else if (!messages.yesNo(
                   QCoreApplication::translate("Transfer", "Are you sure you wish to DELETE this record?\n\n")
                   + entryInBook(book))) {
        return;
    }
    int result = 0;
    int count = 1;
    if (chosen == Scope::Current) {
        // What was typed into the entry that goes is dropped with it, never written to a deleted row.
        book.discardPending();
        result = book.remove(book.currentEntryId());
        book.step(true);
    } else {
        count = int(book.tags().size());
        result = takeTagged(book, [&](int id) { return book.remove(id); });
    }
    if (result != 0)
        messages.information(QCoreApplication::translate("Transfer", "Error while trying to delete records."));
    else
        messages.information(QString::number(count) + QStringLiteral(" Phone Book record(s) deleted."));
}
