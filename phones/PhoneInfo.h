#pragma once
// One phone number of the entry shown, and one logged change to the numbers.
#include "NumberText.h"

#include <QString>
#include <optional>

struct TPhoneInfo {
    int EntryID = 0;
    quint8 PhoneType = 0;
    QString PhoneNumber; // the stored digits, at most 10; an international number "+" and at most 13
    QString Extension;   // as stored, at most 5
    QString Notes;

    static TPhoneInfo make(int entryId, quint8 type, const QString &number, const QString &extension,
                           const QString &notes)
    {
        return TPhoneInfo{entryId, type, storedNumber(number), extension.left(5), notes};
    }
    bool operator==(const TPhoneInfo &) const = default;
};

enum TPhoneChangeKind : quint8 { pcAdded = 0, pcModified = 1, pcDeleted = 2 };

struct TPhoneChange {
    quint8 Kind = pcAdded;
    TPhoneInfo Phone;
    std::optional<TPhoneInfo> OldPhone; // a modification only
};
