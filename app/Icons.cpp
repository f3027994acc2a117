#include "Icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

QIcon ToolIcon(const QString &name)
{
    static const std::pair<const char *, QStyle::StandardPixmap> kMap[] = {
        {"Open", QStyle::SP_DialogOpenButton},     {"Close", QStyle::SP_DialogCloseButton},
        {"Print", QStyle::SP_FileIcon},            {"Copy", QStyle::SP_FileDialogNewFolder},
        {"Move", QStyle::SP_FileDialogToParent},   {"Add", QStyle::SP_FileDialogNewFolder},
        {"Delete", QStyle::SP_TrashIcon},          {"Search", QStyle::SP_FileDialogContentsView},
        {"First", QStyle::SP_MediaSkipBackward},   {"Prev", QStyle::SP_MediaSeekBackward},
        {"Next", QStyle::SP_MediaSeekForward},     {"Last", QStyle::SP_MediaSkipForward},
        {"Tag", QStyle::SP_DialogApplyButton},     {"Help", QStyle::SP_DialogHelpButton},
    };
    for (const auto &entry : kMap)
        if (name == QLatin1String(entry.first))
            return QApplication::style()->standardIcon(entry.second);
    return QIcon();
}

QIcon ProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x20, 0x60, 0xa0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(2, 2, 28, 28, 5, 5);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("O"));
    return QIcon(pixmap);
}
