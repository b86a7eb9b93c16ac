#pragma once
#include <sqlite3.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <cstring>
#include <vector>

// Which threads write a database's files, and how many read-only connections
// have one open at once: while it lives, every connection that opens a file through
// SQLite's default file system (any thread, any connection) goes through it,
// and each write or sync of a main database file or of its log is noted with
// the thread that made it. Made before the connections it watches and
// destroyed after they closed.
class FileWrites {
public:
    enum class File { database, log };
    struct Write {
        File file;
        bool sync = false;  // a sync, not a write
        Qt::HANDLE thread = nullptr;
    };

    FileWrites() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "orvalie-file-writes";
        vfs_.szOsFile = int(sizeof(Watched)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FileWrites::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FileWrites() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // The writes (or syncs) of `file` made on `thread`, or on every other thread.
    int count(File file, bool sync, Qt::HANDLE thread, bool onThread = true) const {
        QMutexLocker lock(&mutex_);
        int n = 0;
        for (const Write& w : writes_)
            if (w.file == file && w.sync == sync && (w.thread == thread) == onThread)
                ++n;
        return n;
    }
    void clear() {
        QMutexLocker lock(&mutex_);
        writes_.clear();
        mostOpen_ = open_;
    }
    // From now on a write of a file whose name ends with `suffix` (one opened
    // after this call) waits until release() when another thread makes it: a
    // copy is held midway. The calling thread's own writes of such a file go
    // through and are counted (heldOnCaller()): a copy made where it should not
    // be still ends.
    void hold(const QByteArray& suffix) {
        QMutexLocker lock(&mutex_);
        heldSuffix_ = suffix;
        holder_ = QThread::currentThreadId();
        released_ = false;
    }
    // Whether a write waits, once one does or `bound` milliseconds have passed.
    bool waitHeld(int bound) { return waitAbove(held_, bound); }
    void release() {
        QMutexLocker lock(&mutex_);
        released_ = true;
        heldChanged_.wakeAll();
    }
    int heldOnCaller() const {
        QMutexLocker lock(&mutex_);
        return heldOnCaller_;
    }
    // Whether a checkpoint of a file opened after hold() was refused the
    // checkpoint lock (another connection's checkpoint held it), once one is
    // or `bound` milliseconds have passed.
    bool waitCheckpointRefused(int bound) { return waitAbove(checkpointsRefused_, bound); }

    // Main database files open read-only now, and at most since the last clear().
    int open() const {
        QMutexLocker lock(&mutex_);
        return open_;
    }
    int mostOpen() const {
        QMutexLocker lock(&mutex_);
        return mostOpen_;
    }

private:
    struct Watched {
        sqlite3_file base;
        FileWrites* owner;
        File kind;
        bool watched;
        bool counted;  // a main database file open read-only
        bool held;     // its name ends with the held suffix
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    void note(File file, bool sync) {
        QMutexLocker lock(&mutex_);
        writes_.push_back({file, sync, QThread::currentThreadId()});
    }

    void waitIfHeld() {
        QMutexLocker lock(&mutex_);
        if (QThread::currentThreadId() == holder_) {
            ++heldOnCaller_;
            return;
        }
        ++held_;
        heldChanged_.wakeAll();
        while (!released_)
            heldChanged_.wait(&mutex_);
        --held_;
    }

    // Whether `count` (one of the counts below) is above zero, once it is or
    // `bound` milliseconds have passed.
    bool waitAbove(const int& count, int bound) {
        QMutexLocker lock(&mutex_);
        const QDeadlineTimer deadline(bound);
        while (count == 0 && !deadline.hasExpired())
            heldChanged_.wait(&mutex_, deadline);
        return count > 0;
    }

    void checkpointRefused() {
        QMutexLocker lock(&mutex_);
        ++checkpointsRefused_;
        heldChanged_.wakeAll();
    }

    bool heldName(const char* name) const {
        QMutexLocker lock(&mutex_);
        return name && !heldSuffix_.isEmpty() && QByteArray(name).endsWith(heldSuffix_);
    }

    static Watched* of(sqlite3_file* f) { return reinterpret_cast<Watched*>(f); }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FileWrites*>(vfs->pAppData);
        Watched* w = of(file);
        w->owner = self;
        w->watched = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
        w->kind = (flags & SQLITE_OPEN_WAL) ? File::log : File::database;
        w->held = self->heldName(name);
        const int rc = self->base_->xOpen(self->base_, name, w->real(), flags, outFlags);
        w->counted = rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY);
        if (w->counted)
            self->opened(1);
        // SQLite closes a file whose methods are set, even after a failed open.
        w->base.pMethods = w->real()->pMethods ? &methods : nullptr;
        return rc;
    }

    void opened(int change) {
        QMutexLocker lock(&mutex_);
        open_ += change;
        mostOpen_ = std::max(mostOpen_, open_);
    }

    static int close(sqlite3_file* f) {
        if (of(f)->counted)
            of(f)->owner->opened(-1);
        return of(f)->real()->pMethods->xClose(of(f)->real());
    }
    static int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return of(f)->real()->pMethods->xRead(of(f)->real(), buffer, amount, offset);
    }
    static int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        Watched* w = of(f);
        if (w->held)
            w->owner->waitIfHeld();
        if (w->watched)
            w->owner->note(w->kind, false);
        return w->real()->pMethods->xWrite(w->real(), buffer, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return of(f)->real()->pMethods->xTruncate(of(f)->real(), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        Watched* w = of(f);
        if (w->watched)
            w->owner->note(w->kind, true);
        return w->real()->pMethods->xSync(w->real(), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
    }
    static int lock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xLock(of(f)->real(), level); }
    static int unlock(sqlite3_file* f, int level) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
    }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return of(f)->real()->pMethods->xShmMap(of(f)->real(), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        Watched* w = of(f);
        const int rc = w->real()->pMethods->xShmLock(w->real(), offset, n, flags);
        // The checkpoint lock is the second of the wal-index's locks.
        if (rc == SQLITE_BUSY && w->held && offset == 1 && flags == (SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE))
            w->owner->checkpointRefused();
        return rc;
    }
    static void shmBarrier(sqlite3_file* f) { of(f)->real()->pMethods->xShmBarrier(of(f)->real()); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), deleteFlag);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return of(f)->real()->pMethods->xFetch(of(f)->real(), offset, amount, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return of(f)->real()->pMethods->xUnfetch(of(f)->real(), offset, page);
    }

    // The unix files' methods are of version 3, as these.
    static inline const sqlite3_io_methods methods = {
        3,        &close,      &read,        &write,   &truncate,   &sync,     &fileSize,
        &lock,    &unlock,     &checkReservedLock,     &fileControl, &sectorSize, &deviceCharacteristics,
        &shmMap,  &shmLock,    &shmBarrier,  &shmUnmap, &fetch,     &unfetch};

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    mutable QMutex mutex_;
    std::vector<Write> writes_;
    int open_ = 0;
    int mostOpen_ = 0;
    QByteArray heldSuffix_;
    Qt::HANDLE holder_ = nullptr;
    bool released_ = false;
    int held_ = 0;  // writes waiting now
    int heldOnCaller_ = 0;
    int checkpointsRefused_ = 0;
    QWaitCondition heldChanged_;
};
