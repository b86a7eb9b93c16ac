#include "platform/linux/X11HotKey.h"

#include "platform/Log.h"
#include "platform/linux/DisplaySession.h"
#include "platform/linux/PortalHotKey.h"
#include "platform/linux/XcbDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

constexpr unsigned keysymC = 0x0063;        // XK_c
constexpr unsigned keysymSuperL = 0xffeb;   // XK_Super_L
constexpr unsigned keysymSuperR = 0xffec;   // XK_Super_R
constexpr unsigned keysymNumLock = 0xff7f;  // XK_Num_Lock

struct Keyboard {
    std::vector<unsigned> keysyms;  // per keycode, keysymsPerKeycode each
    int perKeycode = 0;
    int minKeycode = 0;

    std::vector<unsigned char> keycodesOf(unsigned keysym) const {
        std::vector<unsigned char> found;
        if (perKeycode <= 0)
            return found;
        for (std::size_t i = 0; i < keysyms.size(); ++i)
            if (keysyms[i] == keysym)
                found.push_back(static_cast<unsigned char>(minKeycode + int(i) / perKeycode));
        return found;
    }
};

Keyboard readKeyboard(xcb_connection_t* c) {
    Keyboard keyboard;
    const xcb_setup_t* setup = xcb_get_setup(c);
    keyboard.minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!reply)
        return keyboard;
    keyboard.perKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    keyboard.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
    std::free(reply);
    return keyboard;
}

// The modifier bit (Mod1 … Mod5) that holds one of these keys, or 0.
unsigned short modifierHolding(xcb_connection_t* c, const std::vector<unsigned char>& keycodes) {
    xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!reply)
        return 0;
    unsigned short mask = 0;
    const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
    const int per = reply->keycodes_per_modifier;
    for (int mod = 3; mod < 8 && !mask; ++mod)  // Mod1 to Mod5
        for (int k = 0; k < per; ++k)
            for (unsigned char wanted : keycodes)
                if (map[mod * per + k] == wanted && wanted != 0)
                    mask = static_cast<unsigned short>(1u << mod);
    std::free(reply);
    return mask;
}

}

class X11HotKey::OwnWindows final : public QAbstractNativeEventFilter {
public:
    explicit OwnWindows(X11HotKey& key) : key_(key) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_KEY_RELEASE)
            key_.released(key->detail, key->time);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS || !key_.isHotKey(key->detail, key->state))
            return false;
        // The key's last release may wait, unread, on the other connection.
        key_.readEvents();
        if (key_.newPress(key->detail, key->time))
            key_.firePressed();
        return true;  // the window holding the keyboard never sees it as a C, repeated or not
    }

private:
    X11HotKey& key_;
};

X11HotKey::X11HotKey(const QString& display) : display_(display) {}

X11HotKey::~X11HotKey() {
    unregisterKey();
    if (connection_)
        xcb_disconnect(connection_);
}

bool X11HotKey::registerKey(std::function<void()> pressed, std::function<void()> released) {
    unregisterKey();
    if (!connection_) {
        const std::optional<XcbDisplay> x = XcbDisplay::connect(display_);
        if (!x) {
            availability_ = Availability::no(
                QCoreApplication::translate("Platform", "Raccourci global indisponible : écran X11 injoignable."));
            return false;
        }
        connection_ = x->connection;
        root_ = x->root;
        rawInput_ = XcbDisplay::rawInput(connection_);
    }
    const Keyboard keyboard = readKeyboard(connection_);
    const std::vector<unsigned char> keys = keyboard.keycodesOf(keysymC);
    if (keys.empty()) {
        availability_ = Availability::no(
            QCoreApplication::translate("Platform", "Raccourci global indisponible : pas de touche C sur ce clavier."));
        return false;
    }
    keycode_ = keys.front();
    std::vector<unsigned char> supers = keyboard.keycodesOf(keysymSuperL);
    for (unsigned char k : keyboard.keycodesOf(keysymSuperR))
        supers.push_back(k);
    unsigned short super = modifierHolding(connection_, supers);
    if (!super)
        super = XCB_MOD_MASK_4;
    unsigned short numLock = modifierHolding(connection_, keyboard.keycodesOf(keysymNumLock));
    if (!numLock)
        numLock = XCB_MOD_MASK_2;
    modifiers_ = static_cast<unsigned short>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | super);
    variants_ = {0, XCB_MOD_MASK_LOCK, numLock, static_cast<unsigned short>(XCB_MOD_MASK_LOCK | numLock)};

    bool refused = false;
    std::vector<xcb_void_cookie_t> cookies;
    for (unsigned short variant : variants_)
        cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, static_cast<uint16_t>(modifiers_ | variant), keycode_,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    for (const xcb_void_cookie_t& cookie : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            refused = true;
            std::free(error);
        }
    if (refused) {
        for (unsigned short variant : variants_)
            xcb_ungrab_key(connection_, keycode_, root_, static_cast<uint16_t>(modifiers_ | variant));
        xcb_flush(connection_);
        availability_ = Availability::no(QCoreApplication::translate(
            "Platform", "Ctrl+Alt+Super+C est déjà pris par un autre programme : le sélecteur rapide s'ouvre depuis "
                        "le menu de l'icône."));
        qCWarning(logURL, "Raccourci global refusé par le serveur X");
        return false;
    }
    pressed_ = std::move(pressed);
    released_ = std::move(released);
    // The key's releases wherever they go: a window of ours (or another
    // program's) that gets the keyboard after the switcher's grab gets them.
    if (rawInput_)
        XcbDisplay::selectRawEvents(connection_, root_, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
    if (QCoreApplication* app = QCoreApplication::instance()) {
        ownWindows_ = std::make_unique<OwnWindows>(*this);
        app->installNativeEventFilter(ownWindows_.get());
    }
    availability_ = Availability::yes();
    return true;
}

