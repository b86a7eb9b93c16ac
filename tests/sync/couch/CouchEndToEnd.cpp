// Computers syncing through a real CouchDB-protocol server, started by
// couch_server.py. A relay in front of the server stands for the server being
// stopped and started again without losing its data. After every case, the
// server's raw documents are searched for what the computers hold: none of it
// shows in the clear.
#include "CouchComputer.h"
#include "../ClearText.h"
#include "../SyncRows.h"
#include "platform/Clock.h"
#include "platform/fake/FakeSecretStore.h"
#include "classification/Catalog.h"
#include "sync/SyncSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <set>
#include <gtest/gtest.h>

using namespace CouchTest;

namespace {

void later() { QThread::msleep(15); }

// A history of `count` activities, the first upload of a computer that has been tracking.
void recordHistory(Database& db, int count) {
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                          "INSERT INTO activity (start, end, bundle_id, app_name, title, kind) "
                          "SELECT 1767225600 + i * 200, 1767225600 + i * 200 + 150, 'org.gnome.TextEditor', 'Éditeur', "
                          "'Rapport annuel ' || i || '.odt', 'app' FROM n"),
           {std::int64_t(count)});
}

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
    void TearDown() override {
        if (!env("ORVALIE_COUCH_URL").isEmpty())
            expectNothingInClear();
    }
    QString database() const { return env("ORVALIE_COUCH_URL") + QStringLiteral("/orvalie-orvalie"); }
    // Owned here, so that what it holds is still there to look for after the case.
    Computer* computer(const QString& passphrase = QStringLiteral("trois chats sur un toit"),
                       const QString& password = env("ORVALIE_COUCH_PASSWORD")) {
        computers.push_back(std::make_unique<Computer>(server, password, passphrase));
        return computers.back().get();
    }
    void expectNothingInClear() {
        QStringList secrets;
        for (const auto& c : computers)
            secrets << c->secrets();
        secrets.removeDuplicates();
        QByteArray raw;
        for (const QString& path : {QStringLiteral("/_all_docs?include_docs=true"),
                                    QStringLiteral("/_changes?include_docs=true&style=all_docs")}) {
            const Answer a = request(network, "GET", database() + path);
            if (a.status == 200)
                raw += a.body;
        }
        for (const QString& secret : ClearText::foundIn(raw, secrets))
            ADD_FAILURE() << "in the clear on the server: " << secret.toStdString();
    }
    // Both (or all) computers hold the same rows, and nothing waits anywhere.
    void expectEqual(std::initializer_list<Computer*> all) {
        const std::string first = syncedRows((*all.begin())->db());
        for (Computer* c : all) {
            EXPECT_EQ(syncedRows(c->db()), first);
            EXPECT_EQ(c->store.pendingCount(), 0);
            EXPECT_TRUE(c->store.inbox().empty());
        }
    }

    QNetworkAccessManager network;
    std::unique_ptr<Relay> relay;
    QString server;
    std::vector<std::unique_ptr<Computer>> computers;
};

}  // namespace

