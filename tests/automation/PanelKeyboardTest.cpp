#include "automation/PanelKeyboard.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKey.h"

#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList warnings;

// A server as X11's: it refuses the panel's grab while the hot key's own lasts
// (until the key is let go) and while the panel is not yet on screen.
struct Server {
    const FakeHotKey& key;
    bool panelShown = true;
    bool otherGrab = false;  // another program's
    int asked = 0;
    bool grab() {
        ++asked;
        return panelShown && !otherGrab && !key.isHeld();
    }
};

class PanelKeyboardTest : public ::testing::Test {
protected:
    PanelKeyboardTest() {
        Clock::setShared(&clock);
        keyboard = std::make_unique<PanelKeyboard>(key, [this] { return server.grab(); });
        key.registerKey([] {}, [this] { keyboard->keyReleased(); });
        warnings.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("orvalie.url"))
                warnings << text;
        });
    }
    ~PanelKeyboardTest() override {
        qInstallMessageHandler(previous);
        keyboard.reset();
        Clock::setShared(nullptr);
    }
    // Opened by the hot key held down for `seconds`, then let go.
    void holdOpen(double seconds) {
        key.hold();
        keyboard->start();
        clock.advance(seconds);
        key.release();
    }

    FakeClock clock{1'800'000'000};
    FakeHotKey key;
    Server server{key};
    std::unique_ptr<PanelKeyboard> keyboard;
    QtMessageHandler previous = nullptr;
};

const QString refused = QStringLiteral("Sélecteur rapide : le clavier n'a pas pu être pris");

// However long the hot key is held, the keyboard is the panel's at its release,
// and nothing is asked of the server meanwhile.
TEST_F(PanelKeyboardTest, TakenWhenTheHeldKeyIsLetGo) {
    for (double held : {0.2, 3.3, 4.0, 60.0}) {
        SCOPED_TRACE(held);
        server.asked = 0;
        key.hold();
        keyboard->start();
        clock.advance(held);
        EXPECT_FALSE(keyboard->holds());
        EXPECT_EQ(server.asked, 1) << "asked again while the key was down";
        key.release();
        EXPECT_TRUE(keyboard->holds()) << "not taken at the release";
        EXPECT_EQ(server.asked, 2);
        keyboard->stop();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('|')).toStdString();
}

// After the release, or when the panel opens without the key held (a tap read
// before the opening, the tray's menu), the server is asked again for a while:
// the panel may not be on screen yet. A keyboard never given is one line.
TEST_F(PanelKeyboardTest, AskedAgainForAWhileThenGivenUpOnce) {
    const double round = PanelKeyboard::retries * PanelKeyboard::retryInterval;
    struct Case {
        const char* name;
        double shownAfter;  // seconds after the release or the opening; never when negative
        bool held;
        bool taken;
    };
    const Case cases[] = {
        {"held, on screen late", 0.5, true, true},
        {"held, on screen near the end of the round", round - 0.1, true, true},
        {"held, never on screen", -1, true, false},
        {"not held, on screen late", 0.5, false, true},
        {"not held, never on screen", -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        server.panelShown = false;
        if (c.held)
            holdOpen(10);
        else
            keyboard->start();
        if (c.shownAfter >= 0) {
            clock.advance(c.shownAfter);
            server.panelShown = true;
        }
        clock.advance(round + 1);
        EXPECT_EQ(keyboard->holds(), c.taken);
        const int asked = server.asked;
        clock.advance(600);
        EXPECT_EQ(server.asked, asked) << "still asking once done";
        EXPECT_EQ(warnings, c.taken ? QStringList() : QStringList{refused});
        keyboard->stop();
    }
}

// Another program holding the keyboard past the round is given up on too; a
// panel closed before its key is let go asks nothing more.
TEST_F(PanelKeyboardTest, ClosedOrRefusedItAsksNoMore) {
    server.otherGrab = true;
    holdOpen(5);
    clock.advance(60);
    EXPECT_FALSE(keyboard->holds());
    EXPECT_EQ(server.asked, 2 + PanelKeyboard::retries);
    EXPECT_EQ(warnings, QStringList{refused});

    server.otherGrab = false;
    server.asked = 0;
    warnings.clear();
    key.hold();
    keyboard->start();
    keyboard->stop();
    key.release();
    clock.advance(60);
    EXPECT_EQ(server.asked, 1);
    EXPECT_FALSE(keyboard->holds());
    EXPECT_TRUE(warnings.isEmpty());
}

}