void X11HotKey::unregisterKey() {
    if (ownWindows_) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(ownWindows_.get());
        ownWindows_.reset();
    }
    notifier_.reset();
    if (connection_ && pressed_) {
        for (unsigned short variant : variants_)
            xcb_ungrab_key(connection_, keycode_, root_, static_cast<uint16_t>(modifiers_ | variant));
        if (rawInput_)
            XcbDisplay::selectRawEvents(connection_, root_, 0);
        xcb_flush(connection_);
    }
    pressed_ = nullptr;
    released_ = nullptr;
}

void X11HotKey::readEvents() {
    bool pressed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:  // only the grabbed combination comes here
            pressed = newPress(key->detail, key->time) || pressed;
            break;
        case XCB_KEY_RELEASE:
            released(key->detail, key->time);
            break;
        case XCB_GE_GENERIC:
            if (rawInput_ && generic->extension == *rawInput_ && generic->event_type == XCB_INPUT_RAW_KEY_RELEASE) {
                const auto* raw = reinterpret_cast<xcb_input_raw_key_release_event_t*>(event);
                released(static_cast<unsigned char>(raw->detail), raw->time);
            }
            break;
        default:
            break;
        }
        std::free(event);
    }
    // A lost server leaves the socket readable at its end: stop listening.
    if (xcb_connection_has_error(connection_))
        notifier_->setEnabled(false);
    if (pressed)
        firePressed();
}

bool X11HotKey::newPress(unsigned char keycode, unsigned time) { return keycode == keycode_ && repeat_.press(time); }

void X11HotKey::released(unsigned char keycode, unsigned time) {
    if (keycode != keycode_)
        return;
    // Raw and grabbed, one release may come twice: the end of the hold is told once.
    const bool wasHeld = repeat_.held();
    repeat_.release(time);
    if (wasHeld && !repeat_.held())
        fireReleased();
}

bool X11HotKey::isHotKey(unsigned char keycode, unsigned short state) const {
    if (!pressed_ || keycode != keycode_)
        return false;
    // The eight modifier bits, Caps Lock and Num Lock aside (the keyboard group lies above them).
    unsigned short locks = 0;
    for (unsigned short variant : variants_)
        locks |= variant;
    return (state & 0xff & ~locks) == modifiers_;
}

void X11HotKey::firePressed() {
    // The handler may open a window: run it after the queue is read, on the main loop.
    if (pressed_ && notifier_)
        QMetaObject::invokeMethod(notifier_.get(), [this] { if (pressed_) pressed_(); }, Qt::QueuedConnection);
}

void X11HotKey::fireReleased() {
    // Once the queue is read: a repeat's release comes with a press at the same
    // time, and then the key is still down.
    if (released_ && notifier_)
        QMetaObject::invokeMethod(notifier_.get(), [this] { if (released_ && !repeat_.held()) released_(); },
                                  Qt::QueuedConnection);
}

namespace {
class UnavailableHotKey final : public HotKey {
public:
    explicit UnavailableHotKey(Availability why) : why_(std::move(why)) {}
    bool registerKey(std::function<void()>, std::function<void()>) override { return false; }
    void unregisterKey() override {}
    Availability availability() const override { return why_; }
    bool isHeld() const override { return false; }

private:
    Availability why_;
};
}

std::unique_ptr<HotKey> HotKey::create() {
    const DisplaySession session = DisplaySession::detect();
    if (session.kind == DisplaySession::Kind::x11)
        return std::make_unique<X11HotKey>(session.display);
    // Wayland gives no key grab; its desktop portal may offer global shortcuts.
    if (session.kind == DisplaySession::Kind::wayland && PortalHotKey::offered(QDBusConnection::sessionBus()))
        return std::make_unique<PortalHotKey>(QDBusConnection::sessionBus());
    return std::make_unique<UnavailableHotKey>(Availability::no(QCoreApplication::translate(
        "Platform", "Pas de raccourci global dans cette session : le sélecteur rapide s'ouvre depuis le menu de l'icône.")));
}
