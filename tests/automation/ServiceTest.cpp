#include "automation/MCPCardTexts.h"
#include "automation/MCPServer.h"
#include "automation/MCPService.h"
#include "automation/MCPToken.h"
#include "automation/MCPTools.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/linux/FileSecretStore.h"
#include "storage/ProjectStore.h"

#include "EndpointFixture.h"
#include "LanguageScope.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString token(64, QLatin1Char('a'));
}

TEST(MCPCardTexts, SnippetsByteForByte) {
    const QString endpoint = MCPCardTexts::endpoint(80);
    EXPECT_EQ(endpoint, QStringLiteral("http://127.0.0.1:8473/mcp"));
    EXPECT_EQ(MCPCardTexts::claudeCode(endpoint, token),
              QStringLiteral("claude mcp add --transport http orvalie http://127.0.0.1:8473/mcp --header \"Authorization: "
                             "Bearer ") + token + QStringLiteral("\""));
    EXPECT_EQ(MCPCardTexts::claudeDesktop(QStringLiteral("http://127.0.0.1:9000/mcp"), QString()),
              QStringLiteral("{\n  \"mcpServers\": {\n    \"orvalie\": {\n      \"command\": \"npx\",\n      \"args\": "
                             "[\"mcp-remote\", \"http://127.0.0.1:9000/mcp\", \"--header\", \"Authorization: Bearer "
                             "<jeton>\"]\n    }\n  }\n}"));
    const QString code = MCPCardTexts::claudeCode(endpoint, token);
    EXPECT_FALSE(MCPCardTexts::displayed(code, token, false).contains(token));
    EXPECT_TRUE(MCPCardTexts::displayed(code, token, false).contains(QStringLiteral("<jeton>")));
    EXPECT_EQ(MCPCardTexts::displayed(code, token, true), code);
    EXPECT_EQ(MCPCardTexts::status(false, QString(), endpoint), QStringLiteral("Arrêté"));
    EXPECT_EQ(MCPCardTexts::status(true, QString(), endpoint), QStringLiteral("En marche sur http://127.0.0.1:8473/mcp"));
    EXPECT_EQ(MCPCardTexts::status(true, QStringLiteral("Port 1 x"), endpoint), QStringLiteral("Port 1 x"));
}

TEST(MCPService, PortRule) {
    const std::vector<std::pair<qint64, quint16>> cases = {
        {0, 8473}, {80, 8473}, {1023, 8473}, {1024, 1024}, {65535, 65535}, {65536, 8473}, {70000, 8473}, {-1, 8473}};
    for (const auto& [stored, port] : cases)
        EXPECT_EQ(MCPService::effectivePort(stored), port) << stored;
    TemporarySettings settings;
    EXPECT_EQ(MCPService::port(), 8473);
}

