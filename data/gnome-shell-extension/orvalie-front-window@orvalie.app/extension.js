// Publishes the focused window (application id, title, process) on the session
// bus, under GNOME Shell's own name, for Orvalie to read: under Wayland no
// other program may read it. Nothing else is published and nothing can be
// changed through it.
/* exported init */
const { Gio, GLib, Shell } = imports.gi;

const PATH = '/app/orvalie/FrontWindow';
const IFACE = `
<node>
  <interface name="app.orvalie.FrontWindow">
    <method name="Front">
      <arg type="s" name="key" direction="out"/>
      <arg type="s" name="app_id" direction="out"/>
      <arg type="s" name="title" direction="out"/>
      <arg type="u" name="pid" direction="out"/>
    </method>
    <method name="Windows">
      <arg type="a(ssu)" name="windows" direction="out"/>
    </method>
    <signal name="FrontChanged">
      <arg type="s" name="key"/>
      <arg type="s" name="app_id"/>
      <arg type="s" name="title"/>
      <arg type="u" name="pid"/>
    </signal>
    <signal name="WindowClosed">
      <arg type="s" name="key"/>
    </signal>
  </interface>
</node>`;

function appIdOf(win) {
    const app = Shell.WindowTracker.get_default().get_window_app(win);
    let id = app ? app.get_id() : '';
    if (id && id.endsWith('.desktop'))
        id = id.slice(0, -'.desktop'.length);
    // Windows without a desktop entry get a made-up "window:N" app.
    if (!id || id.startsWith('window:'))
        id = win.get_gtk_application_id() || win.get_wm_class() || '';
    return id;
}

function describe(win) {
    if (!win)
        return ['', '', '', 0];
    return [String(win.get_id()), appIdOf(win), win.get_title() || '', win.get_pid() > 0 ? win.get_pid() : 0];
}

class FrontWindowPublisher {
    enable() {
        this._dbus = Gio.DBusExportedObject.wrapJSObject(IFACE, this);
        this._dbus.export(Gio.DBus.session, PATH);
        this._focused = null;
        this._titleId = 0;
        this._focusId = global.display.connect('notify::focus-window', () => this._follow());
        // Every closing window: a closing window loses the focus before it is gone.
        this._destroyId = global.window_manager.connect('destroy', (wm, actor) => {
            const win = actor.get_meta_window();
            if (win)
                this._dbus.emit_signal('WindowClosed', new GLib.Variant('(s)', [String(win.get_id())]));
        });
        this._follow();
    }

    disable() {
        global.display.disconnect(this._focusId);
        global.window_manager.disconnect(this._destroyId);
        this._unwatch();
        this._dbus.unexport();
        this._dbus = null;
    }

    Front() {
        return describe(this._focused);
    }

    Windows() {
        return global.display.get_tab_list(0, null)
            .filter(w => !w.is_skip_taskbar())
            .map(w => {
                const [key, appId, , pid] = describe(w);
                return [key, appId, pid];
            });
    }

    _unwatch() {
        if (this._focused && this._titleId)
            this._focused.disconnect(this._titleId);
        this._titleId = 0;
    }

    _emitFront() {
        this._dbus.emit_signal('FrontChanged', new GLib.Variant('(sssu)', describe(this._focused)));
    }

    _follow() {
        const win = global.display.focus_window;
        if (win === this._focused)
            return;
        this._unwatch();
        this._focused = win;
        if (win)
            this._titleId = win.connect('notify::title', () => this._emitFront());
        this._emitFront();
    }
}

function init() {
    return new FrontWindowPublisher();
}
