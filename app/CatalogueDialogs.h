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
    void FormActivate();
    void btnOKClick();
    bool created() const { return m_created; } // the last OK created a phone book
    QString createdName() const { return m_createdName; } // its name, as typed

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Label1;
    QLineEdit *edtPBName;
    QPushButton *btnOK, *btnCancel;
    BookHost &m_host;
    bool m_created = false;
    QString m_createdName;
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
    // The phone book to rename: the choices dialog names it before this one opens.
    void setOldName(const QString &name) { OldName = name; }
    const QString &oldName() const { return OldName; }
    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString OldName;
    QLineEdit *edtOldName, *edtNewName;
    QPushButton *btnOK, *btnCancel;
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
