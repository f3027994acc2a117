// The Window menu and the book windows inside the frame: which book is active, its View menu in
// the menu bar, Tile, Cascade, Arrange Icons and Close All.
#include "Main.h"

#include "phonebook/PhoneBook.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>

void TMain::subWindowActivated(QMdiSubWindow *sub)
{
    auto *book = sub ? qobject_cast<TPhoneBook *>(sub->widget()) : nullptr;
    if (!book)
        return;
    // What was typed in the window left behind is written now, not only when the user comes back.
    if (TPhoneBook *left = ActivePhoneBook(); left && left != book)
        reportErrors(*m_messages, [left] { left->WritePendingBox(false); });
    book->FormActivate();
    mergeViewMenu(book);
}

// A minimised book is not the one the commands act on: the next visible window takes over, as on
// a desktop, or none does and the commands that need a book are off. Restored, it is active again.
void TMain::subWindowStateChanged(QMdiSubWindow *sub, Qt::WindowStates before, Qt::WindowStates now)
{
    const bool minimised = now.testFlag(Qt::WindowMinimized);
    if (minimised == before.testFlag(Qt::WindowMinimized))
        return;
    auto *book = qobject_cast<TPhoneBook *>(sub->widget());
    if (!book)
        return;
    if (!minimised) {
        mdiArea->setActiveSubWindow(sub);
        if (ActivePhoneBook() != book)
            subWindowActivated(sub);
        return;
    }
    if (ActivePhoneBook() != book)
        return;
    const auto history = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        QMdiSubWindow *next = *it;
        if (next == sub || !next->isVisible() || next->isMinimized() || !qobject_cast<TPhoneBook *>(next->widget()))
            continue;
        mdiArea->setActiveSubWindow(next);
        if (ActivePhoneBook() == book)
            subWindowActivated(next); // offscreen or unfocused frames do not always report activation
        return;
    }
    // None left in view: what was typed in it is written, and no book takes the commands.
    reportErrors(*m_messages, [book] { book->WritePendingBox(false); });
    mdiArea->setActiveSubWindow(nullptr);
    setActivePhoneBook(nullptr);
}

// The active window's View menu stands between Edit and Window.
void TMain::mergeViewMenu(TPhoneBook *window)
{
    QAction *view = window ? window->viewMenu()->menuAction() : nullptr;
    if (m_mergedView == view)
        return;
    if (m_mergedView)
        menuBar()->removeAction(m_mergedView);
    m_mergedView = view;
    if (view)
        menuBar()->insertAction(Window1->menuAction(), view);
}

// After a dialog or a message the frame and its active book are made active by the program:
// left to the window manager, sometimes no window was, and the next key went nowhere.
void TMain::activateFrame()
{
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    activateWindow();
    if (TPhoneBook *book = ActivePhoneBook()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(book->parentWidget()); sub && mdiArea->activeSubWindow() != sub)
            mdiArea->setActiveSubWindow(sub);
        book->FormActivate();
    }
}

void TMain::Tile1Click()
{
    mdiArea->tileSubWindows();
    keepFrameOnScreen();
}

void TMain::Cascade1Click()
{
    mdiArea->cascadeSubWindows();
    keepFrameOnScreen();
}

// After arranging the windows the whole frame stands on the screen: never larger than the room
// the desktop leaves, moved in where it stood past an edge.
void TMain::keepFrameOnScreen()
{
    const QScreen *where = screen();
    if (!where || isMaximized() || isFullScreen())
        return;
    const QRect room = where->availableGeometry();
    const QRect outer = frameGeometry();
    const QSize border = outer.size() - size();
    const QSize inner = size().boundedTo(room.size() - border).expandedTo(minimumSize());
    if (inner != size())
        resize(inner);
    const QSize whole = inner + border;
    move(std::clamp(outer.x(), room.left(), std::max(room.left(), room.right() + 1 - whole.width())),
         std::clamp(outer.y(), room.top(), std::max(room.top(), room.bottom() + 1 - whole.height())));
}

void TMain::ArrangeIcons1Click()
{
    // Minimised windows line up along the bottom of the frame.
    int x = 0;
    for (QMdiSubWindow *sub : mdiArea->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, mdiArea->viewport()->height() - sub->height());
        x += sub->width();
    }
}

void TMain::CloseAll1Click()
{
    for (QMdiSubWindow *sub : mdiArea->subWindowList())
        sub->close();
}
