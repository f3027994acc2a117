#pragma once
// A phone number as text: one reading for every way a number comes in (typed, pasted, the number
// dialog, a contacts file, a CardDAV server), and the written forms of a stored number.
//
// A stored number is 10 digits, or 7 without the area code, or, beginning with "+", an
// international number in E.164 form: "+" and at most 13 digits, which the 14-character column
// holds as it is (earlier versions and the sqlite3 tool read it as plain text).
#include <QString>

// How an international number is judged. Possible: a length its country uses, so that what a
// file or a server holds is kept. Valid: a number in a range its country has given out, for a
// person typing, who can mend it at once.
enum class NumberCheck { Possible, Valid };

struct ReadNumber {
    bool ok = false;
    QString number;    // the stored form
    QString extension; // 1 to 5 digits, or ""
    QString dropped;   // what the text held that is not kept, for the caller to say; "" when nothing
    QString reason;    // why the text is not taken (not ok): "not a phone number", "too short for +44" ...
};

// "(617) 555-1234", "+1 617-555-1234 x12", "1-800-555-0199", "555-0111", "+44 20 7946 0958 ext. 5",
// "tel:+1-617-555-1234;ext=12", "+1-415-555-0100,,204" (a phone's pauses before an extension).
ReadNumber readNumber(const QString &text, NumberCheck check = NumberCheck::Possible);

bool isInternationalNumber(const QString &number); // a "+" first

// The digits 0 to 9 only: other scripts' digits are no part of a phone number.
bool isAsciiDigit(QChar c);
QString asciiDigits(QStringView text);
// A stored value cut to what the column keeps of its kind: 10 characters, 14 for an international one.
QString storedNumber(const QString &value);

// "+44 20 7946 0958": an international number grouped as its country writes it; the stored text
// when the number is not one the library can read.
QString internationalForm(const QString &number);
// A number and extension as a file writes them: "(617) 555-1234 x12", "555-0111", "+44 20 7946 0958 x5".
QString writtenNumber(const QString &number, const QString &extension);
// As a tel: URI: "tel:+1-617-555-1234;ext=12", "tel:555-0111", "tel:+44-20-7946-0958".
QString telUri(const QString &number, const QString &extension);
