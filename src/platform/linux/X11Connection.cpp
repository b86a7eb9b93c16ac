#include "platform/linux/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <map>
#include <mutex>

namespace {

// Xlib has one error handler per process: ours ignores errors on our own
// connections and hands every other one to the handler installed before it.
// The same holds for the handler of a lost connection, which by default
// prints "X connection broken" and calls exit(): static destructors then run
// under the threads still at work and under the caller's own frames.
std::map<Display*, X11Connection*>& ourDisplays() {
    static std::map<Display*, X11Connection*> displays;
    return displays;
}
XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIOHandler = nullptr;

int absorbErrors(Display* display, XErrorEvent* event) {
    if (ourDisplays().count(display))
        return 0;
    return previousHandler ? previousHandler(display, event) : 0;
}

int connectionLost(Display* display) {
    const auto it = ourDisplays().find(display);
    if (it != ourDisplays().end()) {
        it->second->markLost();
        return 0;
    }
    return previousIOHandler ? previousIOHandler(display) : 0;
}

#ifdef ORVALIE_HAVE_XIO_EXIT_HANDLER
// Returning from here lets the failed call return instead of exiting.
void stayAfterLoss(Display*, void*) {}
#endif

void installHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousHandler = XSetErrorHandler(absorbErrors);
        previousIOHandler = XSetIOErrorHandler(connectionLost);
    });
}

}

std::unique_ptr<X11Connection> X11Connection::open(const QString& displayName) {
    installHandler();
    const QByteArray name = displayName.toLocal8Bit();
    Display* display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!display)
        return nullptr;
    std::unique_ptr<X11Connection> c(new X11Connection);
    c->display_ = display;
    c->name_ = QString::fromLocal8Bit(DisplayString(display));
    c->root_ = DefaultRootWindow(display);
    ourDisplays()[display] = c.get();
#ifdef ORVALIE_HAVE_XIO_EXIT_HANDLER
    XSetIOErrorExitHandler(display, stayAfterLoss, nullptr);
#endif
    int eventBase = 0, errorBase = 0;
    c->screenSaverExtension_ = XScreenSaverQueryExtension(display, &eventBase, &errorBase);
    if (c->screenSaverExtension_)
        c->screenSaverInfo_ = XScreenSaverAllocInfo();
    return c;
}

void X11Connection::markLost() {
    if (lost_)
        return;
    lost_ = true;
    if (onLost_)
        onLost_();
}

X11Connection::~X11Connection() {
    if (screenSaverInfo_)
        XFree(screenSaverInfo_);
    if (display_) {
        ourDisplays().erase(display_);
        XCloseDisplay(display_);
    }
}

int X11Connection::fileDescriptor() const { return ConnectionNumber(display_); }

unsigned long X11Connection::atom(const char* name) {
    const QByteArray key(name);
    const auto it = atoms_.constFind(key);
    if (it != atoms_.constEnd())
        return *it;
    if (lost_)
        return 0;
    const unsigned long a = XInternAtom(display_, name, False);
    if (!lost_)
        atoms_.insert(key, a);
    return a;
}

std::optional<X11Connection::Property> X11Connection::property(unsigned long window, unsigned long atom,
                                                                unsigned long type, long maxLongs) {
    if (!window || !atom || lost_)
        return std::nullopt;
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display_, window, atom, 0, maxLongs, False, type, &actualType, &format, &items, &after, &data);
    if (status != Success || actualType == 0 || !data) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    Property p;
    p.type = actualType;
    p.format = format;
    p.items = items;
    // Xlib hands format-32 items as longs, whatever the size of a long.
    const qsizetype bytes = format == 32 ? qsizetype(items * sizeof(long)) : qsizetype(items * (format / 8));
    p.data = QByteArray(reinterpret_cast<const char*>(data), bytes);
    XFree(data);
    return p;
}

std::optional<unsigned long> X11Connection::cardinal(unsigned long window, const char* name, unsigned long type) {
    const auto p = property(window, atom(name), type, 1);
    if (!p || p->format != 32 || p->items < 1)
        return std::nullopt;
    return static_cast<unsigned long>(*reinterpret_cast<const long*>(p->data.constData()));
}

