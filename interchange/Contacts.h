#pragma once
// Contacts between a file and a phone book: what a card or a CSV row says in the phone book's
// fields, and the phone number rules. No database here.
#include "Csv.h"
#include "ReadProblems.h"
#include "VCard.h"
#include "store/Schema.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace interchange {

using Field = store::Field;
using enum store::Field;
using store::fieldName;

struct ContactNumber {
    QString number;    // 10 or 7 digits, or "+" and up to 13 digits
    QString extension; // at most 5 digits, or ""
    QString type;      // a phone type's description: "Business", "Cellular", ...
    QString notes;
};

struct Contact {
    std::array<QString, FieldCount> fields;
    std::vector<ContactNumber> numbers;
    QString label; // how messages name it
};

// How messages name a contact: by its name, else its company, else its e-mail address, as a
// summary shows a value; "" when it has none of them (each caller says where it stands instead).
QString labelOf(const Contact &c);

struct NormalisedNumber {
    bool ok = false;
    QString number, extension;
    QString reason;  // when not ok
    QString dropped; // what the text held beside the number that is not kept ("isub=7"), to be said
};
// "(617) 555-1234 x12", "+1 617 555 1234 ext. 12", "tel:+1-617-555-1234;ext=12", "555-1234",
// "+44 20 7946 0958" ...: the one reading of phones/NumberText.
NormalisedNumber normaliseNumber(const QString &text);

// The phone type a vCard TEL's TYPE parameters name.
QString phoneTypeOf(const VProperty &tel);
// What a phone's label says: a type when its words name one (Apple's "_$!<HomeFAX>!$_" too), a
// note when it says more ("Lake house", "Assistant Mia"), or both.
struct PhoneLabel {
    QString type; // "" when the label names none
    QString notes;
};
PhoneLabel phoneLabel(const QString &label);

// The entries that cards hold, each card read as one contact (groups and cards that hold nothing
// an entry keeps are skipped and said). Further e-mail addresses go into Comment when there is
// room, unless the card itself is kept (a sync), where they stay.
std::vector<Contact> contactsFromCards(const std::vector<VCard> &cards, ReadProblems &problems,
                                       bool extraEmailsInComment = true);
// One card; nullopt when it is skipped.
std::optional<Contact> contactFromCard(const VCard &card, ReadProblems &problems, bool extraEmailsInComment = true);

// The contacts of CSV rows, the columns read as the exporter that wrote the header means them.
// FormatError when the header names no column the program knows. take gets each contact as it is read.
void contactsFromCsv(CsvReader &reader, ReadProblems &problems, const std::function<void(Contact &&)> &take);

enum class VCardVersion { V4, V3 };
void appendVCard(QByteArray &out, const Contact &contact, VCardVersion version, const QString &uid);

// The program's field names, then one column per phone type.
QStringList csvHeader(const QStringList &phoneTypes);
QStringList csvRow(const Contact &contact, const QStringList &phoneTypes);

// The number as a person writes it: "(617) 555-1234 x12", "555-1234", "+44 20 7946 0958".
QString displayNumber(const QString &number, const QString &extension);

} // namespace interchange
