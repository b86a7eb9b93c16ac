#pragma once
#include <QFile>
#include <QString>
#include <sys/stat.h>

// A file's identity for a cache: it is read again when one of these changes.
// A file replaced whole (written aside, then renamed over) is another inode,
// even within the clock's tick with the same size.
struct FileVersion {
    qint64 size = -1;  // -1: no such file
    qint64 modified = 0;  // nanoseconds since the epoch
    quint64 inode = 0;
    bool operator==(const FileVersion&) const = default;

    static FileVersion of(const QString& path) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return {};
        return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
    }
};
