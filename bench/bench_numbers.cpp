// The one reading of a phone number and its shown form, per number: North American numbers
// read by the program's own rules, international ones judged and grouped by libphonenumber.
#include "phones/NumberText.h"
#include "phones/PhoneFormat.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Written as files and people write them; range(0): 0 North American, 1 international.
const QStringList &writtenNumbers(int kind)
{
    static const QStringList northAmerican = {QStringLiteral("(617) 555-1234"), QStringLiteral("+1 617 555 1235 x12"),
                                              QStringLiteral("1-800-555-0199"), QStringLiteral("555-0111"),
                                              QStringLiteral("tel:+1-212-555-0104;ext=7")};
    static const QStringList international = {QStringLiteral("+44 20 7946 0958"), QStringLiteral("+33 1 23 45 67 89"),
                                              QStringLiteral("+39 06 1234 5678 ext. 5"),
                                              QStringLiteral("tel:+49-30-1234567"), QStringLiteral("+81 3-1234-5678")};
    return kind == 0 ? northAmerican : international;
}

void ReadNumber_written(benchmark::State &state)
{
    const QStringList &texts = writtenNumbers(int(state.range(0)));
    qsizetype i = 0;
    for (auto _ : state) {
        ReadNumber read = readNumber(texts.at(i++ % texts.size()));
        benchmark::DoNotOptimize(read);
    }
}

// A number as the list and the report show it, from its stored form.
void ShowNumber_stored(benchmark::State &state)
{
    QStringList stored;
    for (const QString &text : writtenNumbers(int(state.range(0))))
        stored << readNumber(text).number;
    qsizetype i = 0;
    for (auto _ : state) {
        QString shown = FormatPhoneNumber(stored.at(i++ % stored.size()));
        benchmark::DoNotOptimize(shown);
    }
}

} // namespace

BENCHMARK(ReadNumber_written)->Arg(0)->Arg(1);
BENCHMARK(ShowNumber_stored)->Arg(0)->Arg(1);
