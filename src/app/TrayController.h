#pragma once
#include "app/MenuWindow.h"
#include "app/TrayHostWatch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class AppController;

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The tray item: the glyph with the focus minutes drawn in, the label's text as
// tooltip, a click that opens the menu-bar window (at the pointer when the tray
// gives no position) and a context menu offering every action. Without a tray
// host at start it keeps watching, and shows the item once a host appears.
// What the tray item shows, remembered so that the icon is drawn and sent to
// the panel only when its picture changes (the focus tick comes every 5 s).
class TrayPicture {
public:
    // Whether an icon for these minutes left (none: no countdown) differs from the one shown.
    bool iconChanged(std::optional<int> minutes);
    bool tooltipChanged(const QString& tooltip);
    // The colours changed: the next icon is drawn again.
    void forgetIcon() { minutes_.reset(); }

private:
    std::optional<std::optional<int>> minutes_;  // none: nothing shown yet
    std::optional<QString> tooltip_;
};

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
    TrayPicture shown_;
};
