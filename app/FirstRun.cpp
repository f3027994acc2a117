#include "FirstRun.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

QLabel *addEmptyHint(QMdiArea *area)
{
    auto *hint = new QLabel(area->viewport());
    hint->setObjectName(QStringLiteral("lblEmptyHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setText(QCoreApplication::translate("FirstRun",
                                              "No phone book is open.\n\n"
                                              "File > New Phone Book makes an empty one.\n"
                                              "File > Import brings in the contacts of a vCard or CSV file.\n"
                                              "File > Open Phone Book (Ctrl+O) opens one you already have."));
    // In the middle of the area, whatever its size; the book windows are not in this layout.
    auto *layout = new QVBoxLayout(area->viewport());
    layout->addWidget(hint, 0, Qt::AlignCenter);
    return hint;
}

void fitIntoScreen(QWidget *window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The frame the window manager adds stays inside too. Before the first show none is known: room
    // is kept for a title bar and borders of the usual size.
    QSize frame = window->frameGeometry().size() - window->geometry().size();
    QPoint corner = window->geometry().topLeft() - window->frameGeometry().topLeft();
    if (frame.isEmpty()) {
        const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border;
        frame = QSize(2 * border, title + border);
        corner = QPoint(border, title);
    }
    const QSize size = window->size()
                           .boundedTo(room.size() - frame)
                           .expandedTo(window->minimumSize()); // never below what its contents need
    window->resize(size);
    // The frame's corner inside the room, the frame's far side too where the size allows.
    const QSize whole = size + frame;
    const QPoint at = window->geometry().topLeft() - corner;
    const int x = std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - whole.width()));
    const int y = std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - whole.height()));
    window->move(x, y); // move() places the frame's corner
}
