#pragma once
// The phone number list of the entry shown: one line per number, each owning its TPhoneInfo.
#include "PhoneInfo.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

#include <QListWidget>

class PhoneLine : public QListWidgetItem {
public:
    PhoneLine(const QString &text, const TPhoneInfo &phone) : QListWidgetItem(text), info(phone) {}
    TPhoneInfo info;
};

// The list's own controls: the list and the buttons that act on a selected line.
struct PhoneListControls {
    QListWidget *list = nullptr;
    QWidget *editButton = nullptr;
    QWidget *removeButton = nullptr;
};

void ClearPhoneList(const PhoneListControls &controls);
// One seek and one pass over the entry's rows of the EntryID index.
void LoadPhoneList(const PhoneListControls &controls, store::RecordSet &phoneRecords, int currentEntryId,
                   const store::PhoneTypeList &types);
void AppendPhoneLine(QListWidget *list, const QString &text, const TPhoneInfo &phone);
PhoneLine *phoneLineAt(QListWidget *list, int row);
QFont PhoneListFont();
