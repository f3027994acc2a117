#pragma once
// Tags, and the commands that work on the entry shown or on all tagged entries:
// copy and move into another phone book, and delete.
#include "DestTable.h"
#include "TaggedRecChanges.h"
#include "phonebook/PhoneBook.h"

bool IsTagged(const TPhoneBook &book); // the entry shown is in the tag list
void TagEntry(TPhoneBook &book);
void UntagEntry(TPhoneBook &book);

enum class TransferKind { Copy, Move };
// The Copy and Move commands, with their dialogs and messages. The whole run over tagged
// entries is one transaction (one durable commit), each entry a savepoint of its own.
void TransferEntries(BookHost &host, TPhoneBook &book, TDestTable &dest, TTaggedRecChanges &scope,
                     TransferKind kind);
// The loop over all tagged entries of copy or move, without dialogs or messages: 0 when every
// entry was done, -1 when one failed (the ones before it stay done).
int TransferTagged(BookHost &host, TPhoneBook &book, const QString &destination, TransferKind kind);
// Copy or move of the entry shown, without dialogs or messages: 0 when done, -1 when it failed
// (a move then leaves the entry where it was, never in both books). A move shows the next entry.
int TransferShown(BookHost &host, TPhoneBook &book, const QString &destination, TransferKind kind);
// The Delete command: the entry shown (after a question) or, with tags, as the scope dialog says.
void DeleteEntries(BookHost &host, TPhoneBook &book, TTaggedRecChanges &scope);
