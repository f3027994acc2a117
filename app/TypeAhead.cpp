#include "TypeAhead.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

namespace {
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// An X event as it came: 32 bytes, whatever its kind (xcb adds a sequence number behind them).
constexpr int kEventSize = 32;
static_assert(sizeof(xcb_key_press_event_t) == kEventSize);
} // namespace

TypeAhead::TypeAhead(QDialog *dialog) : QObject(dialog), m_dialog(dialog)
{
    dialog->installEventFilter(this);
    if (onX11())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TypeAhead::~TypeAhead()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TypeAhead::exec()
{
    if (m_opening || m_dialog->isVisible())
        return;
    // The events already on their way are handled first, while the other windows still take them:
    // their keys (typed right behind the command) are caught, their clicks and closes held off.
    m_opening = true;
    QCoreApplication::instance()->installEventFilter(this);
    const QPointer<QDialog> dialog = m_dialog;
    QCoreApplication::processEvents();
    if (dialog) // the program is still there (it was not closed meanwhile)
        dialog->exec();
}

bool TypeAhead::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog) {
        switch (event->type()) {
        case QEvent::Show:
            // From here on the other windows are blocked; X11 hands their keys to nativeEventFilter.
            if (m_opening) {
                m_opening = false;
                QCoreApplication::instance()->removeEventFilter(this);
            }
            m_waiting = onX11() && !m_dialog->isActiveWindow();
            // After the dialog's own showing, which empties its boxes.
            QTimer::singleShot(0, this, [this] {
                if (m_waiting)
                    typeCaught();
                else
                    handOn();
            });
            break;
        case QEvent::WindowActivate:
            m_waiting = false;
            handOn();
            break;
        case QEvent::Hide:
            stop();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    if (!m_opening || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() == m_dialog)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as a key for the dialog, so that no command of the window runs on it.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        m_caught.emplace_back(static_cast<QKeyEvent *>(event->clone()));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        event->ignore(); // as the dialog, shown a moment later, would block them
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// The keys caught before the dialog showed, typed into it where its focus is.
void TypeAhead::typeCaught()
{
    std::vector<std::unique_ptr<QKeyEvent>> caught;
    caught.swap(m_caught);
    for (const std::unique_ptr<QKeyEvent> &key : caught) {
        if (!m_dialog->isVisible()) // Enter or Esc among them closed it
            return;
        QWidget *target = m_dialog->focusWidget() ? m_dialog->focusWidget() : m_dialog;
        QCoreApplication::sendEvent(target, key.get());
    }
}

bool TypeAhead::nativeEventFilter(const QByteArray &eventType, void *message, qintptr * /*result*/)
{
    if (eventType != "xcb_generic_event_t" || !(m_opening || m_dialog->isVisible()))
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const int type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    const bool forDialog = m_dialog->isVisible() && key->event == xcb_window_t(m_dialog->winId());
    if ((event->response_type & 0x80) != 0) { // sent: a kept key coming back for the dialog
        if (m_underway > 0 && forDialog)
            --m_underway;
        return false;
    }
    // A key read from the X server for another window from the command on, until the dialog has
    // the keyboard, is kept (Qt would hand it to the window only after the dialog blocks it); so
    // is every key behind a kept one, so that none overtakes another. The keys Qt already had
    // when the command came are caught in eventFilter, and typed before these.
    if (!((m_opening || m_waiting) && !forDialog) && m_kept.empty() && m_underway == 0)
        return false;
    m_kept.emplace_back(static_cast<const char *>(message), kEventSize);
    if (!m_opening && !m_waiting)
        handOn();
    return true;
}

// The dialog has the keyboard: the caught keys first, then the kept ones through the X server,
// as if typed there, so that Qt reads them as it reads the keyboard (the layout, Shift and the
// rest from the event's own state).
void TypeAhead::handOn()
{
    typeCaught();
    xcb_connection_t *c = onX11() ? connection() : nullptr;
    if (m_kept.empty() || !c || !m_dialog->isVisible())
        return;
    const auto dialog = xcb_window_t(m_dialog->winId());
    for (QByteArray &raw : m_kept) {
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(raw.data());
        key->event = dialog;
        key->child = XCB_NONE;
        xcb_send_event(c, 0, dialog, XCB_EVENT_MASK_NO_EVENT, raw.constData());
        ++m_underway;
    }
    m_kept.clear();
    xcb_flush(c);
}

// The dialog closed: nothing is held for it any more (keys meant for it that it never got go
// nowhere, as they would have).
void TypeAhead::stop()
{
    if (m_opening) {
        m_opening = false;
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_waiting = false;
    m_caught.clear();
    m_kept.clear();
    m_underway = 0;
}