TEST(MCPToken, FromTheSystemGeneratorOrNone) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const auto a = MCPToken::random(), b = MCPToken::random();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(hex.match(*a).hasMatch());
    EXPECT_NE(*a, *b);
    MCPToken::setRandomSource([](unsigned char*, std::size_t) { return false; });
    QString error;
    EXPECT_FALSE(MCPToken::random(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Générateur aléatoire indisponible")));
    MCPToken::setRandomSource({});
}

class MCPServiceTest : public EndpointFixture {
protected:
    int ping(const QString& bearer) {
        MCPServer::Request r;
        r.method = QStringLiteral("POST");
        r.path = QStringLiteral("/mcp");
        r.headers.insert(QStringLiteral("authorization"), bearer);
        r.body = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
        return service.server()->respond(r).status;
    }
};

TEST_F(MCPServiceTest, DisabledOrWithoutToolsNothingStarts) {
    service.apply();
    EXPECT_FALSE(service.running());
    settings.settings().setValue(QStringLiteral("mcpEnabled"), true);
    service.apply();
    EXPECT_FALSE(service.running());
    EXPECT_TRUE(service.token().isEmpty());
    EXPECT_EQ(secrets.reads, 0);
}

TEST_F(MCPServiceTest, FirstStartMakesStoresAndReusesTheToken) {
    settings.settings().setValue(QStringLiteral("mcpEnabled"), true);
    settings.settings().setValue(QStringLiteral("mcpPort"), freePort());
    service.start(tools());
    ASSERT_TRUE(service.running());
    EXPECT_FALSE(service.lastError());
    EXPECT_EQ(service.token().size(), 64);
    EXPECT_EQ(secrets.secrets.value(MCPToken::service() + QStringLiteral("/token")), service.token().toUtf8());
    const int reads = secrets.reads;
    service.apply();
    EXPECT_TRUE(service.running());
    EXPECT_EQ(secrets.reads, reads);

    const QString old = service.token();
    EXPECT_EQ(ping(QStringLiteral("Bearer ") + old), 200);
    ASSERT_TRUE(service.regenerateToken());
    EXPECT_NE(service.token(), old);
    EXPECT_EQ(ping(QStringLiteral("Bearer ") + old), 401);
    EXPECT_EQ(ping(QStringLiteral("Bearer ") + service.token()), 200);
}

TEST_F(MCPServiceTest, StoredTokensAreReusedAndEmptyOnesReplaced) {
    secrets.secrets.insert(MCPToken::service() + QStringLiteral("/token"), QByteArray("kept"));
    service.revealToken();
    EXPECT_EQ(service.token(), QStringLiteral("kept"));
    MCPService other;
    secrets.secrets.insert(MCPToken::service() + QStringLiteral("/token"), QByteArray());
    other.revealToken();
    EXPECT_EQ(other.token().size(), 64);
}

TEST_F(MCPServiceTest, FailuresAreShownAndNothingWeakIsUsed) {
    // A busy port: the failure names the configured port and stays after turning off.
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    settings.settings().setValue(QStringLiteral("mcpEnabled"), true);
    settings.settings().setValue(QStringLiteral("mcpPort"), busy.serverPort());
    service.start(tools());
    EXPECT_FALSE(service.running());
    ASSERT_TRUE(service.lastError());
    EXPECT_TRUE(service.lastError()->startsWith(QStringLiteral("Port %1 indisponible : ").arg(busy.serverPort())));
    settings.settings().setValue(QStringLiteral("mcpEnabled"), false);
    service.apply();
    EXPECT_TRUE(service.lastError());

    // A token that cannot be stored is not handed out; the old one stays.
    const QString old = service.token();
    secrets.failWrites = true;
    EXPECT_FALSE(service.regenerateToken());
    EXPECT_EQ(service.token(), old);
    ASSERT_TRUE(service.tokenError());
    EXPECT_TRUE(service.tokenError()->startsWith(QStringLiteral("Jeton non enregistré")));

    // No random generator: no token and no endpoint, with the reason as status.
    MCPService fresh;
    secrets.failWrites = false;
    secrets.secrets.clear();
    MCPToken::setRandomSource([](unsigned char*, std::size_t) { return false; });
    settings.settings().setValue(QStringLiteral("mcpEnabled"), true);
    settings.settings().setValue(QStringLiteral("mcpPort"), freePort());
    fresh.start(tools());
    EXPECT_FALSE(fresh.running());
    EXPECT_TRUE(fresh.token().isEmpty());
    ASSERT_TRUE(fresh.lastError());
    EXPECT_TRUE(fresh.lastError()->startsWith(QStringLiteral("Générateur aléatoire indisponible")));
}

TEST(FileSecretStore, UserOnlyFilesWrittenWhole) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("secrets"));
    FileSecretStore store(folder);
    EXPECT_FALSE(store.read(QStringLiteral("orvalie.mcp"), QStringLiteral("token")));
    ASSERT_TRUE(store.write(QStringLiteral("orvalie.mcp"), QStringLiteral("token"), "secret"));
    EXPECT_EQ(store.read(QStringLiteral("orvalie.mcp"), QStringLiteral("token")), QByteArray("secret"));
    ASSERT_TRUE(store.write(QStringLiteral("orvalie.mcp"), QStringLiteral("token"), "other"));
    EXPECT_EQ(store.read(QStringLiteral("orvalie.mcp"), QStringLiteral("token")), QByteArray("other"));
    const QFileInfo file(store.path(QStringLiteral("orvalie.mcp"), QStringLiteral("token")));
    EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner), 0);
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    // A service or key cannot lead out of the folder.
    EXPECT_EQ(QFileInfo(store.path(QStringLiteral("../x"), QStringLiteral("/etc"))).absolutePath(), folder);
    EXPECT_TRUE(store.remove(QStringLiteral("orvalie.mcp"), QStringLiteral("token")));
    EXPECT_FALSE(store.read(QStringLiteral("orvalie.mcp"), QStringLiteral("token")));
}

TEST(MCPCardTexts, EnglishFromTheTable) {
    LanguageScope english(QStringLiteral("en"));
    ASSERT_TRUE(L10n::installTranslator());
    EXPECT_EQ(MCPCardTexts::status(false, QString(), QString()), QStringLiteral("Stopped"));
    EXPECT_TRUE(MCPCardTexts::claudeCode(QStringLiteral("http://127.0.0.1:8473/mcp"), QString()).endsWith(QStringLiteral("<token>\"")));
}
