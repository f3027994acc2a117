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

    QListWidget *lbTables;
    QPushButton *btnOK, *btnCancel;

    void FormActivate();
    virtual void btnOKClick();
    QString selectedName() const; // "" when no line is selected

protected:
    void showEvent(QShowEvent *event) override;
    BookHost &m_host;
};
