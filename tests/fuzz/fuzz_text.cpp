// libFuzzer target over the text paths that take outside input: the number and ZIP boxes'
// values, the text forms, the field helpers, phone book names in SQL, and the vCard and CSV
// readers (a contacts file comes from anywhere).
#include "interchange/FormatError.h"
#include "interchange/Interchange.h"
#include "phones/NumberText.h"
#include "phones/PhoneFormat.h"
#include "phones/PhoneNumberEdit.h"
#include "report/PhoneReport.h"
#include "store/FieldValues.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"

#include <cstdio>
#include <QApplication>
#include <cstdlib>

namespace {
QApplication *g_app = nullptr;
store::Database *g_db = nullptr;

// Says which rule broke: the sanitizer's trace shows only one abort for all of them.
void check(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_text: the rule at line %d does not hold\n", line);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QApplication(*argc, *argv);
    g_db = new store::Database;
    g_db->create(QStringLiteral(":memory:"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const auto format : {interchange::FileFormat::VCard4, interchange::FileFormat::Csv}) {
        interchange::ReadProblems problems;
        try {
            interchange::readContacts(bytes, format, problems);
        } catch (const interchange::FormatError &) {
        }
    }

    const QString shown = FormatPhoneNumber(text);
    if (!isInternationalNumber(text) && text.size() != 7)
        check(shown.startsWith(QLatin1Char('(')));
    // A number read is stored whole, and read back the same from every form the program writes.
    for (const NumberCheck judged : {NumberCheck::Possible, NumberCheck::Valid}) {
        const ReadNumber read = readNumber(text, judged);
        if (!read.ok)
            continue;
        check(storedNumber(read.number) == read.number && read.extension.size() <= 5);
        for (const QString &written :
             {writtenNumber(read.number, read.extension), telUri(read.number, read.extension)}) {
            const ReadNumber again = readNumber(written, judged);
            check(again.ok && again.number == read.number && again.extension == read.extension);
        }
    }
    check(FormatExtension(text).size() <= 6);
    check(PhoneListLine(text, shown.left(14), FormatExtension(text), text).mid(8, 2) == QLatin1String(": "));
    MessageNumberText(text, text);
    report::ReportName(text, text, text);

    PhoneNumberEdit number;
    number.setValue(text);
    check(number.international() == isInternationalNumber(text));
    if (!number.international()) {
        check(number.value().size() <= 10);
        for (const QChar c : number.value())
            check(c.isDigit() || c == QLatin1Char(' '));
        number.setValue(number.value());
        check(number.text().size() == 14);
    }
    store::ExtractPathPart(text, true);
    store::ExtractPathPart(text, false);
    ZipCodeEdit zip;
    zip.setValue(text);
    // Nine digits at most, or a stored postcode the pattern cannot show, kept as it was.
    check(zip.value().size() <= 9 || zip.value() == text);

    store::FieldToText(QVariant(text));
    try {
        store::FieldToInt(QVariant(text));
    } catch (const store::DbError &) {
    }

    // A name can make its two tables and nothing else, or be refused; the schema is otherwise untouched.
    const QStringList before = g_db->tableNames();
    try {
        store::createPhoneBook(*g_db, text);
        const QStringList after = g_db->tableNames();
        check(after.size() == before.size() + 2);
        check(after.contains(store::entryTable(text)) && after.contains(store::numberTable(text)));
        store::deletePhoneBook(*g_db, text);
    } catch (const store::DbError &) {
    }
    check(g_db->tableNames() == before);
    return 0;
}
