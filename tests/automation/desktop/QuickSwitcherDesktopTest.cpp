// The quick switcher over Orvalie's own main window, on a real X server with
// openbox (tests/platform/x11_backend.sh starts them): the hot key is pressed through the
// server, and the focus that keyboard grabs take from the main window must not
// close the panel. Every wait is for a condition, bounded.
#include "app/MainWindow.h"
#include "app/MenuWindow.h"
#include "automation/views/QuickSwitcher.h"
#include "platform/HotKey.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "automation/SwitcherGeometry.h"
#include "selfcheck/views/DemoStores.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 60000); }

// Another client's hold on the keyboard, as another program's hot key takes it.
class KeyboardHold {
public:
    KeyboardHold() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~KeyboardHold() {
        release();
        xcb_disconnect(connection_);
    }
    bool take() {
        if (xcb_connection_has_error(connection_))
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            connection_,
            xcb_grab_keyboard(connection_, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool taken = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return taken;
    }
    void release() {
        if (xcb_connection_has_error(connection_))
            return;
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_;
};

// The server repeats a key held down, as on a desktop: turned on for every key.
bool keysRepeat() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const uint32_t on = XCB_AUTO_REPEAT_MODE_ON;
    xcb_change_keyboard_control(c, XCB_KB_AUTO_REPEAT_MODE, &on);
    xcb_get_keyboard_control_reply_t* reply = xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    const bool repeats = reply && reply->global_auto_repeat == XCB_AUTO_REPEAT_MODE_ON;
    std::free(reply);
    xcb_disconnect(c);
    return repeats;
}

QString xdotoolSays(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(60000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Another program in front: a terminal whose job writes each key it reads,
// as typed, to a file.
class Terminal {
public:
    ~Terminal() {
        process_.kill();
        process_.waitForFinished(60000);
    }
    // Started and in front, the keys typed reaching its job.
    bool start() {
        if (!folder_.isValid())
            return false;
        // Its settings in a folder of its own; no bus, no accessibility bus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("no-bus")));
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral("xfce4-terminal"),
                       {QStringLiteral("--disable-server"), QStringLiteral("--geometry=80x24+0+0"),
                        QStringLiteral("-x"), QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("stty -icanon -echo min 1 time 0 && exec cat >\"$0\""), typedFile()});
        if (!process_.waitForStarted(60000))
            return false;
        const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(process_.processId())};
        QString window;
        if (!waitFor([&] {
                window = xdotoolSays(search).section(QLatin1Char('\n'), 0, 0);
                return !window.isEmpty() && QFile::exists(typedFile());
            }))
            return false;
        xdotool({QStringLiteral("windowactivate"), window});
        if (!waitFor([&] { return xdotoolSays({QStringLiteral("getactivewindow")}) == window; }))
            return false;
        return xdotool({QStringLiteral("key"), QStringLiteral("a")}) && waitFor([&] { return typed() == "a"; });
    }
    // What its job read.
    QByteArray typed() const {
        QFile file(typedFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString typedFile() const { return folder_.filePath(QStringLiteral("typed")); }

    QTemporaryDir folder_;
    QProcess process_;
};

// The switcher's panels shown, one per opening.
class PanelOpenings : public QObject {
public:
    PanelOpenings() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<RadialPanel*>(watched))
            ++count;
        return false;
    }
};

class QuickSwitcherDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        window = std::make_unique<MainWindow>(stores.services());
        window->setGeometry(40, 60, 1000, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] {
            return window->isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive;
        })) << "the main window never became active";
        switcher = std::make_unique<QuickSwitcher>(stores.projects, stores.focus, HotKey::create());
        switcher->registerKey();
        ASSERT_TRUE(switcher->hotKey()->availability().available)
            << qPrintable(switcher->hotKey()->availability().reason);
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, switcher.get(),
                         [this](Qt::ApplicationState state) {
                             if (state != Qt::ApplicationActive)
                                 ++inactive;
                         });
        // The panel opens at the pointer, right of the main window.
        QCursor::setPos(1250, 450);
    }
    void TearDown() override {
        xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+super+c")});
        switcher.reset();
    }

    TemporarySettings settings;
    FakePlatform platform;
    PreviewRenderer::DemoStores stores;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QuickSwitcher> switcher;
    int inactive = 0;  // times the program was named inactive
};

TEST_F(QuickSwitcherDesktop, TheHotKeyOverTheMainWindowKeepsThePanelOpen) {
    // Held down, the hot key's own grab keeps the focus from the main window.
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+super+c")}));
    ASSERT_TRUE(waitFor([&] { return switcher->isOpen(); })) << "the hot key did not open the switcher";
    ASSERT_FALSE(switcher->holdsKeyboard()) << "the panel took the keyboard while the hot key held it";
    // Released, and at once (before the loop turns again and the panel asks for
    // the keyboard) another client takes it: the panel waits for it, and the main
    // window loses the focus for long enough for the program to be named inactive.
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+super+c")}));
    KeyboardHold other;
    ASSERT_TRUE(other.take()) << "no other client could take the keyboard";
    const int before = inactive;
    waitFor([&] { return inactive > before || !switcher->isOpen(); });
    EXPECT_TRUE(switcher->isOpen()) << "the focus taken by a grab closed the switcher";
    EXPECT_FALSE(switcher->holdsKeyboard());

    // Given back: the panel takes the keyboard and stays over several turns of the loop.
    other.release();
    EXPECT_TRUE(waitFor([&] { return switcher->holdsKeyboard() || !switcher->isOpen(); }) && switcher->isOpen())
        << "the switcher closed while it took the keyboard";
    // The keyboard's focus events reach the program, whichever way they fall.
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(switcher->isOpen()) << "the switcher closed once it held the keyboard";

    // Keys reach the panel: Escape closes it.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitFor([&] { return !switcher->isOpen(); })) << "Escape did not close the switcher";
}

