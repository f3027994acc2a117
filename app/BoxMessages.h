#pragma once
// The message interface shown as real message boxes.
#include "store/Messages.h"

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

private:
    QWidget *m_parent;
};
