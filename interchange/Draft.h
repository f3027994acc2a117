#pragma once
// What one card or CSV row says, gathered as it is read, and the rules that make an entry of it:
// one e-mail address and one address (the preferred), numbers preferred first and each once, and
// everything left out counted. Shared by the vCard and the CSV reader. Whatever a card or row
// holds, a draft keeps no more than an entry can use: the best few e-mail addresses, the best
// address, and up to kMostNumbers numbers.
#include "Contacts.h"

#include <QHash>
#include <optional>
#include <vector>

namespace interchange {

constexpr int kNotPreferred = 1000; // the rank of a value no preference names; lower is preferred
constexpr int kMostNumbers = 1000;  // numbers an entry takes from one card or row

struct DraftAddress {
    enum Kind { Business, Home, Other };
    QString street;   // its first line goes to Address1, further lines to Address2
    QStringList more; // for Address2 after them: a second street line, the extended address, a post office box
    QString city, region, postalCode, country;
    QString formatted; // the whole address in lines, taken when no part is given
    Kind kind = Other;
    int rank = kNotPreferred;

    bool isEmpty() const;
    bool hasStreetOrCity() const;
};

struct DraftNumber {
    QString text; // as the file writes it
    QString type;
    QString notes;
    int rank = kNotPreferred;
};

// How messages name a card or a row: "the card on line 12".
struct Place {
    const char *what; // "card" or "row"
    int line;
    QString text() const;
};

class ContactDraft {
public:
    // extrasStay: further e-mail addresses and addresses stay in the card (a sync) instead of going
    // into Comment or being counted as not kept.
    ContactDraft(ReadProblems &problems, bool extrasStay);

    Contact &contact() { return m_contact; } // names, company and Comment as read
    void addEmail(const QString &address, int rank);
    void addAddress(DraftAddress address);
    // The number is read at once; the result is where it stands among the entry's numbers (a
    // label read after it finds it there), or -1 when it is not taken.
    int addNumber(const DraftNumber &number);
    ContactNumber &number(int index) { return m_contact.numbers[size_t(index)]; }

    // The entry, or nullopt (said in skipped) when it holds nothing an entry keeps.
    std::optional<Contact> finish(const Place &where);

private:
    ReadProblems &m_problems;
    bool m_extrasStay;
    Contact m_contact;
    std::vector<std::pair<QString, int>> m_emails; // the best few, with their ranks
    std::optional<DraftAddress> m_address;         // the best so far
    qsizetype m_otherAddresses = 0;
    std::vector<int> m_ranks;                           // of the numbers taken
    QHash<std::pair<QString, QString>, int> m_seen;     // number and extension -> where it stands
    std::vector<std::pair<QString, QString>> m_refused; // text and why, the first few; their label comes at the end
    qsizetype m_refusedCount = 0;
};

// Makes an entry of a card's properties as they are read, keeping none of them: a card of any
// size costs no more than the entry it makes.
class CardBuilder {
public:
    // extraEmailsInComment as for contactsFromCards.
    CardBuilder(ReadProblems &problems, bool extraEmailsInComment = true);
    void begin(int line); // the line of the card's BEGIN
    void add(const VProperty &property);
    std::optional<Contact> finish(); // nullopt when the card is skipped (and said)

private:
    // A group's label and the program's note for a number, which may come before or after it.
    struct Grouped {
        int number = -1;
        QString label, notes;
    };
    ReadProblems &m_problems;
    bool m_extrasStay;
    int m_line = 0;
    std::optional<ContactDraft> m_draft;
    NotKept m_lost; // the card's own, counted only when it is not a group
    QString m_fullName;
    bool m_haveName = false, m_haveCompany = false, m_group = false;
    QHash<QString, Grouped> m_grouped;
};

// FirstName and LastName from a full name, split at its last blank.
void takeFullName(Contact &c, const QString &full);

// A value of the file as a summary lists it: cut to a readable length, its full length said.
QString shown(const QString &value);

} // namespace interchange
