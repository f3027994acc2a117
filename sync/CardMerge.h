#pragma once
// An entry changed here, written into the card the server last gave: only the properties whose
// fields changed are rewritten, so everything else a card holds (photos, birthdays, further
// addresses, numbers the phone book cannot keep) stays as it was.
#include "interchange/Contacts.h"

#include <QByteArray>
#include <QString>

namespace carddav {

// "before" is what the card gave the entry at the last sync; "now" is the entry today.
QByteArray mergeIntoCard(const QByteArray &card, const interchange::Contact &before, const interchange::Contact &now);

// A card for an entry the server has never seen.
QByteArray newCard(const interchange::Contact &entry, const QString &uid);

// The entry's fields and numbers as one text: equal texts, equal entries.
QString fingerprint(const interchange::Contact &contact);
interchange::Contact fromFingerprint(const QString &text);

} // namespace carddav
