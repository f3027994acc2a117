// A card as the phone book receives it: the properties an entry has fields for, and a count of
// every other one by kind.
#include "Draft.h"

#include "store/Schema.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace interchange {

namespace {

// Properties that say how a card was written or shown, not what it says of the person: passed over.
const QSet<QString> &aboutTheCard()
{
    // Built on the first call and shared by later ones, so a lookup for each property costs no
    // rebuilding.
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *name : {"VERSION",
                                 "PRODID",
                                 "UID",
                                 "REV",
                                 "KIND",
                                 "SOURCE",
                                 "NAME",
                                 "CLIENTPIDMAP",
                                 "LABEL",
                                 "MAILER",
                                 "CLASS",
                                 "SORT-STRING",
                                 "X-ABUID",
                                 "X-ABSHOWAS",
                                 "X-ABADR",
                                 "X-ABLABEL",
                                 "X-ONDREVO-NOTES",
                                 "X-IRMC-LUID",
                                 "X-ADDRESSBOOKSERVER-KIND",
                                 "X-MOZILLA-HTML",
                                 "X-EVOLUTION-FILE-AS",
                                 "X-MS-OL-DEFAULT-POSTAL-ADDRESS",
                                 "X-MS-OL-DESIGN",
                                 "X-SHAREDPHOTODISPLAYPREF",
                                 "X-IMAGETYPE",
                                 "X-IMAGEHASH"})
            s.insert(QLatin1String(name));
        return s;
    }();
    return names;
}

// What an entry cannot hold, by the property that holds it.
const QHash<QString, Lost> &lostByProperty()
{
    // A name absent from this table is still counted, by add() through addOther() under its own
    // name, so a new row changes only the kind it is counted as.
    static const QHash<QString, Lost> kinds = [] {
        QHash<QString, Lost> h;
        const std::pair<const char *, Lost> list[] = {
            {"BDAY", Lost::Birthday},
            {"ANNIVERSARY", Lost::Anniversary},
            {"X-ANNIVERSARY", Lost::Anniversary},
            {"X-ABDATE", Lost::Anniversary},
            {"X-EVOLUTION-ANNIVERSARY", Lost::Anniversary},
            {"PHOTO", Lost::Photo},
            {"LOGO", Lost::Logo},
            {"NICKNAME", Lost::Nickname},
            {"TITLE", Lost::JobTitle},
            {"ROLE", Lost::Role},
            {"URL", Lost::WebAddress},
            {"X-SOCIALPROFILE", Lost::WebAddress},
            {"CATEGORIES", Lost::Category},
            {"IMPP", Lost::Messaging},
            {"X-AIM", Lost::Messaging},
            {"X-ICQ", Lost::Messaging},
            {"X-JABBER", Lost::Messaging},
            {"X-MSN", Lost::Messaging},
            {"X-YAHOO", Lost::Messaging},
            {"X-SKYPE", Lost::Messaging},
            {"X-SKYPE-USERNAME", Lost::Messaging},
            {"X-GOOGLE-TALK", Lost::Messaging},
            {"X-GTALK", Lost::Messaging},
            {"X-QQ", Lost::Messaging},
            {"X-GADUGADU", Lost::Messaging},
            {"RELATED", Lost::Related},
            {"X-ABRELATEDNAMES", Lost::Related},
            {"X-SPOUSE", Lost::Related},
            {"X-MANAGER", Lost::Related},
            {"X-ASSISTANT", Lost::Related},
            {"X-EVOLUTION-SPOUSE", Lost::Related},
            {"X-EVOLUTION-MANAGER", Lost::Related},
            {"X-EVOLUTION-ASSISTANT", Lost::Related},
            {"GENDER", Lost::Gender},
            {"X-GENDER", Lost::Gender},
            {"X-WAB-GENDER", Lost::Gender},
            {"LANG", Lost::Language},
            {"TZ", Lost::TimeZone},
            {"GEO", Lost::Position},
            {"KEY", Lost::Key},
            {"X-PHONETIC-FIRST-NAME", Lost::PhoneticName},
            {"X-PHONETIC-MIDDLE-NAME", Lost::PhoneticName},
            {"X-PHONETIC-LAST-NAME", Lost::PhoneticName},
            {"X-PHONETIC-ORG", Lost::PhoneticName},
        };
        for (const auto &[name, kind] : list)
            h.insert(QLatin1String(name), kind);
        return h;
    }();
    return kinds;
}