TEST_F(CouchEndToEnd, TwoComputersExchangeAndTheLaterEditWins) {
    auto a = computer();
    auto b = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    a->db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Refonte du site', id FROM client"));
    a->db().run(QStringLiteral("INSERT INTO activity (start, end, bundle_id, app_name, title, path, kind) "
                               "VALUES (1767225600, 1767229200, 'org.gnome.TextEditor', 'Éditeur', 'Devis confidentiel.odt', "
                               "'/home/moi/Clients/Karvel/devis.odt', 'app')"));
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
    EXPECT_EQ(ClearText::foundIn(raw.body, {QStringLiteral("Karvel"), QStringLiteral("karvel"), QStringLiteral("Refonte"),
                                            QStringLiteral("Devis"), QStringLiteral("Relecture"), QStringLiteral("client:"),
                                            CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:atelier karvel")).name}),
              QStringList());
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
    auto wrong = computer(QStringLiteral("trois chats sur un toit"), QStringLiteral("pas le bon"));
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
    EXPECT_EQ(b->sync.status().kind, Kind::off);
    EXPECT_FALSE(b->sync.status().text.isEmpty());  // and says why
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
    // The exchange ends a moment after the rows are written (its checkpoint goes to the server).
    EXPECT_TRUE(spin([&] { return b->sync.status().kind == Kind::upToDate; }, 15000));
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

// Computer A renames a project while computer B deletes its client: whichever
// sends first, both end with the same rows, and so does a computer joining later.
TEST_F(CouchEndToEnd, ARenameAndADeletionOfItsClientEndEqualEverywhere) {
    for (const bool renameFirst : {true, false}) {
        SCOPED_TRACE(renameFirst ? "the rename goes first" : "the deletion goes first");
        request(network, "DELETE", database());
        auto a = computer();
        auto b = computer();
        a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
        a->db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Refonte du site', id FROM client"));
        ASSERT_TRUE(a->turnOn());
        ASSERT_TRUE(b->turnOn());
        later();
        a->db().run(QStringLiteral("UPDATE project SET name = 'Refonte du site, lot 2'"));
        later();
        b->db().run(QStringLiteral("DELETE FROM client"));
        Computer* first = renameFirst ? a : b;
        Computer* second = renameFirst ? b : a;
        for (Computer* c : {first, second, first, second})
            ASSERT_TRUE(c->exchange());
        auto c = computer();
        ASSERT_TRUE(c->turnOn());
        expectEqual({a, b, c});
        // The client went, the project stayed (under the name of the later change: B's
        // deletion touched it last, clearing its client).
        EXPECT_EQ(c->count(QStringLiteral("SELECT COUNT(*) FROM client")), 0);
        EXPECT_EQ(c->count(QStringLiteral("SELECT COUNT(*) FROM project WHERE client_id IS NULL")), 1);
    }
}

// The server's data deleted and made again by one computer: the other stops and
// says why; once its user turns it on again, both end with every row of both.
TEST_F(CouchEndToEnd, DataDeletedAndMadeAgainLosesNothing) {
    auto a = computer();
    auto b = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    b->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Studio Brume', 'peach')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(b->turnOn());

    std::optional<std::optional<QString>> deleted;
    a->sync.deleteFromServer([&](std::optional<QString> error) { deleted = error; });
    ASSERT_TRUE(spin([&] { return deleted.has_value(); }));
    ASSERT_EQ(*deleted, std::nullopt);
    a->db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Affiches', id FROM client WHERE name = 'Atelier Karvel'"));
    ASSERT_TRUE(a->turnOn());  // made again, with a new identity
    EXPECT_EQ(a->sync.status().kind, Kind::upToDate) << a->sync.status().text.toStdString();

    b->db().run(QStringLiteral("UPDATE client SET color = 'lavender' WHERE name = 'Studio Brume'"));
    ASSERT_TRUE(b->exchange());
    EXPECT_EQ(b->sync.status().kind, Kind::off);
    EXPECT_FALSE(b->sync.status().text.isEmpty());
    ASSERT_TRUE(b->turnOn());
    ASSERT_TRUE(a->exchange());
    expectEqual({a, b});
    EXPECT_EQ(a->texts(QStringLiteral("SELECT name || '/' || color FROM client ORDER BY name")),
              (QStringList{QStringLiteral("Atelier Karvel/teal"), QStringLiteral("Studio Brume/lavender")}));
}

// A wrong passphrase applies nothing; with the right one the computer joins and
// loses nothing of its own.
TEST_F(CouchEndToEnd, AWrongPassphraseThenTheRightOne) {
    auto a = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    auto b = computer(QStringLiteral("une autre phrase"));
    b->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Studio Brume', 'peach')"));
    ASSERT_TRUE(b->turnOn());
    EXPECT_EQ(b->sync.status(), failed(Engine::Error::wrongPassphrase));
    EXPECT_EQ(b->sync.status().text, QStringLiteral("Phrase de passe incorrecte."));
    EXPECT_EQ(b->texts(QStringLiteral("SELECT name FROM client")), QStringList{QStringLiteral("Studio Brume")});

    // Typed again in "Serveur…": same server and user, so the same sync starts again.
    b->account.passphrase = QStringLiteral("trois chats sur un toit");
    b->sync.stop();
    b->sync.start();
    ASSERT_TRUE(spin([&] { return b->sync.status().kind == Kind::upToDate && !b->provider.engine->busy(); }));
    ASSERT_TRUE(a->exchange());
    expectEqual({a, b});
    EXPECT_EQ(a->count(QStringLiteral("SELECT COUNT(*) FROM client")), 2);
}

// A computer whose first exchange failed (a wrong passphrase) before the server's
// data went away: it does not stay failed, it makes the data anew by itself.
TEST_F(CouchEndToEnd, AComputerThatNeverJoinedRecoversWhenTheDataGoes) {
    auto a = computer();
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    auto b = computer(QStringLiteral("une autre phrase"));
    b->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Studio Brume', 'peach')"));
    ASSERT_TRUE(b->turnOn());
    ASSERT_EQ(b->sync.status(), failed(Engine::Error::wrongPassphrase));
    ASSERT_EQ(request(network, "DELETE", database()).status, 200);
    ASSERT_TRUE(b->exchange());
    EXPECT_EQ(b->sync.status().kind, Kind::upToDate) << b->sync.status().text.toStdString();
    EXPECT_EQ(b->store.pendingCount(), 0);
    EXPECT_EQ(b->texts(QStringLiteral("SELECT name FROM client")), QStringList{QStringLiteral("Studio Brume")});
}

// The server stops in the middle of a first upload and starts again: the next
// exchange goes on where the upload stopped, and nothing is lost.
TEST_F(CouchEndToEnd, TheServerStoppedAndStartedDuringAnUpload) {
    auto a = computer();
    const int count = 3000;
    recordHistory(a->db(), count);
    a->store.enable();
    a->sync.start();
    // Stopped once the server has taken part of it.
    ASSERT_TRUE(spin([&] { return a->store.pendingCount() < count; }, 120000));
    relay->stop();
    ASSERT_TRUE(spin([&] { return a->sync.status().kind == Kind::failed && !a->provider.engine->busy(); }, 120000));
    EXPECT_GT(a->store.pendingCount(), 0);
    ASSERT_TRUE(relay->open());
    ASSERT_TRUE(a->exchange(120000));
    EXPECT_EQ(a->sync.status().kind, Kind::upToDate) << a->sync.status().text.toStdString();
    auto b = computer();
    ASSERT_TRUE(b->turnOn(120000));
    EXPECT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM activity")), count);
    expectEqual({a, b});
}

// What a failed write held back is written at the next exchange, even when the
// server has nothing new.
TEST_F(CouchEndToEnd, AnExchangeThatBringsNothingWritesWhatWasHeldBack) {
    auto a = computer();
    ASSERT_TRUE(a->turnOn());
    a->store.setInbox({SyncRecord{QStringLiteral("client"), QStringLiteral("client:atelier karvel"), 1767225600,
                                  {{QStringLiteral("name"), SyncValue::text(QStringLiteral("Atelier Karvel"))}}, false}});
    ASSERT_TRUE(a->exchange());
    EXPECT_EQ(a->texts(QStringLiteral("SELECT name FROM client")), QStringList{QStringLiteral("Atelier Karvel")});
    EXPECT_TRUE(a->store.inbox().empty());
}

// The user points sync at another server in "Serveur…": sync stays on and every
// row goes there; another computer of that server receives them all.
TEST_F(CouchEndToEnd, AnotherServerChosenByTheUserReceivesEverything) {
    FakeSecretStore secrets;
    SecretStore::setShared(&secrets);
    TempDatabase temp;
    temp.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    temp.db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Refonte du site', id FROM client"));
    {
        SyncSetup setup(temp.db());
        setup.provider().automatic = false;
        const CouchAccount first{server, env("ORVALIE_COUCH_USER"), env("ORVALIE_COUCH_PASSWORD"), QStringLiteral("trois chats sur un toit")};
        QString error;
        ASSERT_TRUE(setup.saveAccount(first, &error)) << error.toStdString();
        setup.store().enable();
        setup.sync().start();
        ASSERT_TRUE(spin([&] { return setup.sync().status().kind == Kind::upToDate && !setup.provider().engine->busy(); }));

        // The other server: another address, and none of this data on it.
        Relay other(QUrl(env("ORVALIE_COUCH_URL")).port());
        ASSERT_TRUE(other.open());
        ASSERT_EQ(request(network, "DELETE", database()).status, 200);
        CouchAccount second = first;
        second.server = QStringLiteral("http://localhost:%1").arg(other.port());
        ASSERT_TRUE(setup.saveAccount(second, &error)) << error.toStdString();
        ASSERT_TRUE(spin([&] {
            return setup.sync().status().kind != Kind::syncing && setup.provider().engine && !setup.provider().engine->busy();
        }));
        EXPECT_EQ(setup.sync().status().kind, Kind::upToDate) << setup.sync().status().text.toStdString();
        EXPECT_EQ(setup.store().meta(QStringLiteral("enabled")), QStringLiteral("1"));
        EXPECT_EQ(setup.store().pendingCount(), 0);

        auto b = computer();
        b->account.server = second.server;
        ASSERT_TRUE(b->turnOn());
        EXPECT_EQ(syncedRows(b->db()), syncedRows(temp.db()));
    }
    SecretStore::setShared(nullptr);
}

// A failed exchange is tried again by itself: once the server is back, the
// change goes out and the card says "À jour" without the user doing anything.
TEST_F(CouchEndToEnd, AFailedExchangeIsTriedAgainOnceTheServerIsBack) {
    auto a = computer();
    a->provider.automatic = true;
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_EQ(a->sync.status().kind, Kind::upToDate);
    relay->stop();
    a->db().run(QStringLiteral("UPDATE client SET color = 'lavender'"));
    ASSERT_TRUE(a->exchange());
    ASSERT_EQ(a->sync.status().kind, Kind::failed);
    // The engine's own prompt send (a few seconds after a change) fails too.
    spin([] { return false; }, 4000);
    ASSERT_EQ(a->sync.status().kind, Kind::failed);
    ASSERT_TRUE(relay->open());
    EXPECT_TRUE(spin([&] { return a->sync.status().kind == Kind::upToDate && a->store.pendingCount() == 0; }, 45000))
        << a->sync.status().text.toStdString();
    auto b = computer();
    ASSERT_TRUE(b->turnOn());
    EXPECT_EQ(b->texts(QStringLiteral("SELECT color FROM client")), QStringList{QStringLiteral("lavender")});
}

namespace {
// The server's documents by id, with their revisions: what a copy of its files keeps.
std::map<QString, QJsonObject> serverDocuments(QNetworkAccessManager& network, const QString& database) {
    std::map<QString, QJsonObject> out;
    const Answer a = request(network, "GET", database + QStringLiteral("/_all_docs?include_docs=true"));
    for (const QJsonValue& row : QJsonDocument::fromJson(a.body).object().value(QStringLiteral("rows")).toArray())
        out[row.toObject().value(QStringLiteral("id")).toString()] = row.toObject().value(QStringLiteral("doc")).toObject();
    return out;
}

// The server's data brought back from a copy: the database made again with the copy's documents only.
void restore(QNetworkAccessManager& network, const QString& database, const std::map<QString, QJsonObject>& copy) {
    ASSERT_EQ(request(network, "DELETE", database).status, 200);
    ASSERT_EQ(request(network, "PUT", database).status, 201);
    QJsonArray documents;
    for (const auto& [id, document] : copy)
        documents.append(document);
    ASSERT_EQ(request(network, "POST", database + QStringLiteral("/_bulk_docs"), true,
                      QJsonDocument(QJsonObject{{QStringLiteral("docs"), documents}, {QStringLiteral("new_edits"), false}})
                          .toJson(QJsonDocument::Compact)).status, 201);
}
}  // namespace

// Three computers: notes and reassignments written twice before anything went out
// reach the others; an old document written back as the newest is replaced by the
// newest; a server brought back from an older copy of its data loses nothing that
// was written since.
TEST_F(CouchEndToEnd, ThreeComputersKeepEveryWriteThroughReplaysAndARestoredServer) {
    // Each with the default catalog, as the program makes it at first start.
    const auto withCatalog = [this] {
        Computer* x = computer();
        Catalog::seedIfNeeded(x->db());
        return x;
    };
    auto a = withCatalog();
    auto b = withCatalog();
    auto c = withCatalog();
    a->db().run(QStringLiteral("INSERT INTO activity (start, end, app_name, title, kind) VALUES (1000, 1600, 'Éditeur', 'Plan', 'app')"));
    const std::int64_t project = a->db().run(QStringLiteral("INSERT INTO project (name) VALUES ('Refonte Zanbrelo Nord')"));
    for (Computer* x : {a, b, c})
        ASSERT_TRUE(x->turnOn());
    ASSERT_TRUE(a->exchange());

    // Written twice while the first change waits, as a link, the agent and filing do.
    Catalog catalog(&a->db());
    const std::int64_t activity = a->count(QStringLiteral("SELECT id FROM activity"));
    EXPECT_TRUE(catalog.assign({activity}, project, std::nullopt, QStringLiteral("active")));
    EXPECT_TRUE(catalog.setNote({activity}, QStringLiteral("Relire le devis")));
    EXPECT_TRUE(catalog.assign({activity}, project, std::nullopt, QStringLiteral("manual")));
    EXPECT_TRUE(catalog.setNote({activity}, QStringLiteral("Relire le devis signé")));
    for (Computer* x : {a, b, c})
        ASSERT_TRUE(x->exchange());
    for (Computer* x : {b, c})
        EXPECT_EQ(x->texts(QStringLiteral("SELECT note || '/' || source FROM assignment")),
                  QStringList{QStringLiteral("Relire le devis signé/manual")});

    // Someone with write access puts the project's older sealed body back as its newest revision.
    const auto before = serverDocuments(network, database());
    later();
    b->db().run(QStringLiteral("UPDATE project SET name = 'Refonte Zanbrelo Est'"));
    for (Computer* x : {b, a, c})
        ASSERT_TRUE(x->exchange());
    auto after = serverDocuments(network, database());
    QString changed;
    for (const auto& [id, document] : after)
        if (before.count(id) && before.at(id).value(QStringLiteral("_rev")) != document.value(QStringLiteral("_rev")))
            changed = changed.isEmpty() ? id : QStringLiteral("several");
    ASSERT_FALSE(changed.isEmpty());
    ASSERT_NE(changed, QStringLiteral("several"));
    QJsonObject replayed = before.at(changed);
    replayed.insert(QStringLiteral("_rev"), after.at(changed).value(QStringLiteral("_rev")));
    ASSERT_EQ(request(network, "PUT", database() + QLatin1Char('/') + changed, true,
                      QJsonDocument(replayed).toJson(QJsonDocument::Compact)).status, 201);
    for (Computer* x : {a, b, c})
        ASSERT_TRUE(x->exchange());
    auto d = withCatalog();
    ASSERT_TRUE(d->turnOn());
    EXPECT_EQ(d->texts(QStringLiteral("SELECT name FROM project")), QStringList{QStringLiteral("Refonte Zanbrelo Est")});
    expectEqual({a, b, c, d});

    // A copy of the server's data, then changes, then the copy brought back in its place.
    const auto copy = serverDocuments(network, database());
    later();
    a->db().run(QStringLiteral("UPDATE project SET color = 'teal'"));
    ASSERT_TRUE(a->exchange());
    for (Computer* x : {b, c, d})
        ASSERT_TRUE(x->exchange());
    restore(network, database(), copy);
    ASSERT_FALSE(HasFatalFailure());
    c->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'peach')"));
    for (Computer* x : {c, a, b, d, c, a})
        ASSERT_TRUE(x->exchange());
    for (Computer* x : {a, b, c, d})
        EXPECT_EQ(x->sync.status().kind, Kind::upToDate) << x->sync.status().text.toStdString();
    EXPECT_EQ(b->texts(QStringLiteral("SELECT name FROM client")), QStringList{QStringLiteral("Atelier Karvel")});
    // What was written between the copy and its return is on the server again.
    auto e = withCatalog();
    ASSERT_TRUE(e->turnOn());
    EXPECT_EQ(e->texts(QStringLiteral("SELECT color FROM project")), QStringList{QStringLiteral("teal")});
    expectEqual({a, b, c, d, e});
}

// After an upload the feed is not read back when the server counts only this
// computer's writes since it was read; a change another computer made in between
// is never skipped.
TEST_F(CouchEndToEnd, AChangeMadeElsewhereDuringAnUploadIsStillReceived) {
    auto a = computer();
    auto b = computer();
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(b->turnOn());
    a->db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord'), ('Est'), ('Ouest')"));
    a->sync.queuePending();
    ASSERT_TRUE(a->provider.engine);
    std::optional<std::optional<Engine::Error>> fetched, sent;
    a->provider.engine->fetchChanges([&](std::optional<Engine::Error> e) { fetched = e; });
    ASSERT_TRUE(spin([&] { return fetched.has_value(); }));
    b->db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Sud')"));
    ASSERT_TRUE(b->exchange());
    a->provider.engine->sendChanges([&](std::optional<Engine::Error> e) { sent = e; });
    ASSERT_TRUE(spin([&] { return sent.has_value(); }));
    EXPECT_EQ(*sent, std::nullopt);
    EXPECT_EQ(a->count(QStringLiteral("SELECT COUNT(*) FROM client WHERE name = 'Sud'")), 1);
    ASSERT_TRUE(b->exchange());
    ASSERT_TRUE(a->exchange());
    expectEqual({a, b});
}

// Batches are read ahead of their sending: a row edited after its batch was read
// (the older version on its way) keeps its outbox entry, and the edit goes out next,
// in the same exchange: "À jour" comes with nothing left to send.
TEST_F(CouchEndToEnd, ARowEditedWhileItsBatchIsOnTheWayIsSentAfterwards) {
    auto a = computer();
    auto b = computer();
    // Several batches, so that some are read while others are still on the way.
    a->db().run(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 1800) "
                    "INSERT INTO activity (start, end, bundle_id, app_name, title, kind) "
                    "SELECT 1767225600 + i * 200, 1767225600 + i * 200 + 150, 'org.gnome.TextEditor', 'Éditeur', "
                    "'Document ' || i || '.txt', 'app' FROM n"));
    a->store.enable();
    a->sync.start();
    QString uid;
    ASSERT_TRUE(spin([&] {
        for (const auto& [name, row] : a->sync.inFlight())
            if (row.entity == QLatin1String("activity")) {
                uid = row.uid;
                return true;
            }
        return false;
    }, 60000));
    later();
    a->db().run(QStringLiteral("UPDATE activity SET title = 'Relu en route' WHERE uid = ?"), {uid});
    ASSERT_TRUE(spin([&] {
        return a->sync.status().kind != Kind::syncing && a->provider.engine && !a->provider.engine->busy();
    }, 60000));
    EXPECT_EQ(a->sync.status().kind, Kind::upToDate);
    EXPECT_EQ(a->store.pendingCount(), 0);
    EXPECT_TRUE(a->sync.inFlight().empty());
    ASSERT_TRUE(a->exchange());
    ASSERT_TRUE(b->turnOn(60000));
    EXPECT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE title = 'Relu en route'")), 1);
    EXPECT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM activity")), 1800);
    expectEqual({a, b});
}

