#pragma once
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

// Keys and clicks as a person gives them: every key goes to the widget that has the focus, so
// the shortcut system, the boxes and the window see what they would see from a keyboard.
namespace person {
inline QWidget *focus() { return QApplication::focusWidget(); }
// A key goes to the focused control, or to the active window when no control has the focus;
// false when no window is active either.
inline bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *w = focus() ? focus() : QApplication::activeWindow();
    if (!w)
        return false;
    QTest::keyClick(w, key, modifiers);
    return true;
}
inline bool type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *w = focus();
        if (!w)
            return false;
        QTest::keyClicks(w, QString(c));
    }
    return true;
}
// Tab (or Shift+Tab) until the target has the focus; false when it is never reached.
inline bool tabTo(QWidget *target, bool backwards = false)
{
    for (int i = 0; i < 30 && focus() != target; ++i)
        if (!press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier))
            return false;
    return focus() == target;
}
// Makes the widget's window the active one, as a window manager does for a window just shown
// or clicked into, and waits until it is (a window manager may hand activation over late).
inline bool activate(QWidget *w)
{
    QWidget *window = w->window();
    // A loaded machine may take many seconds to map a window and hand it the focus: a generous
    // deadline, and the request made again (raised first) when the window manager passed it over.
    for (int tries = 0; tries < 5; ++tries) {
        if (QApplication::activeWindow() != window) {
            if (tries > 0)
                window->raise();
            window->activateWindow();
        }
        if (!QTest::qWaitForWindowActive(window, 10000))
            continue;
        QTest::qWait(20);
        if (QApplication::activeWindow() == window)
            return true;
    }
    return false;
}
// A click at a point of the widget (its middle when none is given); the click activates its window.
inline void click(QWidget *w, QPoint at = QPoint(-1, -1))
{
    activate(w);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? w->rect().center() : at);
}
// Runs a table row's keys: characters are typed; <bs> <del> <paste> <home> <esc> <tab> <down>
// <return> <space> as named, <selN> is Shift+Right N times and <rN> Right N times.
inline void runKeys(const QString &keys)
{
    static const QRegularExpression token(QStringLiteral("<[a-z0-9]+>|[^<]"));
    auto it = token.globalMatch(keys);
    while (it.hasNext()) {
        const QString t = it.next().captured();
        if (t == QLatin1String("<bs>"))
            press(Qt::Key_Backspace);
        else if (t == QLatin1String("<del>"))
            press(Qt::Key_Delete);
        else if (t == QLatin1String("<paste>"))
            press(Qt::Key_V, Qt::ControlModifier);
        else if (t == QLatin1String("<home>"))
            press(Qt::Key_Home);
        else if (t == QLatin1String("<esc>"))
            press(Qt::Key_Escape);
        else if (t == QLatin1String("<tab>"))
            press(Qt::Key_Tab);
        else if (t == QLatin1String("<down>"))
            press(Qt::Key_Down);
        else if (t == QLatin1String("<return>"))
            press(Qt::Key_Return);
        else if (t == QLatin1String("<space>"))
            press(Qt::Key_Space);
        else if (t.startsWith(QLatin1String("<sel")))
            for (int i = t.mid(4, t.size() - 5).toInt(); i > 0; --i)
                press(Qt::Key_Right, Qt::ShiftModifier);
        else if (t.startsWith(QLatin1String("<r")))
            for (int i = t.mid(2, t.size() - 3).toInt(); i > 0; --i)
                press(Qt::Key_Right);
        else
            type(t);
    }
}
} // namespace person
