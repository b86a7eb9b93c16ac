#include "platform/linux/X11WindowState.h"

#include "platform/linux/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace X11WindowState {

bool compositorRunning() {
    auto x = X11Connection::open(QString());
    if (!x)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(x->display()));
    return XGetSelectionOwner(x->display(), x->atom(name.constData())) != 0;
}

namespace {

// Asks the window manager, as an application, to change a mapped window.
void sendToWindowManager(X11Connection& x, unsigned long window, unsigned long type, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    int i = 0;
    for (long item : data)
        event.xclient.data.l[i++] = item;
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void addStates(X11Connection& x, unsigned long window, const std::vector<unsigned long>& added, bool mapped) {
    const unsigned long state = x.atom("_NET_WM_STATE");
    if (mapped) {
        // A mapped window's state belongs to the window manager: ask it, two states a message.
        for (std::size_t i = 0; i < added.size(); i += 2)
            sendToWindowManager(x, window, state,
                                {1 /* _NET_WM_STATE_ADD */, long(added[i]), i + 1 < added.size() ? long(added[i + 1]) : 0,
                                 1 /* from an application */});
        return;
    }
    // Before mapping the window holds its own state; keep what is already there.
    std::vector<unsigned long> atoms;
    if (auto kept = x.property(window, state, XA_ATOM)) {
        const auto* items = reinterpret_cast<const unsigned long*>(kept->data.constData());
        atoms.assign(items, items + kept->items);
    }
    for (unsigned long atom : added)
        if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    XChangeProperty(x.display(), window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
}

}

void skipTaskbarAndPager(unsigned long window, bool mapped) {
    auto x = X11Connection::open(QString());
    if (!x || !window)
        return;
    addStates(*x, window, {x->atom("_NET_WM_STATE_SKIP_TASKBAR"), x->atom("_NET_WM_STATE_SKIP_PAGER")}, mapped);
    XSync(x->display(), False);
}

void showOnAllDesktops(unsigned long window, bool mapped) {
    auto x = X11Connection::open(QString());
    if (!x || !window)
        return;
    constexpr unsigned long allDesktops = 0xFFFFFFFF;
    const unsigned long desktop = x->atom("_NET_WM_DESKTOP");
    if (mapped) {
        sendToWindowManager(*x, window, desktop, {long(allDesktops), 1 /* from an application */});
    } else {
        const unsigned long value = allDesktops;
        XChangeProperty(x->display(), window, desktop, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    addStates(*x, window, {x->atom("_NET_WM_STATE_STICKY")}, mapped);
    XSync(x->display(), False);
}

}