// Android keeps what vCard has no property for in X-ANDROID-CUSTOM, named by its data type.
void countAndroidCustom(const QString &value, NotKept &notKept)
{
    // The data type stands before the first semicolon and is matched by its ending:
    // "vnd.android.cursor.item/nickname;Bob" gives a type ending in "/nickname" and counts one
    // Nickname.
    const QString type = value.section(QLatin1Char(';'), 0, 0).trimmed();
    if (type.endsWith(QLatin1String("/nickname")))
        notKept.add(Lost::Nickname);
    else if (type.endsWith(QLatin1String("/contact_event")))
        notKept.add(Lost::Anniversary);
    else if (type.endsWith(QLatin1String("/relation")))
        notKept.add(Lost::Related);
    else
        notKept.addOther(QStringLiteral("X-ANDROID-CUSTOM"));
}

// The TYPE values a TEL may carry that name no label of the user's.
bool isStandardTelType(const QString &type)
{
    // Compared whole and without regard to case: "cell" is standard, while "Cell phone" is not and
    // goes on to phoneLabel().
    for (const char *t :
         {"PREF", "WORK", "HOME",  "VOICE", "FAX",  "MSG",       "CELL",   "PAGER", "BBS",   "MODEM",
          "CAR",  "ISDN", "VIDEO", "PCS",   "TEXT", "TEXTPHONE", "IPHONE", "MAIN",  "OTHER", "INTERNET"})
        if (type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// 4.0's PREF=1 (the most preferred) to 100, or 2.1's and 3.0's TYPE=PREF.
int rankOf(const VProperty &p)
{
    // A missing or non-numeric PREF leaves ok false; that, like a value below 1, falls through to
    // the TYPE test.
    bool ok = false;
    const int pref = p.param(QStringLiteral("PREF")).toInt(&ok);
    // Capped one below kNotPreferred, so that a stated rank, however large, never equals the value
    // that means no preference.
    if (ok && pref >= 1)
        return std::min(pref, kNotPreferred - 1);
    return p.hasType(QLatin1String("PREF")) ? 1 : kNotPreferred;
}

// The units after an organisation's name ("Sales;East" of ORG:Acme;Sales;East).
qsizetype nonEmptyComponents(const QString &units)
{
    // Empty units between semicolons do not count: "Sales;;East" gives 2.
    const QStringList parts = splitUnescaped(units, u';');
    return std::count_if(parts.begin(), parts.end(), [](const QString &part) { return !part.trimmed().isEmpty(); });
}

// Counts the items of a comma list, blank ones left out: "Family, ,Friends" gives 2 and an empty
// text gives 0.
qsizetype nonEmptyItems(const QString &list)
{
    qsizetype n = 0;
    for (const QString &item : list.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            ++n;
    return n;
}

// A TEL as a draft number: its type, and the free labels among its TYPE values as its note
// ("Lake house" of 3.0's TYPE=Lake house, "Assistant" of 2.1's X-Assistant), read until they fill
// more than a note holds (the note is then shortened, and said).
DraftNumber numberOf(const VProperty &tel)
{
    // The size of the fifth number column, looked up once because it is the same for every TEL.
    static const int room = store::numberColumns().at(4).size;
    DraftNumber n{tel.text(), phoneTypeOf(tel), QString(), rankOf(tel)};
    QStringList said;
    qsizetype length = 0;
    // One TEL may carry several TYPE values; each non-standard one is read as a label of its own,
    // in the order of the parameters.
    for (const auto &[key, type] : tel.params) {
        if (length > room)
            break;
        if (key != QLatin1String("TYPE") || isStandardTelType(type))
            continue;
        // The "X-" goes first, as phoneLabel() would otherwise keep it in the note: "X-Assistant"
        // is read as "Assistant", which names no type and becomes the note.
        const PhoneLabel l = phoneLabel(type.startsWith(QLatin1String("X-"), Qt::CaseInsensitive) ? type.mid(2) : type);
        // A label's type only fills a gap. Once the type is something other than "Other", from the
        // standard values or an earlier label, later labels leave it alone.
        if (!l.type.isEmpty() && n.type == QLatin1String("Other"))
            n.type = l.type;
        if (!l.notes.isEmpty() && !said.contains(l.notes)) {
            said << l.notes;
            // The 2 stands for the "; " that joins the notes, so "Lake house" counts 12.
            length += l.notes.size() + 2;
        }
    }
    n.notes = said.join(QStringLiteral("; "));
    return n;
}

} // namespace

// The flag is stored the other way round: m_extrasStay is true when further e-mail addresses are
// not to go into Comment.
CardBuilder::CardBuilder(ReadProblems &problems, bool extraEmailsInComment)
    : m_problems(problems), m_extrasStay(!extraEmailsInComment)
{
}

// Must come before add() and finish() for each card, since both use m_draft without testing it.
// Everything gathered for one card is reset here, so a builder can take card after card without a
// name, loss or group of one reaching the next.
void CardBuilder::begin(int line)
{
    m_line = line;
    m_draft.emplace(m_problems, m_extrasStay);
    m_lost = NotKept();
    m_fullName.clear();
    m_haveName = m_haveCompany = m_group = false;
    m_grouped.clear();
}

// Sorts one property into the draft, the losses, or the state that finish() settles. The order of
// the tests matters: FN is taken before the group test, so that a skipped group can be named in
// its message, and a grouped X-ABLABEL is caught before aboutTheCard(), which lists it too and
// would drop it.
void CardBuilder::add(const VProperty &p)
{
    Contact &c = m_draft->contact();
    NotKept &lost = m_lost;
    const QString &name = p.name;
    if (name == QLatin1String("FN")) {
        // Held aside, as an N may still follow; finish() decides whether it is needed. With
        // several FN the last one stands.
        m_fullName = p.text().trimmed();
        return;
    }
    // KIND may come after other properties. What they put in the draft and in m_lost is then
    // dropped by finish(), so the order within the card does not matter.
    if (name == QLatin1String("KIND") || name == QLatin1String("X-ADDRESSBOOKSERVER-KIND")) {
        if (p.text().trimmed().compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
            m_group = true;
        return;
    }
    if (m_group)
        return; // a group's members and the rest of it are no entry's
    if (name == QLatin1String("N")) {
        // An entry has room for one name: the first N stands and a further one is counted under
        // its property name.
        if (m_haveName) {
            lost.addOther(name);
            return;
        }
        // The components are last name, first name, middle name, prefix and suffix; value() gives
        // "" for those left out. "Doe;Jane;Q;Dr.;" fills the two name fields and counts a
        // MiddleName and a NamePrefix as lost.
        const QStringList n = p.components(5);
        c.fields[LastName] = n.value(0).trimmed();
        c.fields[FirstName] = n.value(1).trimmed();
        const Lost parts[] = {Lost::MiddleName, Lost::NamePrefix, Lost::NameSuffix};
        for (int i = 0; i < 3; ++i)
            if (!n.value(i + 2).trimmed().isEmpty())
                lost.add(parts[i]);
        m_haveName = true;
    } else if (name == QLatin1String("ORG")) {
        // The first ORG stands, as with N, but a further one without text is no loss and is not
        // counted.
        if (m_haveCompany) {
            if (!p.text().trimmed().isEmpty())
                lost.addOther(name);
            return;
        }
        // The name, then the units ("Acme;Sales;East"), counted where they stand.
        const QStringList org = splitUnescaped(p.value, u';', 2);
        // Unescaped only after the split, so that a semicolon escaped within the company's name
        // does not end it.
        c.fields[Company] = unescapeText(org.value(0)).trimmed();
        // For "Acme;Sales;East" the second part is "Sales;East", which counts two departments.
        if (org.size() > 1)
            lost.add(Lost::Department, nonEmptyComponents(org.at(1)));
        m_haveCompany = true;
    } else if (name == QLatin1String("ADR")) {
        // The vCard order is post office box, extended address, street, city, region, postal code,
        // country. The street leads here, and the first two go into more in reverse, the box last.
        const QStringList a = p.components(7);
        DraftAddress address;
        address.street = a.value(2);
        address.more = QStringList{a.value(1), a.value(0)};
        address.city = a.value(3);
        address.region = a.value(4);
        address.postalCode = a.value(5);
        address.country = a.value(6);
        address.rank = rankOf(p);
        m_draft->addAddress(std::move(address));
    } else if (name == QLatin1String("EMAIL")) {
        if (const QString email = p.text().trimmed(); !email.isEmpty())
            m_draft->addEmail(email, rankOf(p));
    } else if (name == QLatin1String("NOTE")) {
        // Several notes are kept in card order, one below the other.
        if (const QString note = p.text(); !note.isEmpty())
            c.fields[Comment] = c.fields[Comment].isEmpty() ? note : c.fields[Comment] + QLatin1Char('\n') + note;
    } else if (name == QLatin1String("TEL")) {
        // The index ties the number to its group name, so that an "item1.X-ABLABEL" met before or
        // after "item1.TEL" finds it in finish(). A negative index means there is no number to
        // tie. The size test keeps a card with endless groups from growing the map without limit.
        const int index = m_draft->addNumber(numberOf(p));
        if (index >= 0 && !p.group.isEmpty() && m_grouped.size() < kMostNumbers)
            m_grouped[p.group].number = index;
    } else if (!p.group.isEmpty() && (name == QLatin1String("X-ABLABEL") || name == QLatin1String("X-ONDREVO-NOTES"))) {
        // A label or note of a grouped property, before or after it.
        if (m_grouped.size() < kMostNumbers || m_grouped.contains(p.group))
            (name == QLatin1String("X-ABLABEL") ? m_grouped[p.group].label : m_grouped[p.group].notes) = p.text();
    } else if (aboutTheCard().contains(name) || p.value.trimmed().isEmpty()) {
        // Tested before the losses are counted, so that an empty "BDAY:" is not reported as a lost
        // birthday.
        return;
    } else if (name == QLatin1String("X-ANDROID-CUSTOM")) {
        countAndroidCustom(p.value, lost);
    } else if (const auto kind = lostByProperty().constFind(name); kind != lostByProperty().constEnd()) {
        // These two hold comma lists, counted by item: "CATEGORIES:Family,Friends" loses 2. Any
        // other kind counts 1 for each property.
        const bool list = kind.value() == Lost::Category || kind.value() == Lost::Nickname;
        lost.add(kind.value(), list ? nonEmptyItems(p.text()) : 1);
    } else {
        lost.addOther(name);
    }
}

// Settles what had to wait for the whole card: whether it is a group, which label belongs to which
// number, and whether FN must serve as the name. The draft is gone afterwards, so begin() is
// needed before the next add().
std::optional<Contact> CardBuilder::finish()
{
    const Place where{"card", m_line};
    if (m_group) {
        // Returns before the merge below, so a group is reported as skipped and its properties are
        // not counted as losses as well.
        ++m_problems.groups;
        m_problems.skipped << QCoreApplication::translate("CardContacts",
                                                          "%1: it is a group%2, which a phone book cannot hold")
                                  .arg(where.text(),
                                       m_fullName.isEmpty() ? QString()
                                                            : QStringLiteral(" (%1)").arg(shown(m_fullName)));
        m_draft.reset();
        return std::nullopt;
    }
    // Merged before the draft is finished, so the losses count even when the draft then yields no
    // contact.
    m_problems.notKept.merge(m_lost);
    // A grouped number's label: a type when it names one, else a note before its own; then the
    // note the program itself wrote.
    for (auto it = m_grouped.cbegin(); it != m_grouped.cend(); ++it) {
        const Grouped &g = it.value();
        // The group has a label or note but no kept number, as when the label belongs to an
        // address or a date.
        if (g.number < 0)
            continue;
        ContactNumber &n = m_draft->number(g.number);
        // The group's label overrides the type read from TEL, unlike a TYPE label in numberOf():
        // "_$!<Mobile>!$_" makes the number Cellular and adds no note.
        const PhoneLabel l = phoneLabel(g.label);
        if (!l.type.isEmpty())
            n.type = l.type;
        QStringList notes;
        for (const QString &part : {l.notes, n.notes, g.notes})
            if (!part.isEmpty())
                notes << part;
        // A label "Lake house", no note from TEL and a program note "after six" give "Lake house;
        // after six".
        n.notes = notes.join(QStringLiteral("; "));
    }
    Contact &c = m_draft->contact();
    // FN is a fallback for a card without N. When it merely repeats the company, as on a firm's
    // card, the name fields stay empty instead of holding the firm as a person.
    if (!m_haveName && !m_fullName.isEmpty() && m_fullName != c.fields[Company])
        takeFullName(c, m_fullName);
    std::optional<Contact> contact = m_draft->finish(where);
    m_draft.reset();
    return contact;
}

std::optional<Contact> contactFromCard(const VCard &card, ReadProblems &problems, bool extraEmailsInComment)
{
    CardBuilder builder(problems, extraEmailsInComment);
    builder.begin(card.line);
    for (const VProperty &p : card.properties)
        builder.add(p);
    return builder.finish();
}

std::vector<Contact> contactsFromCards(const std::vector<VCard> &cards, ReadProblems &problems,
                                       bool extraEmailsInComment)
{
    std::vector<Contact> contacts;
    // An upper bound: skipped cards add nothing, so the result may be shorter than cards, and
    // positions in the two need not match.
    contacts.reserve(cards.size());
    for (const VCard &card : cards)
        if (std::optional<Contact> c = contactFromCard(card, problems, extraEmailsInComment))
            contacts.push_back(std::move(*c));
    return contacts;
}

} // namespace interchange
