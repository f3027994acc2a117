/*
 * Turns nullable field values into text and integers, and splits paths and texts, with no state
 * shared between calls. Null becomes an empty text or 0, while a value that gives no int in range
 * raises DbError.
 */
#include "FieldValues.h"

#include "DbError.h"

#include <QDir>

namespace store {

QVariant ChooseValue(bool condition, const QVariant &whenTrue, const QVariant &whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

QString FieldToText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

int FieldToInt(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    int result = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        result = text.toInt(&ok);
        if (!ok) {
            // Text such as "2.5" fails toInt and is rounded to 3 here. The range is checked before
            // the cast because converting an out-of-range double is undefined; NaN fails the
            // comparisons, so it is refused too.
            const double d = text.toDouble(&ok);
            ok = ok && d >= -2147483648.0 && d <= 2147483647.0;
            result = ok ? int(qRound64(d)) : 0;
        }
    } else {
        const qlonglong wide = value.toLongLong(&ok);
        ok = ok && wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max();
        result = int(wide);
    }
    if (!ok)
        throw DbError(QStringLiteral("Could not convert '%1' into an integer.").arg(value.toString()));
    return result;
}

QString ExtractPathPart(const QString &path, bool wantDirectory)
{
    // With "/" as separator, "a/b.txt" gives i = 2, hence "a/" or "b.txt".
    const int i = path.lastIndexOf(QDir::separator()) + 1; // 0 when there is no separator
    return wantDirectory ? path.left(i) : path.mid(i);
}

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    // A surrogate pair moves i twice but count once; an unpaired surrogate counts as one.
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return count;
}

QString firstCharacters(const QString &text, qsizetype n)
{
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < n && units < text.size(); ++chars)
        units +=
            text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate() ? 2 : 1;
    return text.left(units);
}

} // namespace store
