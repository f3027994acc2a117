#pragma once
// The phone book window: one entry at a time in ten boxes, its phone numbers below.
#include "BookHost.h"
#include "EntryRules.h"
#include "phones/AddPhoneDlg.h"
#include "phones/PhoneInfo.h"
#include "phones/PhoneList.h"
#include "phones/PhoneNumberEdit.h"
#include "store/RecordSet.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

class TPhoneBook : public QWidget, public PhoneListHost, private EntryView {
    Q_OBJECT
public:
    // The ten boxes, in the order of their fields.
    using Field = EntryRules::Field;
    using enum store::Field;

    TPhoneBook(BookHost &host, QWidget *parent = nullptr);
    ~TPhoneBook() override;

    // What the other folders and the main window need of a window: its book, the entry shown,
    // its tags, its order and where it stands.
    // The entry's rules, for the commands that work on entries (tags, copy, move, delete).
    EntryRules &rules() { return m_rules; }
    const EntryRules &rules() const { return m_rules; }
    const QString &bookName() const { return m_rules.bookName(); }
    int currentEntryId() const { return m_rules.currentEntryId(); }
    QStringList &tags() { return m_rules.tags(); }
    const QStringList &tags() const { return m_rules.tags(); }
    const QString &order() const { return m_rules.order(); } // "LastName", "FirstName" or "Company"
    // The entry shown as a mark to come back to (invalid when none is shown), and back to it.
    QVariant shownMark() const;
    void showMark(const QVariant &mark);
    // Shows the first entry at or after the text in the window's order; false when there is none.
    bool showFirstFrom(const QString &text);
    QMenu *viewMenu() const { return View1; }
    // The undo copy and the numbers changed since the entry was shown, as Undo will use them.
    const std::array<QString, FieldCount> &savedEntry() const { return m_rules.savedEntry(); }
    const std::vector<TPhoneChange> &phoneChanges() const { return m_rules.phoneChanges(); }
    // The record sets, to be read only: how many entries, in which order.
    const store::RecordSet &entries() const { return m_rules.entries(); }
    const store::RecordSet &numbers() const { return m_rules.numbers(); }

    // Operations
    void ShowEntry();
    // After the file changed under the window (a sync): the entry shown as the file has it now,
    // or the first entry when it is gone.
    void ReloadShownEntry();
    void LoadPhoneList();
    void ClearPhoneList();
    [[nodiscard]] bool AddPhoneRecord(const TPhoneInfo &phone);
    [[nodiscard]] bool ModifyPhoneRecord(const TPhoneInfo &newValues, const TPhoneInfo &oldValues);
    [[nodiscard]] bool DeletePhoneRecord(const TPhoneInfo &phone);
    void UndoEntryChanges();
    // Puts back what the last Undo took back, in the reverse order of the Undos (the box's typing
    // after the entry's changes); only until anything else is changed. False when there was nothing.
    bool RedoEntryChanges();
    void AddEntry();
    int DeleteEntry(int entryId);
    void MoveToFirst();
    void MoveToPrior();
    void MoveToNext();
    void MoveToLast();
    int CopyEntryTo(const QString &destination, int entryId);

    // Writes every box that was changed and not yet written, as leaving it would. A ZIP left
    // incomplete is refused (InputRefused) and nothing else is done, so the command stops; with
    // refuseIncompleteZip false (another window is being activated) it stays pending instead.
    void WritePendingBox(bool refuseIncompleteZip = true);
    // Forgets the changes typed into the boxes (the entry shown is about to be deleted).
    void DiscardPendingBoxes();

    // Handlers
    void FieldChange(Field f);
    void FieldExit(Field f);
    void FormActivate();
    void LastNameIndexClick();
    void FirstNameIndexClick();
    void CompanyIndexClick();
    void cmdAddNumberClick();
    void btnEditNumberClick();
    void btnRemoveNumberClick();
    void lbPhoneNumbersClick();

    QString boxText(Field f) const;
    void setBoxText(Field f, const QString &text);

    // PhoneListHost
    std::optional<TPhoneInfo> selectedPhone() const override;
    bool writePhone(const TPhoneInfo &values, const std::optional<TPhoneInfo> &oldValues) override;

    // The window's place and sort order, kept between runs under the book's name.
    void saveSettings() const;

    // Steps 4 to 10 of opening: a new window on the named phone book, or none when its tables fail.
    static TPhoneBook *Open(BookHost &host, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Controls
    QLineEdit *edtLastName, *edtFirstName, *edtCompany, *edtAddress1, *edtAddress2, *edtCity, *edtState,
        *edtEMailAddress, *edtComment;
    ZipCodeEdit *edtZipCode;
    QToolButton *cmdAddNumber, *btnEditNumber, *btnRemoveNumber;
    QListWidget *lbPhoneNumbers;
    QMenu *View1, *Sort1;
    QAction *LastNameIndex, *FirstNameIndex, *CompanyIndex;

    QString settingsKey(const char *what) const;
    void restoreSettings();
    // EntryView: the boxes as the entry's rules see them.
    QString boxText(int field) const override { return boxText(Field(field)); }
    void setBoxText(int field, const QString &text) override { setBoxText(Field(field), text); }
    bool zipIncomplete() const override;
    void refuseZip() override;
    void zipWritten() override;
    void showNumbers() override { LoadPhoneList(); }
    void clearNumbers() override { ClearPhoneList(); }
    void entryShown() override { m_host.ShowTagState(this); }
    void focusFirstBox() override { edtLastName->setFocus(); }
    void setOrder(const QString &indexName, QAction *checked);
    void release(); // what closing and discarding share
    PhoneListControls listControls() const { return {lbPhoneNumbers, btnEditNumber, btnRemoveNumber}; }

    BookHost &m_host;
    EntryRules m_rules;
    std::array<QWidget *, FieldCount> m_boxes{};
    QPointer<QWidget> m_lastFocus; // the control that gets the focus back when the window is activated
    QString m_textAtFocus;         // what the box with the focus held when it got it
    // The ZIP box was left incomplete and its refusal is about to be said: a command refused on the
    // same ZIP in the meantime (a click on the title bar's close button leaves the box, then
    // closes) says it instead, once.
    bool m_zipRefusalDue = false;
    bool undoTyping();
    bool redoTyping();
    // The Undos that Redo can take back, the last at the end; typing undone in a box is kept as
    // the box, the text it had and the text the undo left.
    enum class Undone { Typing, Entry };
    std::vector<Undone> m_undone;
    struct {
        QPointer<QLineEdit> box;
        int entryId = 0;
        QString typed;
        QString left;
    } m_typingUndone;
    bool m_replaying = false; // the boxes are being set by Undo or Redo, not typed into
    bool m_released = false;
    bool m_opened = false; // Open named the window's book
};
