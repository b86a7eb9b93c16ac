#include "automation/views/QuickSwitcher.h"

#include "automation/SwitcherGeometry.h"
#include "automation/views/VospelPicker.h"
#include "platform/HotKey.h"
#include "platform/Log.h"
#include "platform/linux/X11WindowState.h"
#include "storage/ProjectStore.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

RadialPanel::RadialPanel(QWidget* content) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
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
                             QObject* parent)
    : QObject(parent), projects_(projects), focus_(focus), hotKey_(hotKey ? std::move(hotKey) : HotKey::create()) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QuickSwitcher::applicationStateChanged);
}

void QuickSwitcher::applicationStateChanged(Qt::ApplicationState state) {
    // A click in another application takes the focus from the whole program:
    // the panel goes. A click in another Orvalie window keeps the program
    // active, and the panel stays, as the platform's global click watch would.
    if (state != Qt::ApplicationActive)
        close();
}

QuickSwitcher::~QuickSwitcher() {
    close();
    if (hotKey_)
        hotKey_->unregisterKey();
}

QString QuickSwitcher::windowTitle() { return tr("Sélecteur rapide"); }

void QuickSwitcher::registerKey() {
    if (!hotKey_->registerKey([this] { toggle(); }))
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
    auto* content = new VospelPicker(projects_, focus_, [this] { close(); });
    auto* panel = new RadialPanel(content);
    panel->onCancel = [guard = QPointer<QuickSwitcher>(this)] {
        if (guard)
            guard->close();
    };
    panel->onKey = [guard = QPointer<QuickSwitcher>(this)](int digit) {
        if (guard)
            guard->choose(digit - 1);
    };
    panel->move(QuickSwitcherGeometry::panelOrigin(pointer, available).toPoint());
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (onX11) {
        X11WindowState::skipTaskbarAndPager(panel->winId(), false);
        // Without a compositor the transparent corners would be black: cut the window to the drawing.
        if (!X11WindowState::compositorRunning())
            panel->setMask(VospelPicker::shapeRegion());
    }
    panel_ = panel;
    panel->show();
    panel->raise();
    if (onX11)
        X11WindowState::skipTaskbarAndPager(panel->winId(), true);
    panel->activateWindow();
    content->playOpening();
}

void QuickSwitcher::close() {
    if (!panel_)
        return;
    RadialPanel* panel = panel_;
    panel_.clear();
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
