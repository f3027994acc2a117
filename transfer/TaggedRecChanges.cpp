#include "TaggedRecChanges.h"

#include "phones/Pictures.h"

#include <QVBoxLayout>

TTaggedRecChanges::TTaggedRecChanges(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TaggedRecChanges"));
    setWindowTitle(QStringLiteral("DELETE Records"));
    setFixedSize(265, 205);
    rgChangeScope = new QGroupBox(QStringLiteral("Do you wish to DELETE:"), this);
    rgChangeScope->setObjectName(QStringLiteral("rgChangeScope"));
    rgChangeScope->setGeometry(45, 28, 160, 85);
    auto *layout = new QVBoxLayout(rgChangeScope);
    rbCurrent = new QRadioButton(QStringLiteral("Current Record"), rgChangeScope);
    rbAllTagged = new QRadioButton(QStringLiteral("All Tagged Records"), rgChangeScope);
    rbCurrent->setObjectName(QStringLiteral("rbCurrent"));
    rbAllTagged->setObjectName(QStringLiteral("rbAllTagged"));
    layout->addWidget(rbCurrent);
    layout->addWidget(rbAllTagged);
    rbCurrent->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(39, 133, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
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
    FitToTexts(this);
}

void TTaggedRecChanges::FormActivate()
{
    setWindowTitle(Operation + QStringLiteral(" Records"));
    rgChangeScope->setTitle(QStringLiteral("Do you wish to ") + Operation + QLatin1Char(':'));
    // Every showing starts from the default choice with the focus on it, so the same keys always
    // choose the same scope (the dialog would otherwise keep the focus where it was left).
    rbCurrent->setChecked(true);
    rbCurrent->setFocus(Qt::OtherFocusReason);
}

void TTaggedRecChanges::btnOKClick() { AllTagged = rbAllTagged->isChecked(); }
