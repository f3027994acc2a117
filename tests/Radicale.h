#pragma once
// A CardDAV server of our own for the tests: Radicale from Debian, started in a temporary folder
// on 127.0.0.1 and stopped by its PID; and curl, the second client that writes the same address book.
#include <QDir>
#include <QFile>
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
inline const QString kPassword = QStringLiteral("s3cret:pass");

// Radicale in a temporary folder, with one user in a plain htpasswd file.
class Radicale {
public:
    // tls: HTTPS with a self-signed certificate that no one trusts.
    explicit Radicale(const QString &folder, bool tls = false) : m_folder(folder), m_tls(tls)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        QDir().mkpath(m_folder);
        writeFile(m_folder + QStringLiteral("/users"), (kUser + QLatin1Char(':') + kPassword + QLatin1Char('\n')).toUtf8());
        writeFile(m_folder + QStringLiteral("/config"),
                  QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n%3[auth]\ntype = htpasswd\nhtpasswd_filename = %2/users\n"
                                 "htpasswd_encryption = plain\n[storage]\nfilesystem_folder = %2/collections\n"
                                 "[logging]\nlevel = warning\n")
                      .arg(m_port)
                      .arg(m_folder)
                      .arg(tls ? QStringLiteral("ssl = True\ncertificate = %1/cert.pem\nkey = %1/key.pem\n").arg(m_folder)
                               : QString())
                      .toUtf8());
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
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                kill();
        }
    }
    QString log() { return QString::fromUtf8(m_process.readAll()); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("%3://127.0.0.1:%1%2").arg(m_port).arg(path, m_tls ? QStringLiteral("https") : QStringLiteral("http")));
    }
    static void writeFile(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private:
    QString m_folder;
    bool m_tls = false;
    quint16 m_port = 0;
    QProcess m_process;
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
    p.closeWriteChannel();
    p.waitForFinished(30000);
    QByteArray all = p.readAllStandardOutput();
    const qsizetype cut = all.lastIndexOf('\n');
    if (out)
        *out = all.left(cut);
    return all.mid(cut + 1).toInt();
}

} // namespace radicale
