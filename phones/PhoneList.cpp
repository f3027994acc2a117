/*
 * Fills and empties the list of one entry's phone numbers. A load clears the list, seeks the
 * entry's first record and turns each of its records into a padded text line that carries its own
 * TPhoneInfo, so a row's data is read from its item, not from its text.
 */
#include "PhoneList.h"

#include "NumberText.h"
#include "PhoneFormat.h"
#include "store/FieldValues.h"

using store::FieldToInt;
using store::FieldToText;

QFont PhoneListFont()
{
    // PhoneListLine pads its columns with blanks, which line up only in a fixed-width font.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

void ClearPhoneList(const PhoneListControls &c)
{
    if (c.list->count() == 0)
        return;
    // This deletes the items, so pointers got from phoneLineAt are no longer valid.
    c.list->clear();
    c.removeButton->setEnabled(false);
    c.editButton->setEnabled(false);
}

void AppendPhoneLine(QListWidget *list, const QString &text, const TPhoneInfo &phone)
{
    list->addItem(new PhoneLine(text, phone));
}

PhoneLine *phoneLineAt(QListWidget *list, int row)
{
    // The unchecked cast relies on AppendPhoneLine having made every item; a row out of range
    // gives null.
    return static_cast<PhoneLine *>(list->item(row));
}

void LoadPhoneList(const PhoneListControls &c, store::RecordSet &rs, int currentEntryId,
                   const store::PhoneTypeList &types)
{
    ClearPhoneList(c);
    rs.seek(QStringLiteral("="), {QVariant(currentEntryId)});
    if (rs.noMatch())
        return;
    while (true) {
        const QString number = storedNumber(FieldToText(rs.field(QStringLiteral("PhoneNumber"))));
        const QString shown = FormatPhoneNumber(number);
        const QString extension = FieldToText(rs.field(QStringLiteral("Extension"))).left(5);
        const QString notes = FieldToText(rs.field(QStringLiteral("Notes")));
        const QVariant type = rs.field(QStringLiteral("PhoneType"));
        const QString description = types.descriptionOf(FieldToText(type)).left(10);
        const TPhoneInfo phone =
            TPhoneInfo::make(currentEntryId, quint8(FieldToInt(type)), number, extension, notes);
        AppendPhoneLine(c.list, PhoneListLine(description, shown, FormatExtension(extension), notes), phone);
        rs.moveNext();
        // The end is tested first, so no field is read past the last record.
        if (rs.eof() || FieldToInt(rs.field(QStringLiteral("EntryID"))) != currentEntryId)
            break;
    }
}
