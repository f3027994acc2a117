#pragma once
// A dialog that lists phone books, sorted as every list shows names, over OK and Cancel: the
// open dialog (and the delete and rename choosers made from it) and the destination of copy
// and move. Each fills the list with its own books when it is shown and gives OK its own meaning.
#include "BookHost.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

class QLabel;

class TBookListDialog : public QDialog {
    Q_OBJECT
public:
    virtual void FormActivate() = 0;

protected:
    TBookListDialog(BookHost &host, const char *objectName, const QString &title, const QString &listName,
                    const QString &listDescription, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    // The names, sorted, with the first one chosen; with none, the list says what to do instead.
    void fill(const QStringList &names, const QString &emptyHint = QString());

    QListWidget *lbTables;
    QPushButton *btnOK, *btnCancel;
    QLabel *lblEmpty;
    BookHost &m_host;
};
