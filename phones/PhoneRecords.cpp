/*
 * Adds, changes and deletes rows in a record set of phone numbers. The three operations hand their
 * work to one wrapper, which switches the index to the primary key, runs the work and turns an
 * engine failure into a message and a false result. The work itself sets the earlier index back
 * when it succeeds; the wrapper does so only after a DbError. False without a message means that
 * the row to change or delete was not found, or that the number to add is there already.
 */
#include "PhoneRecords.h"

#include "BusyCursor.h"
#include "Log.h"
#include "PhoneFormat.h"

using store::DbError;
using store::logCause;
using store::RecordSet;

namespace {
const QString kPrimaryKey = QStringLiteral("PrimaryKey");

// Runs one operation with the index switched to PrimaryKey; on an engine failure the index
// goes back and the operation's own message is shown.
template <class Work>
bool withPrimaryKey(RecordSet &rs, store::Messages &messages, const QString &failure, Work &&work)
{
    BusyCursor busy;
    const QString remembered = rs.index();
    bool changed = false;
    try {
        rs.setIndex(kPrimaryKey);
        changed = true;
        return work(remembered);
    } catch (const DbError &e) {
        logCause(lcUi(), failure.chopped(1), e); // the fixed message, without its period
        // A failure may come between addNew or edit and update, so the pending row is given up
        // before the index is touched again.
        rs.cancelUpdate();
        // With changed still false the switch itself failed, and there is nothing to set back.
        if (changed) {
            try {
                rs.setIndex(remembered);
            } catch (const DbError &again) {
                logCause(lcUi(), QStringLiteral("The order of the numbers could not be set back"), again);
            }
        }
        messages.information(failure);
        return false;
    }
}

// The values follow the column order of the PrimaryKey: entry, number, extension.
std::vector<QVariant> keyOf(int entryId, const TPhoneInfo &phone)
{
    return {QVariant(entryId), QVariant(phone.PhoneNumber), QVariant(phone.Extension)};
}
} // namespace

bool AddPhoneRecord(RecordSet &rs, int currentEntryId, const TPhoneInfo &phone, store::Messages &messages)
{
    const QString failure = QStringLiteral("Error while trying to Add Phone Number ")
        + MessageNumberText(phone.PhoneNumber, phone.Extension) + QLatin1Char('.');
    return withPrimaryKey(rs, messages, failure, [&](const QString &remembered) {
        rs.seek(QStringLiteral("="), keyOf(currentEntryId, phone));
        // The seek's outcome is read after the index has gone back; the adding then runs under the
        // caller's order.
        rs.setIndex(remembered);
        if (!rs.noMatch())
            return false;
        rs.addNew();
        rs.setField(QStringLiteral("EntryID"), phone.EntryID);
        rs.setField(QStringLiteral("PhoneType"), int(phone.PhoneType));
        rs.setField(QStringLiteral("PhoneNumber"), phone.PhoneNumber);
        rs.setField(QStringLiteral("Extension"), phone.Extension);
        rs.setField(QStringLiteral("Notes"), phone.Notes);
        rs.update();
        return true;
    });
}

bool ModifyPhoneRecord(RecordSet &rs, int currentEntryId, const TPhoneInfo &newValues, const TPhoneInfo &oldValues,
                       store::Messages &messages)
{
    const QString failure = QStringLiteral("Error while trying to Modify Phone Number ")
        + MessageNumberText(newValues.PhoneNumber, newValues.Extension) + QLatin1Char('.');
    return withPrimaryKey(rs, messages, failure, [&](const QString &remembered) {
        rs.seek(QStringLiteral("="), keyOf(currentEntryId, oldValues));
        if (rs.noMatch()) {
            rs.setIndex(remembered);
            return false;
        }
        // The edit may change the number or extension, which are part of the key, and the index
        // changes afterwards, so the row is remembered by its bookmark and made current again at
        // the end. EntryID is not written: the row stays with its entry.
        const QVariant mark = rs.bookmark();
        rs.edit();
        rs.setField(QStringLiteral("PhoneType"), int(newValues.PhoneType));
        rs.setField(QStringLiteral("PhoneNumber"), newValues.PhoneNumber);
        rs.setField(QStringLiteral("Extension"), newValues.Extension);
        rs.setField(QStringLiteral("Notes"), newValues.Notes);
        rs.update();
        rs.setIndex(remembered);
        rs.setBookmark(mark);
        return true;
    });
}

bool DeletePhoneRecord(RecordSet &rs, int currentEntryId, const TPhoneInfo &phone, store::Messages &messages)
{
    const QString failure = QStringLiteral("Error while trying to Delete Phone Number ")
        + MessageNumberText(phone.PhoneNumber, phone.Extension) + QLatin1Char('.');
    return withPrimaryKey(rs, messages, failure, [&](const QString &remembered) {
        rs.seek(QStringLiteral("="), keyOf(currentEntryId, phone));
        const bool found = !rs.noMatch();
        if (found)
            rs.deleteRow();
        rs.setIndex(remembered);
        return found;
    });
}
