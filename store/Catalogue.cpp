/*
 * Keeps the phone book name lists in step as books are read, opened, closed, created, deleted and
 * renamed. read() fills them from the table names, and the other calls then edit the lists in
 * memory without touching the database. Edits that take a name out or replace it go through
 * find(), so letter case A to Z doesn't matter.
 */
#include "Catalogue.h"

#include <algorithm>

#include "Schema.h"

namespace store {

bool Catalogue::read(Database &db)
{
    // OpenBookNames is left as it was, while each book found goes into the closed list too.
    PhoneBookNames.clear();
    ClosedBookNames.clear();
    const QStringList tables = db.tableNames();
    for (const QString &t : tables) {
        if (t.startsWith(kBookPrefix, Qt::CaseSensitive)) {
            const QString name = t.mid(kBookPrefix.size());
            ClosedBookNames << name;
            PhoneBookNames << name;
        }
    }
    // Tables without the prefix count as well, so true can come with empty lists.
    return !tables.isEmpty();
}

bool Catalogue::sameName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x == y)
            continue;
        // 'K' (75) becomes 'k' (107); accented letters stay distinct by case.
        const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (fold(x) != fold(y))
            return false;
    }
    return true;
}

int Catalogue::find(const QStringList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (sameName(list.at(i), name))
            return i;
    return -1;
}

QStringList Catalogue::sorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        // Names equal but for case fall back to code units: "Anna" precedes "anna".
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

void Catalogue::remove(QStringList &list, const QString &name)
{
    const int i = find(list, name);
    if (i >= 0)
        list.removeAt(i);
}

void Catalogue::opened(const QString &name)
{
    OpenBookNames << name;
    remove(ClosedBookNames, name);
}

void Catalogue::closed(const QString &name)
{
    ClosedBookNames << name;
    remove(OpenBookNames, name);
}

void Catalogue::created(const QString &name)
{
    // A new book counts as closed until opened() moves it.
    ClosedBookNames << name;
    PhoneBookNames << name;
}

void Catalogue::deleted(const QString &name)
{
    remove(ClosedBookNames, name);
    remove(PhoneBookNames, name);
}

void Catalogue::renamed(const QString &oldName, const QString &newName)
{
    for (QStringList *list : {&ClosedBookNames, &PhoneBookNames}) {
        const int i = find(*list, oldName);
        // Replaced in place, so the book keeps its position.
        if (i >= 0)
            (*list)[i] = newName;
    }
}

} // namespace store
