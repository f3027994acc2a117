#pragma once
// Tags, and the commands that work on the entry shown or on all tagged entries:
// copy and move into another phone book, and delete. They work on a window's entry rules, not on
// the window: what they change shows in it.
#include "DestTable.h"
#include "TaggedRecChanges.h"
#include "phonebook/EntryRules.h"
#include "store/Catalogue.h"
#include "store/Messages.h"

bool IsTagged(const EntryRules &entry); // the entry shown is in the tag list
void TagEntry(EntryRules &entry);
void UntagEntry(EntryRules &entry);

enum class TransferKind { Copy, Move };
// The Copy and Move commands, with their dialogs and messages. The whole run over tagged
// entries is one transaction (one durable commit), each entry a savepoint of its own.
void TransferEntries(EntryRules &entry, store::Messages &messages, const store::Catalogue &catalogue, TDestTable &dest,
                     TTaggedRecChanges &scope, TransferKind kind);
// The loop over all tagged entries of copy or move, without dialogs or messages: 0 when every
// entry was done, -1 when one failed (the ones before it stay done).
[[nodiscard]] int TransferTagged(EntryRules &entry, const QString &destination, TransferKind kind);
// Copy or move of the entry shown, without dialogs or messages: 0 when done, -1 when it failed
// (a move then leaves the entry where it was, never in both books). A move shows the next entry.
[[nodiscard]] int TransferShown(EntryRules &entry, const QString &destination, TransferKind kind);
// The Delete command: the entry shown (after a question) or, with tags, as the scope dialog says.
void DeleteEntries(EntryRules &entry, store::Messages &messages, TTaggedRecChanges &scope);
