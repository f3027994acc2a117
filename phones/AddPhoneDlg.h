#pragma once
// The phone number dialog, in add or modify mode, acting on the window that opened it.
#include "PhoneInfo.h"
#include "PhoneNumberEdit.h"
#include "store/Messages.h"
#include "store/Schema.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <optional>

// What the dialog needs of the phone book window it works for. The dialog is a form: it shows
// the number selected in the window (to change it) and hands the values the user confirmed
// back; the window writes them, keeps them for Undo and shows them in its list.
class PhoneListHost {
public:
    virtual ~PhoneListHost() = default;
    virtual std::optional<TPhoneInfo> selectedPhone() const = 0;
    // Writes values (EntryID left 0: the entry shown) as a new number, or in place of
    // oldValues; false when no row could be written, and the dialog then stays open.
    [[nodiscard]] virtual bool writePhone(const TPhoneInfo &values, const std::optional<TPhoneInfo> &oldValues) = 0;
};

class TAddPhoneDlg : public QDialog {
    Q_OBJECT
public:
    TAddPhoneDlg(const store::PhoneTypeList &types, store::Messages &messages, QWidget *parent = nullptr);

    // Add a number, or change the one selected in the host's list.
    void setAddMode(bool add) { AddMode = add; }
    bool addMode() const { return AddMode; }
    void setHost(PhoneListHost *host) { m_host = host; }

    void FormActivate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuseNumber(const QString &problem);

    bool AddMode = true;
    TPhoneInfo InitialPhone;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QPushButton *btnOK, *btnCancel;
    QComboBox *cboPhoneTypes;
    PhoneNumberEdit *edtPhoneNumber;
    QLineEdit *edtExtension;
    QLineEdit *edtNotes;

    const store::PhoneTypeList &m_types;
    store::Messages &m_messages;
    PhoneListHost *m_host = nullptr;
};
