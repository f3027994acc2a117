#include "Draft.h"

#include "store/FieldValues.h"
#include "store/Schema.h"
#include "store/Summary.h"

#include <QSet>
#include <algorithm>

namespace interchange {

namespace {
// No phone number is written in more characters than this: a longer text is refused as it is,
// without the number rules reading it through.
constexpr qsizetype kLongestNumberText = 100;

QString labelOf(const Contact &c, const QString &fallback)
{
    QString name = (c.fields[FirstName] + QLatin1Char(' ') + c.fields[LastName]).trimmed();
    if (!name.isEmpty())
        return shown(name);
    if (!c.fields[Company].isEmpty())
        return shown(c.fields[Company]);
    if (!c.fields[EMailAddress].isEmpty())
        return shown(c.fields[EMailAddress]);
    return fallback;
}

bool holdsNothing(const Contact &c)
{
    for (const QString &f : c.fields)
        if (!f.trimmed().isEmpty())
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

// The phone book keeps a number and extension once per entry (seen holds those it has).
void addNumber(Contact &c, const DraftNumber &draft, KeptList &notImported, QSet<QString> &seen)
{
    const QString text = draft.text.trimmed();
    if (text.isEmpty())
        return;
    if (store::characterCount(text) > kLongestNumberText) {
        notImported << QStringLiteral("%1: %2 (too long for a phone number)").arg(c.label, shown(text));
        return;
    }
    const NormalisedNumber n = normaliseNumber(text);
    if (!n.ok) {
        notImported << QStringLiteral("%1: %2 (%3)").arg(c.label, shown(text), n.reason);
        return;
    }
    const QString key = n.number + QLatin1Char(';') + n.extension;
    if (seen.contains(key))
        return;
    seen.insert(key);
    c.numbers.push_back({n.number, n.extension, draft.type, draft.notes});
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

QString shown(const QString &value) { return store::shownValue(value); }

bool DraftAddress::isEmpty() const
{
    return street.trimmed().isEmpty() && nonEmptyLines(more).isEmpty() && city.trimmed().isEmpty()
        && region.trimmed().isEmpty() && postalCode.trimmed().isEmpty() && country.trimmed().isEmpty()
        && formatted.trimmed().isEmpty();
}

bool DraftAddress::hasStreetOrCity() const { return !street.trimmed().isEmpty() || !city.trimmed().isEmpty(); }

std::optional<Contact> finishDraft(ContactDraft &draft, ReadProblems &problems, const QString &where, bool extrasStay)
{
    Contact &c = draft.contact;
    const auto byRank = [](const auto &a, const auto &b) { return a.rank < b.rank; };
    std::stable_sort(draft.emails.begin(), draft.emails.end(), byRank);
    for (const DraftValue &email : draft.emails) {
        if (c.fields[EMailAddress].isEmpty())
            c.fields[EMailAddress] = email.text;
        else if (!extrasStay && !appendToComment(c, email.text))
            problems.notKept.add(Lost::SecondEmail);
    }

    std::erase_if(draft.addresses, [](const DraftAddress &a) { return a.isEmpty(); });
    if (!draft.addresses.empty()) {
        const auto chosen = std::min_element(draft.addresses.begin(), draft.addresses.end(), before);
        if (noAddressYet(c)) {
            place(c, *chosen);
            if (!chosen->country.trimmed().isEmpty())
                problems.notKept.add(Lost::Country);
            if (!extrasStay)
                problems.notKept.add(Lost::SecondAddress, qsizetype(draft.addresses.size()) - 1);
        } else if (!extrasStay) {
            problems.notKept.add(Lost::SecondAddress, qsizetype(draft.addresses.size()));
        }
    }

    c.label = labelOf(c, where);
    std::stable_sort(draft.numbers.begin(), draft.numbers.end(), byRank);
    QSet<QString> seen;
    for (const DraftNumber &n : draft.numbers)
        addNumber(c, n, problems.numbersNotImported, seen);
    if (holdsNothing(c)) {
        problems.skipped << QStringLiteral("%1: it holds no name, company, address or number").arg(where);
        return std::nullopt;
    }
    return std::move(c);
}

PhoneLabel phoneLabel(const QString &label)
{
    QString text = label.trimmed();
    // Apple marks the names it gives: "_$!<Mobile>!$_"; the names a user types stand bare.
    if (text.startsWith(QLatin1String("_$!<")) && text.endsWith(QLatin1String(">!$_")))
        text = text.mid(4, text.size() - 8).trimmed();
    if (text.isEmpty())
        return {};
    const QString type = phoneTypeOfLabel(text);
    return {type == QLatin1String("Other") ? QString() : type, isPhoneTypeLabel(text) ? QString() : text};
}

void takeFullName(Contact &c, const QString &full)
{
    const QString name = full.trimmed();
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    c.fields[LastName] = space < 0 ? name : name.mid(space + 1);
    c.fields[FirstName] = space < 0 ? QString() : name.left(space).trimmed();
}

} // namespace interchange
