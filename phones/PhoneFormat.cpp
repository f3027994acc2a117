#include "PhoneFormat.h"

#include "NumberText.h"

QString FormatPhoneNumber(const QString &number)
{
    if (isInternationalNumber(number))
        return internationalForm(number);
    // A number stored without its area code reads as one: 555-0111.
    if (number.size() == 7)
        return number.left(3) + QLatin1Char('-') + number.mid(3);
    return QStringLiteral("(") + number.mid(0, 3) + QStringLiteral(") ") + number.mid(3, 3) + QStringLiteral("-")
        + number.mid(6, 4);
}

QString FormatExtension(const QString &extension)
{
    if (extension.trimmed().isEmpty())
        return QString();
    return (QStringLiteral("x") + extension).left(6);
}

namespace {
QString column(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}
} // namespace

QString PhoneListLine(const QString &typeDescription, const QString &shownNumber, const QString &extensionText,
                      const QString &notes)
{
    // A number wider than its column (an international one grouped) is never cut: the rest of
    // its line moves along.
    return column(typeDescription, 8) + QStringLiteral(": ") + shownNumber.leftJustified(14, QLatin1Char(' '))
        + QLatin1Char(' ') + column(extensionText, 6) + QLatin1Char(' ') + notes;
}

QString MessageNumberText(const QString &number, const QString &extension)
{
    const QString ext = extension.trimmed();
    return FormatPhoneNumber(number) + QLatin1Char(' ') + (ext.isEmpty() ? QString() : QStringLiteral("x") + ext);
}
