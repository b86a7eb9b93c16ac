#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;

// One running copy per identity and database. The copy that holds an flock on a
// lock file keyed by identity and database is the running one; the kernel drops
// the lock when that process ends, however it ends, so no time-out ever decides.
// The running copy listens on a user-only local socket that only carries the
// hand-over: a later launch sends its request there and ends. The key includes
// the database path, so a test or a development build with its own ORVALIE_DB
// never reaches the user's running program.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // The longest link taken, in bytes as received: no argument of a command line
    // is longer on Linux (MAX_ARG_STRLEN, 128 KiB with its ending zero, so 131 071
    // bytes), so a link given to a launch fits, however long its note or invalid
    // its bytes. The running copy reads no more than this.
    static constexpr int maxLinkBytes = 128 * 1024;
    // "url " and the link.
    static constexpr int maxMessageBytes = 4 + maxLinkBytes;

    SingleInstance(const QString& identity, const QString& databasePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        first,       // the lock is ours, held until this process ends
        handedOver,  // a running copy took the request
        unanswered,  // a running copy holds the lock but did not answer in time
        tooLong,     // a running copy holds the lock; the link, longer than it takes, was not sent
        unsafe,      // no private folder for the lock and the socket
    };
    // How long a later launch keeps trying to reach a running copy that is busy.
    static constexpr int defaultPatienceMs = 15000;
    // Takes the lock, or else hands the request over to the copy holding it,
    // retrying while that copy is busy or still starting. `url` is the link's
    // bytes as the command line gave them: they are counted and sent as they are.
    Claim claim(const QByteArray& url = {}, int patienceMs = defaultPatienceMs);
    bool holdsLock() const { return lockFd_ >= 0; }
    // Why the folder was refused, for the message.
    QString problem() const { return problem_; }
    QString lockPath() const;

    // A folder fit for the lock and the socket: created when missing (mode 0700),
    // then refused unless it is a real folder (no link) of this user, closed to others.
    // Returns what is wrong, or nothing.
    static std::optional<QString> checkPrivateFolder(const QString& path);

    // The socket's path: $XDG_RUNTIME_DIR (else the private folder orvalie-<uid> in
    // the temporary directory) / "orvalie-" + a hash of identity and database path;
    // empty when that private folder is refused.
    QString socketPath() const { return path_; }
    static QString socketPath(const QString& identity, const QString& databasePath);

    // Sends the request to a running copy: true when one took it (this process
    // then ends). `url` is an "orvalie:" address, or empty to bring the window forward.
    // When the running copy refused the link, refusal() says why.
    bool handOff(const QByteArray& url = {});
    // Why the running copy refused the last link handed over; empty when it took it.
    QString refusal() const { return refusal_; }
    // The refusal of a link longer than maxLinkBytes.
    static QString tooLongRefusal();
    // Carries out a link as it arrives and returns why it was refused (empty when
    // carried out), so the launch that sent it can say so. Without one, links
    // are only signalled.
    void setUrlHandler(std::function<QString(const QString& url)> handler) { urlHandler_ = std::move(handler); }
    // Becomes the running copy; false when the socket cannot be made. Only the
    // holder of the lock replaces a socket left behind by a copy that ended.
    bool listen();
    bool isListening() const;

    // What a message asks: none when it is not a request (not "show", or a URL
    // that is not an "orvalie:" address, or longer than maxMessageBytes, its
    // line's end not counted).
    struct Request {
        std::optional<QString> url;  // none: bring the main window forward
    };
    static std::optional<Request> parse(const QByteArray& message);
    static QByteArray encode(const QByteArray& url);

Q_SIGNALS:
    void activationRequested();
    void urlReceived(const QString& url);

private:
    void accept();
    bool tryLock();

    QString path_;
    QString problem_;
    QString refusal_;
    std::function<QString(const QString&)> urlHandler_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;
};
