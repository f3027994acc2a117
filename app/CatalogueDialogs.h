#pragma once
// The dialogs that create, delete and rename phone books.
#include "phonebook/OpenTable.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TNewPhoneBookDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNewPhoneBookDlg(BookHost &host, QWidget *parent = nullptr);
    QLabel *Label1;
    QLineEdit *edtPBName;
    QPushButton *btnOK, *btnCancel;
    void FormActivate();
    void btnOKClick();
    bool created() const { return m_created; } // the last OK created a phone book

protected:
    void showEvent(QShowEvent *event) override;

private:
    BookHost &m_host;
    bool m_created = false;
};

class TDeleteTable : public TOpenTable {
    Q_OBJECT
public:
    explicit TDeleteTable(BookHost &host, QWidget *parent = nullptr);
    void btnOKClick() override;
};

class TRenameTable : public QDialog {
    Q_OBJECT
public:
    explicit TRenameTable(BookHost &host, QWidget *parent = nullptr);
    QString OldName;
    QLineEdit *edtOldName, *edtNewName;
    QPushButton *btnOK, *btnCancel;
    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    BookHost &m_host;
};

class TRenameTableChoices : public TOpenTable {
    Q_OBJECT
public:
    TRenameTableChoices(BookHost &host, TRenameTable &rename, QWidget *parent = nullptr);
    void btnOKClick() override;

private:
    TRenameTable &m_rename;
};
