/*
 * Ties the life of a server to an object: the constructor settles the port, start() blocks until
 * that port accepts a connection or the attempt fails, and the destructor stops the child. A test
 * checks the result of start() before it uses url() or collection(). Process holds the port and
 * the child for Xandikos and HostileDav, which add only their command lines and folders; Radicale
 * has its own copy of that logic, with a configuration, optional TLS and a gentler stop. curl()
 * stands apart from these objects and sends the credentials that Radicale's users file holds.
 */
#pragma once
// CardDAV servers of our own for the tests, each started in a temporary folder on 127.0.0.1 and
// stopped by its PID: Radicale and Xandikos from Debian, and a hostile fake (hostile_dav.py); and
// curl, the second client that writes the same address book.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <csignal>

namespace radicale {

inline const QString kUser = QStringLiteral("ann");
// Holds a colon itself: the users file and curl's -u both end the user name at the first colon, so
// kUser must not contain one.
inline const QString kPassword = QStringLiteral("s3cret:pass");

// Radicale in a temporary folder, with one user in a plain htpasswd file.
class Radicale {
public:
    // tls: HTTPS with a self-signed certificate that no one trusts.
    explicit Radicale(const QString &folder, bool tls = false) : m_folder(folder), m_tls(tls)
    {
        // Port 0 lets the system choose a free port. The probe must be closed before start(), or
        // the server could not bind it. The number is kept for the object's life, so url() stays
        // the same after a restart.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        QDir().mkpath(m_folder);
        writeFile(m_folder + QStringLiteral("/users"), (kUser + QLatin1Char(':') + kPassword + QLatin1Char('\n')).toUtf8());
        // Each arg() fills the lowest marker left: the port %1, the folder both %2, the TLS lines
        // %3. %3 stands before [auth] so that those lines fall in the [server] section; without
        // TLS it becomes empty.
        writeFile(m_folder + QStringLiteral("/config"),
                  QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n%3[auth]\ntype = htpasswd\nhtpasswd_filename = %2/users\n"
                                 "htpasswd_encryption = plain\n[storage]\nfilesystem_folder = %2/collections\n"
                                 "[logging]\nlevel = warning\n")
                      .arg(m_port)
                      .arg(m_folder)
                      .arg(tls ? QStringLiteral("ssl = True\ncertificate = %1/cert.pem\nkey = %1/key.pem\n").arg(m_folder)
                               : QString())
                      .toUtf8());
        // execute() waits for openssl to end, so this is over before start() can run. -nodes
        // leaves the key without a passphrase, which nobody would be there to type.
        if (tls)
            QProcess::execute(QStringLiteral("openssl"),
                              {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                               QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                               QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), m_folder + QStringLiteral("/key.pem"),
                               QStringLiteral("-out"), m_folder + QStringLiteral("/cert.pem")});
    }
    ~Radicale() { stop(); }

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("radicale"));
        if (program.isEmpty())
            return false;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, {QStringLiteral("--config"), m_folder + QStringLiteral("/config")});
        if (!m_process.waitForStarted(10000))
            return false;
        // A started process is not yet listening, so the port is tried until it answers. A refused
        // connection fails at once, which makes about 10 s of pauses; at worst it is 200 × (100 +
        // 50) ms = 30 s.
        for (int i = 0; i < 200; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return false;
    }
    // Killed by its PID, as a crash would end it.
    void kill()
    {
        // Without a running child processId() is 0, and signal 9 to PID 0 would hit the test's own
        // process group.
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGKILL);
            // Waiting collects the dead child and sets the state to NotRunning, so start() may be
            // called again and a later stop() does nothing.
            m_process.waitForFinished(5000);
        }
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            // SIGTERM gives the server 5 s to end by itself; only then is it killed.
            if (!m_process.waitForFinished(5000))
                kill();
        }
    }
    // Reading empties the buffer: a second call returns only what was written since the first.
    QString log() { return QString::fromUtf8(m_process.readAll()); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("%3://127.0.0.1:%1%2").arg(m_port).arg(path, m_tls ? QStringLiteral("https") : QStringLiteral("http")));
    }
    static void writeFile(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        // On failure QVERIFY marks the test failed and leaves this function only; the caller runs
        // on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private:
    QString m_folder;
    bool m_tls = false;
    quint16 m_port = 0;
    QProcess m_process;
};

