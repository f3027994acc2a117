#pragma once
// The destination dialog of copy and move: every phone book but the active one.
#include "phonebook/BookListDialog.h"

class TDestTable : public TBookListDialog {
    Q_OBJECT
public:
    explicit TDestTable(BookHost &host, QWidget *parent = nullptr);
    const QString &destBookName() const { return DestBookName; } // the book chosen by the last OK

    void FormActivate() override;
    void btnOKClick();

private:
    QString DestBookName;
};
