#pragma once
// The search dialog: each key released jumps the active window to the first entry whose
// first sort field is at or after the text typed; Cancel goes back to where it started.
#include "BookHost.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class TPhoneSearch : public QDialog {
    Q_OBJECT
public:
    explicit TPhoneSearch(BookHost &host, QWidget *parent = nullptr);

    void FormShow();
    void rgSortClick();
    void edtSearchKeyUp();
    void btnCancelClick();
    int sortItem() const;
    void setSortItem(int item);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edtSearch;
    QPushButton *btnOK, *btnCancel;
    QGroupBox *rgSort;
    QRadioButton *rbItems[3];
    QVariant SearchBookmark;
    BookHost &m_host;
    bool m_keyDown = false; // a key was pressed in the search box since the dialog opened
};
