#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class MCPServer;
class MCPTools;

// Owns the one running agent endpoint: reads the preferences `mcpEnabled` and
// `mcpPort`, fetches the token, starts an MCPServer whose handler is the tools'
// and publishes whether it runs and why it does not. Main thread only.
class MCPService : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 defaultPort = 8473;

    explicit MCPService(QObject* parent = nullptr);
    ~MCPService() override;
    // The program's instance, made at first use.
    static MCPService& shared();

    bool running() const { return running_; }
    // Why the last start failed; kept until a start succeeds.
    const std::optional<QString>& lastError() const { return lastError_; }
    // The token the endpoint runs with, or the one last revealed or renewed.
    const QString& token() const { return token_; }
    // Why the token could not be made or kept the last time it was asked for.
    const std::optional<QString>& tokenError() const { return tokenError_; }
    // Where the token is kept, as the user reads it.
    QString tokenLocation() const;
    MCPServer* server() const { return server_.get(); }

    // Keeps the tools (set once at launch) and applies the preferences.
    void start(std::unique_ptr<MCPTools> tools);
    // Stops any running endpoint, then starts one when the preferences ask for it.
    void apply();
    void stop();
    // Loads the token while none is known.
    void revealToken();
    // A fresh stored token, then apply(); false, keeping the old token, when it
    // could not be made or stored.
    bool regenerateToken();

    // `mcpPort` when within 1024 to 65535, else 8473.
    static quint16 port();
    static quint16 effectivePort(qint64 stored);

Q_SIGNALS:
    // running, lastError, token or tokenError changed.
    void changed();

private:
    std::unique_ptr<MCPTools> tools_;
    std::unique_ptr<MCPServer> server_;
    bool running_ = false;
    std::optional<QString> lastError_;
    QString token_;
    std::optional<QString> tokenError_;
};
