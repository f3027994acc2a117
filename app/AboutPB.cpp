/*
 * Builds the About dialog: a raised panel with the icon, the program's name and version and a
 * label for the database path, with an OK button under it. The constructor leaves that label
 * empty; setDatabasePath fills it, and each later call replaces the earlier path.
 */
#include "AboutPB.h"

#include "Icons.h"
#include "phones/Pictures.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

TAboutPB::TAboutPB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutPB"));
    setWindowTitle(QCoreApplication::translate("TAboutPB", "About"));
    setFixedSize(298, 179);
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(8, 8, 281, 113);
    auto *icon = new QLabel(panel);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setGeometry(8, 8, 32, 32);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setBold(true);
    // Font sizes are given in pixels, as the positions are, so that the text keeps its proportion
    // to the fixed places at any DPI.
    bold.setPixelSize(11);
    auto *name = new QLabel(QStringLiteral("Ondrevo"), panel);
    name->setFont(bold);
    name->move(88, 16);
    auto *version = new QLabel(
        QCoreApplication::translate("TAboutPB", "Version %1").arg(QCoreApplication::applicationVersion()), panel);
    version->setFont(bold);
    version->move(88, 40);
    lblDatabase = new QLabel(panel);
    lblDatabase->setObjectName(QStringLiteral("lblDatabase"));
    // The label ends inside the panel of 281 by 113: 88 + 185 = 273 across and 62 + 46 = 108 down.
    lblDatabase->setGeometry(88, 62, 185, 46);
    lblDatabase->setWordWrap(true);
    lblDatabase->setTextFormat(Qt::PlainText);
    lblDatabase->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont small = lblDatabase->font();
    small.setPixelSize(10);
    lblDatabase->setFont(small);
    auto *ok = new QPushButton(QCoreApplication::translate("TAboutPB", "OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(111, 138, 77, 27);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Comes after the children have been made; only the database label is still without text here.
    FitToTexts(this);
}

void TAboutPB::setDatabasePath(const QString &path)
{
    // One arg() call puts the path in, so a "%1" within the path itself stays as it is.
    lblDatabase->setText(QCoreApplication::translate("TAboutPB", "Database: %1").arg(path));
    lblDatabase->setToolTip(Qt::convertFromPlainText(path)); // a tooltip reads markup: the path is escaped
    lblDatabase->setAccessibleName(QCoreApplication::translate("TAboutPB", "Database in use"));
    lblDatabase->setAccessibleDescription(path);
}
