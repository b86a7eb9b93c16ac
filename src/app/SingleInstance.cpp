#include "app/SingleInstance.h"

#include "app/AppLog.h"
#include "platform/TemporaryFolder.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int connectTimeoutMs = 1000;
const QByteArray showMessage = QByteArrayLiteral("show");
const QByteArray urlPrefix = QByteArrayLiteral("url ");

constexpr int retryPauseMs = 200;

// The folder of the lock and the socket, or the reason it is refused.
std::pair<QString, std::optional<QString>> runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return {runtime, std::nullopt};
    // Without a runtime folder: a private one of our own in the shared temporary
    // directory, where anyone could have made that name first.
    const QString own = QDir(TemporaryFolder::path()).filePath(QStringLiteral("orvalie-%1").arg(::getuid()));
    return {own, SingleInstance::checkPrivateFolder(own)};
}

}

SingleInstance::SingleInstance(const QString& identity, const QString& databasePath, QObject* parent)
    : QObject(parent), path_(socketPath(identity, databasePath)) {
    if (path_.isEmpty())
        problem_ = runtimeFolder().second.value_or(QString());
}

SingleInstance::~SingleInstance() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

std::optional<QString> SingleInstance::checkPrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("%1 : %2").arg(path, QString::fromLocal8Bit(::strerror(errno)));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return QStringLiteral("%1 : %2").arg(path, QString::fromLocal8Bit(::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 n'est pas un dossier").arg(path);
    if (info.st_uid != ::getuid())
        return QStringLiteral("%1 appartient à un autre utilisateur").arg(path);
    if ((info.st_mode & 07777) != 0700)
        return QStringLiteral("%1 a le mode %2 au lieu de 0700").arg(path).arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return std::nullopt;
}

QString SingleInstance::socketPath(const QString& identity, const QString& databasePath) {
    const auto [folder, refused] = runtimeFolder();
    if (refused)
        return {};
    const QString absolute = databasePath.isEmpty() ? QString() : QFileInfo(databasePath).absoluteFilePath();
    const QByteArray key = (identity + QChar(0x1F) + absolute).toUtf8();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    return QDir(folder).filePath(QStringLiteral("orvalie-%1.sock").arg(digest));
}

QString SingleInstance::lockPath() const {
    if (path_.isEmpty())
        return {};
    QString lock = path_;
    lock.chop(5);  // ".sock"
    return lock + QStringLiteral(".lock");
}

bool SingleInstance::tryLock() {
    if (lockFd_ >= 0)
        return true;
    const QByteArray native = QFile::encodeName(lockPath());
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = QStringLiteral("%1 : %2").arg(lockPath(), QString::fromLocal8Bit(::strerror(errno)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Kept open for the life of the process: closing it, or dying, releases the lock.
    lockFd_ = fd;
    return true;
}

SingleInstance::Claim SingleInstance::claim(const QByteArray& url, int patienceMs) {
    if (path_.isEmpty())
        return Claim::unsafe;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (tryLock())
            return Claim::first;
        // Refused here rather than by the running copy, which would not read it.
        if (url.size() > maxLinkBytes) {
            refusal_ = tooLongRefusal();
            return Claim::tooLong;
        }
        // Another copy holds the lock: it is alive, but may still be starting or busy.
        if (handOff(url))
            return Claim::handedOver;
        if (waited.elapsed() >= patienceMs)
            return Claim::unanswered;
        QThread::msleep(retryPauseMs);
    }
}

QString SingleInstance::tooLongRefusal() {
    return QStringLiteral("Lien trop long\u202f: %1 octets au plus").arg(maxLinkBytes);
}

QByteArray SingleInstance::encode(const QByteArray& url) {
    return url.isEmpty() ? showMessage : urlPrefix + url;
}

std::optional<SingleInstance::Request> SingleInstance::parse(const QByteArray& raw) {
    // The line's end is no part of the message: a link of exactly the bound is taken.
    const qsizetype size = raw.endsWith('\n') ? raw.size() - 1 : raw.size();
    if (size > maxMessageBytes)
        return std::nullopt;
    const QByteArray message = raw.trimmed();
    if (message == showMessage)
        return Request{};
    if (!message.startsWith(urlPrefix))
        return std::nullopt;
    const QString url = QString::fromUtf8(message.mid(urlPrefix.size()));
    // Only our own scheme is accepted; anything else could come from any local program.
    if (!url.startsWith(QLatin1String("orvalie:"), Qt::CaseInsensitive) || url.contains(QChar('\n')))
        return std::nullopt;
    return Request{url};
}

bool SingleInstance::handOff(const QByteArray& url) {
    refusal_.clear();
    if (path_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(encode(url) + '\n');
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return false;
    // The running copy answers once it has taken the request: "ok", followed by
    // a tab and the reason when it refused the link. The reason is one line.
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(connectTimeoutMs))
        answer += socket.readAll();
    answer += socket.readAll();
    socket.disconnectFromServer();
    if (!answer.startsWith("ok"))
        return false;
    const qsizetype tab = answer.indexOf('\t');
    if (tab >= 0)
        refusal_ = QString::fromUtf8(answer.mid(tab + 1)).trimmed();
    return true;
}

bool SingleInstance::listen() {
    if (server_)
        return server_->isListening();
    if (path_.isEmpty())
        return false;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // With the lock held, a socket left there belongs to a copy that ended.
    if (holdsLock())
        QLocalServer::removeServer(path_);
    if (server_->listen(path_))
        return true;
    qCCritical(logApp, "Instance unique impossible : %s", qUtf8Printable(server_->errorString()));
    return false;
}

bool SingleInstance::isListening() const { return server_ && server_->isListening(); }

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard)
                return;
            if (guard->property("refused").toBool()) {
                guard->readAll();
                return;
            }
            if (guard->bytesAvailable() > maxMessageBytes + 1) {
                // Answered, so the launch that sent it says why instead of
                // waiting for an answer; the rest is read and dropped until it
                // hangs up (closing on unread data could lose the answer).
                guard->setProperty("refused", true);
                guard->readAll();
                guard->write("ok\t" + tooLongRefusal().toUtf8() + '\n');
                guard->flush();
                return;
            }
            if (!guard->canReadLine())
                return;
            const auto request = parse(guard->readLine(maxMessageBytes + 2));
            QByteArray answer = request ? "ok" : "no";
            // A link carried out here is answered with its outcome.
            if (request && request->url && urlHandler_) {
                QString refused = urlHandler_(*request->url);
                if (!guard)
                    return;
                if (!refused.isEmpty())
                    answer += '\t' + refused.replace(QChar('\n'), QChar(' ')).toUtf8();
            }
            guard->write(answer + '\n');
            guard->flush();
            guard->disconnectFromServer();
            if (!request)
                return;
            if (request->url) {
                if (!urlHandler_)
                    Q_EMIT urlReceived(*request->url);
            } else {
                Q_EMIT activationRequested();
            }
        });
        // A client that says nothing is not kept forever.
        QTimer::singleShot(5000, socket, [guard] {
            if (guard)
                guard->abort();
        });
    }
}
