#pragma once
// A desk to type at: the frame shown and active, book Home open on Adams, the focus where
// opening leaves it. The frame is the program's main window or the small host of BookFixture.h.
#include "Fixture.h"
#include "Person.h"
#include "Ui.h"
#include "phonebook/PhoneBook.h"
#include "phones/PhoneNumberEdit.h"

#include <QCoreApplication>
#include <QTest>

// Adams, Baker, Clark with companies and first names that give different orders.
inline void fillABC(TestDatabase &t)
{
    t.addBook(QStringLiteral("Home"));
    t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QStringLiteral("Zoe"), QStringLiteral("Beta"),
               QStringLiteral("Boston"));
    t.addEntry(QStringLiteral("Home"), 2, QStringLiteral("Baker"), QStringLiteral("Yan"), QStringLiteral("Gamma"));
    t.addEntry(QStringLiteral("Home"), 3, QStringLiteral("Clark"), QStringLiteral("Xavier"), QStringLiteral("Alpha"));
}

inline QString shownLast(TPhoneBook *b) { return ui<QLineEdit>(b, "edtLastName")->text(); }

template <class Fixture> struct Desk : Fixture {
    TPhoneBook *b = nullptr;
    QWidget *frame = nullptr;
    Desk() { fillABC(this->t); }
    bool ready()
    {
        frame = &this->start();
        frame->show();
        if (!QTest::qWaitForWindowActive(frame))
            return false;
        b = this->open(QStringLiteral("Home"));
        QCoreApplication::processEvents();
        return b != nullptr;
    }
    ~Desk()
    {
        if (frame) {
            // Nothing may keep the program open at the end of a test: an incomplete ZIP is abandoned.
            for (TPhoneBook *window : frame->findChildren<TPhoneBook *>())
                if (ui<ZipCodeEdit>(window, "edtZipCode")->revertible())
                    ui<ZipCodeEdit>(window, "edtZipCode")->revert();
            frame->close();
        }
    }
};
