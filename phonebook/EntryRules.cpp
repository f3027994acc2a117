#include "EntryRules.h"

#include "phones/Log.h"
#include "phones/PhoneNumberEdit.h"
#include "phones/PhoneRecords.h"
#include "store/FieldValues.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <algorithm>

using store::DbError;
using store::fieldName;
using store::FieldToInt;
using store::FieldToText;
using store::logCause;

namespace {
// A box takes as many characters as its column of the file.
const std::array<int, EntryRules::FieldCount> kCapacity = [] {
    std::array<int, EntryRules::FieldCount> sizes{};
    for (int f = 0; f < EntryRules::FieldCount; ++f)
        sizes[size_t(f)] = store::columnSize(store::entryColumns(), store::fieldName(f));
    return sizes;
}();

} // namespace

int EntryRules::capacity(int field) { return kCapacity[size_t(field)]; }

PastedText FitPastedText(const QString &pasted, int room)
{
    auto breaks = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'); };
    qsizetype begin = 0, end = pasted.size();
    while (begin < end && breaks(pasted.at(begin)))
        ++begin;
    while (end > begin && breaks(pasted.at(end - 1)))
        --end;
    const bool endsDropped = begin > 0 || end < pasted.size();
    bool joined = false, controlDropped = false;
    QString text;
    text.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = pasted.at(i);
        if (breaks(c)) {
            if (!breaks(pasted.at(i - 1))) // a run of them is one blank; the first is never one
                text += QLatin1Char(' ');
            joined = true;
        } else if (c.category() == QChar::Other_Control) {
            controlDropped = true;
        } else {
            text += c;
        }
    }
    const qsizetype whole = store::characterCount(text);
    const bool cut = whole > room;
    if (cut)
        text = store::firstCharacters(text, std::max(0, room));
    QStringList said;
    if (endsDropped)
        said << QCoreApplication::translate("EntryRules", "the line break or tab at its end left out");
    if (joined)
        said << QCoreApplication::translate("EntryRules", "inner line breaks and tabs made blanks");
    if (controlDropped)
        said << QCoreApplication::translate("EntryRules", "control characters left out");
    if (cut)
        said << QCoreApplication::translate("EntryRules", "%1 character(s) that did not fit left out")
                    .arg(whole - std::max(0, room));
    // Only what was dropped is worth a word; blanks in place of line breaks are plain to see.
    if (!endsDropped && !controlDropped && !cut)
        said.clear();
    return {text,
            said.isEmpty() ? QString()
                           : QCoreApplication::translate("EntryRules", "Pasted: ") + said.join(QStringLiteral("; "))
                    + QLatin1Char('.')};
}

EntryRules::EntryRules(store::Database &db, store::Messages &messages, EntryView &view)
    : m_db(db), m_messages(messages), m_view(view)
{
}

void EntryRules::open(const QString &book)
{
    m_book = book;
    m_order = QStringLiteral("LastName");
    m_entries = std::make_unique<store::RecordSet>(m_db, store::entryTable(book));
    m_entries->setIndex(m_order);
    m_numbers = std::make_unique<store::RecordSet>(m_db, store::numberTable(book));
    m_numbers->setIndex(QStringLiteral("EntryID"));
}

void EntryRules::close()
{
    m_numbers.reset();
    m_entries.reset();
    m_phoneChanges.clear();
    m_tags.clear();
}

// ---- Showing an entry ----------------------------------------------------------

void EntryRules::showFields()
{
    m_currentId = FieldToInt(m_entries->field(QStringLiteral("EntryID")));
    // The record set stands on the entry shown: an earlier Add no longer decides where a step starts.
    m_justAdded = false;
    m_undone.reset();
    for (int f = 0; f < FieldCount; ++f) {
        // Undo writes a never-set field as an empty text, as it writes every field.
        QString &text = m_shownFromRow[size_t(f)];
        text = FieldToText(m_entries->field(fieldName(f)));
        if (text.isNull())
            text = QLatin1String("");
        m_view.setBoxText(f, text);
    }
    for (int f = 0; f < FieldCount; ++f) {
        m_saved[size_t(f)] = store::firstCharacters(m_view.boxText(f), kCapacity[size_t(f)]);
        m_lastWritten[size_t(f)] = m_saved[size_t(f)];
        m_changed[size_t(f)] = false;
    }
    m_view.entryShown();
}

void EntryRules::show()
{
    showFields();
    m_view.showNumbers();
    clearPhoneChanges();
    m_view.focusFirstBox();
}

void EntryRules::reload()
{
    try {
        m_entries->setBookmark(m_entries->bookmark());
        if (m_entries->hasCurrentRow()) {
            // The focus stays where the user left it.
            showFields();
            m_view.showNumbers();
            clearPhoneChanges();
            return;
        }
    } catch (const DbError &) {
        // The row is gone.
    }
    first();
}

// ---- Writing the boxes ---------------------------------------------------------------

