// The CSV files people bring: the header names each exporter writes and what they mean, in one
// table. A file's header says which exporter wrote it; its columns are read as that exporter
// means them (a name it does not write is looked up among the others').
#include "Draft.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <span>

namespace interchange {

namespace {

// contact() switches on this once for each value it reads. The three label roles and Ignore fall
// to its default case and do nothing there; a label takes effect only through
// ColumnUse::labelColumn, when the value column it belongs to is read. The constructor also uses
// the numeric value of a label role as part of a lookup key.
enum class Role : quint8 {
    Field,        // one of the entry's fields
    FullName,     // the whole name, split when there are no name columns
    Email,        // an e-mail address
    EmailLabel,   // Google's label of the e-mail addresses numbered alike
    Phone,        // a number of the column's type
    PhoneValue,   // Google's numbers, typed by the label numbered alike
    PhoneLabel,   // Google's label of the numbers numbered alike
    Address,      // a part of one of the row's addresses
    AddressLabel, // Google's label of the address numbered alike
    BirthPart,    // the year, month or day of one birthday
    Lost,         // a value of a kind the entry cannot hold
    Ignore,       // derived from other columns (initials, display names) or the exporter's own settings
    Unknown,      // a column of no exporter the program knows: its values are counted by its name
};

// Stored in Meaning::what and cast back in setPart(). Unscoped so that it converts to int by
// itself; City_ has its underscore because City is already a Field.
enum Part : quint8 { Street, MoreStreet, City_, Region, PostalCode, Country_, Formatted };

// A small aggregate that the tables fill through the helper functions below. The default role
// matters: a header found in no table keeps a default Meaning, and so is counted as Unknown. The
// pointers refer to string literals, so copies may be passed about freely.
struct Meaning {
    Role role = Role::Unknown;
    // Only the role tells which enum this number belongs to, so it must be cast according to the
    // role. For roles without a detail it stays 0, which carries no meaning there.
    int what = 0;               // the Field, the Part or the Lost kind
    // Null for Google's address columns: setPart() then names the set after the column's number
    // and takes the kind of address from the label cell instead.
    const char *set = nullptr;  // a phone column's type; an address column's set ("business", "home", "other")
    const char *note = nullptr; // a phone column's note
};

// headerKey() lowers the case of a file's header before the lookup, so an entry with a capital
// letter here would never be found. A numbered name must be spelt exactly with " # - ", the form
// headerKey() builds.
struct Column {
    const char *header; // in lower case; '#' stands for the number of Google's numbered columns
    Meaning meaning;
};

constexpr Meaning field(Field f) { return {Role::Field, f}; }
constexpr Meaning role(Role r) { return {r}; }
constexpr Meaning lost(Lost kind) { return {Role::Lost, int(kind)}; }
constexpr Meaning phone(const char *type, const char *note = nullptr) { return {Role::Phone, 0, type, note}; }
// A null set marks an address whose columns belong together by their number, such as "address # -
// city"; a named set joins columns by that name.
constexpr Meaning address(const char *set, Part part) { return {Role::Address, part, set}; }

// Google Contacts, both its older export ("Given Name", "... - Type") and the newer one
// ("First Name", "... - Label"). Several values of one kind share a cell, split by " ::: ";
// a label beginning with "* " marks the primary one.
const Column kGoogle[] = {
    {"name", role(Role::FullName)},
    {"given name", field(FirstName)},
    {"first name", field(FirstName)},
    {"additional name", lost(Lost::MiddleName)},
    {"middle name", lost(Lost::MiddleName)},
    {"family name", field(LastName)},
    {"last name", field(LastName)},
    {"yomi name", lost(Lost::PhoneticName)},
    {"given name yomi", lost(Lost::PhoneticName)},
    {"additional name yomi", lost(Lost::PhoneticName)},
    {"family name yomi", lost(Lost::PhoneticName)},
    {"phonetic first name", lost(Lost::PhoneticName)},
    {"phonetic middle name", lost(Lost::PhoneticName)},
    {"phonetic last name", lost(Lost::PhoneticName)},
    {"name prefix", lost(Lost::NamePrefix)},
    {"name suffix", lost(Lost::NameSuffix)},
    {"initials", role(Role::Ignore)},
    {"nickname", lost(Lost::Nickname)},
    {"short name", lost(Lost::Nickname)},
    {"maiden name", lost(Lost::Other)},
    {"file as", role(Role::Ignore)},
    {"birthday", lost(Lost::Birthday)},
    {"gender", lost(Lost::Gender)},
    {"location", lost(Lost::Other)},
    {"billing information", lost(Lost::Other)},
    {"directory server", lost(Lost::Other)},
    {"mileage", lost(Lost::Other)},
    {"occupation", lost(Lost::JobTitle)},
    {"hobby", lost(Lost::Other)},
    {"sensitivity", role(Role::Ignore)},
    {"priority", role(Role::Ignore)},
    {"subject", lost(Lost::Other)},
    {"notes", field(Comment)},
    {"language", lost(Lost::Language)},
    {"photo", lost(Lost::Photo)},
    {"group membership", lost(Lost::Category)},
    {"labels", lost(Lost::Category)},
    {"organization name", field(Company)},
    {"organization title", lost(Lost::JobTitle)},
    {"organization department", lost(Lost::Department)},
    {"e-mail # - type", role(Role::EmailLabel)},
    {"e-mail # - label", role(Role::EmailLabel)},
    {"e-mail # - value", role(Role::Email)},
    {"phone # - type", role(Role::PhoneLabel)},
    {"phone # - label", role(Role::PhoneLabel)},
    {"phone # - value", role(Role::PhoneValue)},
    {"address # - type", role(Role::AddressLabel)},
    {"address # - label", role(Role::AddressLabel)},
    {"address # - formatted", address(nullptr, Formatted)},
    {"address # - street", address(nullptr, Street)},
    {"address # - city", address(nullptr, City_)},
    {"address # - po box", address(nullptr, MoreStreet)},
    {"address # - region", address(nullptr, Region)},
    {"address # - postal code", address(nullptr, PostalCode)},
    {"address # - country", address(nullptr, Country_)},
    {"address # - extended address", address(nullptr, MoreStreet)},
    {"organization # - type", role(Role::Ignore)},
    {"organization # - label", role(Role::Ignore)},
    {"organization # - name", field(Company)},
    {"organization # - yomi name", lost(Lost::PhoneticName)},
    {"organization # - title", lost(Lost::JobTitle)},
    {"organization # - department", lost(Lost::Department)},
    {"organization # - symbol", lost(Lost::Other)},
    {"organization # - location", lost(Lost::Other)},
    {"organization # - job description", lost(Lost::JobTitle)},
    {"website # - type", role(Role::Ignore)},
    {"website # - label", role(Role::Ignore)},
    {"website # - value", lost(Lost::WebAddress)},
    {"event # - type", role(Role::Ignore)},
    {"event # - label", role(Role::Ignore)},
    {"event # - value", lost(Lost::Anniversary)},
    {"relation # - type", role(Role::Ignore)},
    {"relation # - label", role(Role::Ignore)},
    {"relation # - value", lost(Lost::Related)},
    {"im # - type", role(Role::Ignore)},
    {"im # - label", role(Role::Ignore)},
    {"im # - service", role(Role::Ignore)},
    {"im # - value", lost(Lost::Messaging)},
    {"custom field # - type", role(Role::Ignore)},
    {"custom field # - label", role(Role::Ignore)},
    {"custom field # - value", lost(Lost::CustomField)},
    {"external id # - type", role(Role::Ignore)},
    {"external id # - label", role(Role::Ignore)},
    {"external id # - value", lost(Lost::Other)},
};

// Outlook (desktop, and Outlook.com's export): three address sets, Business, Home and Other,
// kept apart; the entry takes one of them whole.
const Column kOutlook[] = {
    {"title", lost(Lost::NamePrefix)},
    {"first name", field(FirstName)},
    {"middle name", lost(Lost::MiddleName)},
    {"last name", field(LastName)},
    {"suffix", lost(Lost::NameSuffix)},
    {"company", field(Company)},
    {"department", lost(Lost::Department)},
    {"job title", lost(Lost::JobTitle)},
    {"business street", address("business", Street)},
    {"business street 2", address("business", MoreStreet)},
    {"business street 3", address("business", MoreStreet)},
    {"business address po box", address("business", MoreStreet)},
    {"business city", address("business", City_)},
    {"business state", address("business", Region)},
    {"business postal code", address("business", PostalCode)},
    {"business country/region", address("business", Country_)},
    {"home street", address("home", Street)},
    {"home street 2", address("home", MoreStreet)},
    {"home street 3", address("home", MoreStreet)},
    {"home address po box", address("home", MoreStreet)},
    {"home city", address("home", City_)},
    {"home state", address("home", Region)},
    {"home postal code", address("home", PostalCode)},
    {"home country/region", address("home", Country_)},
    {"other street", address("other", Street)},
    {"other street 2", address("other", MoreStreet)},
    {"other street 3", address("other", MoreStreet)},
    {"other address po box", address("other", MoreStreet)},
    {"other city", address("other", City_)},
    {"other state", address("other", Region)},
    {"other postal code", address("other", PostalCode)},
    {"other country/region", address("other", Country_)},
    {"assistant's phone", phone("Other", "Assistant")},
    {"business fax", phone("Fax")},
    {"business phone", phone("Business")},
    {"business phone 2", phone("Business")},
    {"callback", phone("Other", "Callback")},
    {"car phone", phone("Car")},
    {"company main phone", phone("Business", "Company main")},
    {"home fax", phone("Fax")},
    {"home phone", phone("Home")},
    {"home phone 2", phone("Home")},
    {"isdn", phone("Other", "ISDN")},
    {"mobile phone", phone("Cellular")},
    {"other fax", phone("Fax")},
    {"other phone", phone("Other")},
    {"pager", phone("Pager")},
    {"primary phone", phone("Other")},
    {"radio phone", phone("Other", "Radio")},
    {"tty/tdd phone", phone("Other", "TTY/TDD")},
    {"telex", phone("Other", "Telex")},
    {"account", lost(Lost::Other)},
    {"anniversary", lost(Lost::Anniversary)},
    {"assistant's name", lost(Lost::Related)},
    {"billing information", lost(Lost::Other)},
    {"birthday", lost(Lost::Birthday)},
    {"categories", lost(Lost::Category)},
    {"children", lost(Lost::Related)},
    {"directory server", lost(Lost::Other)},
    {"e-mail address", role(Role::Email)},
    {"e-mail type", role(Role::Ignore)},
    {"e-mail display name", role(Role::Ignore)},
    {"e-mail 2 address", role(Role::Email)},
    {"e-mail 2 type", role(Role::Ignore)},
    {"e-mail 2 display name", role(Role::Ignore)},
    {"e-mail 3 address", role(Role::Email)},
    {"e-mail 3 type", role(Role::Ignore)},
    {"e-mail 3 display name", role(Role::Ignore)},
    {"gender", lost(Lost::Gender)},
    {"government id number", lost(Lost::Other)},
    {"hobby", lost(Lost::Other)},
    {"initials", role(Role::Ignore)},
    {"internet free busy", lost(Lost::Other)},
    {"keywords", lost(Lost::Category)},
    {"language", lost(Lost::Language)},
    {"location", lost(Lost::Other)},
    {"manager's name", lost(Lost::Related)},
    {"mileage", lost(Lost::Other)},
    {"notes", field(Comment)},
    {"office location", lost(Lost::Other)},
    {"organizational id number", lost(Lost::Other)},
    {"priority", role(Role::Ignore)},
    {"private", role(Role::Ignore)},
    {"profession", lost(Lost::JobTitle)},
    {"referred by", lost(Lost::Related)},
    {"sensitivity", role(Role::Ignore)},
    {"spouse", lost(Lost::Related)},
    {"user 1", lost(Lost::CustomField)},
    {"user 2", lost(Lost::CustomField)},
    {"user 3", lost(Lost::CustomField)},
    {"user 4", lost(Lost::CustomField)},
    {"web page", lost(Lost::WebAddress)},
};

// Thunderbird's address book: a Work and a Home address, kept apart as Outlook's.
const Column kThunderbird[] = {
    {"first name", field(FirstName)},
    {"last name", field(LastName)},
    {"display name", role(Role::FullName)},
    {"nickname", lost(Lost::Nickname)},
    {"primary email", role(Role::Email)},
    {"secondary email", role(Role::Email)},
    {"screen name", lost(Lost::Messaging)},
    {"work phone", phone("Business")},
    {"home phone", phone("Home")},
    {"fax number", phone("Fax")},
    {"pager number", phone("Pager")},
    {"mobile number", phone("Cellular")},
    {"home address", address("home", Street)},
    {"home address 2", address("home", MoreStreet)},
    {"home city", address("home", City_)},
    {"home state", address("home", Region)},
    {"home zipcode", address("home", PostalCode)},
    {"home country", address("home", Country_)},
    {"work address", address("business", Street)},
    {"work address 2", address("business", MoreStreet)},
    {"work city", address("business", City_)},
    {"work state", address("business", Region)},
    {"work zipcode", address("business", PostalCode)},
    {"work country", address("business", Country_)},
    {"job title", lost(Lost::JobTitle)},
    {"department", lost(Lost::Department)},
    {"organization", field(Company)},
    {"web page 1", lost(Lost::WebAddress)},
    {"web page 2", lost(Lost::WebAddress)},
    {"birth year", role(Role::BirthPart)},
    {"birth month", role(Role::BirthPart)},
    {"birth day", role(Role::BirthPart)},
    {"custom 1", lost(Lost::CustomField)},
    {"custom 2", lost(Lost::CustomField)},
    {"custom 3", lost(Lost::CustomField)},
    {"custom 4", lost(Lost::CustomField)},
    {"notes", field(Comment)},
};

// Names people give columns in spreadsheets and smaller programs write; no exporter of its own.
const Column kCommon[] = {
    {"surname", field(LastName)},
    {"family name", field(LastName)},
    {"given name", field(FirstName)},
    {"full name", role(Role::FullName)},
    {"company name", field(Company)},
    {"organization", field(Company)},
    {"organisation", field(Company)},
    {"street", field(Address1)},
    {"address", field(Address1)},
    {"address 1", field(Address1)},
    {"street address", field(Address1)},
    {"address 2", field(Address2)},
    {"city", field(City)},
    {"state", field(State)},
    {"region", field(State)},
    {"province", field(State)},
    {"postal code", field(Zip)},
    {"zip code", field(Zip)},
    {"zip", field(Zip)},
    {"work zip", address("business", PostalCode)},
    {"home zip", address("home", PostalCode)},
    {"email", role(Role::Email)},
    {"e-mail", role(Role::Email)},
    {"email address", role(Role::Email)},
    {"email 1", role(Role::Email)},
    {"e-mail 1", role(Role::Email)},
    {"email 2", role(Role::Email)},
    {"e-mail 2", role(Role::Email)},
    {"note", field(Comment)},
    {"comments", field(Comment)},
    {"business", phone("Business")},
    {"work", phone("Business")},
    {"cell", phone("Cellular")},
    {"cell phone", phone("Cellular")},
    {"cellular phone", phone("Cellular")},
    {"mobile", phone("Cellular")},
    {"fax", phone("Fax")},
    {"phone", phone("Other")},
    {"telephone", phone("Other")},
    {"phone number", phone("Other")},
};

// The phone types whose names head the program's own number columns.
const char *const kOwnPhoneTypes[] = {"Business", "Car", "Cellular", "Fax", "Home", "Pager", "Other"};

// The order is relied on twice. It must match the order of the array in dialects(), and Common
// must stand just before Count: the vote on a file's dialect has Common as its array size, which
// leaves the common names out of the vote while they still serve as the last table to look in.
enum class Dialect { Own, Google, Outlook, Thunderbird, Common, Count };

// One table, keyed by lower-case header. Inserting a key again replaces its meaning, so with a
// name listed twice the later entry counts.
struct Lookup {
    QHash<QString, Meaning> byHeader;
};

// The program's own export: the entry's fields by their column names, then one column per phone
// type; a number's note after "; ".
Lookup ownColumns()
{
    Lookup own;
    // The e-mail field gets Role::Email instead of Role::Field so that its value goes through
    // ContactDraft::addEmail() and is ranked with the row's other addresses, rather than being
    // written straight into the entry.
    for (int f = 0; f < FieldCount; ++f)
        own.byHeader.insert(fieldName(f).toLower(), f == EMailAddress ? role(Role::Email) : field(Field(f)));
    for (const char *type : kOwnPhoneTypes)
        own.byHeader.insert(QString::fromLatin1(type).toLower(), phone(type));
    return own;
}

Lookup columnsOf(std::span<const Column> columns)
{
    Lookup l;
    for (const Column &c : columns)
        l.byHeader.insert(QString::fromLatin1(c.header), c.meaning);
    return l;
}

// Built once, on the first call, and shared from then on; the hashes are not changed afterwards,
// so references into them stay valid. The initialisers must stand in the order of Dialect, because
// the array is indexed by its values.
const std::array<Lookup, size_t(Dialect::Count)> &dialects()
{
    static const std::array<Lookup, size_t(Dialect::Count)> all = {
        ownColumns(), columnsOf(kGoogle), columnsOf(kOutlook), columnsOf(kThunderbird), columnsOf(kCommon)};
    return all;
}

// A header as the tables write it, and the number of a numbered one ("Phone 2 - Value": "phone # - value", 2).
std::pair<QString, int> headerKey(const QString &header)
{
    const QString name = header.trimmed().toLower();
    // The name is returned before the pattern runs, which bounds the work on a header cell of any
    // length. No table entry is that long, so such a column ends up as Unknown.
    if (name.size() > 100) // no exporter writes such a name
        return {name, 0};
    // The part before the number may hold no digits, and a " - " must follow the number. So
    // "E-mail 2 Address" does not match and keeps its number in the name, as Outlook's table
    // writes it. Nine digits at most keep the number below 2,147,483,647, so toInt() cannot
    // overflow; with ten digits the header is taken as a plain name.
    static const QRegularExpression numbered(QStringLiteral("^(\\D*?) (\\d{1,9}) - (.*)$"));
    const QRegularExpressionMatch m = numbered.match(name);
    // Number 0 stands for "not numbered"; the code that links labels to values looks only at
    // numbers above 0.
    if (!m.hasMatch())
        return {name, 0};
    return {m.captured(1) + QStringLiteral(" # - ") + m.captured(3), m.captured(2).toInt()};
}

// What one column of the file means, worked out once from the header. The entry at index i
// describes cell i of every later row.
struct ColumnUse {
    Meaning meaning;
    QString header;       // as written, for what the summary says
    int number = 0;       // of a numbered column
    // -1 when the value has no label column; contact() then reads an empty label, which is neither
    // primary nor names a type.
    int labelColumn = -1; // the label column numbered alike
    bool splitValues = false;
};

// Compares the whole value, so the caller has to trim it first. Only countLost() asks, which keeps
// these fillers from being reported as data the entry could not hold.
bool meansNothing(const QString &value)
{
    // Outlook writes these for a date or a gender nobody gave.
    for (const char *empty : {"0/0/00", "0/0/0000", "00/00/0000", "unspecified"})
        if (value.compare(QLatin1String(empty), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isPrimary(const QString &label) { return label.trimmed().startsWith(QLatin1Char('*')); }
// Takes off one star and the space around it: "* Work" becomes "Work", and a label without a star
// is only trimmed.
QString withoutStar(const QString &label)
{
    QString l = label.trimmed();
    return l.startsWith(QLatin1Char('*')) ? l.mid(1).trimmed() : l;
}

// Serves both the tables' set names and Google's free labels, hence a search within the text
// instead of a comparison. Business is tested first, so a label naming both work and home counts
// as business. An empty label gives Other. The kind later decides between addresses that are
// otherwise equal.
DraftAddress::Kind kindOf(const QString &set)
{
    const QString s = set.toLower();
    if (s.contains(QLatin1String("business")) || s.contains(QLatin1String("work")))
        return DraftAddress::Business;
    if (s.contains(QLatin1String("home")))
        return DraftAddress::Home;
    return DraftAddress::Other;
}

// Made once from the header, then asked for one contact per row. Cells are matched to columns by
// position alone, so each row needs as many cells as the header; CsvReader::next() refuses rows
// that differ. The row's addresses are gathered in members that contact() clears at its start, so
// one reader must not work on two rows at once.
class RowReader {
public:
    // Works in three passes: count how many header names each exporter's table knows, look up each
    // column's meaning, then tie value columns to their labels. The problems object is kept by
    // reference and must outlive the reader.
    RowReader(const QStringList &header, ReadProblems &problems) : m_problems(problems)
    {
        // The dialect is the exporter whose names the header uses most.
        std::array<int, size_t(Dialect::Common)> matches{};
        std::vector<std::pair<QString, int>> keys;
        keys.reserve(size_t(header.size()));
        for (const QString &h : header) {
            keys.push_back(headerKey(h));
            // A name counts for each table that has it. For "First Name, Last Name, Company,
            // Business Phone", Outlook's table scores 4, Google's and Thunderbird's 2 each, for
            // the two name columns.
            for (size_t d = 0; d < matches.size(); ++d)
                if (dialects()[d].byHeader.contains(keys.back().first))
                    ++matches[d];
        }
        // max_element returns the first of equal maxima, so a tie goes to the exporter listed
        // earlier in Dialect, and a header that matches nothing gives Own. The choice then only
        // sets the order of lookup and whether cells are split.
        const auto dialect = size_t(std::max_element(matches.begin(), matches.end()) - matches.begin());
        const bool google = dialect == size_t(Dialect::Google);
        // The real key is the label role's number and the column's number: "Phone 2 - Label" is
        // stored as "6/2", PhoneLabel being 6. If two label columns share a role and number, the
        // one further right is used.
        QHash<QString, int> labelColumns; // "phone/2" -> its column
        m_columns.resize(size_t(header.size()));
        for (size_t i = 0; i < keys.size(); ++i) {
            ColumnUse &use = m_columns[i];
            use.header = header.at(qsizetype(i)).trimmed();
            use.number = keys[i].second;
            for (size_t d = 0; d < dialects().size(); ++d) {
                // Visits every table once, the chosen one first, by swapping it with table 0. With
                // Outlook chosen (2) the order is 2, 1, 0, 3, 4; with Own chosen it is simply 0 to
                // 4. Common can never be chosen, so it is always tried last.
                const Lookup &l = dialects()[d == 0 ? dialect : d == dialect ? 0 : d];
                // The first table that has the name settles the meaning, which is why the chosen
                // exporter must come first. If none has it, the meaning stays Unknown.
                if (const auto found = l.byHeader.constFind(keys[i].first); found != l.byHeader.constEnd()) {
                    use.meaning = found.value();
                    break;
                }
            }
            // Splitting depends on the file's dialect, not on the table the column was found in: a
            // Google column name in an Outlook file is read whole. Comment is left out because
            // free text may contain " ::: " itself and must not be cut there.
            use.splitValues = google && !(use.meaning.role == Role::Field && use.meaning.what == Comment);
            if (use.meaning.role == Role::EmailLabel || use.meaning.role == Role::PhoneLabel
                || use.meaning.role == Role::AddressLabel)
                labelColumns.insert(QStringLiteral("%1/%2").arg(int(use.meaning.role)).arg(use.number), int(i));
            // Only roles that can put something into an entry count as known. A header with
            // nothing but, say, Birthday and Gender leaves m_known false, and contactsFromCsv()
            // refuses the file.
            switch (use.meaning.role) {
            case Role::Field:
            case Role::FullName:
            case Role::Email:
            case Role::Phone:
            case Role::PhoneValue:
            case Role::Address:
                m_known = true;
                break;
            default:
                break;
            }
        }
        // Needs a pass of its own: a label column may stand to the right of its values, so all
        // labels must be collected before the first is looked up. Outlook's and Thunderbird's
        // address columns have number 0 and get no label.
        for (ColumnUse &use : m_columns) {
            const Role label = use.meaning.role == Role::Email    ? Role::EmailLabel
                : use.meaning.role == Role::PhoneValue            ? Role::PhoneLabel
                : use.meaning.role == Role::Address && use.number ? Role::AddressLabel
                                                                  : Role::Unknown;
            if (label != Role::Unknown && use.number > 0)
                use.labelColumn = labelColumns.value(QStringLiteral("%1/%2").arg(int(label)).arg(use.number), -1);
        }
    }

    bool knowsAColumn() const { return m_known; }

    // Sorts each cell's values by the column's role into the draft, and handles what depends on
    // several columns (full name, birthday, addresses) after the loop, since columns may come in
    // any order. Returns nothing when ContactDraft::finish() finds the entry empty and notes the
    // row as skipped.
    std::optional<Contact> contact(const QStringList &row, int line)
    {
        // With false, extras do not stay elsewhere: finish() moves further e-mail addresses into
        // Comment while they fit and counts the rest, and it counts the addresses beyond the one
        // kept.
        ContactDraft draft(m_problems, false);
        Contact &c = draft.contact();
        // Must be cleared together with m_sets below, which holds indexes into this vector; an
        // index left from the previous row would point to a wrong address or past the end.
        m_addresses.clear();
        NotKept &lost = m_problems.notKept;
        QString fullName;
        bool birthday = false;
        m_sets.clear();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const ColumnUse &col = m_columns[i];
            const QString &cell = row.at(qsizetype(i));
            // A blank cell is passed over before its role is looked at, so it neither creates an
            // address nor counts as something lost.
            if (QStringView(cell).trimmed().isEmpty())
                continue;
            // One label serves all values of its value cell; its star is applied only to the first
            // of them, k == 0.
            const QString label = col.labelColumn >= 0 ? row.at(col.labelColumn) : QString();
            const Meaning &m = col.meaning;
            forEachValue(col, cell, [&](const QString &value, int k) {
                switch (m.role) {
                case Role::Field: {
                    QString &f = c.fields[size_t(m.what)];
                    const QString text = m.what == Comment ? value : value.trimmed();
                    // The first value stays. An equal repeat is passed over in silence; a
                    // different one is counted under the column's header. With two company columns
                    // holding "A" and "B", the entry gets "A" and the second column is reported.
                    if (f.isEmpty())
                        f = text;
                    else if (f != text)
                        lost.addOther(col.header);
                    break;
                }
                case Role::FullName:
                    if (fullName.isEmpty())
                        fullName = value.trimmed();
                    break;
                case Role::Email:
                    // Lower ranks come first: finish() sorts the addresses stably by rank, so a
                    // starred one becomes the entry's e-mail address and the others keep the order
                    // in which they were read.
                    draft.addEmail(value.trimmed(), k == 0 && isPrimary(label) ? 0 : kNotPreferred);
                    break;
                case Role::Phone:
                case Role::PhoneValue: {
                    DraftNumber n;
                    // A plain phone column has its type and note from the table; a Google number
                    // has them from the label cell, with "Other" where the label yields no type.
                    if (m.role == Role::Phone) {
                        n.type = QLatin1String(m.set);
                        n.notes = m.note ? QLatin1String(m.note) : QString();
                    } else {
                        const PhoneLabel said = phoneLabel(withoutStar(label));
                        n.type = said.type.isEmpty() ? QStringLiteral("Other") : said.type;
                        n.notes = said.notes;
                        n.rank = k == 0 && isPrimary(label) ? 0 : kNotPreferred;
                    }
                    addNumbers(draft, n, value);
                    break;
                }
                case Role::Address:
                    setPart(col, label, k, value);
                    break;
                // Year, month and day are three columns but one birthday, so only a flag is set
                // here and the loss is counted once after the loop.
                case Role::BirthPart:
                    birthday = true;
                    break;
                case Role::Lost:
                    countLost(Lost(m.what), value);
                    break;
                case Role::Unknown:
                    lost.addOther(col.header);
                    break;
                default:
                    break;
                }
            });
        }
        if (birthday)
            lost.add(Lost::Birthday);
        // The full name is used only when both name fields are still empty after all columns were
        // read. takeFullName() cuts at the last space: "Mary Ann Lee" gives last name "Lee" and
        // first name "Mary Ann".
        if (c.fields[LastName].isEmpty() && c.fields[FirstName].isEmpty() && !fullName.isEmpty())
            takeFullName(c, fullName);
        // Handed over only now because addAddress() compares addresses by rank, by whether they
        // have a street or city, and by kind; a half-filled one could lose wrongly. Among equals
        // the one met first in the row stays.
        for (DraftAddress &a : m_addresses)
            draft.addAddress(std::move(a));
        // Moves the contact out, so the draft and the reference c are finished with here. The word
        // "row" has to be one of the names listed in kPlaceNames to be translated.
        return draft.finish(Place{"row", line});
    }

private:
    // Google's cells hold several values split by " ::: "; k counts them from 0.
    template <class Take> static void forEachValue(const ColumnUse &col, const QString &cell, Take take)
    {
        if (!col.splitValues) {
            take(cell, 0);
            return;
        }
        static const QLatin1String between(" ::: ");
        int k = 0;
        qsizetype from = 0;
        // For "a@b ::: c@d" the separator is found at 3, so "a@b" goes out with k = 0; the next
        // search starts at 3 + 5 = 8, finds none, and "c@d" goes out with k = 1. A length of -1
        // means up to the end of the cell.
        for (;;) {
            const qsizetype at = cell.indexOf(between, from);
            const QString value = cell.mid(from, at < 0 ? -1 : at - from);
            if (!QStringView(value).trimmed().isEmpty())
                take(value, k++);
            if (at < 0)
                break;
            from = at + between.size();
        }
    }

    // A cell may hold several numbers, one a line; "; " starts a number's note (the program's own export).
    static void addNumbers(ContactDraft &draft, const DraftNumber &like, const QString &cell)
    {
        for (const QString &line : cell.split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty())
                continue;
            // A fresh copy for each line: all lines share the column's type and rank, but one
            // line's note must not run on into the next.
            DraftNumber n = like;
            // Only the first "; " divides, so "555; night; urgent" gives the text "555" and the
            // note "night; urgent". A note from the column comes first: under "Assistant's Phone",
            // "555; night" is noted as "Assistant; night".
            const qsizetype note = line.indexOf(QLatin1String("; "));
            n.text = note < 0 ? line : line.left(note);
            if (note >= 0)
                n.notes = n.notes.isEmpty() ? line.mid(note + 2) : n.notes + QStringLiteral("; ") + line.mid(note + 2);
            draft.addNumber(n);
        }
    }

    // Gathers one address from parts that arrive column by column. Parts belong together when they
    // share the set and the place k within their cells: Outlook's home columns meet at "home/0",
    // the second values of Google's "Address 1" columns at "address 1/1".
    void setPart(const ColumnUse &col, const QString &label, int k, const QString &value)
    {
        // No row needs more addresses than this to find the one an entry keeps; those further
        // in a cell are counted by their street.
        constexpr int kMostAddresses = 16;
        // The limit applies to the place within a cell, for each set separately. Of 20 streets in
        // one cell, 16 (k from 0 to 15) become addresses and 4 are counted here. Counting by
        // street alone keeps the city and postal code of the same address from adding to the count
        // again.
        if (k >= kMostAddresses) {
            if (Part(col.meaning.what) == Street)
                m_problems.notKept.add(Lost::SecondAddress);
            return;
        }
        const QString set =
            col.meaning.set ? QLatin1String(col.meaning.set) : QStringLiteral("address %1").arg(col.number);
        const QString key = set + QLatin1Char('/') + QString::number(k);
        auto found = m_sets.constFind(key);
        // The first part seen creates the address and fixes its kind and rank; the label cell is
        // the same for later parts of the same number, so they need not set them again.
        if (found == m_sets.constEnd()) {
            DraftAddress a;
            a.kind = kindOf(col.meaning.set ? set : withoutStar(label));
            a.rank = k == 0 && isPrimary(label) ? 0 : kNotPreferred;
            m_addresses.push_back(std::move(a));
            // An index is stored, not a pointer, because a later push_back() may move the vector's
            // elements.
            found = m_sets.insert(key, m_addresses.size() - 1);
        }
        DraftAddress &a = m_addresses[found.value()];
        const QString text = value.trimmed();
        switch (Part(col.meaning.what)) {
        case Street:
            // Kept as lines because place() puts the first line into Address1 and the others,
            // followed by the MoreStreet parts, into Address2, joined by ", ".
            a.street = a.street.isEmpty() ? text : a.street + QLatin1Char('\n') + text;
            break;
        case MoreStreet:
            a.more << text;
            break;
        case City_:
            a.city = text;
            break;
        case Region:
            a.region = text;
            break;
        case PostalCode:
            a.postalCode = text;
            break;
        case Country_:
            a.country = text;
            break;
        case Formatted:
            // Used by place() only when street, further parts, city, region and postal code are
            // all blank; otherwise the separate parts are preferred and this text is not read.
            a.formatted = text;
            break;
        }
    }

    void countLost(Lost kind, const QString &value)
    {
        if (meansNothing(value.trimmed()))
            return;
        // Every other kind counts once per value. Categories are counted one by one, as a cell can
        // list several: "Friends; Family, * starred" adds 2, the starred group being left out.
        if (kind != Lost::Category) {
            m_problems.notKept.add(kind);
            return;
        }
        // Google's own groups ("* myContacts", "* starred") are no categories of the user's.
        static const QRegularExpression between(QStringLiteral("[,;]"));
        for (const QString &category : value.split(between))
            if (!category.trimmed().isEmpty() && !category.trimmed().startsWith(QLatin1Char('*')))
                m_problems.notKept.add(Lost::Category);
    }

    ReadProblems &m_problems;
    std::vector<ColumnUse> m_columns;
    // The values are positions in m_addresses, valid for the current row only.
    QHash<QString, size_t> m_sets; // the row's addresses by their set and place in a cell
    std::vector<DraftAddress> m_addresses;
    bool m_known = false;
};

} // namespace

// Streams the file: each contact goes to take as soon as its row is read, so the whole list is
// never held here. A FormatError thrown by the reader at a later row passes through after earlier
// contacts were already handed over; the caller must be ready to discard them.
void contactsFromCsv(CsvReader &reader, ReadProblems &problems, const std::function<void(Contact &&)> &take)
{
    QStringList row;
    int line = 0;
    reader.next(row, line);
    RowReader rows(row, problems);
    // Checked before any row is read, so take has not been called when this throws. An empty
    // header row has no columns and is refused here as well.
    if (!rows.knowsAColumn())
        throw FormatError(
            QCoreApplication::translate("Csv",
                                        "The header row names no column the program knows (such as LastName, "
                                        "First Name, Company, E-mail Address or Mobile Phone)."));
    while (reader.next(row, line))
        if (std::optional<Contact> c = rows.contact(row, line))
            take(std::move(*c));
}

} // namespace interchange
