#pragma once
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

// Where the menu-bar window goes: next to the tray icon (or the pointer when
// the tray does not say where its icon is), wholly inside the screen's available
// area, so never under a panel. Below the anchor when it sits in the upper half
// of the screen, above it otherwise.
namespace MenuPlacement {
inline constexpr int gap = 4;
QPoint place(QSize window, QRect anchor, QRect available);
}

// The popup window that opens from the tray: the menu-bar content inside a
// rounded frame with a border (and a shadow where a compositor blends one). Its
// size follows its content, and each time its height changes it is placed
// again from the same anchor, so a growing window never runs off the screen.
class MenuWindow final : public QWidget {
    Q_OBJECT
public:
    // `available` gives the available area of the screen holding a point.
    using AvailableArea = std::function<QRect(QPoint)>;

    explicit MenuWindow(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }
    int shadowMargin() const { return margin_; }

    // Shows the window next to `anchor` (a point-sized rectangle for the pointer).
    void showAt(QRect anchor);
    QRect anchor() const { return anchor_; }
    void setAvailableArea(AvailableArea area) { available_ = std::move(area); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reposition();

    QWidget* content_;
    int margin_ = 0;
    QRect anchor_;
    AvailableArea available_;
};
