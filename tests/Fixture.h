#pragma once
// Shared test pieces: scripted messages, a database in a temporary directory, and a way to
// answer a modal dialog from inside its own event loop.
#include "store/Database.h"
#include "store/Messages.h"
#include "store/PhoneBookTables.h"
#include "store/Schema.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

class ScriptedMessages : public store::Messages {
public:
    struct Said {
        QString kind;
        QString text;
    };
    QList<Said> said;
    QList<bool> answers; // for yesNo and okCancel, in order; Yes/OK when none is left

    void information(const QString &text) override { said.append({QStringLiteral("info"), text}); }
    void error(const QString &text) override { said.append({QStringLiteral("error"), text}); }
    bool yesNo(const QString &text) override
    {
        said.append({QStringLiteral("yesNo"), text});
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    bool okCancel(const QString &text) override
    {
        said.append({QStringLiteral("okCancel"), text});
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Said &s : said)
            t << s.text;
        return t;
    }
    QString last() const { return said.isEmpty() ? QString() : said.last().text; }
    void clear() { said.clear(); }
};

// Runs fn on the next modal dialog once it is shown (the test goes on inside its exec()).
inline void whenModal(const std::function<void(QWidget *)> &fn, int tries = 300)
{
    QTimer::singleShot(10, [fn, tries] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible())
            fn(w);
        else if (tries > 0)
            whenModal(fn, tries - 1);
    });
}

// Runs SQL on a file with the standard sqlite3 tool, as someone who made the file elsewhere
// would (the program's own connection refuses writable_schema). Returns what the tool printed.
inline QString sqliteTool(const QString &path, const QString &sql, int *exitCode = nullptr)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        return QStringLiteral("no sqlite3 tool");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, {QStringLiteral("-batch"), path});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// SQL text as a quoted SQL string literal.
inline QString sqlText(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The file's contents as a hash, to show that something left it exactly as it was.
inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

struct TestDir {
    QTemporaryDir dir;
    QString appDir() const { return dir.path() + QLatin1Char('/'); }
    // A regular file: a path under it can never be created, also for root.
    QString regularFile(const QString &name) const
    {
        QFile file(appDir() + name);
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    }
    QString database() const { return appDir() + store::kDatabaseFile; }
};

// A phone book database with the fixed tables, made in a temporary directory.
struct TestDatabase : TestDir {
    store::Database db;
    TestDatabase()
    {
        if (!store::CreateDatabase(db, database()))
            qFatal("the test database could not be made");
    }

    void addBook(const QString &name) { store::createPhoneBook(db, name); }
    void addEntry(const QString &book, int id, const QString &last, const QString &first = QString(),
                  const QString &company = QString(), const QString &city = QString())
    {
        db.execute(QStringLiteral("INSERT INTO %1 (EntryID, LastName, FirstName, Company, City) VALUES (?1, ?2, ?3, ?4, ?5)")
                       .arg(store::quoteIdentifier(store::entryTable(book))),
                   {id, last, first, company, city.isNull() ? QVariant() : QVariant(city)});
    }
    void addNumber(const QString &book, int id, const QString &number, const QString &ext = QString(), int type = 1,
                   const QString &notes = QString())
    {
        db.execute(QStringLiteral("INSERT INTO %1 (EntryID, PhoneNumber, Extension, PhoneType, Notes) VALUES (?1, ?2, ?3, ?4, ?5)")
                       .arg(store::quoteIdentifier(store::numberTable(book))),
                   {id, number, ext.isNull() ? QString(QLatin1String("")) : ext, type, notes});
    }
    QString field(const QString &book, int id, const QString &column)
    {
        return db
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE EntryID = ?1")
                        .arg(store::quoteIdentifier(column), store::quoteIdentifier(store::entryTable(book))),
                    {id})
            .toString();
    }
    qint64 count(const QString &table, const QString &where = QString(), const std::vector<QVariant> &values = {})
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1%2")
                             .arg(store::quoteIdentifier(table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                         values)
            .toLongLong();
    }
};