// A computer with nothing to send only waits on the server's change feed. The
// server brought back from an older copy counts fewer changes than that computer
// read, and has none of its checkpoint: it finds out by itself, reads the feed
// again from the start and receives an edit made there since, its card saying
// offline while cut off, then "Synchronisation…", not "À jour", until it has.
TEST_F(CouchEndToEnd, AQuietComputerReceivesWhatIsWrittenAfterTheServerIsRestored) {
    auto a = computer();
    auto quiet = computer();
    // Its own way to the server, cut while the server is restored and edited there.
    Relay quietRelay(QUrl(env("ORVALIE_COUCH_URL")).port());
    ASSERT_TRUE(quietRelay.open());
    quiet->account.server = QStringLiteral("http://127.0.0.1:%1").arg(quietRelay.port());
    quiet->provider.automatic = true;
    quiet->provider.positionCheckMs = 500;
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(quiet->turnOn());
    const auto copy = serverDocuments(network, database());
    // Received after the copy: the quiet computer's position is past all the copy holds.
    a->db().run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 40) "
                               "INSERT INTO client (name, color) SELECT 'Client ' || i, 'teal' FROM n"));
    ASSERT_TRUE(a->exchange());
    ASSERT_TRUE(spin([&] {
        return quiet->count(QStringLiteral("SELECT COUNT(*) FROM client")) == 41 && quiet->sync.status().kind == Kind::upToDate &&
               !quiet->provider.engine->busy();
    }));

    quietRelay.stop();
    restore(network, database(), copy);
    ASSERT_FALSE(HasFatalFailure());
    // A computer joining the restored server edits what it finds there: one change, the
    // server's count stays far below the quiet computer's position.
    auto c = computer();
    ASSERT_TRUE(c->turnOn());
    later();
    c->db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    ASSERT_TRUE(c->exchange());
    std::vector<Kind> statuses, whenApplied;
    // Heard only during the case: its relay, gone at the end, fails the computer's poll.
    QObject listening;
    QObject::connect(&quiet->sync, &CloudSync::statusChanged, &listening, [&] { statuses.push_back(quiet->sync.status().kind); });
    quiet->sync.setOnApplied([&] { whenApplied.push_back(quiet->sync.status().kind); });
    ASSERT_TRUE(quietRelay.open());
    EXPECT_TRUE(spin([&] {
        return quiet->texts(QStringLiteral("SELECT color FROM client WHERE name = 'Atelier Karvel'")) == QStringList{QStringLiteral("peach")};
    }, 120000));
    // Offline while cut off, then an exchange: "À jour" never comes straight from the failure.
    ASSERT_FALSE(statuses.empty());
    EXPECT_NE(statuses.front(), Kind::upToDate);
    for (std::size_t i = 1; i < statuses.size(); ++i) {
        if (statuses[i] == Kind::upToDate) {
            EXPECT_NE(statuses[i - 1], Kind::failed);
        }
    }
    EXPECT_FALSE(whenApplied.empty());
    EXPECT_EQ(whenApplied, std::vector<Kind>(whenApplied.size(), Kind::syncing));
    // It sent back what the copy lacked, and ends up to date.
    EXPECT_TRUE(spin([&] {
        return quiet->sync.status().kind == Kind::upToDate && quiet->store.pendingCount() == 0 && !quiet->provider.engine->busy();
    }, 60000)) << quiet->sync.status().text.toStdString();
    ASSERT_TRUE(c->exchange());
    EXPECT_EQ(c->count(QStringLiteral("SELECT COUNT(*) FROM client")), 41);
    for (Computer* x : {a, c})
        ASSERT_TRUE(x->exchange());
    quiet->provider.engine->setAutomatic(false);
    expectEqual({a, quiet, c});
}

