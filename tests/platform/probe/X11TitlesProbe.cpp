// Window titles of every text type on a real X server (started by
// x11_backend.sh): _NET_WM_NAME as UTF8_STRING, Latin-1 STRING or
// COMPOUND_TEXT, and WM_NAME when _NET_WM_NAME is empty or unreadable.
#include "platform/linux/X11Connection.h"

#include <QCoreApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

struct Case {
    const char* label;
    std::function<void(Display*, Window)> name;  // writes the window's name properties
    std::optional<QString> expected;
};

void setRaw(Display* d, Window w, const char* property, Atom type, const QByteArray& bytes) {
    XChangeProperty(d, w, XInternAtom(d, property, False), type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
}

void setLegacy(Display* d, Window w, const char* text) { XStoreName(d, w, text); }

}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // sets the locale Xlib's text conversion uses
    const auto connection = X11Connection::open(QString());
    Display* d = XOpenDisplay(nullptr);
    if (!connection || !d) {
        std::printf("ÉCHEC - pas d'affichage\n");
        return 1;
    }
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);

    const std::vector<Case> cases = {
        {"_NET_WM_NAME en UTF8_STRING",
         [&](Display* d, Window w) {
             setRaw(d, w, "_NET_WM_NAME", utf8, QStringLiteral("Devis été — Karvel").toUtf8());
             setLegacy(d, w, "ancien");
         },
         QStringLiteral("Devis été — Karvel")},
        {"_NET_WM_NAME en STRING (Latin-1)",
         [&](Display* d, Window w) {
             setRaw(d, w, "_NET_WM_NAME", XA_STRING, QStringLiteral("Café crème").toLatin1());
             setLegacy(d, w, "ancien");
         },
         QStringLiteral("Café crème")},
        {"_NET_WM_NAME en COMPOUND_TEXT",
         [&](Display* d, Window w) {
             const QByteArray text = QStringLiteral("Réunion équipe").toUtf8();
             char* list[] = {const_cast<char*>(text.constData())};
             XTextProperty property{};
             if (Xutf8TextListToTextProperty(d, list, 1, XCompoundTextStyle, &property) == Success) {
                 XSetTextProperty(d, w, &property, XInternAtom(d, "_NET_WM_NAME", False));
                 XFree(property.value);
             }
             setLegacy(d, w, "ancien");
         },
         QStringLiteral("Réunion équipe")},
        {"_NET_WM_NAME vide : WM_NAME",
         [&](Display* d, Window w) {
             setRaw(d, w, "_NET_WM_NAME", utf8, QByteArray());
             setLegacy(d, w, "Fenetre simple");
         },
         QStringLiteral("Fenetre simple")},
        {"_NET_WM_NAME illisible : WM_NAME",
         [&](Display* d, Window w) {
             const long value = 7;
             XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XA_CARDINAL, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*>(&value), 1);
             setLegacy(d, w, "Repli");
         },
         QStringLiteral("Repli")},
        {"aucun nom", [](Display*, Window) {}, std::nullopt},
    };

    int failures = 0;
    for (const Case& c : cases) {
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
        c.name(d, w);
        XSync(d, False);
        const std::optional<QString> title = connection->title(w);
        const bool ok = title == c.expected;
        std::printf("%s - %s (%s)\n", ok ? "ok" : "ÉCHEC", c.label, qPrintable(title.value_or(QStringLiteral("<aucun>"))));
        failures += ok ? 0 : 1;
        XDestroyWindow(d, w);
    }
    XCloseDisplay(d);
    return failures == 0 ? 0 : 1;
}
