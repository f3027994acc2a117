#pragma once
// Whether the windows show their texts whole: the main window with a book, the catalogue
// dialogs, the number dialog and the preview, at a given desktop font, in the language loaded.
#include "AppFixture.h"
#include "app/CatalogueDialogs.h"
#include "phonebook/OpenTable.h"
#include "phones/AddPhoneDlg.h"
#include "transfer/TaggedRecChanges.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>

namespace wholetexts {
// The texts of a window that do not show whole: cut by their own width, by the window's edge, or
// hidden under the control after them on their row; and a caption wider than the window.
inline QStringList cutTexts(QWidget *w)
{
    QStringList found;
    const auto children = w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto *child : children) {
        if (!(qobject_cast<QLabel *>(child) || qobject_cast<QAbstractButton *>(child)) || !child->isVisible())
            continue;
        const QRect text(child->pos(), QSize(child->sizeHint().width(), child->height()));
        bool cut = child->width() < child->sizeHint().width() || child->geometry().right() >= w->width();
        for (auto *other : children)
            if (other != child && other->isVisible() && !qobject_cast<QLabel *>(other)
                && other->geometry().left() > text.left() && other->geometry().intersects(text))
                cut = true;
        if (cut)
            found << child->objectName() + QLatin1Char('/')
                    + (qobject_cast<QLabel *>(child) ? qobject_cast<QLabel *>(child)->text()
                                                     : qobject_cast<QAbstractButton *>(child)->text())
                    + QLatin1Char('@') + w->objectName();
    }
    if (w->isWindow() && w->width() <= QFontMetrics(QApplication::font()).horizontalAdvance(w->windowTitle()))
        found << QStringLiteral("caption@") + w->objectName();
    return found;
}

// On a busy X server the window manager's size and the layout come a moment after the window
// shows: a text that stays cut is a fault, one being laid out is not. With ONDREVO_SCREENSHOTS
// naming a folder, the window is also saved there as a picture to be looked at.
inline QStringList settledCutTexts(QWidget *w)
{
    QStringList found = cutTexts(w);
    for (QDeadlineTimer settled(5000); !found.isEmpty() && !settled.hasExpired(); found = cutTexts(w))
        QTest::qWait(20);
    if (const QString folder = qEnvironmentVariable("ONDREVO_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        QWidget *shown = w->window();
        const QString name =
            QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(QTest::currentDataTag()), w->objectName());
        if (!shown->grab().save(QString(name).replace(QLatin1Char(' '), QLatin1Char('-'))))
            qWarning("Could not save %s", qPrintable(name));
    }
    return found;
}


// With points 0 the platform's font, for which the places were made: then the book window keeps
// them exactly.
inline void checkWholeTexts(double points)
{
    const QFont before = QApplication::font();
    auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    if (points > 0) {
        QFont large = before;
        large.setPointSizeF(points);
        QApplication::setFont(large);
    }
    AppFixture f;
    f.t.addBook(QStringLiteral("Home"));
    f.t.addEntry(QStringLiteral("Home"), 1, QStringLiteral("Adams"), QStringLiteral("Abigail"),
                 QStringLiteral("Braintree Farm"), QStringLiteral("Quincy"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("6175551234"), QStringLiteral("12"), 1,
                  QStringLiteral("farm office"));
    f.t.addNumber(QStringLiteral("Home"), 1, QStringLiteral("+442079460958"), QString(), 2);
    TMain &m = f.start();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    TPhoneBook *book = f.open(QStringLiteral("Home"));
    QVERIFY(book);
    QVERIFY(QTest::qWaitForWindowExposed(book));
    if (points == 0)
        QCOMPARE(book->size(), QSize(600, 345)); // the places as they were made, at the font they were made for
    QStringList cut = settledCutTexts(book);
    // The toolbar's captions, in their small font, within their buttons.
    for (auto *button : m.findChild<QWidget *>(QStringLiteral("Panel1"))->findChildren<QToolButton *>())
        if (button->isVisible()
            && QFontMetrics(button->font()).horizontalAdvance(button->text()) > button->width() - 4)
            cut << button->objectName() + QLatin1Char('/') + button->text() + QStringLiteral("@Main");
    for (QDialog *d : std::initializer_list<QDialog *>{
             ui<TNewPhoneBookDlg>(&m, "NewPhoneBookDlg"), ui<TOpenTable>(&m, "OpenTable"),
             ui<TTaggedRecChanges>(&m, "TaggedRecChanges"), ui<TAddPhoneDlg>(&m, "AddPhoneDlg")}) {
        whenModal([&cut](QWidget *w) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            cut << settledCutTexts(w);
            w->close();
        });
        d->exec();
    }
    // The preview's toolbar shows every command, none pushed into an overflow menu.
    QVERIFY(person::activate(book));
    bool previewed = false;
    whenModal([&](QWidget *w) {
        auto close = qScopeGuard([w] { w->close(); });
        QVERIFY(QTest::qWaitForWindowExposed(w));
        previewed = w->objectName() == QLatin1String("ReportPreview");
        settledCutTexts(w); // its toolbar is judged below
        // Unless the screen itself is narrower than the toolbar.
        const auto *bar = w->findChild<QWidget *>(QStringLiteral("PreviewBar"));
        QVERIFY(bar);
        if (bar->sizeHint().width() > w->screen()->availableGeometry().width() * 9 / 10)
            return;
        const auto *more = w->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            !more || !more->isVisible(),
            qPrintable(
                QStringLiteral("toolbar %1 wide in a preview %2 wide").arg(bar->sizeHint().width()).arg(w->width())),
            5000);
    });
    m.Print1Click();
    QVERIFY(previewed);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(", "))));
}
} // namespace wholetexts
