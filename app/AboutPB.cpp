#include "AboutPB.h"

#include "Icons.h"
#include "phones/Pictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

TAboutPB::TAboutPB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutPB"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(298, 179);
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(8, 8, 281, 113);
    auto *icon = new QLabel(panel);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setGeometry(8, 8, 32, 32);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setBold(true);
    bold.setPixelSize(11);
    auto *name = new QLabel(QStringLiteral("Ondrevo"), panel);
    name->setFont(bold);
    name->move(88, 16);
    auto *version = new QLabel(QStringLiteral("Version 1.1"), panel);
    version->setFont(bold);
    version->move(88, 40);
    lblDatabase = new QLabel(panel);
    lblDatabase->setObjectName(QStringLiteral("lblDatabase"));
    lblDatabase->setGeometry(88, 62, 185, 46);
    lblDatabase->setWordWrap(true);
    lblDatabase->setTextFormat(Qt::PlainText);
    lblDatabase->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont small = lblDatabase->font();
    small.setPixelSize(10);
    lblDatabase->setFont(small);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(111, 138, 77, 27);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    FitToTexts(this);
}

void TAboutPB::setDatabasePath(const QString &path)
{
    lblDatabase->setText(QStringLiteral("Database: ") + path);
    lblDatabase->setToolTip(Qt::convertFromPlainText(path)); // a tooltip reads markup: the path is escaped
    lblDatabase->setAccessibleName(QStringLiteral("Database in use"));
    lblDatabase->setAccessibleDescription(path);
}
