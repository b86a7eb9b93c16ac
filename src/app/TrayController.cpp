#include "app/TrayController.h"

#include "automation/views/QuickSwitcher.h"

#include "app/AppController.h"
#include "app/AppLog.h"
#include "app/MenuBarLabel.h"
#include "app/MenuContent.h"
#include "app/MenuWindow.h"
#include "app/PauseMenu.h"
#include "app/Updater.h"
#include "app/ui/Appearance.h"
#include "app/ui/Theme.h"
#include "capture/ActivityTracker.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "storage/ProjectStore.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

TrayController::TrayController(AppController& app, QObject* parent)
    : QObject(parent), app_(app), watch_([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, [this] { showIcon(); }) {
    menu_ = new QMenu;
    buildMenu();
    watch_.start();
    if (!available_)
        qCInfo(logApp, "Pas de zone de notification sur ce bureau : la fenêtre principale sert d'entrée");
}

void TrayController::showIcon() {
    available_ = true;
    qCInfo(logApp, "Zone de notification présente : l'icône d'Orvalie y est placée");
    icon_ = new QSystemTrayIcon(this);
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            toggleWindow();
    });
    FocusController& focus = app_.focus();
    connect(&focus, &FocusController::sessionChanged, this, &TrayController::refreshLabel);
    connect(&focus, &FocusController::nowChanged, this, &TrayController::refreshLabel);
    connect(&Appearance::instance(), &Appearance::changed, this, [this] {
        shown_.forgetIcon();
        refreshLabel();
    });
    // The pause and focus entries are built afresh each time the menu opens, never while it shows.
    connect(menu_, &QMenu::aboutToShow, this, &TrayController::rebuildMenu);
    refreshLabel();
    icon_->show();
    app_.setTrayAvailable(true);
}

TrayController::~TrayController() {
    delete window_.data();
    delete menu_;
}

void TrayController::refreshLabel() {
    if (!icon_)
        return;
    FocusController& focus = app_.focus();
    const QString tooltip = MenuBarLabel::tooltip(MenuBarLabel::text(focus));
    if (shown_.tooltipChanged(tooltip))
        icon_->setToolTip(tooltip);
    const std::optional<int> minutes = MenuBarLabel::iconMinutes(focus.remaining());
    if (shown_.iconChanged(minutes))
        icon_->setIcon(MenuBarLabel::icon(minutes));
}

bool TrayPicture::iconChanged(std::optional<int> minutes) {
    if (minutes_ && *minutes_ == minutes)
        return false;
    minutes_ = minutes;
    return true;
}

bool TrayPicture::tooltipChanged(const QString& tooltip) {
    if (tooltip_ == tooltip)
        return false;
    tooltip_ = tooltip;
    return true;
}

void TrayController::rebuildMenu() {
    menu_->clear();
    buildMenu();
}

void TrayController::buildMenu() {
    AppController& app = app_;
    menu_->addAction(QCoreApplication::translate("Tray", "Ouvrir le tableau de bord"), [&app] { app.showMain(Page::dashboard); });
    // Also the way in where the desktop gives no global key (Wayland, a key held by another program).
    menu_->addAction(QCoreApplication::translate("Tray", "Sélecteur rapide…"), [&app] { app.quickSwitcher().toggle(); });

    ActivityTracker& tracker = app.tracker();
    if (tracker.isPaused() && tracker.pausedUntil()) {
        QAction* state = menu_->addAction(PauseMenu::pausedText(*tracker.pausedUntil()));
        state->setEnabled(false);
        menu_->addAction(QCoreApplication::translate("Tray", "Reprendre"), [&tracker] { tracker.resumeTracking(); });
    } else {
        QMenu* pause = menu_->addMenu(QCoreApplication::translate("Tray", "Mettre le suivi en pause"));
        for (PauseMenu::Entry entry : PauseMenu::entries)
            pause->addAction(PauseMenu::text(entry),
                             [&tracker, entry] { tracker.pause(PauseMenu::pauseEnd(entry, Clock::shared().now())); });
    }

    FocusController& focus = app.focus();
    if (focus.activeBreak()) {
        menu_->addAction(QCoreApplication::translate("Tray", "Passer la pause"), [&focus] { focus.endBreak(Clock::shared().now(), true); });
    } else if (focus.session()) {
        menu_->addAction(QCoreApplication::translate("Tray", "Terminer la session"), [&focus] { focus.stopFocus(Clock::shared().now()); });
    } else {
        QMenu* start = menu_->addMenu(QCoreApplication::translate("Tray", "Concentration"));
        for (int minutes : FocusMenu::presets)
            start->addAction(QCoreApplication::translate("MenuBarLabel", "%1 min").arg(minutes), [&focus, minutes] {
                focus.startFocus(minutes, std::nullopt, Clock::shared().now());
            });
        start->addAction(QCoreApplication::translate("Tray", "Session libre"),
                         [&focus] { focus.startFocus(std::nullopt, std::nullopt, Clock::shared().now()); });
    }

    menu_->addSeparator();
    QAction* update = menu_->addAction(QCoreApplication::translate("Tray", "Rechercher les mises à jour…"));
    update->setEnabled(Updater::shared().hasController());
    update->setToolTip(Updater::manualUpdateText());
    menu_->addAction(QCoreApplication::translate("Tray", "Quitter Orvalie"), [&app] { app.requestQuit(); });
}

void TrayController::toggleWindow() {
    if (window_ && window_->isVisible()) {
        window_->hide();
        return;
    }
    if (!window_) {
        AppController& app = app_;
        auto* popup = new MenuWindow(new MenuContent(app.services(), {[&app, this] {
                                                                   if (window_)
                                                                       window_->hide();
                                                                   app.showMain(Page::dashboard);
                                                               },
                                                               [&app] { app.requestQuit(); }}));
        window_ = popup;
    }
    // Next to the tray item when the tray says where it is, else at the pointer.
    const QRect icon = icon_ ? icon_->geometry() : QRect();
    window_->showAt(icon.isValid() && !icon.isEmpty() ? icon : QRect(QCursor::pos(), QSize(1, 1)));
}
