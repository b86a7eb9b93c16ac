#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Xlib types, kept out of the header so that X11's macros (None, Bool, Status…)
// never reach Qt code.
struct _XDisplay;

// One Xlib connection of our own, apart from the toolkit's, so it works the
// same whatever Qt draws with (offscreen in tests). X errors on it (a window
// that vanished between two reads) are absorbed and only make that read fail.
// Losing the server (a logout, a crashed server) does not end the process as
// Xlib would: the connection is marked lost, every later read fails, and the
// owner is told once.
class X11Connection {
public:
    // None when the display cannot be opened.
    static std::unique_ptr<X11Connection> open(const QString& displayName);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return display_; }
    QString displayName() const { return name_; }
    // Whether the server went away; nothing is read from it any more.
    bool lost() const { return lost_; }
    // Called once, from inside the Xlib call that met the loss: it may only
    // take note (no call on this connection from there).
    void setOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }
    unsigned long root() const { return root_; }
    int fileDescriptor() const;
    unsigned long atom(const char* name);

    struct Property {
        unsigned long type = 0;
        int format = 0;
        QByteArray data;       // format 8: bytes; format 32: one unsigned long per item
        unsigned long items = 0;
    };
    // One property of a window; none when it is absent or the window is gone.
    std::optional<Property> property(unsigned long window, unsigned long atom, unsigned long type, long maxLongs = 16384);
    std::optional<unsigned long> cardinal(unsigned long window, const char* atom, unsigned long type);
    // _NET_WM_PID.
    std::optional<unsigned long> windowPid(unsigned long window);
    // The window's title: _NET_WM_NAME, else WM_NAME.
    std::optional<QString> title(unsigned long window);
    // WM_CLASS as (instance, class).
    std::optional<std::pair<QString, QString>> windowClass(unsigned long window);

    // The window holding the focus as the window manager says; 0 when none,
    // or when it is the window manager's own check window.
    unsigned long activeWindow();
    // Whether an EWMH window manager runs (it publishes its check window).
    bool hasWindowManager();
    // Listens to property changes of the root window (_NET_ACTIVE_WINDOW).
    void watchRoot();
    // Listens to the structure of one window (its destruction); 0 stops listening
    // to the window watched before.
    void watchWindow(unsigned long window);
    // Whether the window still exists: a window manager may name a destroyed
    // window active, and the server may give its id to a new window.
    bool exists(unsigned long window);

    struct Events {
        bool activeChanged = false;    // _NET_ACTIVE_WINDOW was set (maybe to the same id)
        bool watchedDestroyed = false;  // the window given to watchWindow() is gone
    };
    // Reads every pending event.
    Events drainEvents();
    // Events Xlib already read from the socket (a read notifier would miss them).
    bool hasQueuedEvents() const;
    // Milliseconds since the last input, from the screen-saver extension.
    std::optional<unsigned long> idleMilliseconds();

    // The server went away (from Xlib's handler).
    void markLost();

private:
    X11Connection() = default;
    _XDisplay* display_ = nullptr;
    QString name_;
    bool lost_ = false;
    std::function<void()> onLost_;
    unsigned long root_ = 0;
    bool screenSaverExtension_ = false;
    void* screenSaverInfo_ = nullptr;
    unsigned long watched_ = 0;
    QHash<QByteArray, unsigned long> atoms_;  // interned once: each look-up is a round trip
};
