#include "platform/linux/X11WindowState.h"

#include "platform/linux/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace X11WindowState {

bool compositorRunning() {
    auto x = X11Connection::open(QString());
    if (!x)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(x->display()));
    return XGetSelectionOwner(x->display(), x->atom(name.constData())) != 0;
}

void skipTaskbarAndPager(unsigned long window, bool mapped) {
    auto x = X11Connection::open(QString());
    if (!x || !window)
        return;
    const unsigned long state = x->atom("_NET_WM_STATE");
    const unsigned long skips[] = {x->atom("_NET_WM_STATE_SKIP_TASKBAR"), x->atom("_NET_WM_STATE_SKIP_PAGER")};
    if (mapped) {
        // A mapped window's state belongs to the window manager: ask it.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
        event.xclient.data.l[1] = long(skips[0]);
        event.xclient.data.l[2] = long(skips[1]);
        event.xclient.data.l[3] = 1;  // from an application
        XSendEvent(x->display(), x->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        // Before mapping the window holds its own state; keep what is already there.
        std::vector<unsigned long> atoms;
        if (auto kept = x->property(window, state, XA_ATOM)) {
            const auto* items = reinterpret_cast<const unsigned long*>(kept->data.constData());
            atoms.assign(items, items + kept->items);
        }
        for (unsigned long skip : skips)
            if (std::find(atoms.begin(), atoms.end(), skip) == atoms.end())
                atoms.push_back(skip);
        XChangeProperty(x->display(), window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
    }
    XSync(x->display(), False);
}

}