// Held down a while, as a slow hand does, the hot key opens the switcher once;
// held over the open switcher, it closes it once. Only a new press toggles it.
TEST_F(QuickSwitcherDesktop, AHeldHotKeyTogglesTheSwitcherOnce) {
    ASSERT_TRUE(keysRepeat()) << "the server does not repeat keys";
    PanelOpenings openings;
    const auto hold = [] {
        // Long past the server's delay before it repeats a key (660 ms unless set).
        ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+super+c")}));
        QTest::qWait(1500);
        ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+super+c")}));
    };
    ASSERT_NO_FATAL_FAILURE(hold());
    // Released: the panel takes the keyboard, which the hot key held till then.
    EXPECT_TRUE(waitFor([&] { return switcher->holdsKeyboard() || !switcher->isOpen(); }) && switcher->isOpen())
        << "the held hot key left the switcher closed";
    EXPECT_EQ(openings.count, 1);

    ASSERT_NO_FATAL_FAILURE(hold());
    // A new press opens it again: the only opening since the first.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+c")}));
    EXPECT_TRUE(waitFor([&] { return switcher->isOpen() && switcher->holdsKeyboard(); }))
        << "the hot key pressed after the hold left the switcher closed";
    EXPECT_EQ(openings.count, 2) << "the held hot key opened the switcher again over the open one";
}

// Held over another program longer than the panel used to wait for it, the hot
// key's own grab ends at its release: the panel then takes the keyboard, and
// Escape or a digit is the panel's, never the program's.
TEST_F(QuickSwitcherDesktop, AfterALongHoldOverAnotherProgramTheKeysAreThePanels) {
    ASSERT_TRUE(keysRepeat()) << "the server does not repeat keys";
    stores.projects.setActive(std::nullopt);
    const std::vector<Project> choices = RadialPicker::choices(stores.projects);
    ASSERT_GE(choices.size(), 2u);
    struct Case {
        const char* key;
        std::optional<std::int64_t> chosen;
    };
    const Case cases[] = {{"Escape", std::nullopt}, {"2", choices[1].id}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        stores.projects.setActive(std::nullopt);
        Terminal terminal;
        ASSERT_TRUE(terminal.start()) << "no terminal in front reading the keys";
        ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+super+c")}));
        ASSERT_TRUE(waitFor([&] { return switcher->isOpen(); })) << "the hot key did not open the switcher";
        // Held past the few seconds the panel used to ask for the keyboard (4 s
        // here, given the server's answers): the X server's key state is real.
        QTest::qWait(6000);
        ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+super+c")}));
        EXPECT_TRUE(waitFor([&] { return switcher->holdsKeyboard(); }))
            << "the panel did not take the keyboard at the key's release";

        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(c.key)}));
        waitFor([&] { return !switcher->isOpen() || terminal.typed() != "a"; });
        EXPECT_FALSE(switcher->isOpen()) << "the key did not reach the panel";
        const auto active = stores.projects.activeProject();
        EXPECT_EQ(active ? std::optional(active->id) : std::nullopt, c.chosen);
        switcher->close();
        // Typed after it, a key reaches the terminal: nothing else did before it.
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("b")}));
        ASSERT_TRUE(waitFor([&] { return terminal.typed().endsWith('b'); }));
        EXPECT_EQ(terminal.typed().toStdString(), "ab") << "the terminal got keys of the panel";
    }
}

// The tray's menu window, a popup, holds the keyboard while it is open: the
// server gives the hot key to it, not to the grab on the root window. The
// switcher opens all the same, in the menu's place.
TEST_F(QuickSwitcherDesktop, TheHotKeyOverTheMenuWindowOpensThePanelInItsPlace) {
    auto* content = new QLabel(QStringLiteral("Aujourd'hui"));
    content->setFixedSize(260, 300);
    MenuWindow menu(content);
    menu.showAt(QRect(1400, 880, 1, 1));
    ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == &menu; }));
    // Held by the menu: another client cannot take the keyboard.
    ASSERT_TRUE(waitFor([&] {
        KeyboardHold probe;
        return !probe.take();
    })) << "the menu window never held the keyboard";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+c")}));
    ASSERT_TRUE(waitFor([&] { return switcher->isOpen(); })) << "the hot key did not open the switcher over the menu";
    EXPECT_FALSE(menu.isVisible()) << "the menu stayed open under the switcher";
    EXPECT_TRUE(waitFor([&] { return switcher->holdsKeyboard() || !switcher->isOpen(); }) && switcher->isOpen())
        << "the switcher closed while it took the keyboard";
    // Pressed again while the panel holds the keyboard, the hot key closes it.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+c")}));
    EXPECT_TRUE(waitFor([&] { return !switcher->isOpen(); })) << "the hot key pressed again left the switcher open";
}

// A click on the desktop, outside every Orvalie window, still closes it (a
// click in the main window leaving it open is links_and_hot_key's).
TEST_F(QuickSwitcherDesktop, AClickElsewhereClosesIt) {
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+c")}));
    ASSERT_TRUE(waitFor([&] { return switcher->isOpen(); })) << "the hot key did not open the switcher";
    ASSERT_TRUE(waitFor([&] { return switcher->holdsKeyboard() || !switcher->isOpen(); }) && switcher->isOpen())
        << "the switcher closed while it took the keyboard";
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("1580"), QStringLiteral("880"),
                         QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitFor([&] { return !switcher->isOpen(); })) << "a click elsewhere left the switcher open";
}

}
