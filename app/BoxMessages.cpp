#include "BoxMessages.h"

#include <QMessageBox>

namespace {
const QString kTitle = QStringLiteral("Ondrevo");

// Texts are shown as typed: a name in a message is never read as markup.
QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, kTitle, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void BoxMessages::information(const QString &text)
{
    ask(m_parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

void BoxMessages::error(const QString &text)
{
    ask(m_parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool BoxMessages::yesNo(const QString &text)
{
    return ask(m_parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool BoxMessages::okCancel(const QString &text)
{
    return ask(m_parent, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}