void EntryRules::write(int f)
{
    if (!m_entries)
        return;
    const QString text = m_view.boxText(f);
    // A box never changed since its last write or showing still shows what the row holds.
    Q_ASSERT(m_changed[size_t(f)] || text == m_lastWritten[size_t(f)]);
    // Compared with what the row holds now, so typing the shown text back after a write is written too.
    if (m_changed[size_t(f)] && text != m_lastWritten[size_t(f)]) {
        // The record set stands on the entry shown (showFields, add): a write reaches no other row.
        // A row deleted underneath is no current row; edit() says so.
        Q_ASSERT(!m_entries->hasCurrentRow() || FieldToInt(m_entries->field(QStringLiteral("EntryID"))) == m_currentId);
        m_entries->edit();
        m_entries->setField(fieldName(f), text);
        m_entries->update();
        m_lastWritten[size_t(f)] = text;
    }
    m_changed[size_t(f)] = false;
    if (f == Zip)
        m_view.zipWritten();
}

void EntryRules::flush(bool refuseIncompleteZip)
{
    const bool keepZip = m_changed[Zip] && m_view.zipIncomplete();
    if (keepZip && refuseIncompleteZip) {
        m_view.refuseZip();
        throw InputRefused(InvalidInputMessage().toStdString());
    }
    for (int f = 0; f < FieldCount; ++f)
        if (m_changed[size_t(f)] && !(f == Zip && keepZip))
            write(f);
    // Nothing typed is left unwritten but a ZIP kept back.
    for (int f = 0; f < FieldCount; ++f)
        Q_ASSERT(!m_entries || !m_changed[size_t(f)] || (f == Zip && keepZip));
}

// ---- Adding, deleting, undo ------------------------------------------------------------

void EntryRules::add()
{
    flush();
    m_entries->setIndex(QStringLiteral("PrimaryKey"));
    int newId = 1;
    if (m_entries->recordCount() > 0) {
        m_entries->moveLast();
        newId = FieldToInt(m_entries->field(QStringLiteral("EntryID"))) + 1;
    }
    m_currentId = newId;
    // A new entry starts untagged, whatever went before under its EntryID.
    m_tags.removeOne(QString::number(newId));
    for (int f = 0; f < FieldCount; ++f)
        m_view.setBoxText(f, QString());
    m_view.clearNumbers();
    m_saved.fill(QString());
    m_lastWritten.fill(QString());
    m_shownFromRow.fill(QString(QLatin1String("")));
    m_changed.fill(false);
    clearPhoneChanges();
    m_undone.reset();
    try {
        m_entries->addNew();
        m_entries->setField(QStringLiteral("EntryID"), newId);
        m_entries->setField(QStringLiteral("Company"), QString(QLatin1String("")));
        m_entries->setField(QStringLiteral("LastName"), QString(QLatin1String("")));
        m_entries->setField(QStringLiteral("FirstName"), QString(QLatin1String("")));
        m_entries->update();
        m_entries->setBookmark(m_entries->lastModified());
    } catch (const DbError &) {
        // The row was refused: go back to the order and show the entry the record set stands on,
        // so that no later write reaches another row than the one shown.
        m_entries->cancelUpdate();
        m_entries->setIndex(m_order);
        if (m_entries->hasCurrentRow())
            show();
        throw;
    }
    m_entries->setIndex(m_order);
    m_justAdded = true;
    m_view.entryShown();
    m_view.focusFirstBox();
}

int EntryRules::remove(int entryId)
{
    try {
        store::deleteEntry(m_db, m_book, entryId);
        m_justAdded = false;
        // Its tag goes with it: left in the list, it would tag the next entry given this EntryID,
        // which a later command on all tagged entries would then copy, move or delete unasked.
        m_tags.removeOne(QString::number(entryId)); // the first one, in a run over all tagged entries
        return 0;
    } catch (const DbError &e) {
        logCause(lcUi(), QStringLiteral("Entry %1 of phone book %2 could not be deleted").arg(entryId).arg(m_book), e);
        return -1;
    }
}

void EntryRules::undo()
{
    if (m_undone)
        return; // undone already and nothing changed since: what Redo would put back stays
    Undone before;
    std::array<QVariant, FieldCount> shown;
    for (int f = 0; f < FieldCount; ++f) {
        before.row[size_t(f)] = m_entries->field(fieldName(f));
        before.boxes[size_t(f)] = m_view.boxText(f);
        shown[size_t(f)] = m_shownFromRow[size_t(f)];
    }
    before.lastWritten = m_lastWritten;
    before.changed = m_changed;
    for (int f = 0; f < FieldCount; ++f)
        m_view.setBoxText(f, m_saved[size_t(f)]);
    rewrite(shown, true);
    for (int f = 0; f < FieldCount; ++f)
        m_lastWritten[size_t(f)] = m_view.boxText(f);
    m_view.showNumbers();
    m_undone = std::move(before); // after the boxes were set, which forgets any earlier one
}

bool EntryRules::redo()
{
    if (!m_undone)
        return false;
    const Undone undone = std::move(*m_undone);
    m_undone.reset();
    for (int f = 0; f < FieldCount; ++f)
        m_view.setBoxText(f, undone.boxes[size_t(f)]);
    try {
        rewrite(undone.row, false);
    } catch (const DbError &) {
        m_undone = undone; // still there to try again
        throw;
    }
    m_lastWritten = undone.lastWritten;
    m_changed = undone.changed;
    m_view.showNumbers();
    return true;
}

