#include "app/Main.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/Translations.h"
#include "store/FieldValues.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
void nameTheProgram()
{
    // No organisation name: the data folder is then ~/.local/share/Ondrevo itself.
    QCoreApplication::setApplicationName(QStringLiteral("Ondrevo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1"));
}
} // namespace

int main(int argc, char *argv[])
{
    startup::keepFilesPrivate();
    startup::Options options;
    {
        // The command line is read before any window system is needed: --help and --version
        // answer without a display.
        QCoreApplication core(argc, argv);
        nameTheProgram();
        startup::loadTranslations(QLocale::system());
        options = startup::parse(QCoreApplication::arguments(),
                                 store::ExtractPathPart(QCoreApplication::applicationFilePath(), true));
        // Import and export for scripts and backups need no display.
        if (!options.done && options.windowless())
            return startup::runWindowless(options);
    }
    if (options.done)
        return options.exitCode;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "Ondrevo needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY "
                             "are not set). Start it from a desktop session, or under Xvfb.\n");
        return 2;
    }
    QApplication app(argc, argv);
    nameTheProgram();
    startup::loadTranslations(QLocale::system());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ondrevo.Ondrevo"));
    // A program already running on the database takes this start's files and comes to the front.
    SingleInstance instance(options.database);
    switch (instance.start(options.files)) {
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::NoAnswer:
        std::fprintf(stderr, "Ondrevo is running on %s but did not take the files in time.\n",
                     qPrintable(options.database));
        return 1;
    case SingleInstance::Start::First:
    case SingleInstance::Start::Alone:
        break;
    }
    const QFileInfo database(options.database);
    TMain main(database.absolutePath() + QLatin1Char('/'), nullptr, nullptr, database.fileName());
    if (!main.started())
        return 1;
    main.restoreSettings();
    main.show();
    instance.queue(options.files);
    serveMainWindow(instance, main);
    return app.exec();
}