// A computer up to date and waiting on the server's feed. The server stops: its
// card says so as soon as the wait fails, without waiting for the next try. The
// server comes back from an older copy of its data: "À jour" returns only once an
// exchange has answered, and what either computer wrote is everywhere again.
TEST_F(CouchEndToEnd, AStoppedServerShowsAtOnceAndUpToDateReturnsOnlyAfterAnAnswer) {
    auto a = computer();
    auto b = computer();
    a->provider.automatic = true;
    a->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    ASSERT_TRUE(a->turnOn());
    ASSERT_TRUE(b->turnOn());
    ASSERT_TRUE(spin([&] { return relay->longPolls() > 0; }));
    const auto copy = serverDocuments(network, database());
    // Received by the waiting computer: it is past all the copy holds, and waits again.
    const int polls = relay->longPolls();
    b->db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Studio Brume', 'peach')"));
    ASSERT_TRUE(b->exchange());
    ASSERT_TRUE(spin([&] {
        return a->count(QStringLiteral("SELECT COUNT(*) FROM client")) == 2 && a->sync.status().kind == Kind::upToDate &&
               !a->provider.engine->busy() && relay->longPolls() > polls;
    }));

    std::vector<CloudSync::Status> statuses;
    QObject listening;  // heard only during the case
    QObject::connect(&a->sync, &CloudSync::statusChanged, &listening, [&] { statuses.push_back(a->sync.status()); });
    relay->stop();
    ASSERT_TRUE(spin([&] { return !statuses.empty(); }, 60000)) << "still " << int(a->sync.status().kind);
    EXPECT_EQ(statuses.front(), failed(Engine::Error::networkUnavailable)) << statuses.front().text.toStdString();

    later();
    a->db().run(QStringLiteral("UPDATE client SET color = 'lavender' WHERE name = 'Atelier Karvel'"));
    restore(network, database(), copy);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t whileStopped = statuses.size();
    const double back = Clock::shared().now();
    ASSERT_TRUE(relay->open());
    EXPECT_TRUE(spin([&] {
        return a->sync.status().kind == Kind::upToDate && a->store.pendingCount() == 0 && !a->provider.engine->busy();
    }, 120000)) << a->sync.status().text.toStdString();
    // Only from an exchange that began once the server was back, never straight from the failure.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        if (statuses[i].kind != Kind::upToDate)
            continue;
        EXPECT_GE(i, whileStopped);
        ASSERT_GT(i, 0u);
        EXPECT_NE(statuses[i - 1].kind, Kind::failed);
        EXPECT_GE(statuses[i].date, back);
    }

    // Each row once, as last written, on both and on a computer that joins now.
    ASSERT_TRUE(b->exchange());
    auto c = computer();
    ASSERT_TRUE(c->turnOn());
    a->provider.engine->setAutomatic(false);
    ASSERT_TRUE(a->exchange());
    EXPECT_EQ(c->texts(QStringLiteral("SELECT name || '/' || color FROM client ORDER BY name")),
              (QStringList{QStringLiteral("Atelier Karvel/lavender"), QStringLiteral("Studio Brume/peach")}));
    expectEqual({a, b, c});
}

