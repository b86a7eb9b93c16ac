#pragma once
#include <QString>

// The texts of the agent card that do not depend on widgets: the address, the
// status line and the two ready-made client configurations.
namespace MCPCardTexts {
// "http://127.0.0.1:<port>/mcp" with the port the endpoint really uses.
QString endpoint(qint64 storedPort);
// The failure when there is one, else "En marche sur …" or "Arrêté".
QString status(bool running, const QString& lastError, const QString& endpoint);
// The token, or "<jeton>" while none is known.
QString tokenForSnippet(const QString& token);
QString claudeCode(const QString& endpoint, const QString& token);
QString claudeDesktop(const QString& endpoint, const QString& token);
// A configuration as shown: the token is visible only while the token row shows it.
QString displayed(const QString& configuration, const QString& token, bool showToken);
}
