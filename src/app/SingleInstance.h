#pragma once
#include <QObject>
#include <QString>
#include <optional>

class QLocalServer;

// One running copy per identity and database: the first launch listens on a
// user-only local socket, a later one hands its request over and ends. The key
// includes the database path, so a test or a development build with its own
// ORVALIE_DB never reaches the user's running program.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // Messages longer than this are dropped unread.
    static constexpr int maxMessageBytes = 4096;

    SingleInstance(const QString& identity, const QString& databasePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path: $XDG_RUNTIME_DIR (else a private folder in the temporary
    // directory) / "orvalie-" + a hash of identity and database path.
    QString socketPath() const { return path_; }
    static QString socketPath(const QString& identity, const QString& databasePath);

    // Sends the request to a running copy: true when one took it (this process
    // then ends). `url` is an "orvalie:" address, or empty to bring the window forward.
    bool handOff(const QString& url = {}) const;
    // Becomes the running copy; false when the socket cannot be made.
    bool listen();
    bool isListening() const;

    // What a message asks: none when it is not a request (not "show", or a URL
    // that is not an "orvalie:" address, or too long).
    struct Request {
        std::optional<QString> url;  // none: bring the main window forward
    };
    static std::optional<Request> parse(const QByteArray& message);
    static QByteArray encode(const QString& url);

Q_SIGNALS:
    void activationRequested();
    void urlReceived(const QString& url);

private:
    void accept();

    QString path_;
    QLocalServer* server_ = nullptr;
};
