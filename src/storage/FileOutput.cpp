#include "storage/FileOutput.h"

#include "storage/Console.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOutput {

namespace {

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// The write, the flush to the disk and the close all report a full disk.
std::optional<QString> writeAndClose(int fd, const QByteArray& bytes, bool sync) {
    int failure = 0;
    if (!writeAll(fd, bytes))
        failure = errno;
    else if (sync && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        return Console::systemReason(failure);
    return std::nullopt;
}

}

std::optional<QString> write(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return Console::systemReason(errno);
        return writeAndClose(fd, bytes, false);
    }

    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return Console::systemReason(errno);
    // mkstemp makes the file private; the picture gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (std::optional<QString> failure = writeAndClose(fd, bytes, true)) {
        ::unlink(temporary.constData());
        return failure;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int failure = errno;
        ::unlink(temporary.constData());
        return Console::systemReason(failure);
    }
    return std::nullopt;
}

}
