/*
 * Puts a layer between SQLite and the platform's default VFS that can refuse a chosen write,
 * truncate, sync or delete, or end the process there. After install() has registered it as the
 * default, xOpen wraps each file opened through it in a File, and the calls on that file are
 * passed on to the real one. The four calls that change something first go through event(), which
 * counts them and decides by the mode and target that arm() stored. One set of counters serves all
 * files, so an event number is a position in the whole process's sequence, not in one file's.
 */
#include "FaultVfs.h"

#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace faultvfs {

namespace {
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
Mode g_mode = Mode::Off;
bool g_counting = false;
int g_target = 0;
int g_events = 0;
int g_failures = 0;

// SQLite reserves szOsFile bytes and hands them over as a sqlite3_file, which real() casts back to
// File; so base must stay the first member. The real file lives in a block of its own, made in
// xOpen and freed in xClose.
struct File {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

// Counts one event; returns the error to give instead of doing it, or SQLITE_OK.
int event(int failure)
{
    if (!g_counting)
        return SQLITE_OK;
    ++g_events;
    if (g_mode == Mode::Off)
        return SQLITE_OK;
    // With target 3, Crash and FailOnce act on event 3 alone, while FailFrom and Full act on 3, 4,
    // 5 and so on. Counting starts at 1, so target 0 is not reached by the first two but covers
    // everything under the last two.
    const bool hit = g_events == g_target || ((g_mode == Mode::FailFrom || g_mode == Mode::Full) && g_events >= g_target);
    if (!hit)
        return SQLITE_OK;
    // _exit runs no destructors and no exit handlers, so no rollback tidies up: the files stay as
    // they were just before this event, which is itself not carried out.
    if (g_mode == Mode::Crash)
        _exit(kCrashExitCode);
    ++g_failures;
    return g_mode == Mode::Full ? SQLITE_FULL : failure;
}

int xClose(sqlite3_file *f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}
int xRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int xWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    if (const int rc = event(SQLITE_IOERR_WRITE))
        return rc;
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (const int rc = event(SQLITE_IOERR_TRUNCATE))
        return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file *f, int flags)
{
    if (const int rc = event(SQLITE_IOERR_FSYNC))
        return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    file->real = static_cast<sqlite3_file *>(sqlite3_malloc(g_real->szOsFile));
    std::memset(file->real, 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // Only the version-1 methods: the rollback journal needs no shared memory.
    file->base.pMethods = file->real->pMethods ? &g_methods : nullptr;
    // After a failed open SQLite still calls xClose if pMethods is set, and xClose then frees the
    // block. Only when it is null does nobody else free it.
    if (rc != SQLITE_OK && !file->real->pMethods) {
        sqlite3_free(file->real);
        file->real = nullptr;
        file->base.pMethods = nullptr;
    }
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    if (const int rc = event(SQLITE_IOERR_DELETE))
        return rc;
    return g_real->xDelete(g_real, name, syncDir);
}
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out) { return g_real->xFullPathname(g_real, name, n, out); }
int xRandomness(sqlite3_vfs *, int n, char *out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs *, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs *, double *t) { return g_real->xCurrentTime(g_real, t); }
int xGetLastError(sqlite3_vfs *, int n, char *out) { return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0; }
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) { return g_real->xCurrentTimeInt64(g_real, t); }
} // namespace

void install()
{
    // A second call would find this VFS as the default and forward to itself without end.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    std::memset(&g_methods, 0, sizeof g_methods);
    g_methods.iVersion = 1;
    g_methods.xClose = xClose;
    g_methods.xRead = xRead;
    g_methods.xWrite = xWrite;
    g_methods.xTruncate = xTruncate;
    g_methods.xSync = xSync;
    g_methods.xFileSize = xFileSize;
    g_methods.xLock = xLock;
    g_methods.xUnlock = xUnlock;
    g_methods.xCheckReservedLock = xCheckReservedLock;
    g_methods.xFileControl = xFileControl;
    g_methods.xSectorSize = xSectorSize;
    g_methods.xDeviceCharacteristics = xDeviceCharacteristics;
    std::memset(&g_vfs, 0, sizeof g_vfs);
    // Version 2 is the first whose xCurrentTimeInt64 SQLite looks at.
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = int(sizeof(File));
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "faultvfs";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 1);
}

void arm(Mode mode, int event)
{
    g_mode = mode;
    g_counting = true;
    g_target = event;
    g_events = 0;
    g_failures = 0;
}

void disarm()
{
    // The counters are left alone, so events() and failures() can still be read afterwards.
    g_mode = Mode::Off;
    g_counting = false;
}
int events() { return g_events; }
int failures() { return g_failures; }

} // namespace faultvfs
