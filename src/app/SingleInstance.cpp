#include "app/SingleInstance.h"

#include "app/AppLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <unistd.h>

namespace {

constexpr int connectTimeoutMs = 1000;
const QByteArray showMessage = QByteArrayLiteral("show");
const QByteArray urlPrefix = QByteArrayLiteral("url ");

QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    // Without a runtime folder: a private one of our own in the temporary directory.
    const QString own = QDir::temp().filePath(QStringLiteral("orvalie-%1").arg(::getuid()));
    QDir().mkpath(own);
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return own;
}

}

SingleInstance::SingleInstance(const QString& identity, const QString& databasePath, QObject* parent)
    : QObject(parent), path_(socketPath(identity, databasePath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath(const QString& identity, const QString& databasePath) {
    const QString absolute = databasePath.isEmpty() ? QString() : QFileInfo(databasePath).absoluteFilePath();
    const QByteArray key = (identity + QChar(0x1F) + absolute).toUtf8();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    return QDir(runtimeFolder()).filePath(QStringLiteral("orvalie-%1.sock").arg(digest));
}

QByteArray SingleInstance::encode(const QString& url) {
    return url.isEmpty() ? showMessage : urlPrefix + url.toUtf8();
}

std::optional<SingleInstance::Request> SingleInstance::parse(const QByteArray& raw) {
    if (raw.size() > maxMessageBytes)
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

bool SingleInstance::handOff(const QString& url) const {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(encode(url) + '\n');
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return false;
    // The running copy answers once it has taken the request.
    const bool answered = socket.waitForReadyRead(connectTimeoutMs) && socket.readAll().startsWith("ok");
    socket.disconnectFromServer();
    return answered;
}

bool SingleInstance::listen() {
    if (server_)
        return server_->isListening();
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (server_->listen(path_))
        return true;
    // Nobody answered the hand-off, so a socket left there belongs to a copy that ended.
    if (server_->serverError() == QAbstractSocket::AddressInUseError && QLocalServer::removeServer(path_) &&
        server_->listen(path_))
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
            if (guard->bytesAvailable() > maxMessageBytes + 1) {
                guard->abort();
                return;
            }
            if (!guard->canReadLine())
                return;
            const auto request = parse(guard->readLine(maxMessageBytes + 2));
            guard->write(request ? "ok\n" : "no\n");
            guard->flush();
            guard->disconnectFromServer();
            if (!request)
                return;
            if (request->url)
                Q_EMIT urlReceived(*request->url);
            else
                Q_EMIT activationRequested();
        });
        // A client that says nothing is not kept forever.
        QTimer::singleShot(5000, socket, [guard] {
            if (guard)
                guard->abort();
        });
    }
}
