#include "automation/MCPService.h"

#include "automation/MCPServer.h"
#include "automation/MCPToken.h"
#include "automation/MCPTools.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"

#include <QCoreApplication>

MCPService::MCPService(QObject* parent) : QObject(parent) {}

MCPService::~MCPService() = default;

MCPService& MCPService::shared() {
    static MCPService* service = new MCPService;
    return *service;
}

QString MCPService::tokenLocation() const { return SecretStore::shared().location(); }

quint16 MCPService::effectivePort(qint64 stored) {
    return stored >= 1024 && stored <= 65535 ? quint16(stored) : defaultPort;
}

quint16 MCPService::port() { return effectivePort(Settings::standard().intValue(QStringLiteral("mcpPort"), 0)); }

void MCPService::start(std::unique_ptr<MCPTools> tools) {
    tools_ = std::move(tools);
    apply();
}

void MCPService::stop() {
    if (server_)
        server_->stop();
    server_.reset();
    if (running_) {
        running_ = false;
        Q_EMIT changed();
    }
}

void MCPService::revealToken() {
    if (!token_.isEmpty())
        return;
    const MCPToken::Outcome outcome = MCPToken::load();
    if (outcome.token) {
        token_ = *outcome.token;
        tokenError_.reset();
    } else {
        tokenError_ = outcome.error;
    }
    Q_EMIT changed();
}

bool MCPService::regenerateToken() {
    const MCPToken::Outcome outcome = MCPToken::regenerate();
    if (!outcome.token) {
        tokenError_ = outcome.error;
        Q_EMIT changed();
        return false;
    }
    token_ = *outcome.token;
    tokenError_.reset();
    Q_EMIT changed();
    apply();
    return true;
}

void MCPService::apply() {
    stop();
    if (!Settings::standard().boolValue(QStringLiteral("mcpEnabled"), false) || !tools_)
        return;
    if (token_.isEmpty()) {
        revealToken();
        // Without a token nothing starts: the reason is the status.
        if (token_.isEmpty()) {
            lastError_ = tokenError_;
            Q_EMIT changed();
            return;
        }
    }
    MCPTools* tools = tools_.get();
    server_ = std::make_unique<MCPServer>(
        token_, MCPServer::Deferred([tools](const QJsonObject& message, const MCPServer::Reply& reply) {
            tools->handle(message, reply);
        }));
    server_->start(port(), [this](std::optional<quint16> bound, const QString& error) {
        if (bound) {
            running_ = true;
            lastError_.reset();
        } else {
            running_ = false;
            lastError_ = QCoreApplication::translate("MCPService", "Port %1 indisponible : %2").arg(port()).arg(error);
        }
        Q_EMIT changed();
    });
    if (!running_)
        server_.reset();
}
