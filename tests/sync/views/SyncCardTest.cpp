#include "app/ui/KitLabel.h"
#include "app/ui/StatusDot.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "app/ui/Switch.h"
#include "platform/fake/FakeSecretStore.h"
#include "sync/CloudSync.h"
#include "sync/FakeCloud.h"
#include "sync/SyncSetup.h"
#include "sync/SyncStore.h"
#include "sync/views/SyncServerDialog.h"
#include "sync/views/SyncSettingsSection.h"
#include "TempDatabase.h"

#include "sync/CouchEngine.h"
#include "sync/KeyDerivation.h"
#include "sync/SyncCrypto.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SyncCard : public ::testing::Test {
protected:
    void SetUp() override { SecretStore::setShared(&secrets); }
    void TearDown() override { SecretStore::setShared(nullptr); }
    FakeSecretStore secrets;
    TempDatabase temp;
};

int processThreads() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

QAbstractButton* buttonNamed(QWidget& card, const QString& text) {
    for (auto* b : card.findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace

TEST(SyncCardTexts, CountsAndTimes) {
    EXPECT_EQ(SyncSettingsSection::pendingText(0), QString());
    EXPECT_EQ(SyncSettingsSection::pendingText(1), QStringLiteral("1 changement en attente"));
    EXPECT_EQ(SyncSettingsSection::pendingText(2), QStringLiteral("2 changements en attente"));
    EXPECT_EQ(SyncSettingsSection::sendingText(1), QStringLiteral("Envoi en cours · 1 changement restant"));
    EXPECT_EQ(SyncSettingsSection::sendingText(147425), QStringLiteral("Envoi en cours · 147425 changements restants"));
    EXPECT_TRUE(SyncSettingsSection::devicesText(0).startsWith(QStringLiteral("Cet ordinateur seulement")));
    EXPECT_TRUE(SyncSettingsSection::devicesText(1).startsWith(QStringLiteral("Cet ordinateur et 1 autre ordinateur.")));
    EXPECT_TRUE(SyncSettingsSection::devicesText(2).startsWith(QStringLiteral("Cet ordinateur et 2 autres ordinateurs.")));
    const double now = 1'800'000'000;
    EXPECT_EQ(SyncSettingsSection::relative(now - 59, now), QStringLiteral("à l'instant"));
    EXPECT_EQ(SyncSettingsSection::relative(now + 30, now), QStringLiteral("à l'instant"));
    EXPECT_EQ(SyncSettingsSection::relative(now - 60, now), QStringLiteral("il y a 1 min"));
    EXPECT_EQ(SyncSettingsSection::relative(now - 7200, now), QStringLiteral("il y a 2 h"));
    // No text on the card names a Mac or iCloud.
    for (const QString& text : {SyncSettingsSection::devicesText(0), SyncSettingsSection::devicesText(3),
                                SyncSettingsSection::stateLine(nullptr).second})
        EXPECT_FALSE(text.contains(QStringLiteral("Mac")) || text.contains(QStringLiteral("iCloud"))) << text.toStdString();
}

TEST_F(SyncCard, WithoutAServerTheSwitchIsOffAndDisabled) {
    SyncSetup setup(temp.db());
    SyncSettingsSection card(&setup);
    auto* toggle = card.findChild<Switch*>();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(toggle->isChecked());

    // Switching on without a server keeps the flag (the user chose) but no engine runs.
    card.setEnabledByUser(true);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(setup.sync().isRunning());
    EXPECT_EQ(setup.sync().status().kind, CloudSync::Status::Kind::unavailable);
    EXPECT_EQ(setup.sync().status().text, QStringLiteral("Choisissez d'abord un serveur de synchronisation."));
    card.setEnabledByUser(false);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(setup.store().meta(QStringLiteral("enabled")), std::nullopt);
}

TEST_F(SyncCard, ASavedServerEnablesTheSwitchAndAFailedSwitchSaysWhy) {
    SyncSetup setup(temp.db());
    ASSERT_TRUE(setup.saveAccount({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("alice"), QStringLiteral("secret"),
                                   QStringLiteral("trois chats sur un toit")},
                                  nullptr));
    EXPECT_EQ(secrets.secrets.size(), 1);
    // The passphrase and the password live in the secret store only.
    EXPECT_FALSE(setup.store().meta(QStringLiteral("engine")).value_or(QString()).contains(QStringLiteral("secret")));
    SyncSettingsSection card(&setup);
    auto* toggle = card.findChild<Switch*>();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isEnabled());

    // A database that refuses the switch: the failure line, and the switch as stored.
    temp.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON sync_meta BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    card.setEnabledByUser(true);
    EXPECT_TRUE(card.error().startsWith(QStringLiteral("Impossible de changer la synchronisation")));
    EXPECT_TRUE(card.error().contains(QStringLiteral("disque plein")));
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(setup.sync().isRunning());
}

TEST(SyncServerDialog, RefusesAddressesInClearAndShortPassphrases) {
    struct Case {
        const char* server;
        const char* passphrase;
        bool accepted;
    };
    const Case cases[] = {
        {"https://couch.exemple.fr", "trois chats", true},
        {"http://couch.exemple.fr", "trois chats", false},
        {"https://couch.exemple.fr", "court", false},
    };
    for (const Case& c : cases) {
        SyncServerDialog dialog(CouchAccount{QString::fromUtf8(c.server), QStringLiteral("alice"), QStringLiteral("pw"),
                                             QString::fromUtf8(c.passphrase)});
        QString problem;
        EXPECT_EQ(dialog.typed(&problem).has_value(), c.accepted) << c.server << " " << c.passphrase;
        EXPECT_EQ(problem.isEmpty(), c.accepted);
    }
}

// While the engine works the sync key out of the passphrase (a worker thread,
// a fraction of a second), the card says so and its controls wait; closing the
// settings page or quitting meanwhile is harmless and leaves no thread behind.
TEST_F(SyncCard, WaitsForTheKeyAndCanCloseMeanwhile) {
    const int threads = processThreads();
    {
        SyncSetup setup(temp.db());
        ASSERT_TRUE(setup.saveAccount({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("alice"), QStringLiteral("secret"),
                                       QStringLiteral("trois chats sur un toit")},
                                      nullptr));
        KeyDerivation& derivation = setup.provider().derivation();
        auto card = std::make_unique<SyncSettingsSection>(&setup);
        auto* toggle = card->findChild<Switch*>();
        auto* state = card->findChild<StatusDot*>();
        QAbstractButton* server = buttonNamed(*card, QStringLiteral("Serveur…"));
        ASSERT_TRUE(toggle && state && server);
        const QString idle = state->label();
        ASSERT_TRUE(toggle->isEnabled());

        const QByteArray salt = SyncCrypto::randomBytes(SyncCrypto::saltSize());
        std::optional<SyncCrypto::Key> key;
        derivation.derive(QStringLiteral("trois chats sur un toit"), salt, [&](const auto& k) { key = k; });
        EXPECT_EQ(state->label(), QStringLiteral("Calcul de la clé de chiffrement…"));
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_FALSE(server->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return key.has_value(); }, 30000));
        EXPECT_EQ(key->seal, SyncCrypto::derive(QStringLiteral("trois chats sur un toit"), salt)->seal);
        EXPECT_EQ(state->label(), idle);
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_TRUE(server->isEnabled());

        // The page closes during a derivation: the answer still comes, to no card.
        bool answered = false;
        derivation.derive(QStringLiteral("autre"), salt, [&](const auto&) { answered = true; });
        card.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000));

        // The program quits during one: the setup waits for its worker.
        derivation.derive(QStringLiteral("encore"), salt, [](const auto&) {});
    }
    // A joined thread leaves the system's list a moment after it said it finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return processThreads() == threads; }, 30000)) << processThreads();
}

