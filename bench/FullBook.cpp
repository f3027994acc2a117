/*
 * Builds repeatable phone book databases for the benchmarks and hands out the directories that
 * hold them. A template is built on the first request for a given size and kept in a static map;
 * freshCopy duplicates its file into a new directory that the caller may change. Both holders own
 * QTemporaryDir objects, which delete their directories when destroyed, so a returned path is good
 * only while its holder keeps the object. For a template that is until the process ends; for a
 * copy, until four newer copies have been asked for.
 */
#include "FullBook.h"

#include "store/Database.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"
#include "store/SortKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

using namespace store;

namespace {
const char *kLast[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez",
                       "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore",
                       "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark", "Ramirez",
                       "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Torres", "Nguyen",
                       "Hill", "Flores", "Green", "Adams", "Nelson", "Baker", "Hall", "Rivera", "Campbell", "Mitchell"};
const char *kFirst[] = {"James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda", "David",
                        "Elizabeth", "William", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah",
                        "Charles", "Karen", "Chris", "Lisa", "Daniel", "Nancy", "Matthew", "Betty", "Anthony", "Sandra"};
const char *kCompany[] = {"", "", "", "Acme Tools", "Northwind", "Contoso", "Globex", "Initech", "Umbrella", "Hooli",
                          "Vandelay Industries", "Stark Supplies", ""};
// Paired with kState by index: one draw picks both, so the two lists must keep the same length and
// order.
const char *kCity[] = {"Boston", "Austin", "Denver", "Seattle", "Chicago", "Portland", "Atlanta", "Phoenix"};
const char *kState[] = {"MA", "TX", "CO", "WA", "IL", "OR", "GA", "AZ"};

std::map<int, std::unique_ptr<QTemporaryDir>> &templates()
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> t;
    return t;
}

std::vector<std::unique_ptr<QTemporaryDir>> &copies()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> c;
    return c;
}

// Creates one book with EntryIDs 1 to `entries` without gaps, which the benchmarks rely on when
// they tag or delete by number. The rows go in under one transaction, so the whole book costs one
// commit rather than one for each insert.
void fill(Database &db, const QString &book, int entries, int numbersEach)
{
    createPhoneBook(db, book);
    Transaction tx(db);
    const QString entrySql = QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company, Address1, City, State, Zip, "
                                            "EMailAddress, Comment) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
                                 .arg(quoteIdentifier(entryTable(book)));
    const QString numberSql = QStringLiteral("INSERT INTO %1 (EntryID, PhoneNumber, Extension, PhoneType, Notes) "
                                             "VALUES (?1, ?2, ?3, ?4, ?5)")
                                  .arg(quoteIdentifier(numberTable(book)));
    // The fixed seed starts again for each book, so a rerun gives the same rows, and small books
    // filled with the same counts hold the same people.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 30, giving 0 to 32767; the low bits of such a generator repeat after
        // short periods.
        return (seed >> 16) & 0x7fff;
    };
    for (int id = 1; id <= entries; ++id) {
        const int c = int(next() % std::size(kCity));
        const QString last = QString::fromLatin1(kLast[next() % std::size(kLast)]);
        const QString first = QString::fromLatin1(kFirst[next() % std::size(kFirst)]);
        // A braced list is evaluated left to right, which fixes the order of the draws. The mail
        // text is cut at 30 characters: two nine-letter names give 9 + 1 + 9 + 12 = 31 and lose
        // the last one.
        db.execute(entrySql, {id, last, first, QString::fromLatin1(kCompany[next() % std::size(kCompany)]),
                              QStringLiteral("%1 Main St").arg(next() % 999 + 1), QString::fromLatin1(kCity[c]),
                              QString::fromLatin1(kState[c]), QStringLiteral("0%1").arg(2100 + next() % 800),
                              (first + QLatin1Char('.') + last + QStringLiteral("@example.com")).toLower().left(30),
                              QStringLiteral("met %1").arg(1990 + next() % 30)});
        for (int n = 0; n < numbersEach; ++n) {
            // Ten digits, as the program stores them: area code, 555, four digits. (Not one
            // "%1555%2" pattern: arg() reads "%15" there, which made nine-digit numbers.)
            const unsigned area = 200 + next() % 700;
            const unsigned line = next() % 10000;
            QString number =
                QString::number(area) + QStringLiteral("555") + QStringLiteral("%1").arg(line, 4, 10, QLatin1Char('0'));
            // Every fifth entry's home number is abroad, kept in E.164 form: "+", country, number.
            if (n == 2 && id % 5 == 0)
                number =
                    QStringLiteral("+4420") + QStringLiteral("%1").arg(area * 10000 + line, 8, 10, QLatin1Char('0'));
            db.execute(numberSql,
                       {id, number, n == 0 ? QStringLiteral("%1").arg(next() % 100) : QString(QLatin1String("")), n + 1,
                        n == 1 ? QStringLiteral("evenings") : QString(QLatin1String(""))});
        }
    }
    // Names come with their sort keys, as the program writes them.
    refreshSortKeys(db, entryTable(book));
    // Committed after the sort keys, so rows and keys reach the file together.
    tx.commit();
}
} // namespace

// Text that is no number reads as 0 and, like a negative value, gives the full size. So 500 stays
// 500, while 40000 and -3 both become 32767.
int FullBook::entries()
{
    const int n = qEnvironmentVariableIntValue("ONDREVO_BENCH_ENTRIES");
    return n > 0 ? std::min(n, 32767) : 32767;
}

QString FullBook::templateDir(int entries)
{
    auto &t = templates();
    auto found = t.find(entries);
    if (found != t.end())
        return found->second->path() + QLatin1Char('/');
    auto dir = std::make_unique<QTemporaryDir>();
    QString path = dir->path() + QLatin1Char('/');
    Database db;
    if (!CreateDatabase(db, path + kDatabaseFile))
        qFatal("the benchmark's database could not be made");
    fill(db, QString::fromLatin1(kBig), entries, 3);
    fill(db, QString::fromLatin1(kSecond), 100, 2);
    for (int i = 1; i <= 50; ++i)
        fill(db, QStringLiteral("Small %1").arg(i, 2, 10, QLatin1Char('0')), 5, 1);
    // Closed before the directory is handed out, because freshCopy copies the database as a plain
    // file. `path` was taken earlier since `dir` is null after the move.
    db.close();
    t.emplace(entries, std::move(dir));
    return path;
}

QString FullBook::freshCopy(int entries)
{
    const QString from = templateDir(entries);
    auto dir = std::make_unique<QTemporaryDir>();
    QString path = dir->path() + QLatin1Char('/');
    QFile::copy(from + kDatabaseFile, path + kDatabaseFile);
    copies().push_back(std::move(dir));
    // The fifth copy removes the first, so a benchmark must be done with a copy before it asks for
    // four more.
    if (copies().size() > 4)
        copies().erase(copies().begin()); // keep the disk use small
    return path;
}
