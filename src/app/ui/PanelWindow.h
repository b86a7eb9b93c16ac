#pragma once
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

// The window of a floating panel (the break and the away panels): frameless,
// above the other windows, off the taskbar and the window switcher, of a fixed
// size, shown without taking the keyboard from the user's work. It draws its own
// rounded frame, and a soft shadow where a compositor can blend one. The window
// manager's close, where one still offers it, runs `onClose`: the panel's own
// dismiss, so the window never goes away while what it shows goes on.
class PanelWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr double radius = 14;

    // `content` fills the frame at `minimum` (grown to what the content needs).
    PanelWindow(QWidget* content, QSize minimum, std::function<void()> onClose, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The room left around the frame for the shadow (0 without a compositor).
    int shadowMargin() const { return margin_; }
    // The frame's rectangle inside the window.
    QRect frameRect() const { return rect().adjusted(margin_, margin_, -margin_, -margin_); }

    // Sizes the window, centres it on the available area of the primary screen,
    // and shows it on top without activating it.
    void present();

    // A press on the background (anywhere no control takes it) drags the window.
    void setMovableByBackground(bool movable) { movable_ = movable; }
    bool isMovableByBackground() const { return movable_; }
    // Shown on every workspace, whichever the user goes to. On X11 the window
    // manager is asked; Wayland gives clients no say: the compositor decides.
    void setOnAllWorkspaces(bool all) { allWorkspaces_ = all; }
    bool isOnAllWorkspaces() const { return allWorkspaces_; }

    // Shared with the menu-bar window: the room for a shadow (0 when no compositor
    // can blend one, which also makes `window` translucent when there is one), the
    // frame painted inside `margin`, and the rounded shape a window without
    // translucency takes.
    static int prepareTranslucency(QWidget* window);
    static void paintFrame(QPainter& painter, const QRect& windowRect, int margin, const QColor& fill);
    static void shapeWithoutTranslucency(QWidget* window);

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* content_;
    QSize minimum_;
    std::function<void()> onClose_;
    int margin_ = 0;
    bool movable_ = false;
    bool allWorkspaces_ = false;
    std::optional<QPoint> dragOffset_;  // pointer minus window origin, while dragged
};
