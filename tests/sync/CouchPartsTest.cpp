#include "sync/CouchAccount.h"
#include "sync/CouchEngine.h"
#include "sync/SyncCrypto.h"

#include <gtest/gtest.h>

TEST(SyncCrypto, SealedValuesOpenOnlyWithTheirKeyAndName) {
    ASSERT_TRUE(SyncCrypto::ready());
    const QByteArray salt = SyncCrypto::randomBytes(SyncCrypto::saltSize());
    const auto key = SyncCrypto::derive(QStringLiteral("trois chats sur un toit"), salt);
    ASSERT_TRUE(key && key->isValid());
    // The same passphrase and salt give the same key on every computer.
    EXPECT_EQ(SyncCrypto::derive(QStringLiteral("trois chats sur un toit"), salt)->seal, key->seal);
    const auto other = SyncCrypto::derive(QStringLiteral("trois chats sur un toît"), salt);
    ASSERT_TRUE(other);
    EXPECT_NE(other->seal, key->seal);
    EXPECT_FALSE(SyncCrypto::derive(QStringLiteral("x"), QByteArrayLiteral("court")));

    const QByteArray plain = QByteArrayLiteral("{\"title\":\"Devis Karvel\"}");
    const QByteArray sealed = SyncCrypto::seal(*key, plain, "doc-1");
    EXPECT_FALSE(sealed.contains("Karvel"));
    EXPECT_NE(SyncCrypto::seal(*key, plain, "doc-1"), sealed);  // a fresh nonce each time
    EXPECT_EQ(SyncCrypto::open(*key, sealed, "doc-1"), plain);

    QByteArray altered = sealed;
    altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 1);
    struct Case {
        const char* name;
        SyncCrypto::Key key;
        QByteArray sealed;
        QByteArray context;
    };
    const Case refused[] = {
        {"another key", *other, sealed, "doc-1"},
        {"another document", *key, sealed, "doc-2"},
        {"altered", *key, altered, "doc-1"},
        {"cut short", *key, sealed.left(20), "doc-1"},
        {"empty", *key, QByteArray(), "doc-1"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(SyncCrypto::open(c.key, c.sealed, c.context)) << c.name;

    // Names are keyed hashes: stable, and not the SHA-256 anyone can compute.
    const QString name = SyncCrypto::nameHash(*key, QStringLiteral("client-abc"));
    EXPECT_EQ(name.size(), 64);
    EXPECT_EQ(name, SyncCrypto::nameHash(*key, QStringLiteral("client-abc")));
    EXPECT_NE(name, SyncCrypto::nameHash(*other, QStringLiteral("client-abc")));
}

TEST(CouchAccount, AddressesNeedTlsOutsideThisComputer) {
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://couch.exemple.fr", true},
        {"https://couch.exemple.fr:6984/base/", true},
        {"  https://couch.exemple.fr/  ", true},
        {"http://127.0.0.1:5984", true},
        {"http://localhost:5984", true},
        {"http://[::1]:5984", true},
        {"http://couch.exemple.fr", false},
        {"http://192.168.1.10:5984", false},
        {"http://127.0.0.1.exemple.fr", false},
        {"ftp://couch.exemple.fr", false},
        {"https://alice:secret@couch.exemple.fr", false},  // credentials go in their own fields
        {"couch.exemple.fr", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!CouchAccount::addressProblem(QString::fromUtf8(c.address)), c.accepted) << c.address;
    EXPECT_EQ(CouchAccount::normalized(QStringLiteral(" https://a.fr/base// ")), QStringLiteral("https://a.fr/base"));
}

TEST(CouchEngine, AnswersBecomeTheDriversErrors) {
    struct Case {
        int status;
        QNetworkReply::NetworkError network;
        std::optional<int> code;
        QByteArray body = "{}";
    };
    const Case cases[] = {
        {200, QNetworkReply::NoError, std::nullopt},
        {201, QNetworkReply::NoError, std::nullopt},
        // The server stopped after the head of its answer: a cut, not a success.
        {200, QNetworkReply::RemoteHostClosedError, Engine::Error::networkUnavailable, "{\"resu"},
        {200, QNetworkReply::NoError, Engine::Error::networkUnavailable, {}},
        {401, QNetworkReply::AuthenticationRequiredError, Engine::Error::notAuthenticated},
        {403, QNetworkReply::ContentAccessDenied, Engine::Error::notAuthenticated},
        {413, QNetworkReply::UnknownContentError, Engine::Error::quotaExceeded},
        {507, QNetworkReply::UnknownServerError, Engine::Error::quotaExceeded},
        {404, QNetworkReply::ContentNotFoundError, Engine::Error::zoneNotFound},
        {500, QNetworkReply::InternalServerError, Engine::Error::general},
        {0, QNetworkReply::ConnectionRefusedError, Engine::Error::networkUnavailable},
        {0, QNetworkReply::HostNotFoundError, Engine::Error::networkUnavailable},
        {0, QNetworkReply::OperationCanceledError, Engine::Error::networkUnavailable},
        {0, QNetworkReply::TimeoutError, Engine::Error::networkUnavailable},
        // A certificate that does not check out is a failure, never an outage to wait out.
        {0, QNetworkReply::SslHandshakeFailedError, Engine::Error::general},
    };
    for (const Case& c : cases) {
        const auto error = Couch::failure(Couch::Response{c.status, c.network, QStringLiteral("x"), c.body});
        EXPECT_EQ(error ? std::optional<int>(error->code) : std::nullopt, c.code) << c.status << " " << int(c.network);
    }
}

TEST(CouchEngine, DatabaseNamesKeepToWhatCouchAllows) {
    EXPECT_EQ(Couch::databaseName({QStringLiteral("Orvalie")}), QStringLiteral("orvalie-orvalie"));
    EXPECT_EQ(Couch::databaseName({QStringLiteral("Été 2026/x y")}), QStringLiteral("orvalie-t2026xy"));
}
