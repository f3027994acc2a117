#include "Icons.h"

#include "phones/Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

QIcon ToolIcon(const QString &name) { return VectorIcon(name); }

QIcon ProgramIcon()
{
    // The menu's own SVG, so that the window, the task bar and the menu show one icon. Without Qt's
    // SVG plugin it draws nothing: a plain square in the program's colour then stands in.
    QIcon icon(QStringLiteral(":/ondrevo/org.ondrevo.Ondrevo.svg"));
    if (!icon.pixmap(32, 32).isNull())
        return icon;
    QIcon drawn;
    for (int size : {32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        p.setBrush(QColor(0x20, 0x60, 0xa0));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(2, 2, 28, 28, 5, 5);
        p.end();
        drawn.addPixmap(pixmap);
    }
    return drawn;
}
