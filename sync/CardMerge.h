#pragma once
// An entry changed here, written into the card the server last gave, component by component:
// only the parts whose fields really changed are rewritten, so everything else a card holds
// (photos, birthdays, further addresses, the rest of a name or street the phone book keeps only
// the start of, a number's label) stays as it was.
#include "interchange/Contacts.h"

#include <QByteArray>
#include <QString>

namespace carddav {

// "before" is what the card gave the entry at the last sync (fitted to the fields); "now" is the
// entry today. A field equal in both is left as the card has it, whole.
QByteArray mergeIntoCard(const QByteArray &card, const interchange::Contact &before, const interchange::Contact &now);

// A card for an entry the server has never seen.
QByteArray newCard(const interchange::Contact &entry, const QString &uid);

// A contact group (KIND:group, or Apple's X-ADDRESSBOOKSERVER-KIND:group): no person, never an entry.
bool isGroupCard(const interchange::VCard &card);

// The entry's fields and numbers as one text: equal texts, equal entries.
QString fingerprint(const interchange::Contact &contact);
interchange::Contact fromFingerprint(const QString &text);

} // namespace carddav
