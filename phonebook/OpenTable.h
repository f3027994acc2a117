#pragma once
// The open dialog: the phone books not open, sorted; OK or a double click opens one.
// The delete and rename choosers derive from it and keep its list and activation.
#include "BookListDialog.h"

class TOpenTable : public TBookListDialog {
    Q_OBJECT
public:
    explicit TOpenTable(BookHost &host, QWidget *parent = nullptr);

    void FormActivate() override;
    virtual void btnOKClick();
    QString selectedName() const; // "" when no line is selected
};
