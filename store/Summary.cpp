/*
 * Builds bounded pieces of summary text: one value flattened to a line and cut to a length, or a
 * counted heading above its first items, where the shorter overload only passes the full list size
 * on.
 */
#include "Summary.h"

#include "FieldValues.h"

#include <QCoreApplication>
#include <algorithm>

namespace store {

QString shownValue(const QString &value, qsizetype most)
{
    // Only the part shown is copied: a value of a million characters costs no more than a short one.
    const qsizetype length = characterCount(value);
    QString flat = length <= most ? value : firstCharacters(value, most);
    // One blank replaces one character, so a \r\n pair leaves two blanks and the length measured
    // above still holds.
    for (QChar &c : flat)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    if (length <= most)
        return flat;
    return flat + QCoreApplication::translate("Summary", "\u2026 (%1 characters)").arg(length);
}

QString listed(const QString &heading, const QStringList &items, qsizetype shown)
{
    return listed(heading, items, items.size(), shown);
}

QString listed(const QString &heading, const QStringList &first, qsizetype total, qsizetype shown)
{
    if (total == 0)
        return QString();
    QString text = QStringLiteral("\n%1 (%2):").arg(heading).arg(total);
    // With 3 items kept of a total of 50 and shown at 20, 3 lines follow the heading and the tail
    // counts 47 more.
    const qsizetype listedHere = std::min(first.size(), shown);
    for (qsizetype i = 0; i < listedHere; ++i)
        text += QStringLiteral("\n  ") + first.at(i);
    if (total > listedHere)
        text += QCoreApplication::translate("Summary", "\n  ... and %1 more").arg(total - listedHere);
    return text;
}

} // namespace store
