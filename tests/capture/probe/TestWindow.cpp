// A plain X11 window with a chosen class and title, for the recorder's tests:
// prints its window id once mapped, asks to be made active, and stays until it
// is killed. Ends with status 1 when the window manager never maps it.
// Usage: orvalie_test_window <class> <title>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }

// Generous: a loaded machine may be slow to map it, but a window manager that
// never does must not leave the test waiting until its own time-out.
constexpr auto mapBound = std::chrono::seconds(60);

// Handles the pending events, then waits up to 100 ms for more, so a signal is
// seen in time; true when one of them was the window's map.
bool pumpEvents(Display* display) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            return true;
    }
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, 100);
    return false;
}
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage : %s <classe> <titre>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "affichage introuvable\n");
        return 1;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 10, 10, 320, 200, 0, 0, 0xffffff);

    XClassHint hint;
    hint.res_name = argv[1];
    hint.res_class = argv[1];
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, argv[2]);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(argv[2]), int(std::strlen(argv[2])));
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + mapBound;
    bool mapped = false;
    while (!stop && !mapped && std::chrono::steady_clock::now() < deadline)
        mapped = pumpEvents(display);
    if (!mapped) {
        if (!stop)
            std::fprintf(stderr, "fenêtre %s jamais affichée par le gestionnaire de fenêtres en %lld s\n", argv[1],
                         static_cast<long long>(mapBound.count()));
        XCloseDisplay(display);
        return stop ? 0 : 1;
    }

    // Asked as a pager would, so any EWMH window manager gives it the focus.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);

    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    while (!stop)
        pumpEvents(display);
    XCloseDisplay(display);
    return 0;
}
