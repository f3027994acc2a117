#pragma once
// The display forms of a stored phone number and extension, and of a phone list line.
#include <QString>

QString FormatPhoneNumber(const QString &number);  // (AAA) BBB-CCCC by character position
QString FormatExtension(const QString &extension); // "x" + extension, or "" when blank
// A list line: type cut to 8, ": ", number to 14, a blank, extension text to 6, a blank, the note.
QString PhoneListLine(const QString &typeDescription, const QString &shownNumber, const QString &extensionText,
                      const QString &notes);
// The extension as the phone number dialog shows it: right-aligned in five places after the "x".
QString DialogExtensionText(const QString &extension);
// The number as the record operations' messages name it: "(617) 555-1234 x12"
QString MessageNumberText(const QString &number, const QString &extension);
