// Help > Contents: the short user guide that ships inside the program.
#include "Main.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

void TMain::Contents1Click()
{
    QFile file(QStringLiteral(":/ondrevo/guide.html"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("UserGuide"));
    dialog.setWindowTitle(QCoreApplication::translate("UserGuide", "Ondrevo Help"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QTextBrowser(&dialog);
    text->setObjectName(QStringLiteral("txtGuide"));
    text->setAccessibleName(QCoreApplication::translate("UserGuide", "User guide"));
    text->setOpenLinks(false); // the guide is read here; nothing in it leads elsewhere
    text->setHtml(QString::fromUtf8(file.readAll()));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for the guide's lines at the desktop's font.
    const QFontMetrics metrics(text->font());
    dialog.resize(metrics.averageCharWidth() * 90, metrics.lineSpacing() * 34);
    text->setFocus();
    dialog.exec();
}
