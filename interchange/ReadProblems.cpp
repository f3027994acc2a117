/*
 * Gathers what an import had to leave out while memory stays bounded: a list of messages that
 * stops growing but keeps counting, and a table of counts indexed by Lost. Values of unknown
 * properties or columns share one count, with a handful of their names stored beside it. Tables
 * filled separately can be merged, and text() makes one translated sentence by pairing each count
 * with the row of kKindNames at the same index.
 */
#include "ReadProblems.h"

#include "store/Summary.h"

#include <QCoreApplication>

namespace interchange {

// After 25 calls m_first holds the first 20 items and m_count is 25: size() speaks of all the
// items, iteration only of those kept.
void KeptList::append(const QString &item)
{
    if (m_first.size() < kKept)
        m_first << item;
    ++m_count;
}

// Hands over m_count too, so the number in the heading includes items that were dropped.
QString KeptList::listed(const QString &heading) const { return store::listed(heading, m_first, m_count, kKept); }

namespace {
// The texts are only marked for translation here; NotKept::text() looks them up when it runs,
// under the same "NotKept" context.
struct KindName {
    const char *one;
    const char *many;
};
// In the order of Lost.
const KindName kKindNames[] = {
    {QT_TRANSLATE_NOOP("NotKept", "birthday"), QT_TRANSLATE_NOOP("NotKept", "birthdays")},
    {QT_TRANSLATE_NOOP("NotKept", "anniversary or other date"),
     QT_TRANSLATE_NOOP("NotKept", "anniversaries and other dates")},
    {QT_TRANSLATE_NOOP("NotKept", "photo"), QT_TRANSLATE_NOOP("NotKept", "photos")},
    {QT_TRANSLATE_NOOP("NotKept", "logo"), QT_TRANSLATE_NOOP("NotKept", "logos")},
    {QT_TRANSLATE_NOOP("NotKept", "nickname"), QT_TRANSLATE_NOOP("NotKept", "nicknames")},
    {QT_TRANSLATE_NOOP("NotKept", "middle name"), QT_TRANSLATE_NOOP("NotKept", "middle names")},
    {QT_TRANSLATE_NOOP("NotKept", "name prefix"), QT_TRANSLATE_NOOP("NotKept", "name prefixes")},
    {QT_TRANSLATE_NOOP("NotKept", "name suffix"), QT_TRANSLATE_NOOP("NotKept", "name suffixes")},
    {QT_TRANSLATE_NOOP("NotKept", "phonetic name"), QT_TRANSLATE_NOOP("NotKept", "phonetic names")},
    {QT_TRANSLATE_NOOP("NotKept", "job title"), QT_TRANSLATE_NOOP("NotKept", "job titles")},
    {QT_TRANSLATE_NOOP("NotKept", "role"), QT_TRANSLATE_NOOP("NotKept", "roles")},
    {QT_TRANSLATE_NOOP("NotKept", "department"), QT_TRANSLATE_NOOP("NotKept", "departments")},
    {QT_TRANSLATE_NOOP("NotKept", "web address"), QT_TRANSLATE_NOOP("NotKept", "web addresses")},
    {QT_TRANSLATE_NOOP("NotKept", "category"), QT_TRANSLATE_NOOP("NotKept", "categories")},
    {QT_TRANSLATE_NOOP("NotKept", "country"), QT_TRANSLATE_NOOP("NotKept", "countries")},
    {QT_TRANSLATE_NOOP("NotKept", "second address"), QT_TRANSLATE_NOOP("NotKept", "second addresses")},
    {QT_TRANSLATE_NOOP("NotKept", "second e-mail address"), QT_TRANSLATE_NOOP("NotKept", "second e-mail addresses")},
    {QT_TRANSLATE_NOOP("NotKept", "instant-messaging address"),
     QT_TRANSLATE_NOOP("NotKept", "instant-messaging addresses")},
    {QT_TRANSLATE_NOOP("NotKept", "related person"), QT_TRANSLATE_NOOP("NotKept", "related persons")},
    {QT_TRANSLATE_NOOP("NotKept", "gender"), QT_TRANSLATE_NOOP("NotKept", "genders")},
    {QT_TRANSLATE_NOOP("NotKept", "language"), QT_TRANSLATE_NOOP("NotKept", "languages")},
    {QT_TRANSLATE_NOOP("NotKept", "time zone"), QT_TRANSLATE_NOOP("NotKept", "time zones")},
    {QT_TRANSLATE_NOOP("NotKept", "geographic position"), QT_TRANSLATE_NOOP("NotKept", "geographic positions")},
    {QT_TRANSLATE_NOOP("NotKept", "key"), QT_TRANSLATE_NOOP("NotKept", "keys")},
    {QT_TRANSLATE_NOOP("NotKept", "custom field"), QT_TRANSLATE_NOOP("NotKept", "custom fields")},
    {QT_TRANSLATE_NOOP("NotKept", "part of a phone number"), QT_TRANSLATE_NOOP("NotKept", "parts of phone numbers")},
    {QT_TRANSLATE_NOOP("NotKept", "other value"), QT_TRANSLATE_NOOP("NotKept", "other values")},
};
// A kind added to Lost without a row above stops the build. Rows in the wrong order do not, and
// would print a count under another kind's name.
static_assert(std::size(kKindNames) == size_t(Lost::Count));

constexpr qsizetype kOtherNamesShown = 5;
} // namespace

// The kind is used directly as an index, so Lost::Count must not be passed.
void NotKept::add(Lost kind, qsizetype n) { m_counts[size_t(kind)] += n; }

// A repeated name raises the count but is stored once, compared in its shown form. Up to six names
// are stored, one more than is listed: seven different names give a count of 7, five names and
// "...".
void NotKept::addOther(const QString &name)
{
    add(Lost::Other);
    const QString shown = store::shownValue(name, 40);
    if (m_otherNames.size() <= kOtherNamesShown && !m_otherNames.contains(shown))
        m_otherNames << shown;
}

void NotKept::merge(const NotKept &other)
{
    for (size_t kind = 0; kind < m_counts.size(); ++kind)
        m_counts[kind] += other.m_counts[kind];
    // These names already have their shown form, and the same limit of six holds for the merged
    // list.
    for (const QString &name : other.m_otherNames)
        if (m_otherNames.size() <= kOtherNamesShown && !m_otherNames.contains(name))
            m_otherNames << name;
}

qsizetype NotKept::total() const
{
    qsizetype total = 0;
    for (const qsizetype n : m_counts)
        total += n;
    return total;
}

QString NotKept::text() const
{
    QStringList parts;
    for (size_t kind = 0; kind < m_counts.size(); ++kind) {
        const qsizetype n = m_counts[kind];
        if (n == 0)
            continue;
        QString part = QStringLiteral("%1 %2").arg(n).arg(
            QCoreApplication::translate("NotKept", n == 1 ? kKindNames[kind].one : kKindNames[kind].many));
        if (kind == size_t(Lost::Other)) {
            // The sixth stored name is never printed; it only tells that there were more than
            // five.
            QStringList names = m_otherNames.mid(0, kOtherNamesShown);
            if (m_otherNames.size() > kOtherNamesShown)
                names << QStringLiteral("...");
            part += QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
        }
        parts << part;
    }
    return parts.isEmpty() ? QString()
                           : parts.join(QStringLiteral(", ")) + QCoreApplication::translate("NotKept", " not kept.");
}

} // namespace interchange
