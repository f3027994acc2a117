#pragma once
// One program per user and database. A second start on the same database hands its files to the
// program already running there and ends; that program comes to the front and imports them as
// File > Import does. A start on another database is a program of its own.
//
// The two meet on a local socket in the user's runtime folder (private to the user), named after
// the user id and the database's canonical path. A lock file beside the socket lets one start at a
// time look for a running program or begin to listen, so that two starts at once never both listen.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QWidget;
class TMain;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &database, QObject *parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // The socket for the database and user: "" when the user has no private runtime folder.
    static QString serverPath(const QString &database, unsigned uid);

    enum class Start {
        First,      // no program runs on the database: this one does, and listens for later starts
        HandedOver, // the running program took the files: end with status 0
        Alone,      // neither could be done; this program runs on its own (its lock tells whether it can)
        NoAnswer    // a program runs on the database but did not take the files in time
    };
    Start start(const QStringList &files);

    // What the running program does with a start it is handed.
    struct Receiver {
        std::function<void()> toFront;
        std::function<bool()> busy; // a command or a dialog under way: the files wait for its end
        std::function<void(const QString &file)> takeFile;
    };
    // From now on the starts handed over are answered (those that waited meanwhile too) and their
    // files taken, one at a time whenever the program is not busy.
    void serve(Receiver receiver);
    // Files taken like handed ones: the program's own from its command line.
    void queue(const QStringList &files);

    // How long a start waits for the running program to take its files (a program showing a
    // message at its own start takes them when the user has answered it).
    static constexpr int kAnswerWaitMs = 5 * 60 * 1000;

private:
    void accept();
    void read(QLocalSocket *socket);
    void answer(QLocalSocket *socket, const QStringList &files);
    void deliver();

    QString m_database;
    QLocalServer *m_server;
    bool m_serving = false;
    Receiver m_receiver;
    std::vector<std::pair<QPointer<QLocalSocket>, QStringList>> m_waiting; // read before serve()
    std::deque<QString> m_files;
    bool m_delivering = false;
};

// Brings a window to the front: shown, not minimised, raised and active; under X11 through the
// window manager too, which otherwise may only mark a window of a program in the background.
void bringToFront(QWidget *window);

// The main window as the receiver of the starts handed over: it comes to the front, and each file is
// imported as File > Import does once no dialog, menu or sync is under way.
void serveMainWindow(SingleInstance &instance, TMain &main);
