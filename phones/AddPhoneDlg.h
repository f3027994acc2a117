#pragma once
// The phone number dialog, in add or modify mode, acting on the window that opened it.
#include "PhoneInfo.h"
#include "PhoneNumberEdit.h"
#include "store/Messages.h"
#include "store/Schema.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// What the dialog needs of the phone book window it works for.
class PhoneListHost {
public:
    virtual ~PhoneListHost() = default;
    virtual int phoneEntryId() const = 0;
    virtual QListWidget *phoneList() const = 0;
    virtual bool AddPhoneRecord(const TPhoneInfo &phone) = 0;
    virtual bool ModifyPhoneRecord(const TPhoneInfo &newValues, const TPhoneInfo &oldValues) = 0;
    virtual void logPhoneChange(const TPhoneChange &change) = 0;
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
    void refuseIncompleteNumber();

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
