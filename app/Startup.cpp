#include "Startup.h"

#include "store/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace startup {

namespace {
// The folders that installed programs share: a user's data never goes there, even where the
// user (root) could write it.
bool sharedProgramFolder(const QString &programDir)
{
    const QString dir = QDir::cleanPath(programDir);
    for (const char *shared : {"/usr/bin", "/usr/local/bin", "/bin", "/usr/sbin", "/usr/local/sbin", "/sbin"})
        if (dir == QLatin1String(shared))
            return true;
    return false;
}
} // namespace

QString defaultDatabase(const QString &programDir)
{
    const QString beside = programDir + store::kDatabaseFile;
    if (QFileInfo::exists(beside) || QFileInfo(beside).isSymLink()
        || (QFileInfo(programDir).isWritable() && !sharedProgramFolder(programDir)))
        return beside;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data); // a folder that cannot be made is reported when the database cannot be created
    return QDir(data).filePath(store::kDatabaseFile);
}

Options parse(const QStringList &arguments, const QString &programDir)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ondrevo: an address and telephone book."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption database(QStringList{QStringLiteral("database"), QStringLiteral("d")},
                                      QStringLiteral("Open or create the database FILE instead of the usual one."),
                                      QStringLiteral("FILE"));
    parser.addOption(database);
    Options options;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        options.done = true;
        options.exitCode = 2;
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "Unexpected argument: %s\n%s", qPrintable(parser.positionalArguments().first()),
                     qPrintable(parser.helpText()));
        options.done = true;
        options.exitCode = 2;
        return options;
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        const QString text = parser.isSet(help) ? parser.helpText()
                                                : QCoreApplication::applicationName() + QLatin1Char(' ')
                                                      + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        std::fputs(qPrintable(text), stdout);
        options.done = true;
        return options;
    }
    options.database = parser.isSet(database) ? QFileInfo(parser.value(database)).absoluteFilePath()
                                              : defaultDatabase(programDir);
    return options;
}

} // namespace startup
