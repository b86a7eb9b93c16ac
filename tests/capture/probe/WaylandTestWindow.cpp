// A plain Wayland window with the app id and title it is given, drawn in one
// colour, open until it is killed or the compositor closes it. The Wayland
// capture tests bring such windows to the front in turn. Prints "<app id>
// affichée" once the compositor has shown it (its first frame is done). Given
// more titles, it takes the next one at each SIGUSR1 and prints "<app id>
// renommée".
// Usage: orvalie_wayland_window <app id> <title> [next titles...]
#include "xdg-shell-client-protocol.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

struct Window {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    int width = 320, height = 200;
    bool closed = false;
    const char* appId = "";
    bool frameAsked = false;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* w = static_cast<Window*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        w->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        w->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        w->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener{global, globalRemove};

void ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wmBaseListener{ping};

// One buffer of the window's size, in shared memory.
wl_buffer* makeBuffer(Window& w) {
    const int stride = w.width * 4;
    const int size = stride * w.height;
    const int fd = memfd_create("orvalie-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto* p = static_cast<uint32_t*>(pixels);
    for (int i = 0; i < w.width * w.height; ++i)
        p[i] = 0xff6a5acd;
    munmap(pixels, size_t(size));
    wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, w.width, w.height, stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// The compositor shows a window before it paints it, and tells of a frame only
// after painting.
void frameDone(void* data, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    std::printf("%s affichée\n", static_cast<Window*>(data)->appId);
    std::fflush(stdout);
}
const wl_callback_listener frameListener{frameDone};

void surfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* w = static_cast<Window*>(data);
    xdg_surface_ack_configure(surface, serial);
    if (w->buffer)
        wl_buffer_destroy(w->buffer);
    w->buffer = makeBuffer(*w);
    wl_surface_attach(w->surface, w->buffer, 0, 0);
    wl_surface_damage(w->surface, 0, 0, w->width, w->height);
    if (!w->frameAsked) {
        w->frameAsked = true;
        wl_callback_add_listener(wl_surface_frame(w->surface), &frameListener, w);
    }
    wl_surface_commit(w->surface);
}
const xdg_surface_listener surfaceListener{surfaceConfigure};

void toplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto* w = static_cast<Window*>(data);
    if (width > 0 && height > 0) {
        w->width = width;
        w->height = height;
    }
}
void toplevelClose(void* data, xdg_toplevel*) { static_cast<Window*>(data)->closed = true; }
// Events of later versions than the one bound: never sent.
void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener{toplevelConfigure, toplevelClose, toplevelBounds, toplevelCapabilities};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage : %s <app id> <titre> [titres suivants…]\n", argv[0]);
        return 2;
    }
    int nextTitle = 3;
    // SIGUSR1 is read from a descriptor, between two reads of the display.
    sigset_t renames;
    sigemptyset(&renames);
    sigaddset(&renames, SIGUSR1);
    sigprocmask(SIG_BLOCK, &renames, nullptr);
    const int renameFd = signalfd(-1, &renames, SFD_CLOEXEC);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "pas de compositeur Wayland\n");
        return 1;
    }
    Window w;
    w.appId = argv[1];
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &w);
    wl_display_roundtrip(display);
    if (!w.compositor || !w.shm || !w.wmBase) {
        std::fprintf(stderr, "le compositeur n'offre pas xdg-shell\n");
        return 1;
    }
    xdg_wm_base_add_listener(w.wmBase, &wmBaseListener, &w);
    w.surface = wl_compositor_create_surface(w.compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
    xdg_surface_add_listener(surface, &surfaceListener, &w);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, &w);
    xdg_toplevel_set_app_id(toplevel, argv[1]);
    xdg_toplevel_set_title(toplevel, argv[2]);
    wl_surface_commit(w.surface);
    while (!w.closed) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0)
                return 1;
        wl_display_flush(display);
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {renameFd, POLLIN, 0}};
        if (poll(fds, renameFd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            break;
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display) < 0)
                break;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0)
            break;
        if (renameFd >= 0 && (fds[1].revents & POLLIN)) {
            signalfd_siginfo info;
            if (read(renameFd, &info, sizeof info) == sizeof info && nextTitle < argc) {
                xdg_toplevel_set_title(toplevel, argv[nextTitle++]);
                wl_surface_commit(w.surface);
                wl_display_flush(display);
                std::printf("%s renommée\n", w.appId);
                std::fflush(stdout);
            }
        }
        if (fds[0].revents & (POLLERR | POLLHUP))
            break;
    }
    wl_display_disconnect(display);
    return 0;
}
