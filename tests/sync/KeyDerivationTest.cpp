#include "sync/KeyDerivation.h"
#include "sync/SyncCrypto.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The threads of this process, as the system counts them.
int processThreads() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 30000); }

}

// The worker gives exactly what the synchronous derivation gives, answered on
// the asking thread, and refuses what it refuses.
TEST(KeyDerivation, GivesTheSynchronousKeyOnTheAskingThread) {
    ASSERT_TRUE(SyncCrypto::ready());
    const QByteArray salt = SyncCrypto::randomBytes(SyncCrypto::saltSize());
    struct Case {
        const char* name;
        QString passphrase;
        QByteArray salt;
    };
    const std::vector<Case> cases = {
        {"a passphrase", QStringLiteral("trois chats sur un toit"), salt},
        {"accents and another salt", QStringLiteral("trois chats sur un toît"), SyncCrypto::randomBytes(SyncCrypto::saltSize())},
        {"empty passphrase", QString(), salt},
        {"salt of the wrong size", QStringLiteral("x"), QByteArrayLiteral("court")},
    };
    KeyDerivation derivation;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SyncCrypto::Key> expected = SyncCrypto::derive(c.passphrase, c.salt);
        std::optional<std::optional<SyncCrypto::Key>> got;
        QThread* answeredOn = nullptr;
        derivation.derive(c.passphrase, c.salt, [&](const std::optional<SyncCrypto::Key>& key) {
            got = key;
            answeredOn = QThread::currentThread();
        });
        EXPECT_TRUE(derivation.busy());
        EXPECT_FALSE(got);  // never answered from inside derive()
        ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
        EXPECT_EQ(answeredOn, QThread::currentThread());
        ASSERT_EQ(got->has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ((*got)->seal, expected->seal);
            EXPECT_EQ((*got)->name, expected->name);
        }
        EXPECT_FALSE(derivation.busy());
    }
}

// Two asked at once are both answered, and busy covers them both.
TEST(KeyDerivation, BusyFromTheFirstAskToTheLastAnswer) {
    KeyDerivation derivation;
    QSignalSpy spy(&derivation, &KeyDerivation::busyChanged);
    const QByteArray salt = SyncCrypto::randomBytes(SyncCrypto::saltSize());
    int answers = 0;
    derivation.derive(QStringLiteral("un"), salt, [&](const auto&) { ++answers; });
    derivation.derive(QStringLiteral("deux"), salt, [&](const auto&) { ++answers; });
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    EXPECT_EQ(spy.at(1).at(0).toBool(), false);
}

// Destroyed mid-derivation (the program quits, the sync is torn down): no
// answer reaches what is gone, and no worker thread stays behind.
TEST(KeyDerivation, DestroyedWhileWorkingLeavesNoThreadAndNoAnswer) {
    const int before = processThreads();
    bool answered = false;
    {
        auto derivation = std::make_unique<KeyDerivation>();
        derivation->derive(QStringLiteral("trois chats sur un toit"), SyncCrypto::randomBytes(SyncCrypto::saltSize()),
                           [&](const auto&) { answered = true; });
        ASSERT_TRUE(derivation->busy());
        derivation.reset();
    }
    // A joined thread leaves the system's list a moment after it said it finished;
    // an answer posted before the end would arrive meanwhile. Threads left idle by
    // earlier tests of the binary (a thread pool's) may end meanwhile too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return processThreads() <= before; }, 30000)) << processThreads();
    QTest::qWait(20);
    EXPECT_FALSE(answered);
}
