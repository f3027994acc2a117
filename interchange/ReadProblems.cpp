#include "ReadProblems.h"

#include "store/Summary.h"

namespace interchange {

void KeptList::append(const QString &item)
{
    if (m_first.size() < kKept)
        m_first << item;
    ++m_count;
}

QString KeptList::listed(const QString &heading) const { return store::listed(heading, m_first, m_count, kKept); }

namespace {
struct KindName {
    const char *one;
    const char *many;
};
// In the order of Lost.
const KindName kKindNames[] = {
    {"birthday", "birthdays"},
    {"anniversary or other date", "anniversaries and other dates"},
    {"photo", "photos"},
    {"logo", "logos"},
    {"nickname", "nicknames"},
    {"middle name", "middle names"},
    {"name prefix", "name prefixes"},
    {"name suffix", "name suffixes"},
    {"phonetic name", "phonetic names"},
    {"job title", "job titles"},
    {"role", "roles"},
    {"department", "departments"},
    {"web address", "web addresses"},
    {"category", "categories"},
    {"country", "countries"},
    {"second address", "second addresses"},
    {"second e-mail address", "second e-mail addresses"},
    {"instant-messaging address", "instant-messaging addresses"},
    {"related person", "related persons"},
    {"gender", "genders"},
    {"language", "languages"},
    {"time zone", "time zones"},
    {"geographic position", "geographic positions"},
    {"key", "keys"},
    {"custom field", "custom fields"},
    {"other value", "other values"},
};
static_assert(std::size(kKindNames) == size_t(Lost::Count));

constexpr qsizetype kOtherNamesShown = 5;
} // namespace

void NotKept::add(Lost kind, qsizetype n) { m_counts[size_t(kind)] += n; }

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
        QString part =
            QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? kKindNames[kind].one : kKindNames[kind].many));
        if (kind == size_t(Lost::Other)) {
            QStringList names = m_otherNames.mid(0, kOtherNamesShown);
            if (m_otherNames.size() > kOtherNamesShown)
                names << QStringLiteral("...");
            part += QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
        }
        parts << part;
    }
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral(", ")) + QStringLiteral(" not kept.");
}

} // namespace interchange
