// A card as the phone book receives it: the properties an entry has fields for, and a count of
// every other one by kind.
#include "Draft.h"

#include <QHash>
#include <QSet>

namespace interchange {

namespace {

// Properties that say how a card was written or shown, not what it says of the person: passed over.
const QSet<QString> &aboutTheCard()
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *name :
             {"PRODID", "UID", "REV", "KIND", "SOURCE", "NAME", "CLIENTPIDMAP", "LABEL", "MAILER", "CLASS",
              "SORT-STRING", "X-ABUID", "X-ABSHOWAS", "X-ABADR", "X-ABLABEL", "X-ONDREVO-NOTES", "X-IRMC-LUID",
              "X-ADDRESSBOOKSERVER-KIND", "X-MOZILLA-HTML", "X-EVOLUTION-FILE-AS", "X-MS-OL-DEFAULT-POSTAL-ADDRESS",
              "X-MS-OL-DESIGN", "X-SHAREDPHOTODISPLAYPREF", "X-IMAGETYPE", "X-IMAGEHASH"})
            s.insert(QLatin1String(name));
        return s;
    }();
    return names;
}

// What an entry cannot hold, by the property that holds it.
const QHash<QString, Lost> &lostByProperty()
{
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
    static const QSet<QString> standard = [] {
        QSet<QString> s;
        for (const char *t : {"PREF", "WORK", "HOME", "VOICE", "FAX", "MSG", "CELL", "PAGER", "BBS", "MODEM", "CAR",
                              "ISDN", "VIDEO", "PCS", "TEXT", "TEXTPHONE", "IPHONE", "MAIN", "OTHER", "INTERNET"})
            s.insert(QLatin1String(t));
        return s;
    }();
    return standard.contains(type.toUpper());
}

// 4.0's PREF=1 (the most preferred) to 100, or 2.1's and 3.0's TYPE=PREF.
int rankOf(const VProperty &p)
{
    bool ok = false;
    const int pref = p.param(QStringLiteral("PREF")).toInt(&ok);
    if (ok && pref >= 1)
        return std::min(pref, kNotPreferred - 1);
    return p.hasType(u"PREF") ? 1 : kNotPreferred;
}

