#include "app/MainWindow.h"

#include "app/RootView.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(const ShellServices& services, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Orvalie"));
    root_ = new RootView(services, true, this);
    setCentralWidget(root_);
    setMinimumSize(960, 620);
    resize(1180, 800);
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
    if (!placed_) {
        placed_ = true;
        // Centred at first; a frame kept from an earlier run replaces the centring.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        const QByteArray kept = Settings::standard().value(QString::fromLatin1(frameKey)).toByteArray();
        if (!kept.isEmpty())
            restoreGeometry(kept);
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
