#pragma once
#include "app/MenuWindow.h"
#include "app/TrayHostWatch.h"

#include <QObject>
#include <QPointer>

class AppController;

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The tray item: the glyph with the focus minutes drawn in, the label's text as
// tooltip, a click that opens the menu-bar window (at the pointer when the tray
// gives no position) and a context menu offering every action. Without a tray
// host at start it keeps watching, and shows the item once a host appears.
class TrayController final : public QObject {
    Q_OBJECT
public:
    explicit TrayController(AppController& app, QObject* parent = nullptr);
    ~TrayController() override;

    // False while the desktop has no tray; the main window is then the way in.
    bool isAvailable() const { return available_; }
    void toggleWindow();
    QMenu* contextMenu() const { return menu_; }
    // The menu-bar window once opened.
    MenuWindow* window() const { return window_; }

private:
    void showIcon();
    void refreshLabel();
    void buildMenu();
    void rebuildMenu();

    AppController& app_;
    bool available_ = false;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    QPointer<MenuWindow> window_;
    TrayHostWatch watch_;
};
