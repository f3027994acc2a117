#pragma once
// Turning field values, which may be null, into text and numbers; splitting paths.
#include <QString>
#include <QVariant>

namespace store {

QVariant ChooseValue(bool condition, const QVariant &whenTrue, const QVariant &whenFalse);
QString FieldToText(const QVariant &value);         // "" for null
int FieldToInt(const QVariant &value);              // 0 for null; DbError when not a number
QString ExtractPathPart(const QString &path, bool wantDirectory); // directory keeps its trailing separator

} // namespace store
