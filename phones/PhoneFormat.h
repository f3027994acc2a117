#pragma once
// The display forms of a stored phone number and extension, and of a phone list line.
#include <QString>

// (AAA) BBB-CCCC by character position; seven characters as BBB-CCCC; an international number
// ("+" first) grouped for its country: +44 20 7946 0958.
QString FormatPhoneNumber(const QString &number);
QString FormatExtension(const QString &extension); // "x" + extension, or "" when blank
// A list line: type cut to 8, ": ", number in 14 (a longer one whole), a blank, extension text to
// 6, a blank, the note.
QString PhoneListLine(const QString &typeDescription, const QString &shownNumber, const QString &extensionText,
                      const QString &notes);
// The number as the record operations' messages name it: "(617) 555-1234 x12"
QString MessageNumberText(const QString &number, const QString &extension);
