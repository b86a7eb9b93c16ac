#include "platform/linux/X11RunningApps.h"

#include "platform/linux/AppResolver.h"
#include "platform/linux/X11Connection.h"

#include <QCoreApplication>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

std::vector<unsigned long> longs(const std::optional<X11Connection::Property>& p) {
    std::vector<unsigned long> out;
    if (!p || p->format != 32)
        return out;
    const auto* items = reinterpret_cast<const unsigned long*>(p->data.constData());
    const qsizetype count = p->data.size() / qsizetype(sizeof(unsigned long));
    out.assign(items, items + std::min<qsizetype>(count, qsizetype(p->items)));
    return out;
}

}  // namespace

Availability X11RunningApps::availability() const {
    if (!x_.hasWindowManager())
        return Availability::no(QCoreApplication::translate(
            "Platform", "Aucun gestionnaire de fenêtres ne publie la liste des fenêtres ouvertes."));
    return Availability::yes();
}

bool X11RunningApps::listedOnTaskbar(unsigned long window) {
    const auto types = longs(x_.property(window, x_.atom("_NET_WM_WINDOW_TYPE"), XA_ATOM));
    // A window without a type is a normal one.
    if (!types.empty() && types.front() != x_.atom("_NET_WM_WINDOW_TYPE_NORMAL"))
        return false;
    const unsigned long skip = x_.atom("_NET_WM_STATE_SKIP_TASKBAR");
    for (const unsigned long state : longs(x_.property(window, x_.atom("_NET_WM_STATE"), XA_ATOM)))
        if (state == skip)
            return false;
    return true;
}

std::vector<RunningApp> X11RunningApps::list() {
    std::vector<RunningApp> apps;
    for (const unsigned long window : longs(x_.property(x_.root(), x_.atom("_NET_CLIENT_LIST"), XA_WINDOW))) {
        if (!listedOnTaskbar(window))
            continue;
        std::optional<WindowClass> wmClass;
        if (const auto c = x_.windowClass(window))
            wmClass = WindowClass{c->first, c->second};
        const qint64 pid = qint64(x_.windowPid(window).value_or(0));
        const ResolvedApp app = resolver_.resolveWindow(wmClass, pid);
        if (!app.appId)
            continue;
        apps.push_back({*app.appId, app.displayName.value_or(*app.appId)});
    }
    return ordered(std::move(apps));
}
