#pragma once
// The message interface shown as real message boxes.
#include "store/Messages.h"

#include <functional>

class QWidget;

class BoxMessages : public store::Messages {
public:
    explicit BoxMessages(QWidget *parent) : m_parent(parent) {}
    void information(const QString &text) override;
    void error(const QString &text) override;
    bool yesNo(const QString &text) override;
    bool okCancel(const QString &text) override;
    // A window of its own (objectName "SummaryDialog"): the text from its first line, where the
    // counts are, scrolled, never larger than the screen, and resizable; OK closes it.
    void summary(const QString &text) override;
    // Run when a box has closed and no other dialog is up: the window it sat over is made the
    // active one again by the program, not left to the window manager.
    void setAfterClose(std::function<void()> afterClose) { m_afterClose = std::move(afterClose); }

private:
    void closed() const;

    QWidget *m_parent;
    std::function<void()> m_afterClose;
};
