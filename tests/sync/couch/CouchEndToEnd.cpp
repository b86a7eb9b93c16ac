// Two computers syncing through a real CouchDB-protocol server, started by
// couch_server.py. A relay in front of the server stands for the server being
// stopped and started again without losing its data.
#include "CouchComputer.h"

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace CouchTest;

namespace {

void later() { QThread::msleep(15); }

class CouchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (env("ORVALIE_COUCH_URL").isEmpty())
            GTEST_SKIP() << "no server";
        relay = std::make_unique<Relay>(QUrl(env("ORVALIE_COUCH_URL")).port());
        ASSERT_TRUE(relay->open());
        server = QStringLiteral("http://127.0.0.1:%1").arg(relay->port());
        // Every case begins with an empty server.
        request(network, "DELETE", database());
    }
    QString database() const { return env("ORVALIE_COUCH_URL") + QStringLiteral("/orvalie-orvalie"); }
    std::unique_ptr<Computer> computer(const QString& passphrase = QStringLiteral("trois chats sur un toit")) {
        return std::make_unique<Computer>(server, env("ORVALIE_COUCH_PASSWORD"), passphrase);
    }

    QNetworkAccessManager network;
    std::unique_ptr<Relay> relay;
    QString server;
};

}  // namespace

TEST_F(CouchEndToEnd, TwoComputersExchangeAndTheLaterEditWins) {
    auto a = computer();
    auto b = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    a->db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Refonte du site', id FROM client"));
    a->db().run(QStringLiteral("INSERT INTO activity (start, end, app_name, title, kind) "
                               "VALUES (1000, 4600, 'Éditeur', 'Devis confidentiel.odt', 'app')"));
    a->db().run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, source, note) "
                               "SELECT a.id, p.id, 'manual', 'Relecture du contrat' FROM activity a, project p"));
    ASSERT_TRUE(a->turnOn());
    EXPECT_EQ(a->sync.status().kind, Kind::upToDate) << a->sync.status().text.toStdString();
    EXPECT_EQ(a->store.pendingCount(), 0);

    // First exchange of the second computer.
    ASSERT_TRUE(b->turnOn());
    EXPECT_EQ(b->sync.status().kind, Kind::upToDate) << b->sync.status().text.toStdString();
    EXPECT_EQ(b->texts(QStringLiteral("SELECT c.name || '/' || p.name FROM project p JOIN client c ON c.id = p.client_id")),
              QStringList{QStringLiteral("Atelier Karvel/Refonte du site")});
    EXPECT_EQ(b->texts(QStringLiteral("SELECT note FROM assignment")), QStringList{QStringLiteral("Relecture du contrat")});
    EXPECT_EQ(b->store.pendingCount(), 0);

    // A change on one appears on the other.
    later();
    b->db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    ASSERT_TRUE(b->exchange());
    ASSERT_TRUE(a->exchange());
    EXPECT_EQ(a->texts(QStringLiteral("SELECT color FROM client")), QStringList{QStringLiteral("peach")});

    // Both edit the same row: the later change wins on both, whoever sends first.
    later();
    a->db().run(QStringLiteral("UPDATE project SET name = 'Refonte v2'"));
    later();
    b->db().run(QStringLiteral("UPDATE project SET name = 'Refonte v3'"));
    ASSERT_TRUE(b->exchange());
    ASSERT_TRUE(a->exchange());
    ASSERT_TRUE(b->exchange());
    EXPECT_EQ(a->texts(QStringLiteral("SELECT name FROM project")), QStringList{QStringLiteral("Refonte v3")});
    EXPECT_EQ(b->texts(QStringLiteral("SELECT name FROM project")), QStringList{QStringLiteral("Refonte v3")});
    EXPECT_EQ(a->store.pendingCount(), 0);
    EXPECT_EQ(b->store.pendingCount(), 0);

    // The raw documents name nothing of the data: no title, client, note or record name.
    const Answer raw = request(network, "GET", database() + QStringLiteral("/_all_docs?include_docs=true"));
    ASSERT_EQ(raw.status, 200);
    EXPECT_EQ(raw.body.count("\"sealed\""), 4);  // client, project, activity, assignment
    for (const QString& secret : {QStringLiteral("Karvel"), QStringLiteral("karvel"), QStringLiteral("Refonte"),
                                  QStringLiteral("Devis"), QStringLiteral("Relecture"), QStringLiteral("client:"),
                                  CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:atelier karvel")).name})
        EXPECT_FALSE(QString::fromUtf8(raw.body).contains(secret)) << secret.toStdString();
}

TEST_F(CouchEndToEnd, ADeletionIsNotUndoneByAnOlderSave) {
    auto a = computer();
    auto b = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal'), ('Sud', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(b->turnOn());
    ASSERT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM client")), 2);

    // b edits "Nord" first, a deletes it later; b has not sent its edit yet.
    b->db().run(QStringLiteral("UPDATE client SET color = 'peach' WHERE name = 'Nord'"));
    later();
    a->db().run(QStringLiteral("DELETE FROM client WHERE name = 'Nord'"));
    ASSERT_TRUE(a->exchange());
    ASSERT_TRUE(b->exchange());
    ASSERT_TRUE(a->exchange());
    EXPECT_EQ(b->texts(QStringLiteral("SELECT name FROM client")), QStringList{QStringLiteral("Sud")});
    EXPECT_EQ(a->texts(QStringLiteral("SELECT name FROM client")), QStringList{QStringLiteral("Sud")});
}

TEST_F(CouchEndToEnd, AProjectArrivingBeforeItsClientWaitsForIt) {
    auto a = computer();
    auto b = computer();
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(b->turnOn());
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Studio Brume', 'teal')"));
    a->db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Affiches', id FROM client"));
    // Only the project goes out in this exchange.
    a->db().run(QStringLiteral("DELETE FROM sync_outbox WHERE entity = 'client'"));
    ASSERT_TRUE(a->exchange());
    ASSERT_TRUE(b->exchange());
    EXPECT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM project")), 0);
    EXPECT_EQ(b->store.inbox().size(), 1u);

    later();
    a->db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    ASSERT_TRUE(a->exchange());
    ASSERT_TRUE(b->exchange());
    EXPECT_EQ(b->texts(QStringLiteral("SELECT c.name FROM project p JOIN client c ON c.id = p.client_id")),
              QStringList{QStringLiteral("Studio Brume")});
    EXPECT_TRUE(b->store.inbox().empty());
}

TEST_F(CouchEndToEnd, AccountAndServerFailuresShowInTheStatus) {
    auto a = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_EQ(a->sync.status().kind, Kind::upToDate);

    // The server stopped: offline; started again: the next exchange succeeds.
    relay->stop();
    a->db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    ASSERT_TRUE(a->exchange());
    EXPECT_EQ(a->sync.status(), failed(Engine::Error::networkUnavailable));
    ASSERT_TRUE(relay->open());
    ASSERT_TRUE(a->exchange());
    EXPECT_EQ(a->sync.status().kind, Kind::upToDate) << a->sync.status().text.toStdString();
    EXPECT_EQ(a->store.pendingCount(), 0);

    // A wrong password: the sign-in state.
    auto wrong = std::make_unique<Computer>(server, QStringLiteral("pas le bon"), QStringLiteral("trois chats sur un toit"));
    ASSERT_TRUE(wrong->turnOn());
    EXPECT_EQ(wrong->sync.status(),
              failed(Engine::Error::notAuthenticated));
    EXPECT_EQ(wrong->count(QStringLiteral("SELECT COUNT(*) FROM client")), 0);

    // A wrong passphrase on another computer applies nothing and says so.
    auto other = computer(QStringLiteral("une autre phrase"));
    ASSERT_TRUE(other->turnOn());
    EXPECT_EQ(other->sync.status(), failed(Engine::Error::wrongPassphrase));
    EXPECT_EQ(other->count(QStringLiteral("SELECT COUNT(*) FROM client")), 0);
}

TEST_F(CouchEndToEnd, DeletingTheServerDataTurnsTheOtherComputerOff) {
    auto a = computer();
    auto b = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(b->turnOn());

    std::optional<std::optional<QString>> deleted;
    a->sync.deleteFromServer([&](std::optional<QString> error) { deleted = error; });
    ASSERT_TRUE(spin([&] { return deleted.has_value(); }));
    EXPECT_EQ(*deleted, std::nullopt);
    EXPECT_EQ(a->sync.status(), CloudSync::Status::off());
    const Answer gone = request(network, "GET", database());
    EXPECT_EQ(gone.status, 404) << gone.body.toStdString();

    ASSERT_TRUE(b->exchange());
    EXPECT_EQ(b->sync.status(), CloudSync::Status::off());
    EXPECT_FALSE(b->sync.isRunning());
    EXPECT_EQ(b->store.meta(QStringLiteral("enabled")), std::nullopt);
    // Each computer keeps its own data.
    EXPECT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM client")), 1);
}

TEST_F(CouchEndToEnd, AChangeFromAnotherComputerArrivesWithinSeconds) {
    auto a = computer();
    auto b = computer();
    b->provider.automatic = true;
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(b->turnOn());
    ASSERT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM client")), 1);
    // b waits on its long poll; a sends; b fetches on its own.
    later();
    a->db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    ASSERT_TRUE(a->exchange());
    EXPECT_TRUE(spin([&] { return b->texts(QStringLiteral("SELECT color FROM client")) == QStringList{QStringLiteral("peach")}; },
                     15000));
    EXPECT_EQ(b->sync.status().kind, Kind::upToDate);
}

// The first computer makes the key and the second one derives it again: both
// on a worker, while the event loop keeps turning, and both keys open the data.
TEST_F(CouchEndToEnd, KeysAreDerivedWhileTheEventLoopRuns) {
    for (const char* which : {"first computer", "joining computer"}) {
        SCOPED_TRACE(which);
        auto c = computer();
        c->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
        std::vector<bool> busy;
        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
        QObject::connect(&c->provider.derivation(), &KeyDerivation::busyChanged, [&](bool on) {
            busy.push_back(on);
            on ? ticker.start() : ticker.stop();
        });
        ASSERT_TRUE(c->turnOn());
        EXPECT_EQ(c->sync.status().kind, Kind::upToDate) << c->sync.status().text.toStdString();
        EXPECT_EQ(busy, (std::vector<bool>{true, false}));
        EXPECT_GT(turns, 0);
    }
}
