#include "BoxMessages.h"

#include <QMessageBox>

namespace {
const QString kTitle = QStringLiteral("Ondrevo");
}

void BoxMessages::information(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, m_parent);
    box.exec();
}

void BoxMessages::error(const QString &text) { QMessageBox::critical(m_parent, kTitle, text); }

bool BoxMessages::yesNo(const QString &text)
{
    return QMessageBox::warning(m_parent, kTitle, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool BoxMessages::okCancel(const QString &text)
{
    return QMessageBox::warning(m_parent, kTitle, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}
