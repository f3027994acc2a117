#pragma once
// The three record operations on a phone book's number table. Each finds its row by the
// PrimaryKey (EntryID, PhoneNumber, Extension) with the entry shown for EntryID, puts the
// record set's index back, and reports an engine failure with its own message.
#include "PhoneInfo.h"
#include "store/Messages.h"
#include "store/RecordSet.h"

[[nodiscard]] bool AddPhoneRecord(store::RecordSet &phoneRecords, int currentEntryId, const TPhoneInfo &phone,
                                  store::Messages &messages);
[[nodiscard]] bool ModifyPhoneRecord(store::RecordSet &phoneRecords, int currentEntryId, const TPhoneInfo &newValues,
                                     const TPhoneInfo &oldValues, store::Messages &messages);
[[nodiscard]] bool DeletePhoneRecord(store::RecordSet &phoneRecords, int currentEntryId, const TPhoneInfo &phone,
                                     store::Messages &messages);
