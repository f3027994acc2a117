#pragma once
// Turning field values, which may be null, into text and numbers; splitting paths.
#include <QString>
#include <QVariant>

namespace store {

QVariant ChooseValue(bool condition, const QVariant &whenTrue, const QVariant &whenFalse);
QString FieldToText(const QVariant &value);         // "" for null
// A text as written to a field: a null text is the empty text, never NULL.
inline QVariant TextToField(const QString &text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}
int FieldToInt(const QVariant &value);              // 0 for null; DbError when not a number
QString ExtractPathPart(const QString &path, bool wantDirectory); // directory keeps its trailing separator

// A text's length as the file counts it (SQLite's length()): characters, where a pair of UTF-16
// units (an emoji, say) is one. The one rule for every limit on a field: boxes, import, sync.
qsizetype characterCount(QStringView text);
// The first n characters of text, counted as above: a character of two units is never cut in half.
QString firstCharacters(const QString &text, qsizetype n);
inline bool fitsIn(QStringView text, qsizetype characters) { return characterCount(text) <= characters; }

} // namespace store
