#include "app/Main.h"
#include "store/FieldValues.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "Ondrevo needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY "
                             "are not set). Start it from a desktop session, or under Xvfb.\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondrevo"));
    TMain main(store::ExtractPathPart(QCoreApplication::applicationFilePath(), true));
    if (!main.started())
        return 1;
    main.show();
    return app.exec();
}
