#pragma once
// What one card or CSV row says, gathered before it becomes an entry, and the rules that make the
// entry of it: one e-mail address and one address (the preferred), numbers preferred first and
// each once, and everything left out counted. Shared by the vCard and the CSV reader.
#include "Contacts.h"

#include <optional>
#include <vector>

namespace interchange {

constexpr int kNotPreferred = 1000; // the rank of a value no preference names; lower is preferred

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

struct DraftValue {
    QString text;
    int rank = kNotPreferred;
};

struct DraftNumber {
    QString text; // as the file writes it
    QString type;
    QString notes;
    int rank = kNotPreferred;
};

struct ContactDraft {
    Contact contact; // names, company and Comment as read
    std::vector<DraftValue> emails;
    std::vector<DraftAddress> addresses;
    std::vector<DraftNumber> numbers;
};

// The entry the draft makes, or nullopt (said in skipped) when it holds nothing an entry keeps.
// where names the card or row in messages ("the card on line 12"). extrasStay: further e-mail
// addresses stay in the card (a sync) instead of going into Comment or being counted.
std::optional<Contact> finishDraft(ContactDraft &draft, ReadProblems &problems, const QString &where, bool extrasStay);

// What a phone's label says: a type when its words name one (Apple's "_$!<HomeFAX>!$_" too), a
// note when it says more ("Lake house", "Assistant Mia"), or both.
struct PhoneLabel {
    QString type; // "" when the label names none
    QString notes;
};
PhoneLabel phoneLabel(const QString &label);

// FirstName and LastName from a full name, split at its last blank.
void takeFullName(Contact &c, const QString &full);

// A value of the file as a summary lists it: cut to a readable length, its full length said.
QString shown(const QString &value);

} // namespace interchange
