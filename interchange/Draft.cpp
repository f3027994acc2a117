#include "Draft.h"

#include "store/FieldValues.h"
#include "store/Schema.h"
#include "store/Summary.h"

#include <QCoreApplication>
#include <algorithm>

namespace interchange {

namespace {
// No phone number is written in more characters than this: a longer text is refused as it is,
// without the number rules reading it through.
constexpr qsizetype kLongestNumberText = 100;
// Comment holds 60 characters, and each further e-mail address takes at least 5 of them ("; a@b"):
// no more than these can ever reach it.
constexpr size_t kMostEmails = 13;

bool isBlank(const QString &text) { return QStringView(text).trimmed().isEmpty(); }

bool holdsNothing(const Contact &c)
{
    for (const QString &f : c.fields)
        if (!isBlank(f))
            return false;
    return c.numbers.empty();
}

// False when Comment has no room left for the text.
bool appendToComment(Contact &c, const QString &text)
{
    const int room = store::entryColumns().at(Comment + 1).size;
    const QString joined = c.fields[Comment].isEmpty() ? text : c.fields[Comment] + QStringLiteral("; ") + text;
    if (!store::fitsIn(joined, room))
        return false;
    c.fields[Comment] = joined;
    return true;
}

QStringList nonEmptyLines(const QStringList &lines)
{
    QStringList kept;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            kept << line.trimmed();
    return kept;
}

// The first street line to Address1; the street's other lines and the further parts to Address2.
void place(Contact &c, const DraftAddress &a)
{
    const bool parts = !(a.street.trimmed().isEmpty() && nonEmptyLines(a.more).isEmpty() && a.city.trimmed().isEmpty()
                         && a.region.trimmed().isEmpty() && a.postalCode.trimmed().isEmpty());
    // The first line stays the first even when it is empty: Address2 alone goes out as a street
    // whose first line is empty, and comes back as Address2.
    QStringList lines = (parts ? a.street : a.formatted).split(QLatin1Char('\n'));
    c.fields[Address1] = lines.takeFirst().trimmed();
    c.fields[Address2] = (nonEmptyLines(lines) + nonEmptyLines(a.more)).join(QStringLiteral(", "));
    c.fields[City] = a.city.trimmed();
    c.fields[State] = a.region.trimmed();
    c.fields[Zip] = a.postalCode.trimmed();
}

bool noAddressYet(const Contact &c)
{
    for (const Field f : {Address1, Address2, City, State, Zip})
        if (!c.fields[f].isEmpty())
            return false;
    return true;
}

// The address an entry keeps: the preferred; else one with a street or a city, a business one
// before a home one before any other; else the first.
bool before(const DraftAddress &a, const DraftAddress &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (a.hasStreetOrCity() != b.hasStreetOrCity())
        return a.hasStreetOrCity();
    return a.kind < b.kind;
}
} // namespace

QString shown(const QString &value)
{
    constexpr qsizetype kShort = 80; // shown whole, as store::shownValue shows it
    if (value.size() <= kShort && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))
        && !value.contains(QLatin1Char('\t')))
        return value;
    return store::shownValue(value, kShort);
}

QString labelOf(const Contact &c)
{
    const QString &first = c.fields[FirstName], &last = c.fields[LastName];
    if (!isBlank(first) || !isBlank(last))
        return shown(isBlank(first)      ? last.trimmed()
                         : isBlank(last) ? first.trimmed()
                                         : (first + QLatin1Char(' ') + last).trimmed());
    if (!c.fields[Company].isEmpty())
        return shown(c.fields[Company]);
    if (!c.fields[EMailAddress].isEmpty())
        return shown(c.fields[EMailAddress]);
    return QString();
}

// What a place is called, as the readers name it in Place's what.
[[maybe_unused]] const char *const kPlaceNames[] = {QT_TRANSLATE_NOOP("Place", "card"),
                                                    QT_TRANSLATE_NOOP("Place", "row")};

QString Place::text() const
{
    return QCoreApplication::translate("Place", "the %1 on line %2")
        .arg(QCoreApplication::translate("Place", what))
        .arg(line);
}

bool DraftAddress::isEmpty() const
{
    return street.trimmed().isEmpty() && nonEmptyLines(more).isEmpty() && city.trimmed().isEmpty()
        && region.trimmed().isEmpty() && postalCode.trimmed().isEmpty() && country.trimmed().isEmpty()
        && formatted.trimmed().isEmpty();
}

bool DraftAddress::hasStreetOrCity() const { return !street.trimmed().isEmpty() || !city.trimmed().isEmpty(); }

ContactDraft::ContactDraft(ReadProblems &problems, bool extrasStay) : m_problems(problems), m_extrasStay(extrasStay) {}

