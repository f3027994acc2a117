/*
 * Asks whether a command should act on the current record or on all tagged ones, and keeps the
 * answer for the caller. The caller sets the operation word first, because each showing rebuilds
 * the window title and the question from it. OK stores the choice before the dialog closes, so it
 * can be read as soon as exec() returns Accepted.
 */
#include "TaggedRecChanges.h"

#include "phones/Pictures.h"

#include <QVBoxLayout>

TTaggedRecChanges::TTaggedRecChanges(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TaggedRecChanges"));
    setWindowTitle(tr("DELETE Records"));
    setFixedSize(265, 205);
    rgChangeScope = new QGroupBox(tr("Do you wish to DELETE:"), this);
    rgChangeScope->setObjectName(QStringLiteral("rgChangeScope"));
    rgChangeScope->setGeometry(45, 28, 160, 85);
    auto *layout = new QVBoxLayout(rgChangeScope);
    rbCurrent = new QRadioButton(tr("Current Record"), rgChangeScope);
    rbAllTagged = new QRadioButton(tr("All Tagged Records"), rgChangeScope);
    rbCurrent->setObjectName(QStringLiteral("rbCurrent"));
    rbAllTagged->setObjectName(QStringLiteral("rbAllTagged"));
    layout->addWidget(rbCurrent);
    layout->addWidget(rbAllTagged);
    rbCurrent->setChecked(true);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(39, 133, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(135, 133, 75, 25);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        btnOKClick();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTaggedRecChanges::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    // Comes after FormActivate(), since the titles change with the operation word.
    FitToTexts(this);
}

void TTaggedRecChanges::FormActivate()
{
    setWindowTitle(tr("%1 Records").arg(Operation));
    rgChangeScope->setTitle(tr("Do you wish to %1:").arg(Operation));
    // Every showing starts from the default choice with the focus on it, so the same keys always
    // choose the same scope (the dialog would otherwise keep the focus where it was left).
    rbCurrent->setChecked(true);
    rbCurrent->setFocus(Qt::OtherFocusReason);
}

// Runs on OK alone, so after Cancel the answer of an earlier showing is still there; check the
// result of exec() before reading allTagged().
void TTaggedRecChanges::btnOKClick() { AllTagged = rbAllTagged->isChecked(); }
