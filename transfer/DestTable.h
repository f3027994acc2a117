#pragma once
// The destination dialog of copy and move: every phone book but the active one.
#include "phonebook/BookHost.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

class TDestTable : public QDialog {
    Q_OBJECT
public:
    explicit TDestTable(BookHost &host, QWidget *parent = nullptr);
    const QString &destBookName() const { return DestBookName; } // the book chosen by the last OK

    void FormActivate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *lbTables;
    QPushButton *btnOK, *btnCancel;
    QString DestBookName;
    BookHost &m_host;
};