bool isGroup(const VCard &card)
{
    for (const char *name : {"KIND", "X-ADDRESSBOOKSERVER-KIND"})
        if (const VProperty *kind = card.first(QLatin1String(name)))
            if (kind->text().trimmed().compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

qsizetype nonEmptyItems(const QString &list)
{
    qsizetype n = 0;
    for (const QString &item : list.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            ++n;
    return n;
}

// A number's note: the labels its card gives it, then the note the program itself wrote.
DraftNumber numberOf(const VProperty &tel, const QHash<QString, QString> &labels, const QHash<QString, QString> &notes)
{
    DraftNumber n{tel.text(), phoneTypeOf(tel), QString(), rankOf(tel)};
    QStringList said;
    const auto take = [&](const QString &label, bool overrides) {
        const PhoneLabel l = phoneLabel(label);
        if (!l.type.isEmpty() && (overrides || n.type == QLatin1String("Other")))
            n.type = l.type;
        if (!l.notes.isEmpty() && !said.contains(l.notes))
            said << l.notes;
    };
    if (!tel.group.isEmpty() && labels.contains(tel.group))
        take(labels.value(tel.group), true);
    for (const QString &type : tel.types()) {
        // A free label: 3.0's TYPE=Lake house, 2.1's X-Assistant.
        if (!isStandardTelType(type))
            take(type.startsWith(QLatin1String("X-"), Qt::CaseInsensitive) ? type.mid(2) : type, false);
    }
    if (!tel.group.isEmpty() && notes.contains(tel.group))
        said << notes.value(tel.group);
    n.notes = said.join(QStringLiteral("; "));
    return n;
}

} // namespace

std::optional<Contact> contactFromCard(const VCard &card, ReadProblems &problems, bool extraEmailsInComment)
{
    const QString where = QStringLiteral("the card on line %1").arg(card.line);
    if (isGroup(card)) {
        const VProperty *fn = card.first(QStringLiteral("FN"));
        ++problems.groups;
        problems.skipped << QStringLiteral("%1: it is a group%2, which a phone book cannot hold")
                                .arg(where, fn ? QStringLiteral(" (%1)").arg(shown(fn->text().trimmed())) : QString());
        return std::nullopt;
    }
    ContactDraft draft;
    Contact &c = draft.contact;
    NotKept &lost = problems.notKept;
    // The labels and notes of grouped properties, found once for the card.
    QHash<QString, QString> labels, notes;
    for (const VProperty &p : card.properties) {
        if (p.group.isEmpty())
            continue;
        if (p.name == QLatin1String("X-ABLABEL"))
            labels.insert(p.group, p.text());
        else if (p.name == QLatin1String("X-ONDREVO-NOTES"))
            notes.insert(p.group, p.text());
    }
    const VProperty *fn = nullptr;
    bool haveName = false, haveCompany = false;
    for (const VProperty &p : card.properties) {
        const QString &name = p.name;
        if (name == QLatin1String("N")) {
            if (haveName) {
                lost.addOther(name);
                continue;
            }
            const QStringList n = p.components();
            c.fields[LastName] = n.value(0).trimmed();
            c.fields[FirstName] = n.value(1).trimmed();
            const Lost parts[] = {Lost::MiddleName, Lost::NamePrefix, Lost::NameSuffix};
            for (int i = 0; i < 3; ++i)
                if (!n.value(i + 2).trimmed().isEmpty())
                    lost.add(parts[i]);
            haveName = true;
        } else if (name == QLatin1String("FN")) {
            fn = &p;
        } else if (name == QLatin1String("ORG")) {
            const QStringList org = p.components();
            if (haveCompany) {
                if (!p.text().trimmed().isEmpty())
                    lost.addOther(name);
                continue;
            }
            c.fields[Company] = org.value(0).trimmed();
            for (qsizetype i = 1; i < org.size(); ++i)
                if (!org.at(i).trimmed().isEmpty())
                    lost.add(Lost::Department);
            haveCompany = true;
        } else if (name == QLatin1String("ADR")) {
            const QStringList a = p.components();
            DraftAddress address;
            address.street = a.value(2);
            address.more = QStringList{a.value(1), a.value(0)};
            address.city = a.value(3);
            address.region = a.value(4);
            address.postalCode = a.value(5);
            address.country = a.value(6);
            address.rank = rankOf(p);
            draft.addresses.push_back(std::move(address));
        } else if (name == QLatin1String("EMAIL")) {
            if (!p.text().trimmed().isEmpty())
                draft.emails.push_back({p.text().trimmed(), rankOf(p)});
        } else if (name == QLatin1String("NOTE")) {
            if (!p.text().isEmpty())
                c.fields[Comment] = c.fields[Comment].isEmpty() ? p.text() : c.fields[Comment] + QLatin1Char('\n') + p.text();
        } else if (name == QLatin1String("TEL")) {
            draft.numbers.push_back(numberOf(p, labels, notes));
        } else if (aboutTheCard().contains(name) || p.value.trimmed().isEmpty()) {
            continue;
        } else if (name == QLatin1String("X-ANDROID-CUSTOM")) {
            countAndroidCustom(p.value, lost);
        } else if (const auto kind = lostByProperty().constFind(name); kind != lostByProperty().constEnd()) {
            const bool list = kind.value() == Lost::Category || kind.value() == Lost::Nickname;
            lost.add(kind.value(), list ? nonEmptyItems(p.text()) : 1);
        } else {
            lost.addOther(name);
        }
    }
    if (!haveName && fn) {
        const QString full = fn->text().trimmed();
        if (full != c.fields[Company])
            takeFullName(c, full);
    }
    return finishDraft(draft, problems, where, !extraEmailsInComment);
}

std::vector<Contact> contactsFromCards(const std::vector<VCard> &cards, ReadProblems &problems,
                                       bool extraEmailsInComment)
{
    std::vector<Contact> contacts;
    contacts.reserve(cards.size());
    for (const VCard &card : cards)
        if (std::optional<Contact> c = contactFromCard(card, problems, extraEmailsInComment))
            contacts.push_back(std::move(*c));
    return contacts;
}

} // namespace interchange
