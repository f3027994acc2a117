#pragma once
// Books A and B to copy and move between, the two dialogs answered as a person answers them,
// and what a book holds afterwards.
#include "Fixture.h"
#include "Ui.h"
#include "transfer/DestTable.h"
#include "transfer/TaggedRecChanges.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Source A: Adams(1), Baker(2), Clark(3), each with numbers; destination B.
inline void fillAB(TestDatabase &t, bool destinationHasEntries = true)
{
    t.addBook(QStringLiteral("A"));
    t.addBook(QStringLiteral("B"));
    int id = 1;
    for (const char *name : {"Adams", "Baker", "Clark"}) {
        t.addEntry(QStringLiteral("A"), id, QString::fromLatin1(name));
        t.addNumber(QStringLiteral("A"), id, QStringLiteral("617555000%1").arg(id));
        t.addNumber(QStringLiteral("A"), id, QStringLiteral("212555000%1").arg(id), QStringLiteral("9"));
        ++id;
    }
    if (destinationHasEntries)
        t.addEntry(QStringLiteral("B"), 10, QStringLiteral("Existing"));
}

// Answers the destination dialog (and, when scope >= 0, the scope dialog) as the user would.
inline void answerDialogs(int scope, bool okDestination = true, bool okScope = true)
{
    whenModal([=](QWidget *w) {
        auto *dest = qobject_cast<TDestTable *>(w);
        QVERIFY(dest);
        if (!okDestination) {
            ui<QPushButton>(dest, "btnCancel")->click();
            return;
        }
        if (scope >= 0) {
            whenModal([=](QWidget *w2) {
                auto *s = qobject_cast<TTaggedRecChanges *>(w2);
                QVERIFY(s);
                (scope == 1 ? ui<QRadioButton>(s, "rbAllTagged") : ui<QRadioButton>(s, "rbCurrent"))->setChecked(true);
                (okScope ? ui<QPushButton>(s, "btnOK") : ui<QPushButton>(s, "btnCancel"))->click();
            });
        }
        ui<QPushButton>(dest, "btnOK")->click();
    });
}

// The entries of a book as EntryID:LastName, by EntryID.
inline QStringList names(TestDatabase &t, const QString &book)
{
    QStringList n;
    store::Query q = t.db.query(QStringLiteral("SELECT EntryID || ':' || LastName FROM %1 ORDER BY EntryID")
                                    .arg(store::quoteIdentifier(store::entryTable(book))));
    while (q.next())
        n << q.value(0).toString();
    return n;
}
