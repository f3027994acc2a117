#pragma once
// The rules of a phone book's shown entry, with no widget in them: what is shown and its undo
// copy, the write-back of a box left, the flush of boxes still being edited before a command,
// Add, Delete, Undo, the steps through the order and the numbers changed since the entry was
// shown. A window shows what these rules decide; tests drive them without a window.
#include "phones/PhoneInfo.h"
#include "store/Database.h"
#include "store/Messages.h"
#include "store/Schema.h"
#include "store/RecordSet.h"

#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A value typed into a box that the box cannot take; the command that asked for it stops.
class InputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text pasted into a box, made to fit it as a person means it: line ends and tabs at its
// ends left out, each run of them inside made one blank, other control characters left out, and
// cut (between characters) where the box has no more room. said: what was left out, for the
// status bar; empty when nothing was.
struct PastedText {
    QString text;
    QString said;
};
PastedText FitPastedText(const QString &pasted, int room);

// What the rules need of the boxes that show the entry.
class EntryView {
public:
    virtual ~EntryView() = default;
    virtual QString boxText(int field) const = 0;
    virtual void setBoxText(int field, const QString &text) = 0;
    // The ZIP box holds a value begun and not finished, which may not be written.
    virtual bool zipIncomplete() const = 0;
    // Says the ZIP was refused and takes the user back to it.
    virtual void refuseZip() = 0;
    virtual void zipWritten() = 0;
    virtual void showNumbers() = 0;   // the numbers of the entry shown, read again
    virtual void clearNumbers() = 0;  // none shown
    virtual void entryShown() = 0;    // another entry (or none) is shown: its tag state
    virtual void focusFirstBox() = 0; // what is typed next goes into Last Name
};

class EntryRules {
public:
    // The ten boxes, in the order of their fields, flags and undo copy: the table's.
    using Field = store::Field;
    using enum store::Field;
    // How many characters each field takes, as the file counts them.
    static int capacity(int field);

    EntryRules(store::Database &db, store::Messages &messages, EntryView &view);

    // The book's record sets in the order by last name; DbError when its tables cannot be read.
    void open(const QString &book);
    void close(); // the record sets released
    bool isOpen() const { return m_entries != nullptr; }

    store::Database &database() { return m_db; }
    const QString &bookName() const { return m_book; }
    int currentEntryId() const { return m_currentId; }
    const QString &order() const { return m_order; } // "LastName", "FirstName" or "Company"
    QStringList &tags() { return m_tags; }
    void tagsChanged() { m_view.entryShown(); } // the tag state shown again
    const QStringList &tags() const { return m_tags; }
    const std::array<QString, FieldCount> &savedEntry() const { return m_saved; }
    QString shownText(int field) const { return m_view.boxText(field); } // as its box shows it now
    const std::vector<TPhoneChange> &phoneChanges() const { return m_phoneChanges; }
    void logPhoneChange(const TPhoneChange &change)
    {
        m_phoneChanges.push_back(change);
        m_undone.reset();
    }
    void clearPhoneChanges() { m_phoneChanges.clear(); }
    const store::RecordSet &entries() const { return *m_entries; }
    store::RecordSet &numbers() { return *m_numbers; }
    const store::RecordSet &numbers() const { return *m_numbers; }

    // Showing: the fields of the entry the record set stands on; with its numbers, changes forgotten.
    void showFields();
    void show();
    // The entry shown as the file has it now (it changed under the window), or the first when it is gone.
    void reload();

    // Typing: a box changed, and its write when it is left (only when its text differs from what
    // the row holds).
    void changed(int field)
    {
        m_changed[size_t(field)] = true;
        m_undone.reset(); // a change after Undo: Redo would overwrite it
    }
    bool pending(int field) const { return m_changed[size_t(field)]; }
    void write(int field);
    // Every changed box written, as leaving it would. An incomplete ZIP is refused (InputRefused)
    // and nothing else is done, so that the command stops; with refuseIncompleteZip false it stays
    // pending instead.
    void flush(bool refuseIncompleteZip = true);
    void discardPending() { m_changed.fill(false); }

    void add();
    [[nodiscard]] int remove(int entryId); // 0, or -1 when the delete failed (logged)
    void undo();
    // Puts back what the last Undo took back, fields and numbers in one transaction; only while
    // nothing has changed the entry since. False when there is nothing to redo.
    bool redo();
    bool canRedo() const { return m_undone.has_value(); }
    int copyTo(const QString &destination, int entryId);

    void first();
    void last();
    void step(bool forward);
    void setOrder(const QString &index);

    QVariant shownMark() const;
    void showMark(const QVariant &mark);
    bool showFirstFrom(const QString &text);

    [[nodiscard]] bool addNumber(const TPhoneInfo &phone);
    [[nodiscard]] bool modifyNumber(const TPhoneInfo &newValues, const TPhoneInfo &oldValues);
    [[nodiscard]] bool deleteNumber(const TPhoneInfo &phone);

private:
    void toEnd(bool last);
    // Writes the row's fields and takes the numbers' changes back (undoing) or makes them again,
    // in one transaction; on a failure the boxes show what the row holds again, and it is thrown.
    void rewrite(const std::array<QVariant, FieldCount> &row, bool undoing);

    store::Database &m_db;
    store::Messages &m_messages;
    EntryView &m_view;
    QString m_book;
    QString m_order;
    int m_currentId = 0;
    bool m_justAdded = false;
    std::array<QString, FieldCount> m_saved;       // the undo copy: the boxes as the entry was shown
    std::array<QString, FieldCount> m_lastWritten; // what the row holds: the reference of the write test
    // The row's texts as read when the entry was shown: what Undo writes back, so that a value a box
    // cannot show whole (a long text, a ZIP that is not digits) is never replaced by what the box made of it.
    std::array<QString, FieldCount> m_shownFromRow;
    std::array<bool, FieldCount> m_changed{};
    std::unique_ptr<store::RecordSet> m_entries;
    std::unique_ptr<store::RecordSet> m_numbers;
    std::vector<TPhoneChange> m_phoneChanges;
    QStringList m_tags;
    // The entry as it stood before the last Undo, for Redo.
    struct Undone {
        std::array<QVariant, FieldCount> row; // as the row held it
        std::array<QString, FieldCount> boxes;
        std::array<QString, FieldCount> lastWritten;
        std::array<bool, FieldCount> changed;
    };
    std::optional<Undone> m_undone;
};