std::optional<unsigned long> X11Connection::windowPid(unsigned long window) {
    return cardinal(window, "_NET_WM_PID", XA_CARDINAL);
}

std::optional<QString> X11Connection::title(unsigned long window) {
    // Whatever text type a toolkit wrote the name in (UTF8_STRING, Latin-1
    // STRING, COMPOUND_TEXT); an empty or unreadable _NET_WM_NAME gives WM_NAME.
    const auto read = [&](Atom property) -> std::optional<QString> {
        XTextProperty text{};
        if (lost_ || !XGetTextProperty(display_, window, &text, property) || !text.value)
            return std::nullopt;
        std::optional<QString> result;
        if (text.format != 8) {
        } else if (text.encoding == XA_STRING) {
            result = QString::fromLatin1(reinterpret_cast<const char*>(text.value), int(text.nitems));
        } else if (text.encoding == atom("UTF8_STRING")) {
            result = QString::fromUtf8(reinterpret_cast<const char*>(text.value), int(text.nitems));
        } else {
            char** list = nullptr;
            int count = 0;
            if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && list) {
                if (count > 0 && list[0])
                    result = QString::fromUtf8(list[0]);
                XFreeStringList(list);
            }
        }
        XFree(text.value);
        if (result && result->isEmpty())
            return std::nullopt;
        return result;
    };
    if (std::optional<QString> name = read(atom("_NET_WM_NAME")))
        return name;
    return read(XA_WM_NAME);
}

std::optional<std::pair<QString, QString>> X11Connection::windowClass(unsigned long window) {
    XClassHint hint{};
    if (lost_ || !XGetClassHint(display_, window, &hint))
        return std::nullopt;
    std::pair<QString, QString> out{QString::fromUtf8(hint.res_name ? hint.res_name : ""),
                                    QString::fromUtf8(hint.res_class ? hint.res_class : "")};
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    if (out.first.isEmpty() && out.second.isEmpty())
        return std::nullopt;
    return out;
}

unsigned long X11Connection::activeWindow() {
    const auto active = cardinal(root_, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!active || *active == 0)
        return 0;
    const auto check = cardinal(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check && *check == *active)
        return 0;
    return *active;
}

bool X11Connection::hasWindowManager() {
    const auto check = cardinal(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return check && *check != 0;
}

void X11Connection::watchRoot() {
    if (lost_)
        return;
    XSelectInput(display_, root_, PropertyChangeMask);
    XFlush(display_);
}

void X11Connection::watchWindow(unsigned long window) {
    if (window == watched_ || lost_)
        return;
    // An error on a window that is already gone is absorbed.
    if (watched_)
        XSelectInput(display_, watched_, NoEventMask);
    watched_ = window;
    if (watched_)
        XSelectInput(display_, watched_, StructureNotifyMask);
    XFlush(display_);
}

bool X11Connection::exists(unsigned long window) {
    if (!window || lost_)
        return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) != 0;
}

X11Connection::Events X11Connection::drainEvents() {
    const Atom active = atom("_NET_ACTIVE_WINDOW");
    Events events;
    // Past a loss only events already queued remain: none is read.
    while (!lost_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == PropertyNotify && event.xproperty.window == root_ && event.xproperty.atom == active) {
            events.activeChanged = true;
        } else if (event.type == DestroyNotify && watched_ && event.xdestroywindow.window == watched_) {
            events.watchedDestroyed = true;
            watched_ = 0;
        }
    }
    return events;
}

bool X11Connection::hasQueuedEvents() const { return !lost_ && XQLength(display_) > 0; }

std::optional<unsigned long> X11Connection::idleMilliseconds() {
    if (!screenSaverExtension_ || !screenSaverInfo_ || lost_)
        return std::nullopt;
    auto* info = static_cast<XScreenSaverInfo*>(screenSaverInfo_);
    if (!XScreenSaverQueryInfo(display_, root_, info))
        return std::nullopt;
    return info->idle;
}
