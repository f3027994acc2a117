#include "Summary.h"

#include "FieldValues.h"

namespace store {

QString shownValue(const QString &value, qsizetype most)
{
    QString flat = value;
    for (QChar &c : flat)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    const qsizetype length = characterCount(flat);
    if (length <= most)
        return flat;
    return firstCharacters(flat, most) + QStringLiteral("\u2026 (%1 characters)").arg(length);
}

QString listed(const QString &heading, const QStringList &items, qsizetype shown)
{
    if (items.isEmpty())
        return QString();
    QString text = QStringLiteral("\n%1 (%2):").arg(heading).arg(items.size());
    for (qsizetype i = 0; i < items.size() && i < shown; ++i)
        text += QStringLiteral("\n  ") + items.at(i);
    if (items.size() > shown)
        text += QStringLiteral("\n  ... and %1 more").arg(items.size() - shown);
    return text;
}

} // namespace store