// The details of the card: the pending count recedes in the tertiary colour, the
// server button has a picture, and sync that went off by itself says why.
TEST_F(SyncCard, PendingCountServerSymbolAndTheReasonSyncWentOff) {
    EXPECT_FALSE(Symbols::themeName(QStringLiteral("server.rack")).isEmpty());

    temp.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    SyncSetup setup(temp.db());
    ASSERT_TRUE(setup.saveAccount({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("alice"), QStringLiteral("secret"),
                                   QStringLiteral("trois chats sur un toit")},
                                  nullptr));
    setup.store().enable();
    SyncSettingsSection card(&setup);
    KitLabel* pending = nullptr;
    for (auto* label : card.findChildren<KitLabel*>())
        if (label->text().endsWith(QStringLiteral("en attente")))
            pending = label;
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->palette().color(QPalette::WindowText), Theme::tertiaryText());

    // Off by itself (the server's data went away): the reason, not only "Désactivée".
    setup.store().disable();
    setup.store().setMeta(QStringLiteral("stopped"), QStringLiteral("server-data"));
    setup.sync().start();
    const QString line = SyncSettingsSection::stateLine(&setup.sync()).second;
    EXPECT_TRUE(line.contains(QStringLiteral("supprimées ou recréées"))) << line.toStdString();
    // Until the user acts: switching on again clears it.
    setup.store().enable();
    EXPECT_EQ(setup.store().meta(QStringLiteral("stopped")), std::nullopt);
}

// While a send runs, the state line says so with what is left, not "À jour".
TEST_F(SyncCard, WhileSendingTheStateLineSaysWhatIsLeft) {
    temp.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord'), ('Sud')"));
    SyncStore store(temp.db());
    FakeCloud cloud;
    cloud.sendDelayMs = 600'000;  // the send is never answered during the case
    FakeProvider provider(cloud, QStringLiteral("a"));
    CloudSync sync(store, provider);
    store.enable();
    sync.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.status().left > 0; }, 30000));
    EXPECT_EQ(SyncSettingsSection::stateLine(&sync),
              (std::pair<std::optional<bool>, QString>{std::nullopt, QStringLiteral("Envoi en cours · 2 changements restants")}));
    sync.stop();
}
