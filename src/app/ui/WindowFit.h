#pragma once
#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <functional>

class QWidget;

// Where a window opens on its screen: at its own size, or at the work area (the
// screen less its panels) less the window's frame when that is smaller; never
// below its minimum unless the work area is smaller still; its frame, title bar
// and bottom edge included, inside the work area.
namespace WindowFit {

// What window managers commonly put around a window (a title bar, thin
// borders), for a window none has framed yet.
inline constexpr QMargins estimatedFrame{4, 36, 4, 6};

struct Fit {
    QRect content;  // the window's own rectangle, its frame left out
    QSize minimum;  // its minimum size, lowered to what the work area holds
    bool operator==(const Fit&) const = default;
};

// A window asked at `wanted` (its own rectangle), brought inside `area` with a
// frame of `frame`: made smaller where it does not fit, then moved the least.
Fit inside(const QRect& wanted, QSize minimum, const QRect& area, const QMargins& frame);
// The same for a window of `size` whose frame is centred on `centre`.
Fit centred(QSize size, QPoint centre, QSize minimum, const QRect& area, const QMargins& frame);

// The margins of `window`'s frame: the window manager's once it has framed the
// window (or another window of the program), else the estimate; none for a
// frameless window.
QMargins frameOf(const QWidget* window);
// Whether the window manager has framed `window` (always for a frameless one).
bool framed(const QWidget* window);
// The work area of the screen that holds `point`, else of the primary screen.
QRect workAreaAt(QPoint point);

}

// Opens a top-level window where WindowFit says: placed at once with its frame
// estimated, and placed again from the same wish once the window manager has
// framed it (its frame known, the size the work area really holds). The user's
// own moves and resizes after that are left alone.
class WindowPlacer final : public QObject {
public:
    // `minimum`: the window's own minimum size, lowered only for a smaller screen.
    WindowPlacer(QWidget* window, QSize minimum);

    // Its own rectangle wanted as it stands, brought inside its screen's work area.
    void keep(const QRect& wanted);
    // Its frame centred on `centre`, at `size` when that fits.
    void centre(QSize size, QPoint centre);
    // The same on `over`'s frame, wherever that is when the window is placed.
    void centreOn(QSize size, const QWidget* over);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreBy(QSize size, std::function<QPoint()> centre);
    void place(bool first);
    void placeOnceFramed();

    QWidget* window_;
    QSize minimum_;
    // A window of a fixed size stays so, at what the work area holds.
    bool fixed_;
    QRect wanted_;
    std::function<QPoint()> centre_;
    bool pending_ = false;
    QTimer poll_;
    QElapsedTimer since_;
};
