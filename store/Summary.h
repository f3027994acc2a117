#pragma once
// Texts that sum up a long command (import, sync, repair): counts first, then lists of what was
// not taken, each list and each value bounded so that a summary always fits on a screen.
#include <QString>
#include <QStringList>

namespace store {

// A value as a summary shows it: whole when short, else its first characters and its full length
// ("Main Stre… (1,048,576 characters)"); line breaks and tabs shown as blanks.
QString shownValue(const QString &value, qsizetype most = 80);
// "\n<heading> (<count>):" and the first `shown` items, one a line, then "... and N more"; nothing
// for an empty list.
QString listed(const QString &heading, const QStringList &items, qsizetype shown = 20);
// The same for a list of which only the first items were kept: the heading counts all `total`.
QString listed(const QString &heading, const QStringList &first, qsizetype total, qsizetype shown);

} // namespace store
