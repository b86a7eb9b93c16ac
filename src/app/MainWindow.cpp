#include "app/MainWindow.h"

#include "app/RootView.h"
#include "app/ui/WindowFit.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(const ShellServices& services, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Orvalie"));
    // The windows share their title: the role (WM_WINDOW_ROLE) tells a window manager's rules which is which.
    setWindowRole(QStringLiteral("main"));
    root_ = new RootView(services, true, this);
    setCentralWidget(root_);
    setMinimumSize(smallestSize);
    resize(openingSize);
    placer_ = new WindowPlacer(this, smallestSize);
    // The desktop's standard keys: Ctrl+Q quits, Ctrl+W closes the window to the tray.
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &MainWindow::quitRequested);
    addAction(quit);
    auto* closeWindow = new QAction(this);
    closeWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    addAction(closeWindow);
}

void MainWindow::bringForward() {
    // A maximized or full-screen window is the window manager's to fit.
    const auto spread = [this] { return bool(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)); };
    if (!placed_) {
        placed_ = true;
        // Centred at first; a frame kept from an earlier run replaces the centring,
        // brought inside the screen it opens on now (a laptop off its monitor).
        const QByteArray kept = Settings::standard().value(QString::fromLatin1(frameKey)).toByteArray();
        if (kept.isEmpty() || !restoreGeometry(kept)) {
            if (QScreen* screen = QGuiApplication::primaryScreen())
                placer_->centre(openingSize, screen->availableGeometry().center());
        } else if (!spread()) {
            placer_->keep(geometry());
        }
    } else if (!isVisible() && !spread()) {
        // Hidden meanwhile: its screen may have changed.
        placer_->keep(geometry());
    }
    show();
    saveFrame();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::saveFrame() {
    // Only the frame the user sees: not the first placing, nor the moves of a hidden window.
    if (!placed_ || !isVisible())
        return;
    Settings::standard().setValue(QString::fromLatin1(frameKey), saveGeometry());
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    saveFrame();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    saveFrame();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    saveFrame();
    hide();
    event->ignore();
}