void EntryRules::rewrite(const std::array<QVariant, FieldCount> &row, bool undoing)
{
    const auto change = [&](const TPhoneChange &c) {
        switch (c.Kind) {
        case pcAdded:
            return undoing ? deleteNumber(c.Phone) : addNumber(c.Phone);
        case pcModified:
            return undoing ? modifyNumber(*c.OldPhone, c.Phone) : modifyNumber(c.Phone, *c.OldPhone);
        case pcDeleted:
            return undoing ? addNumber(c.Phone) : deleteNumber(c.Phone);
        }
        return false;
    };
    try {
        // All of it or none of it: the fields and every number in one transaction.
        store::Transaction transaction(m_db);
        m_entries->edit();
        for (int f = 0; f < FieldCount; ++f)
            m_entries->setField(fieldName(f), row[size_t(f)]);
        m_entries->update();
        const auto apply = [&](const TPhoneChange &c) {
            // A number not changed was already as it is to be, or its failed write has been said;
            // that write may have ended the transaction: then nothing more may be written.
            if (!change(c) && !m_db.inTransaction())
                throw DbError(undoing ? QCoreApplication::translate(
                                  "EntryRules", "The changes could not be undone; nothing was changed.")
                                      : QCoreApplication::translate(
                                          "EntryRules", "The changes could not be redone; nothing was changed."));
        };
        // Undo takes the numbers' changes back last first; Redo makes them again in their order.
        if (undoing)
            std::for_each(m_phoneChanges.rbegin(), m_phoneChanges.rend(), apply);
        else
            std::for_each(m_phoneChanges.begin(), m_phoneChanges.end(), apply);
        transaction.commit();
    } catch (const DbError &) {
        // The row holds what it held: the boxes show that again.
        for (int f = 0; f < FieldCount; ++f)
            m_view.setBoxText(f, m_lastWritten[size_t(f)]);
        m_changed.fill(false);
        m_view.showNumbers();
        throw;
    }
}

int EntryRules::copyTo(const QString &destination, int entryId)
{
    try {
        if (store::copyEntry(m_db, m_book, destination, entryId))
            return 0;
        // Gone from the file under the window (a sync deleted it): nothing was copied.
        qCWarning(lcUi(), "Entry %d of phone book %s is gone and was not copied", entryId, qPrintable(m_book));
        return -1;
    } catch (const DbError &e) {
        logCause(
            lcUi(),
            QStringLiteral("Entry %1 of phone book %2 could not be copied to %3").arg(entryId).arg(m_book, destination),
            e);
        return -1;
    }
}

// ---- Navigation ----------------------------------------------------------------------

void EntryRules::toEnd(bool last)
{
    flush();
    try {
        if (last)
            m_entries->moveLast();
        else
            m_entries->moveFirst();
    } catch (const DbError &) {
        // Only a phone book without entries gets a new empty one; other failures are reported.
        if (m_entries->recordCount() != 0)
            throw;
        add();
        return;
    }
    show();
}

void EntryRules::first() { toEnd(false); }
void EntryRules::last() { toEnd(true); }

// A step past either end of the order shows that end's entry.
void EntryRules::step(bool forward)
{
    flush();
    if (m_justAdded) {
        m_justAdded = false;
        m_entries->setBookmark(m_entries->lastModified());
    }
    if (forward)
        m_entries->moveNext();
    else
        m_entries->movePrevious();
    if (!(forward ? m_entries->eof() : m_entries->bof()))
        show();
    else
        toEnd(forward);
}

void EntryRules::setOrder(const QString &index)
{
    m_justAdded = false; // the order's next step starts from the entry shown
    m_order = index;
    if (m_entries->hasCurrentRow()) {
        const QVariant mark = m_entries->bookmark();
        m_entries->setIndex(m_order);
        m_entries->setBookmark(mark);
    } else {
        m_entries->setIndex(m_order);
    }
}

QVariant EntryRules::shownMark() const { return m_entries->hasCurrentRow() ? m_entries->bookmark() : QVariant(); }

void EntryRules::showMark(const QVariant &mark)
{
    m_entries->setBookmark(mark);
    show();
}

bool EntryRules::showFirstFrom(const QString &text)
{
    m_entries->seek(QStringLiteral(">="), {QVariant(text)});
    if (m_entries->noMatch())
        return false;
    show();
    return true;
}

// ---- Phone numbers ------------------------------------------------------------------------

bool EntryRules::addNumber(const TPhoneInfo &phone)
{
    return ::AddPhoneRecord(*m_numbers, m_currentId, phone, m_messages);
}

bool EntryRules::modifyNumber(const TPhoneInfo &newValues, const TPhoneInfo &oldValues)
{
    return ::ModifyPhoneRecord(*m_numbers, m_currentId, newValues, oldValues, m_messages);
}

bool EntryRules::deleteNumber(const TPhoneInfo &phone)
{
    return ::DeletePhoneRecord(*m_numbers, m_currentId, phone, m_messages);
}
