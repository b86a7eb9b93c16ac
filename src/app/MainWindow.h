#pragma once
#include "app/ShellServices.h"

#include <QMainWindow>

class RootView;
class WindowPlacer;

// The main window: the root view, 1180 x 800 at first, never below 960 x 620,
// its frame kept under "OrvalieMain" as it moves and resizes (a quit from the tray
// keeps it too). It opens inside its screen's work area, smaller where that area
// is. Closing it hides it; the program goes on in the tray and shows the same
// page when it comes back.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* frameKey = "OrvalieMain";
    static constexpr QSize openingSize{1180, 800};
    static constexpr QSize smallestSize{960, 620};

    explicit MainWindow(const ShellServices& services, QWidget* parent = nullptr);
    RootView* root() const { return root_; }
    // Shows, raises and activates the window.
    void bringForward();

Q_SIGNALS:
    // Ctrl+Q: the owner quits as "Quitter Orvalie" does.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void saveFrame();

    RootView* root_;
    WindowPlacer* placer_;
    bool placed_ = false;
};
