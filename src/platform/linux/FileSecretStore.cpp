#include "platform/linux/FileSecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Service and key become one file name with no path in it.
QString safeName(const QString& text) {
    QString out;
    for (QChar c : text)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('.') || c == QLatin1Char('-')
                   ? c
                   : QLatin1Char('_');
    return out;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}

FileSecretStore::FileSecretStore(QString folder) : folder_(std::move(folder)) {}

QString FileSecretStore::defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Orvalie/secrets"));
}

QString FileSecretStore::path(const QString& service, const QString& key) const {
    return QDir(folder_).filePath(safeName(service) + QLatin1Char('.') + safeName(key));
}

QString FileSecretStore::location() const {
    return QCoreApplication::translate("SecretStore", "fichier réservé à l'utilisateur (%1)").arg(folder_);
}

std::optional<QByteArray> FileSecretStore::read(const QString& service, const QString& key, QString* error) {
    QFile file(path(service, key));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

bool FileSecretStore::write(const QString& service, const QString& key, const QByteArray& secret, QString* error) {
    const QByteArray folder = QFile::encodeName(folder_);
    if (!QDir().mkpath(folder_) || ::chmod(folder.constData(), S_IRWXU) != 0) {
        if (error)
            *error = systemError();
        return false;
    }
    const QByteArray target = QFile::encodeName(path(service, key));
    // mkstemp makes the file 0600 from the start: the secret is never readable by others,
    // and the rename puts it in place whole.
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        if (error)
            *error = systemError();
        return false;
    }
    qsizetype written = 0;
    while (written < secret.size()) {
        const ssize_t n = ::write(fd, secret.constData() + written, size_t(secret.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool complete = written == secret.size() && ::fsync(fd) == 0;
    const QString failure = complete ? QString() : systemError();
    ::close(fd);
    if (!complete || ::rename(temporary.constData(), target.constData()) != 0) {
        if (error)
            *error = complete ? systemError() : failure;
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool FileSecretStore::remove(const QString& service, const QString& key, QString* error) {
    QFile file(path(service, key));
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