void ContactDraft::addEmail(const QString &address, int rank)
{
    m_emails.emplace_back(address, rank);
    if (m_emails.size() < 2 * kMostEmails)
        return;
    // Only the best few can be kept: the rest are counted now.
    std::stable_sort(m_emails.begin(), m_emails.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });
    if (!m_extrasStay)
        m_problems.notKept.add(Lost::SecondEmail, qsizetype(m_emails.size() - kMostEmails));
    m_emails.resize(kMostEmails);
}

void ContactDraft::addAddress(DraftAddress address)
{
    if (address.isEmpty())
        return;
    if (m_address && !before(address, *m_address)) {
        ++m_otherAddresses;
        return;
    }
    if (m_address)
        ++m_otherAddresses;
    m_address = std::move(address);
}

int ContactDraft::addNumber(const DraftNumber &draft)
{
    const QString text = draft.text.trimmed();
    if (text.isEmpty())
        return -1;
    const auto refuse = [&](const QString &why) {
        if (m_refused.size() < size_t(KeptList::kKept))
            m_refused.emplace_back(text, why);
        ++m_refusedCount;
        return -1;
    };
    if (store::characterCount(text) > kLongestNumberText)
        return refuse(QCoreApplication::translate("Draft", "too long for a phone number"));
    if (m_contact.numbers.size() >= size_t(kMostNumbers))
        return refuse(QCoreApplication::translate("Draft", "an entry takes at most %1 numbers").arg(kMostNumbers));
    const NormalisedNumber n = normaliseNumber(text);
    if (!n.ok)
        return refuse(n.reason);
    if (!n.dropped.isEmpty())
        m_problems.notKept.add(Lost::NumberPart);
    // The phone book keeps a number and extension once per entry: the preferred one's type and note.
    const std::pair<QString, QString> key{n.number, n.extension};
    if (const auto seen = m_seen.constFind(key); seen != m_seen.constEnd()) {
        const int index = seen.value();
        if (draft.rank < m_ranks[size_t(index)]) {
            m_ranks[size_t(index)] = draft.rank;
            number(index).type = draft.type;
            number(index).notes = draft.notes;
        }
        return index;
    }
    m_contact.numbers.push_back({n.number, n.extension, draft.type, draft.notes});
    m_ranks.push_back(draft.rank);
    const int index = int(m_contact.numbers.size()) - 1;
    m_seen.insert(key, index);
    return index;
}

std::optional<Contact> ContactDraft::finish(const Place &where)
{
    Contact &c = m_contact;
    std::stable_sort(m_emails.begin(), m_emails.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });
    bool commentFull = false;
    for (const auto &[email, rank] : m_emails) {
        if (c.fields[EMailAddress].isEmpty()) {
            c.fields[EMailAddress] = email;
        } else if (!m_extrasStay) {
            // Further addresses go into Comment while they fit; from the first that does not, none do.
            commentFull = commentFull || !appendToComment(c, email);
            if (commentFull)
                m_problems.notKept.add(Lost::SecondEmail);
        }
    }

    if (m_address) {
        if (noAddressYet(c)) {
            place(c, *m_address);
            if (!m_address->country.trimmed().isEmpty())
                m_problems.notKept.add(Lost::Country);
        } else {
            ++m_otherAddresses;
        }
        if (!m_extrasStay)
            m_problems.notKept.add(Lost::SecondAddress, m_otherAddresses);
    }

    c.label = labelOf(c);
    if (c.label.isEmpty())
        c.label = where.text();
    for (const auto &[text, why] : m_refused)
        m_problems.numbersNotImported << QStringLiteral("%1: %2 (%3)").arg(c.label, shown(text), why);
    m_problems.numbersNotImported.countMore(m_refusedCount - qsizetype(m_refused.size()));
    // The preferred numbers first, the others in the order read.
    if (!std::is_sorted(m_ranks.begin(), m_ranks.end())) {
        std::vector<size_t> order(m_ranks.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_ranks[a] < m_ranks[b]; });
        std::vector<ContactNumber> sorted;
        sorted.reserve(order.size());
        for (const size_t i : order)
            sorted.push_back(std::move(c.numbers[i]));
        c.numbers = std::move(sorted);
    }
    if (holdsNothing(c)) {
        m_problems.skipped << QCoreApplication::translate("Draft", "%1: it holds no name, company, address or number")
                                  .arg(where.text());
        return std::nullopt;
    }
    return std::move(c);
}

void takeFullName(Contact &c, const QString &full)
{
    const QString name = full.trimmed();
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    c.fields[LastName] = space < 0 ? name : name.mid(space + 1);
    c.fields[FirstName] = space < 0 ? QString() : name.left(space).trimmed();
}

} // namespace interchange
