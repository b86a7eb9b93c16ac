#pragma once
#include "automation/PanelKeyboard.h"
#include "platform/ClickWatch.h"
#include "platform/HotKey.h"

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class FocusController;
class ProjectStore;
class VospelPicker;

// The floating panel of the quick switcher: no frame, above every window, out of
// the taskbar. Digits 1 to 9 choose and Escape cancels. Where it takes the
// keyboard by a grab (X11) the window manager never sees it: it is not a window
// to activate.
class RadialPanel final : public QWidget {
    Q_OBJECT
public:
    RadialPanel(QWidget* content, bool grabsKeyboard);

    std::function<void()> onCancel;
    std::function<void(int)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// Owns the global hot key (Ctrl+Alt+Super+C) and the panel: the key opens the
// panel at the pointer and closes it again; Escape, a choice, or a click in
// another application close it too, a click in another Orvalie window does not.
// The program never activates itself for it: the application in front stays in
// front (and is what the recorder goes on recording). Created once, kept for
// the process.
class QuickSwitcher final : public QObject {
    Q_OBJECT
public:
    QuickSwitcher(ProjectStore& projects, FocusController& focus, std::unique_ptr<HotKey> hotKey = nullptr,
                  QObject* parent = nullptr, std::unique_ptr<ClickWatch> clicks = nullptr);
    ~QuickSwitcher() override;

    // Grabs the hot key; a refusal is logged and kept for the tray menu to show.
    void registerKey();
    HotKey* hotKey() const { return hotKey_.get(); }

    void toggle();
    void toggle(QPointF pointer, const std::optional<QRectF>& available);
    void close();
    void choose(int index);
    bool isOpen() const { return !panel_.isNull(); }
    RadialPanel* panel() const { return panel_; }

    static QString windowTitle();

    // How the panel gets the keys while the program stays behind: a keyboard
    // grab on X11, the compositor's activation of the panel elsewhere (Wayland).
    enum class Keys { grab, activation };
    static Keys sessionKeys();
    // The session's way unless set (the tests try both); read at each opening.
    void setKeys(Keys keys) { keys_ = keys; }

    // The program became active or inactive (as a whole, not one window): an
    // activated panel closes when the program loses the focus; a panel holding
    // the keyboard by a grab pays no heed.
    void applicationStateChanged(Qt::ApplicationState state);
    // A left or right press somewhere on the desktop, at that point.
    void pressedAt(QPoint global);
    // Whether the panel holds the keyboard (X11); false while it waits for the
    // hot key's own grab to end, and elsewhere.
    bool holdsKeyboard() const { return keyboard_.holds(); }

private:
    bool grabKeyboard();

    ProjectStore& projects_;
    FocusController& focus_;
    std::unique_ptr<HotKey> hotKey_;
    std::unique_ptr<ClickWatch> clicks_;
    QPointer<RadialPanel> panel_;
    Keys keys_ = sessionKeys();
    PanelKeyboard keyboard_;
};
