#include "Catalogue.h"

#include <algorithm>

#include "Schema.h"

namespace store {

bool Catalogue::read(Database &db)
{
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
    return !tables.isEmpty();
}

int Catalogue::find(const QStringList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Catalogue::sorted(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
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
        if (i >= 0)
            (*list)[i] = newName;
    }
}

} // namespace store
