#include "Transfer.h"

#include "phones/BusyCursor.h"
#include "phones/Log.h"
#include "store/PhoneBookTables.h"

#include <functional>

using store::DbError;
using store::logCause;

bool IsTagged(const TPhoneBook &book)
{
    return book.tags().contains(QString::number(book.currentEntryId()));
}

void TagEntry(TPhoneBook &book) { book.tags().append(QString::number(book.currentEntryId())); }

void UntagEntry(TPhoneBook &book) { book.tags().removeOne(QString::number(book.currentEntryId())); }

namespace {
enum class Scope { Cancelled, Current, AllTagged };

Scope askScope(TPhoneBook &book, TTaggedRecChanges &scope, const QString &operation)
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
int runTagged(BookHost &host, TPhoneBook &book, const std::function<int(int)> &step)
{
    const QStringList tagsBefore = book.tags();
    const QVariant shownBefore = book.shownMark();
    BusyCursor busy;
    int result = 0;
    try {
        store::Transaction transaction(host.PhoneDb());
        const int n = int(book.tags().size());
        for (int i = 0; i < n && result == 0; ++i)
            result = step(i);
        transaction.commit();
    } catch (const DbError &e) {
        logCause(lcUi(), QStringLiteral("The tagged entries of phone book %1 could not be changed").arg(book.bookName()),
                 e);
        book.tags() = tagsBefore;
        try {
            if (shownBefore.isValid()) {
                book.showMark(shownBefore);
            } else {
                book.MoveToFirst();
            }
        } catch (const DbError &again) {
            logCause(lcUi(), QStringLiteral("The entry shown before could not be shown again"), again);
        }
        result = -1;
    }
    return result;
}

// Moves one entry: the copy and the delete together or not at all.
int moveOne(BookHost &host, TPhoneBook &book, const QString &destination, int id)
{
    try {
        store::Savepoint savepoint(host.PhoneDb(), QStringLiteral("move_entry"));
        if (book.CopyEntryTo(destination, id) != 0 || book.DeleteEntry(id) != 0)
            return -1;
        savepoint.release();
        return 0;
    } catch (const DbError &e) {
        logCause(lcUi(),
                 QStringLiteral("Entry %1 of phone book %2 could not be moved to %3")
                     .arg(id)
                     .arg(book.bookName(), destination),
                 e);
        return -1;
    }
}
// Moves or deletes every tagged entry in turn, each leaving the list once it is gone; the
// window goes on to the next entry when the one it shows goes. Stops at the first failure.
int takeTagged(BookHost &host, TPhoneBook &book, const std::function<int(int)> &takeOne)
{
    const int result = runTagged(host, book, [&](int) {
        const int id = book.tags().first().toInt();
        const bool shown = id == book.currentEntryId();
        if (shown)
            book.DiscardPendingBoxes();
        if (takeOne(id) != 0)
            return -1;
        if (shown)
            book.MoveToNext();
        book.tags().removeFirst();
        return 0;
    });
    host.ShowTagState(&book);
    return result;
}
} // namespace

int TransferTagged(BookHost &host, TPhoneBook &book, const QString &destination, TransferKind kind)
{
    if (kind == TransferKind::Copy)
        return runTagged(host, book, [&](int i) { return book.CopyEntryTo(destination, book.tags().at(i).toInt()); });
    return takeTagged(host, book, [&](int id) { return moveOne(host, book, destination, id); });
}

int TransferShown(BookHost &host, TPhoneBook &book, const QString &destination, TransferKind kind)
{
    const int id = book.currentEntryId();
    if (kind == TransferKind::Copy)
        return book.CopyEntryTo(destination, id);
    book.DiscardPendingBoxes();
    const int result = moveOne(host, book, destination, id);
    if (result == 0)
        book.MoveToNext();
    return result;
}

void TransferEntries(BookHost &host, TPhoneBook &book, TDestTable &dest, TTaggedRecChanges &scope, TransferKind kind)
{
    const bool move = kind == TransferKind::Move;
    const QString word = move ? QStringLiteral("MOVE") : QStringLiteral("COPY");
    book.WritePendingBox();
    if (host.catalogue().PhoneBookNames.size() < 2) {
        host.messages().information(QStringLiteral("There are no other tables to allow a %1!").arg(word));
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
        result = TransferShown(host, book, destination, kind);
    } else {
        count = int(book.tags().size());
        result = TransferTagged(host, book, destination, kind);
    }
    if (result != 0)
        host.messages().information(move ? QStringLiteral("Error while trying to move records.")
                                         : QStringLiteral("Error while trying to copy records."));
    else
        host.messages().information(QString::number(count)
                                    + (move ? QStringLiteral(" Phone Book record(s) moved.")
                                            : QStringLiteral(" Phone Book record(s) copied.")));
}

void DeleteEntries(BookHost &host, TPhoneBook &book, TTaggedRecChanges &scope)
{
    Scope chosen = Scope::Current;
    if (!book.tags().isEmpty()) {
        chosen = askScope(book, scope, QStringLiteral("DELETE"));
        if (chosen == Scope::Cancelled)
            return;
    } else if (!host.messages().yesNo(QStringLiteral("Are you sure you wish to DELETE this record?"))) {
        return;
    }
    int result = 0;
    int count = 1;
    if (chosen == Scope::Current) {
        // What was typed into the entry that goes is dropped with it, never written to a deleted row.
        book.DiscardPendingBoxes();
        result = book.DeleteEntry(book.currentEntryId());
        book.MoveToNext();
    } else {
        count = int(book.tags().size());
        result = takeTagged(host, book, [&](int id) { return book.DeleteEntry(id); });
    }
    if (result != 0)
        host.messages().information(QStringLiteral("Error while trying to delete records."));
    else
        host.messages().information(QString::number(count) + QStringLiteral(" Phone Book record(s) deleted."));
}
