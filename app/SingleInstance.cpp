#include "SingleInstance.h"
#include "Main.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// A start's request: this line, then each file's name percent-encoded on a line of its own, then
// an empty line. The answer is kAnswer once the running program has taken the files.
const QByteArray kGreeting = QByteArrayLiteral("ONDREVO 1\n");
const QByteArray kAnswer = QByteArrayLiteral("TAKEN\n");
// A request is refused beyond these, whoever sends it.
constexpr qint64 kLongestRequest = 1 << 20;
constexpr int kMostFiles = 1000;
constexpr int kConnectWaitMs = 2000;
// How often a file handed over waits for the command or dialog under way to end.
constexpr int kBusyRetryMs = 200;

QByteArray requestFor(const QStringList &files)
{
    QByteArray request = kGreeting;
    for (const QString &file : files)
        request += QFile::encodeName(file).toPercentEncoding() + '\n';
    return request + '\n';
}

// The files of a whole request; nullopt while it is incomplete, and an empty greeting for one that
// is not a request at all.
std::optional<QStringList> filesOf(const QByteArray &received, bool &refused)
{
    refused = false;
    if (!received.startsWith(kGreeting.left(std::min(received.size(), kGreeting.size())))) {
        refused = true;
        return std::nullopt;
    }
    if (!received.endsWith("\n\n") || received.size() < kGreeting.size() + 1)
        return std::nullopt;
    QStringList files;
    const QList<QByteArray> lines = received.mid(kGreeting.size()).split('\n');
    // The request ends in an empty line, which split() gives as two empty parts at the end.
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
        if (lines.at(i).isEmpty() || files.size() >= kMostFiles) {
            refused = true;
            return std::nullopt;
        }
        const QString file = QFile::decodeName(QByteArray::fromPercentEncoding(lines.at(i)));
        // The sender made each name absolute; anything else was not sent by a start of this program.
        if (!QDir::isAbsolutePath(file) || file.contains(QChar::Null)) {
            refused = true;
            return std::nullopt;
        }
        files << file;
    }
    return files;
}

// Only a program of the same user may hand files over: the socket's folder already keeps others
// out, and the peer's credentials say so once more.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
}

// Asks the window manager to activate the window as a pager or task bar does: such a request is
// honoured, where one from the program itself may only mark the window as wanting attention.
void activateThroughWindowManager(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    static constexpr char kAtomName[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kAtomName - 1, kAtomName), nullptr);
    if (!atom)
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom->atom;
    event.data.data32[0] = 2; // the source: a pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    free(atom); // NOLINT(cppcoreguidelines-no-malloc): xcb's replies are malloc'ed
    if (!screen)
        return;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

} // namespace

SingleInstance::SingleInstance(const QString &database, QObject *parent)
    : QObject(parent), m_database(database), m_server(new QLocalServer(this))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverPath(const QString &database, unsigned uid)
{
    // The runtime folder is the user's alone (Qt makes one of mode 0700 when the session has none
    // and refuses one that is not).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    // The same database by any name: its canonical path, or that of its folder while it is not made yet.
    const QFileInfo info(database);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        canonical =
            folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(uid));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QFile::encodeName(canonical));
    return runtime + QStringLiteral("/ondrevo-") + QString::fromLatin1(hash.result().toHex().left(32));
}

SingleInstance::Start SingleInstance::start(const QStringList &files)
{
    const QString path = serverPath(m_database, ::getuid());
    if (path.isEmpty())
        return Start::Alone;
    // A running program that goes away while it is asked is asked no more: this one then starts.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QLockFile starting(path + QStringLiteral(".starting"));
        if (!starting.tryLock(10000))
            return Start::Alone;
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(kConnectWaitMs)) {
            starting.unlock(); // the running program may take its time; other starts need not wait for it
            socket.write(requestFor(files));
            QByteArray answered;
            QElapsedTimer waited;
            waited.start();
            while (!answered.endsWith('\n') && answered.size() <= kAnswer.size()) {
                if (socket.bytesAvailable() == 0
                    && !socket.waitForReadyRead(int(std::max<qint64>(1, kAnswerWaitMs - waited.elapsed()))))
                    break;
                answered += socket.readAll();
            }
            if (answered == kAnswer)
                return Start::HandedOver;
            if (socket.state() == QLocalSocket::ConnectedState && waited.elapsed() >= kAnswerWaitMs)
                return Start::NoAnswer;
            continue; // gone before it answered
        }
        // Nobody answers: what a program that is gone left behind is removed, and this one listens.
        QLocalServer::removeServer(path);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server->listen(path))
            return Start::Alone;
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
        return Start::First;
    }
    return Start::Alone;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    if (socket->property("read").toBool())
        return; // one request a connection
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    bool refused = false;
    const std::optional<QStringList> files = filesOf(received, refused);
    if (refused || received.size() > kLongestRequest) {
        socket->abort();
        return;
    }
    if (!files) {
        socket->setProperty("received", received);
        return;
    }
    socket->setProperty("received", QVariant());
    socket->setProperty("read", true);
    if (m_serving)
        answer(socket, *files);
    else
        m_waiting.emplace_back(socket, *files);
}

void SingleInstance::answer(QLocalSocket *socket, const QStringList &files)
{
    queue(files);
    if (m_receiver.toFront)
        m_receiver.toFront();
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
}

void SingleInstance::serve(Receiver receiver)
{
    m_receiver = std::move(receiver);
    m_serving = true;
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto &[socket, files] : waiting)
        if (socket)
            answer(socket, files);
    deliver();
}

void SingleInstance::queue(const QStringList &files)
{
    for (const QString &file : files)
        m_files.push_back(file);
    if (m_serving)
        QTimer::singleShot(0, this, &SingleInstance::deliver);
}

void SingleInstance::deliver()
{
    // One file at a time: taking one shows questions and a summary, during which others may come.
    if (m_delivering || m_files.empty() || !m_receiver.takeFile)
        return;
    if (m_receiver.busy && m_receiver.busy()) {
        QTimer::singleShot(kBusyRetryMs, this, &SingleInstance::deliver);
        return;
    }
    m_delivering = true;
    const QString file = m_files.front();
    m_files.pop_front();
    m_receiver.takeFile(file);
    m_delivering = false;
    if (!m_files.empty())
        QTimer::singleShot(0, this, &SingleInstance::deliver);
}

void bringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    activateThroughWindowManager(window);
    // A dialog open in front of it keeps the focus.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

void serveMainWindow(SingleInstance &instance, TMain &main)
{
    instance.serve({[&main] { bringToFront(&main); },
                    [&main] {
                        return QApplication::activeModalWidget() || QApplication::activePopupWidget()
                            || main.syncRunning();
                    },
                    [&main](const QString &file) {
                        main.importFile(file);
                        // Its progress and questions have closed: the window with the book is in front.
                        bringToFront(&main);
                    }});
}
