#include "OwnerLock.h"

#include "DbError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {
// The byte locked: in the page SQLite keeps free for its own locks (which use the 512 bytes from
// 1 GiB on), past those, so that the lock never meets SQLite's, nor the sqlite3 tool's.
constexpr off_t kOwnerByte = 0x40000000 + 0x800;

// The locks of this process, for Pack and Repair to move to the file that takes the database's
// place. The program has one thread that touches them.
std::vector<OwnerLock *> &heldLocks()
{
    static std::vector<OwnerLock *> held;
    return held;
}

QString strerrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A descriptor of a regular file, for reading and writing; -1 with errno otherwise. Never opens
// anything else: a device or a FIFO in the database's place is reported when it is opened.
int openForLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// An advisory lock of the open file description: unlike a lock of the process, closing another
// descriptor of the file (SQLite's, or a second connection's) does not let it go.
bool lockByte(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kOwnerByte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}
} // namespace

OwnerLock::OwnerLock() = default;

OwnerLock::~OwnerLock() { release(); }

bool OwnerLock::take(const QString &path)
{
    release();
    m_path = path;
    m_holder.clear();
    const QString real = QFileInfo(path).canonicalFilePath();
    m_side = std::make_unique<QLockFile>((real.isEmpty() ? path : real) + QStringLiteral(".lock"));
    m_side->setStaleLockTime(0);
    if (!m_side->tryLock(0)) {
        if (m_side->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, app;
            if (m_side->getLockInfo(&pid, &host, &app))
                m_holder = QStringLiteral(" (%1, process %2 on %3)")
                               .arg(app.isEmpty() ? QStringLiteral("unknown program") : app)
                               .arg(pid)
                               .arg(host.isEmpty() ? QStringLiteral("an unknown computer") : host);
            m_side.reset();
            return false;
        }
        m_side.reset(); // no lock file can be made here
    }
    if (!lockFile()) {
        release();
        return false;
    }
    return true;
}

bool OwnerLock::holdFile() { return m_fd >= 0 || lockFile(); }

bool OwnerLock::lockFile()
{
    const int fd = openForLock(m_path);
    if (fd < 0)
        return true; // not made yet, or not writable: nothing can change it through this program
    if (!lockByte(fd)) {
        const int error = errno;
        ::close(fd);
        // A file system without such locks leaves the lock file alone to keep the file.
        return error != EAGAIN && error != EACCES;
    }
    m_fd = fd;
    heldLocks().push_back(this);
    return true;
}

void OwnerLock::forgetFile()
{
    if (m_fd < 0)
        return;
    std::erase(heldLocks(), this);
    ::close(m_fd);
    m_fd = -1;
}

void OwnerLock::release()
{
    forgetFile();
    m_side.reset(); // unlocks and removes the lock file
}

QString OwnerLock::refusal() const
{
    return QCoreApplication::translate("OwnerLock",
                                       "The Phone Book database %1 is in use by another running program%2. "
                                       "Only one program at a time can use it: close the other one first. "
                                       "This program ends now and leaves the file as it is.")
        .arg(m_path, m_holder);
}

OwnerLock::Handover::Handover(const QString &current, const QString &replacement)
{
    struct stat now {};
    if (::stat(QFile::encodeName(current).constData(), &now) != 0)
        return; // nothing at the name, so nothing of it is held
    for (OwnerLock *owner : heldLocks()) {
        struct stat held {};
        if (::fstat(owner->m_fd, &held) != 0 || held.st_dev != now.st_dev || held.st_ino != now.st_ino)
            continue;
        const int fd = openForLock(replacement);
        const int error = errno;
        if (fd < 0 || !lockByte(fd)) {
            const QString cause = strerrorText(fd < 0 ? error : errno);
            if (fd >= 0)
                ::close(fd);
            for (const auto &taken : m_taken)
                ::close(taken.second);
            throw DbError(QCoreApplication::translate("OwnerLock", "Cannot lock the new copy of the database %1: %2")
                              .arg(replacement, cause));
        }
        m_taken.emplace_back(owner, fd);
    }
}

OwnerLock::Handover::~Handover()
{
    for (const auto &taken : m_taken)
        ::close(taken.second);
}

void OwnerLock::Handover::commit()
{
    for (const auto &[owner, fd] : m_taken) {
        ::close(owner->m_fd);
        owner->m_fd = fd;
    }
    m_taken.clear();
}

} // namespace store
