#pragma once
// A dialog opened by a key, with the keys typed right behind that key. While a modal dialog waits
// for the keyboard (on X11 the window manager hands it over a moment after the dialog is shown)
// the keys still go to the window that had it, which the dialog blocks, and Qt drops them there.
// TypeAhead opens the dialog once the keys already on their way are in, keeps those and the ones
// that come before the dialog has the keyboard, and hands them all to it, in the order typed.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QDialog>
#include <QKeyEvent>
#include <QObject>
#include <memory>
#include <vector>

class TypeAhead final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TypeAhead(QDialog *dialog); // a child of the dialog
    ~TypeAhead() override;
    TypeAhead(const TypeAhead &) = delete;
    TypeAhead &operator=(const TypeAhead &) = delete;

    // Runs the dialog as QDialog::exec() does, once the events already on their way are handled.
    void exec();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typeCaught();
    void handOn();
    void stop();

    QDialog *m_dialog;
    bool m_opening = false;                           // run, not yet shown
    bool m_waiting = false;                           // shown, the keyboard not yet its
    std::vector<std::unique_ptr<QKeyEvent>> m_caught; // keys for the other windows before it showed
    std::vector<QByteArray> m_kept;                   // X11 keys after it showed, not yet handed on
    int m_underway = 0;                               // handed on through the X server, not yet back
};
