#pragma once
// The scope dialog: the entry shown or all tagged entries, for COPY, MOVE or DELETE.
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

class TTaggedRecChanges : public QDialog {
    Q_OBJECT
public:
    explicit TTaggedRecChanges(QWidget *parent = nullptr);
    void setOperation(const QString &operation) { Operation = operation; } // the word the question names
    bool allTagged() const { return AllTagged; }                           // the last OK chose every tagged entry

    void FormActivate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *rgChangeScope;
    QRadioButton *rbCurrent, *rbAllTagged;
    QPushButton *btnOK, *btnCancel;
    QString Operation = tr("DELETE");
    bool AllTagged = false;
};