// A server run by a program on 127.0.0.1: started, waited for until it listens, stopped by its PID.
class Process {
public:
    Process()
    {
        // Chosen here, not in start(), because the derived classes put port() into the arguments
        // they pass to start().
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
    }
    ~Process() { stop(); }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    bool start(const QString &program, const QStringList &arguments)
    {
        // findExecutable() gives an empty string for a program that is not installed, so that case
        // ends here as false.
        if (program.isEmpty())
            return false;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(10000))
            return false;
        for (int i = 0; i < 200; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return false;
    }
    void stop()
    {
        // Killed at once, with no SIGTERM first, unlike Radicale::stop().
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }
    quint16 port() const { return m_port; }
    QString log() { return QString::fromUtf8(m_process.readAll()); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

private:
    quint16 m_port = 0;
    QProcess m_process;
};

// Xandikos serves one user without a password; its address book is /user/contacts/addressbook/.
class Xandikos : public Process {
public:
    explicit Xandikos(const QString &folder) : m_folder(folder) {}
    bool start()
    {
        // Hides the base's start() and does not override it, so call it on a Xandikos, not through
        // a Process reference.
        return Process::start(QStandardPaths::findExecutable(QStringLiteral("xandikos")),
                              {QStringLiteral("-d"), m_folder, QStringLiteral("--defaults"), QStringLiteral("-l"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port())});
    }
    QUrl collection() const { return url(QStringLiteral("/user/contacts/addressbook/")); }

private:
    QString m_folder;
};

// The hostile fake: its cards are files in the folder, its misbehaviour is a word in a file.
class HostileDav : public Process {
public:
    explicit HostileDav(const QString &folder) : m_folder(folder) { QDir().mkpath(folder + QStringLiteral("/cards")); }
    bool start()
    {
        const QString script = QFINDTESTDATA("hostile_dav.py");
        return Process::start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                              {script, QString::number(port()), m_folder});
    }
    QUrl collection() const { return url(QStringLiteral("/dav/book/")); }
    void set(const QString &file, const QString &text) const
    {
        // Replaces the whole file: a second call for the same file drops the earlier text.
        Radicale::writeFile(m_folder + QLatin1Char('/') + file, text.toUtf8());
    }
    void putCard(const QString &name, const QByteArray &text) const
    {
        // The bytes go in unconverted, so a card may hold invalid UTF-8.
        Radicale::writeFile(m_folder + QStringLiteral("/cards/") + name, text);
    }
    void removeCard(const QString &name) const { QFile::remove(m_folder + QStringLiteral("/cards/") + name); }
    QByteArray card(const QString &name) const
    {
        QFile f(m_folder + QStringLiteral("/cards/") + name);
        // A missing card and an empty one both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int cardCount() const { return int(QDir(m_folder + QStringLiteral("/cards")).entryList(QDir::Files).size()); }
    // Every request it was sent: method, path, host, whether it carried credentials.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> all;
        QFile f(m_folder + QStringLiteral("/requests.log"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    all << QJsonDocument::fromJson(line).object();
        return all;
    }

private:
    QString m_folder;
};

// The other client: curl, as any other program would write the address book.
inline int curl(const QStringList &args, QByteArray *out = nullptr, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("-"),
                                                 QStringLiteral("-w"), QStringLiteral("\n%{http_code}"),
                                                 QStringLiteral("-u"), kUser + QLatin1Char(':') + kPassword}
                                         + args);
    p.write(input);
    // Ends curl's standard input; a call whose arguments read the body from there would otherwise
    // wait for more.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    QByteArray all = p.readAllStandardOutput();
    // The status follows the last newline, so newlines in the body do no harm: "a\nb\n207" is cut
    // at 3 into "a\nb" and 207. With no output at all cut is -1 and the result is 0.
    const qsizetype cut = all.lastIndexOf('\n');
    if (out)
        *out = all.left(cut);
    return all.mid(cut + 1).toInt();
}

} // namespace radicale
