#pragma once
// The open dialog: the phone books not open, sorted; OK or a double click opens one.
// The delete and rename choosers derive from it and keep its list and activation.
#include "BookHost.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

class TOpenTable : public QDialog {
    Q_OBJECT
public:
    explicit TOpenTable(BookHost &host, QWidget *parent = nullptr);

    void FormActivate();
    virtual void btnOKClick();
    QString selectedName() const; // "" when no line is selected

protected:
    void showEvent(QShowEvent *event) override;
    // The list and buttons, which the dialogs made from this one (Delete, Rename) share.
    QListWidget *lbTables;
    QPushButton *btnOK, *btnCancel;
    BookHost &m_host;
};
