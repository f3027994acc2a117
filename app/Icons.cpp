#include "Icons.h"

#include "phones/Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

QIcon ToolIcon(const QString &name) { return VectorIcon(name); }

QIcon ProgramIcon()
{
    // Drawn for 1x and 2x screens alike.
    QIcon icon;
    for (int size : {32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        p.setBrush(QColor(0x20, 0x60, 0xa0));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(2, 2, 28, 28, 5, 5);
        p.setPen(Qt::white);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(20);
        p.setFont(font);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("O"));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
