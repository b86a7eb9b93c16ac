#include "automation/views/QuickSwitcher.h"

#include "automation/SwitcherGeometry.h"
#include "automation/views/VospelPicker.h"
#include "platform/HotKey.h"
#include "platform/Log.h"
#include "platform/linux/X11WindowState.h"
#include "storage/ProjectStore.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
}

RadialPanel::RadialPanel(QWidget* content, bool grabsKeyboard) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    // Out of the window manager's hands: it neither focuses the panel nor names
    // it the active window, so the application in front stays in front.
    if (grabsKeyboard)
        flags |= Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating, grabsKeyboard);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QuickSwitcher::windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setFixedSize(int(QuickSwitcherGeometry::panelWidth), int(QuickSwitcherGeometry::panelHeight));
}

void RadialPanel::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    bool isNumber = false;
    const int digit = text.toInt(&isNumber, 10);
    if (isNumber && text.size() == 1 && digit >= 1 && digit <= 9) {
        if (onKey)
            onKey(digit);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (onCancel)
            onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RadialPanel::closeEvent(QCloseEvent* event) {
    // The window manager's close does what Escape does.
    if (onCancel) {
        auto cancel = std::move(onCancel);
        onCancel = nullptr;
        cancel();
    }
    QWidget::closeEvent(event);
}

QuickSwitcher::QuickSwitcher(ProjectStore& projects, FocusController& focus, std::unique_ptr<HotKey> hotKey,
                             QObject* parent, std::unique_ptr<ClickWatch> clicks)
    : QObject(parent), projects_(projects), focus_(focus), hotKey_(hotKey ? std::move(hotKey) : HotKey::create()),
      clicks_(clicks ? std::move(clicks) : ClickWatch::create()),
      keyboard_(*hotKey_, [this] { return grabKeyboard(); }) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QuickSwitcher::applicationStateChanged);
}

void QuickSwitcher::pressedAt(QPoint global) {
    // A press in one of the program's windows (the panel's own content included)
    // is that window's; anywhere else it belongs to another application.
    if (QApplication::topLevelAt(global))
        return;
    close();
}

void QuickSwitcher::applicationStateChanged(Qt::ApplicationState state) {
    // Under a keyboard grab the program's state tells nothing of the user: the
    // hot key's grab, then the panel's, take the focus from Orvalie's own active
    // window, and Qt names the program inactive whenever the focus comes back
    // later than it waits for it (on a busy machine). The press watch sees a
    // click in another application; the keys are the panel's while it is open.
    if (keys_ == Keys::grab)
        return;
    // An activated panel: a click in another application takes the focus from
    // the whole program, and the panel goes. A click in another Orvalie window
    // keeps the program active, and the panel stays.
    if (state != Qt::ApplicationActive)
        close();
}

QuickSwitcher::~QuickSwitcher() {
    close();
    if (hotKey_)
        hotKey_->unregisterKey();
}

QString QuickSwitcher::windowTitle() { return tr("Sélecteur rapide"); }

QuickSwitcher::Keys QuickSwitcher::sessionKeys() { return onX11() ? Keys::grab : Keys::activation; }

void QuickSwitcher::registerKey() {
    if (!hotKey_->registerKey([this] { toggle(); }, [this] { keyboard_.keyReleased(); }))
        qCWarning(logURL, "Raccourci global indisponible : %s", qUtf8Printable(hotKey_->availability().reason));
}

void QuickSwitcher::toggle() {
    const QPoint pointer = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    toggle(pointer, screen ? std::optional<QRectF>(screen->availableGeometry()) : std::nullopt);
}

void QuickSwitcher::toggle(QPointF pointer, const std::optional<QRectF>& available) {
    if (panel_) {
        close();
        return;
    }
    // An open popup (the tray's menu window, a list) holds the keyboard and the
    // pointer: the panel takes its place, as another application's window would.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    auto* content = new VospelPicker(projects_, focus_, [this] { close(); });
    auto* panel = new RadialPanel(content, keys_ == Keys::grab);
    panel->onCancel = [guard = QPointer<QuickSwitcher>(this)] {
        if (guard)
            guard->close();
    };
    panel->onKey = [guard = QPointer<QuickSwitcher>(this)](int digit) {
        if (guard)
            guard->choose(digit - 1);
    };
    panel->move(QuickSwitcherGeometry::panelOrigin(pointer, available).toPoint());
    // Without a compositor the transparent corners would be black: cut the window to the drawing.
    if (onX11() && !X11WindowState::compositorRunning())
        panel->setMask(VospelPicker::shapeRegion());
    panel_ = panel;
    panel->show();
    panel->raise();
    if (keys_ == Keys::grab) {
        keyboard_.start();
    } else {
        // Wayland lets no client take the keyboard without its window being
        // activated by the compositor.
        panel->activateWindow();
    }
    // Clicks in other applications close the panel; they reach their window all the same.
    clicks_->start([guard = QPointer<QuickSwitcher>(this)] {
        if (guard)
            guard->pressedAt(QCursor::pos());
    });
    content->playOpening();
}

bool QuickSwitcher::grabKeyboard() {
    if (!panel_)
        return false;
    // Qt sends the keys to the grabbing widget whichever of its windows has the focus.
    if (QWidget::keyboardGrabber() != panel_)
        panel_->grabKeyboard();
    // The server refuses while another grab lasts or before the panel is on screen.
    QWindow* window = panel_->windowHandle();
    return window && window->setKeyboardGrabEnabled(true);
}

void QuickSwitcher::close() {
    if (!panel_)
        return;
    RadialPanel* panel = panel_;
    panel_.clear();
    clicks_->stop();
    keyboard_.stop();
    if (QWidget::keyboardGrabber() == panel)
        panel->releaseKeyboard();
    panel->onCancel = nullptr;
    panel->onKey = nullptr;
    panel->close();
}

void QuickSwitcher::choose(int index) {
    const std::vector<Project> choices = RadialPicker::choices(projects_);
    if (index < 0 || index >= int(choices.size()))
        return;
    projects_.setActive(choices[std::size_t(index)]);
    close();
}