// A first upload large enough to watch: from the moment it fetched, the card says
// what is left to send, the count only goes down as the server takes batches, and
// "À jour" never shows while anything waits in the outbox.
TEST_F(CouchEndToEnd, AFirstUploadShowsWhatIsLeftAndUpToDateOnlyOnceAllIsSent) {
    auto a = computer();
    const int count = 3000;
    recordHistory(a->db(), count);
    struct Seen {
        CloudSync::Status status;
        std::int64_t pending;  // the outbox at that moment
    };
    std::vector<Seen> seen;
    QObject listening;  // heard only during the case
    QObject::connect(&a->sync, &CloudSync::statusChanged, &listening,
                     [&] { seen.push_back({a->sync.status(), a->store.pendingCount()}); });
    ASSERT_TRUE(a->turnOn(120000));
    EXPECT_EQ(a->sync.status().kind, Kind::upToDate) << a->sync.status().text.toStdString();
    EXPECT_EQ(a->store.pendingCount(), 0);

    std::vector<std::int64_t> left;
    for (const Seen& s : seen) {
        if (s.status.kind == Kind::upToDate) {
            EXPECT_EQ(s.pending, 0) << "\"À jour\" with changes waiting";
        }
        if (s.status.left > 0) {
            EXPECT_EQ(s.status.left, s.pending);
            left.push_back(s.status.left);
        }
    }
    ASSERT_FALSE(left.empty()) << "the send never said what was left";
    EXPECT_EQ(left.front(), count);
    EXPECT_TRUE(std::is_sorted(left.rbegin(), left.rend())) << "the count went up";
    // It followed the batches, not only the send's start and end.
    EXPECT_GE(std::set<std::int64_t>(left.begin(), left.end()).size(), 3u);
    auto b = computer();
    ASSERT_TRUE(b->turnOn(120000));
    EXPECT_EQ(b->count(QStringLiteral("SELECT COUNT(*) FROM activity")), count);
    expectEqual({a, b});
}
