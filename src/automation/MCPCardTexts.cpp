#include "automation/MCPCardTexts.h"

#include "automation/MCPService.h"

#include <QCoreApplication>

namespace MCPCardTexts {
namespace {
QString tr(const char* text) { return QCoreApplication::translate("MCPCardTexts", text); }
QString placeholder() { return tr("<jeton>"); }
}

QString endpoint(qint64 storedPort) {
    return QStringLiteral("http://127.0.0.1:%1/mcp").arg(MCPService::effectivePort(storedPort));
}

QString status(bool running, const QString& lastError, const QString& address) {
    if (!lastError.isEmpty())
        return lastError;
    return running ? tr("En marche sur ") + address : tr("Arrêté");
}

QString tokenForSnippet(const QString& token) { return token.isEmpty() ? placeholder() : token; }

QString claudeCode(const QString& address, const QString& token) {
    return QStringLiteral("claude mcp add --transport http orvalie ") + address +
           QStringLiteral(" --header \"Authorization: Bearer ") + tokenForSnippet(token) + QLatin1Char('"');
}

QString claudeDesktop(const QString& address, const QString& token) {
    return QStringLiteral("{\n"
                          "  \"mcpServers\": {\n"
                          "    \"orvalie\": {\n"
                          "      \"command\": \"npx\",\n"
                          "      \"args\": [\"mcp-remote\", \"") +
           address + QStringLiteral("\", \"--header\", \"Authorization: Bearer ") + tokenForSnippet(token) +
           QStringLiteral("\"]\n"
                          "    }\n"
                          "  }\n"
                          "}");
}

QString displayed(const QString& configuration, const QString& token, bool showToken) {
    if (token.isEmpty() || showToken)
        return configuration;
    QString text = configuration;
    return text.replace(token, placeholder());
}

}
