#include "PhoneReport.h"

#include "phones/PhoneFormat.h"
#include "store/FieldValues.h"

using store::FieldToInt;
using store::FieldToText;

namespace report {

QString ReportName(const QString &company, const QString &lastName, const QString &firstName)
{
    if (!company.trimmed().isEmpty())
        return company;
    if (lastName.trimmed().isEmpty())
        return firstName;
    if (firstName.trimmed().isEmpty())
        return lastName;
    return lastName + QStringLiteral(", ") + firstName;
}

void TQRPhoneReport::PBRptBeforePrint(const QString &bookName)
{
    BaseRecords = std::make_unique<store::RecordSet>(m_db, QStringLiteral("ReportBase"));
    NumberRecords = std::make_unique<store::RecordSet>(m_db, QStringLiteral("ReportNumbers"));
    NumberRecords->setIndex(QStringLiteral("EntryID"));
    try {
        BaseRecords->moveFirst();
    } catch (const store::DbError &) {
        // An empty table simply gives no lines.
    }
    lblTitle = bookName + QStringLiteral("'s Phone Book");
    MoreNumbers = false;
}

bool TQRPhoneReport::PBRptNeedData(ReportLine &line)
{
    if (!BaseRecords || BaseRecords->eof())
        return false;
    auto text = [this](const char *field) { return FieldToText(BaseRecords->field(QString::fromLatin1(field))); };
    line.name = ReportName(text("Company"), text("LastName"), text("FirstName"));
    line.address = text("Address1");
    line.city = text("City");
    line.state = text("State");
    line.zip = text("Zip");
    const int id = FieldToInt(BaseRecords->field(QStringLiteral("EntryID")));
    if (!MoreNumbers) {
        NumberRecords->seek(QStringLiteral("="), {QVariant(id)});
        MoreNumbers = !NumberRecords->noMatch();
    }
    QString phoneText, notes, description;
    if (MoreNumbers) {
        phoneText = FormatPhoneNumber(FieldToText(NumberRecords->field(QStringLiteral("PhoneNumber"))).left(10));
        notes = FieldToText(NumberRecords->field(QStringLiteral("Notes")));
        description = m_types.descriptionOf(FieldToText(NumberRecords->field(QStringLiteral("PhoneType")))).left(10);
        NumberRecords->moveNext();
        MoreNumbers = !NumberRecords->eof() && FieldToInt(NumberRecords->field(QStringLiteral("EntryID"))) == id;
        // A code missing from the phone types shows as "?:" rather than a bare colon.
        line.phoneType = (description.isEmpty() ? QStringLiteral("?") : description.left(1)) + QLatin1Char(':');
    } else {
        line.phoneType.clear();
    }
    line.phoneNumber = phoneText;
    line.comment = notes.trimmed().isEmpty() ? text("Comment") : notes;
    if (!MoreNumbers)
        BaseRecords->moveNext();
    return true;
}

void TQRPhoneReport::PBRptAfterPrint()
{
    BaseRecords.reset();
    NumberRecords.reset();
}

std::vector<ReportLine> TQRPhoneReport::produce(const QString &bookName)
{
    std::vector<ReportLine> lines;
    PBRptBeforePrint(bookName);
    try {
        ReportLine line;
        while (PBRptNeedData(line))
            lines.push_back(line);
    } catch (...) {
        PBRptAfterPrint();
        throw;
    }
    PBRptAfterPrint();
    return lines;
}

} // namespace report
