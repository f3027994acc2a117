// The program in German: menus and messages under a German locale, and a translation that is
// complete and in step with the sources, so that a new text left untranslated fails here.
#include "AppFixture.h"
#include "WholeTexts.h"
#include "app/Translations.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The locale comes from the environment, as a user's session sets it.
        QVERIFY(QLocale::system().uiLanguages().contains(QStringLiteral("de")));
        startup::loadTranslations(QLocale::system());
    }

    // German words are longer: the windows grow for them as for a larger font.
    void germanTextsShowWhole_data()
    {
        QTest::addColumn<double>("points");
        QTest::addRow("platform font") << 0.0;
        QTest::addRow("14 pt") << 14.0;
    }

    void germanTextsShowWhole()
    {
        QFETCH(double, points);
        wholetexts::checkWholeTexts(points);
    }

    void menusAndMessagesInGerman()
    {
        AppFixture f;
        f.t.addBook(QStringLiteral("Privat"));
        TMain &m = f.start();
        QStringList titles;
        for (QAction *a : m.menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        QCOMPARE(titles.first(), QStringLiteral("&Datei"));
        QVERIFY(titles.contains(QStringLiteral("&Hilfe")));
        QCOMPARE(m.findChild<QAction *>(QStringLiteral("New1"))->text(), QStringLiteral("&Neues Telefonbuch"));
        QVERIFY(m.findChild<QLabel *>(QStringLiteral("lblEmptyHint"))
                    ->text()
                    .startsWith(QStringLiteral("Kein Telefonbuch ist geöffnet.")));

        // A message: copying needs a second phone book.
        QCOMPARE(f.open(QStringLiteral("Privat"))->windowTitle(), QStringLiteral("Telefonbuch Privat"));
        m.findChild<QAction *>(QStringLiteral("Copy2"))->trigger();
        QCOMPARE(f.messages.said.size(), 1);
        QCOMPARE(f.messages.said.first().text,
                 QStringLiteral("Es gibt keine anderen Tabellen, die ein KOPIEREN erlauben!"));

        // A message whose text is made in a dialog's own file: translated when said, not at start.
        whenModal([](QWidget *w) {
            QTest::keyClick(w, Qt::Key_Return); // OK with the name box empty
            w->close();
        });
        m.findChild<QAction *>(QStringLiteral("New1"))->trigger();
        QCOMPARE(f.messages.said.size(), 2);
        QCOMPARE(f.messages.said.last().text, QStringLiteral("Sie haben keinen Namen für das Telefonbuch eingegeben."));
    }

    void qtsOwnTextsInGerman()
    {
        // Qt's own dialogs and buttons speak the same language.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    void everyTextTranslated()
    {
        QFile ts(QStringLiteral(ONDREVO_TS));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        QString source;
        int messages = 0;
        QStringList unfinished;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                if (!type.isEmpty() || xml.readElementText().isEmpty())
                    unfinished << QStringLiteral("%1 (%2)").arg(source,
                                                                type.isEmpty() ? QStringLiteral("empty") : type);
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 0);
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(QLatin1Char('\n'))));
    }

    void translationInStepWithSources()
    {
        // lupdate, run as the build runs it, finds nothing to add to the .ts or take away from it.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("ondrevo_de.ts"));
        QVERIFY(QFile::copy(QStringLiteral(ONDREVO_TS), copy));
        QStringList arguments = {QStringLiteral("-locations"),   QStringLiteral("none"),
                                 QStringLiteral("-no-obsolete"), QStringLiteral("-no-ui-lines"),
                                 QStringLiteral("-extensions"),  QStringLiteral("cpp,h"),
                                 QStringLiteral("-I"),           QStringLiteral(ONDREVO_SOURCE_DIR)};
        for (const QString &folder : QStringLiteral(ONDREVO_TRANSLATED_FOLDERS).split(QLatin1Char(' ')))
            arguments << QStringLiteral(ONDREVO_SOURCE_DIR "/") + folder;
        arguments << QStringLiteral("-ts") << copy;
        QProcess lupdate;
        lupdate.start(QStringLiteral(ONDREVO_LUPDATE), arguments);
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        QFile original(QStringLiteral(ONDREVO_TS)), updated(copy);
        QVERIFY(original.open(QIODevice::ReadOnly) && updated.open(QIODevice::ReadOnly));
        QVERIFY2(original.readAll() == updated.readAll(),
                 "translations/ondrevo_de.ts is not in step with the sources: build the target update_translations, "
                 "translate what it adds and commit the file");
    }
};

int main(int argc, char *argv[])
{
    // Before the application reads the locale.
    qputenv("LANGUAGE", "de");
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
