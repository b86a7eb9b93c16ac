// Drives the X11 backend against a real X server (started by x11_backend.sh):
// windows of this process are brought to the front and the backend must report
// their title, class, process and the idle time.
#include "platform/linux/LinuxPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

int failures = 0;

void check(const char* label, bool ok, const QString& detail = {}) {
    std::printf("%s - %s%s\n", ok ? "ok" : "ÉCHEC", label, detail.isEmpty() ? "" : qPrintable(" (" + detail + ")"));
    if (!ok)
        ++failures;
}

// `beforeMap` sets what a window manager reads only when it maps the window.
Window makeWindow(Display* d, const char* title, const char* instance, const char* cls,
                  const std::function<void(Window)>& beforeMap = {}) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0xffffff);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), int(strlen(title)));
    XClassHint hint{const_cast<char*>(instance), const_cast<char*>(cls)};
    XSetClassHint(d, w, &hint);
    const long pid = getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    if (beforeMap)
        beforeMap(w);
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}

void activate(Window w) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w)});
}

// Runs the event loop until `done` holds or the time is up.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return done();
}

}

int main(int argc, char** argv) {
    // A desktop entry of our own, so the window's class resolves through it.
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("applications")));
    QFile entry(data.filePath(QStringLiteral("applications/orvalie-probe.desktop")));
    if (!entry.open(QIODevice::WriteOnly))
        return 2;
    entry.write("[Desktop Entry]\nType=Application\nName=Sonde\nName[fr]=Sonde Orvalie\nExec=true\n"
                "StartupWMClass=OrvalieProbe\n");
    entry.close();
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_DATA_DIRS", "/nonexistent");
    qputenv("LANG", "fr_FR.UTF-8");
    QCoreApplication app(argc, argv);

    const DisplaySession session = DisplaySession::detect();
    check("session X11 détectée", session.kind == DisplaySession::Kind::x11);
    std::unique_ptr<Platform> platform = LinuxPlatform::create(session);
    check("plateforme disponible", platform->availability().available, platform->availability().reason);
    if (!platform->availability().available)
        return 1;
    FrontWindow& front = platform->frontWindow();

    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;

    QList<FrontApp> activations;
    QObject::connect(&front, &FrontWindow::activated, [&](const FrontApp& a) { activations.append(a); });

    const char* title = "Devis été — Sonde";
    const Window first = makeWindow(d, title, "orvalieprobe", "OrvalieProbe");
    activate(first);
    const bool signalled = waitFor([&] {
        return !activations.isEmpty() && activations.last().windowTitle == QString::fromUtf8(title);
    });
    check("changement de fenêtre signalé", signalled);

    const std::optional<FrontApp> a = front.frontmost();
    check("fenêtre au premier plan", a.has_value());
    if (a) {
        check("titre UTF-8", a->windowTitle == QString::fromUtf8(title), a->windowTitle.value_or(QString()));
        check("processus", a->pid == getpid(), QString::number(a->pid));
        check("identifiant par StartupWMClass", a->appId == QStringLiteral("orvalie-probe"), a->appId.value_or(QString()));
        check("nom de l'entrée", a->displayName == QStringLiteral("Sonde Orvalie"), a->displayName.value_or(QString()));
    }
    check("titre de la fenêtre du processus", front.focusedWindowTitle(getpid()) == QString::fromUtf8(title));
    check("pas de titre pour un autre processus", !front.focusedWindowTitle(getpid() + 1));

    // A window without _NET_WM_NAME: WM_NAME, and a class no entry knows.
    const Window second = makeWindow(d, "", "autre", "AutreClasse");
    XDeleteProperty(d, second, XInternAtom(d, "_NET_WM_NAME", False));
    XStoreName(d, second, "Fenetre simple");
    XSync(d, False);
    activate(second);
    check("second changement signalé",
          waitFor([&] { return activations.last().windowTitle == QStringLiteral("Fenetre simple"); }));
    const std::optional<FrontApp> b = front.frontmost();
    check("titre WM_NAME", b && b->windowTitle == QStringLiteral("Fenetre simple"));
    check("classe comme identifiant", b && b->appId == QStringLiteral("AutreClasse") && b->displayName == QStringLiteral("AutreClasse"));

    // A new title on the front window is seen at the next read.
    XStoreName(d, second, "Fenetre renommee");
    XSync(d, False);
    check("titre relu", front.focusedWindowTitle(getpid()) == QStringLiteral("Fenetre renommee"));

    // Running applications: the taskbar's windows, resolved as capture resolves them.
    // A window manager may rewrite a window's state when it takes it in: the
    // state is set once the window is on the client list.
    const auto managed = [&](Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        bool found = false;
        if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0, 4096, False,
                               XA_WINDOW, &type, &format, &items, &after, &value) == Success && value) {
            const auto* list = reinterpret_cast<const unsigned long*>(value);
            for (unsigned long i = 0; i < items; ++i)
                found = found || list[i] == w;
        }
        if (value)
            XFree(value);
        return found;
    };
    const Atom dialogType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    const Window dialog = makeWindow(d, "Dialogue", "dialogue", "DialogueClasse", [&](Window w) {
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&dialogType), 1);
    });
    const Window hidden = makeWindow(d, "Cachee", "cachee", "CacheeClasse");
    waitFor([&] { return managed(hidden); }, 30000);
    QThread::msleep(200);
    const Atom skip = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
    XChangeProperty(d, hidden, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&skip), 1);
    XSync(d, False);
    const auto listed = [&] {
        QStringList out;
        for (const RunningApp& a : platform->runningApps().list())
            out.append(a.identifier + QLatin1Char('=') + a.name);
        return out;
    };
    check("applications ouvertes", waitFor([&] {
              return listed() == QStringList{QStringLiteral("AutreClasse=AutreClasse"),
                                             QStringLiteral("orvalie-probe=Sonde Orvalie")};
          }, 30000),
          listed().join(u','));
    check("liste disponible", platform->runningApps().availability().available);
    XDestroyWindow(d, hidden);
    XDestroyWindow(d, dialog);
    XSync(d, False);

    // Idle time: input resets it, and it grows while nothing happens.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("50"), QStringLiteral("60")});
    const double fresh = platform->idleTime().secondsSinceLastInput();
    check("inactivité remise à zéro", fresh < 1.0, QString::number(fresh));
    QThread::msleep(1500);
    const double later = platform->idleTime().secondsSinceLastInput();
    check("inactivité qui croît", later >= 1.2 && later < 60, QString::number(later));

    // The window manager's check window is never an application.
    const Window root = DefaultRootWindow(d);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW, &type,
                       &format, &items, &after, &value);
    if (value && items == 1) {
        const long check_window = *reinterpret_cast<long*>(value);
        XChangeProperty(d, root, XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check_window), 1);
        XSync(d, False);
        check("fenêtre du gestionnaire ignorée", !front.frontmost().has_value());
    } else {
        check("gestionnaire de fenêtres EWMH présent", false);
    }
    if (value)
        XFree(value);

    // No active window at all.
    const long none = 0;
    XChangeProperty(d, root, XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&none), 1);
    XSync(d, False);
    check("aucune fenêtre active", !front.frontmost().has_value());

    // A window destroyed while still named active gives no application, without an X error ending the program.
    XChangeProperty(d, root, XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&first), 1);
    XDestroyWindow(d, first);
    XSync(d, False);
    const std::optional<FrontApp> gone = front.frontmost();
    check("fenêtre disparue", !gone || (!gone->windowTitle && gone->pid == 0));

    // Without the window manager's check window, capture says it cannot work.
    check("disponible avec le gestionnaire", platform->availability().available);
    const Atom wmCheck = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    unsigned char* saved = nullptr;
    XGetWindowProperty(d, root, wmCheck, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &saved);
    XDeleteProperty(d, root, wmCheck);
    XSync(d, False);
    const Availability without = platform->availability();
    check("indisponible sans gestionnaire EWMH", !without.available && !without.reason.isEmpty(), without.reason);
    if (saved) {
        XChangeProperty(d, root, wmCheck, XA_WINDOW, 32, PropModeReplace, saved, 1);
        XFree(saved);
    }
    XSync(d, False);
    check("disponible de nouveau", platform->availability().available);

    XCloseDisplay(d);
    std::printf("%s\n", failures ? "ÉCHEC" : "Tout est bon");
    return failures ? 1 : 0;
}
