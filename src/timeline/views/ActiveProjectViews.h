#pragma once
#include "app/ShellServices.h"
#include "app/ui/Card.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ClampedLabel;
class IconBadge;
class KitLabel;
class ProjectStore;
class QLineEdit;
#include <QMenu>
class SoftButton;
class SymbolButton;

namespace ActiveProjectViews {
// "Créer un client et un projet…": the main window at the projects page, in
// front; without the application (the page renderer, tests) the page alone.
std::function<void()> openProjects(const ShellServices& services);
}

// The one menu that chooses, changes or stops the project being worked on,
// behind a button that shows only its label. The entries are built from the
// store each time the menu opens.
class ActiveProjectMenu final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { banner, section };
    ActiveProjectMenu(ProjectStore& projects, std::function<void()> openProjects, Look look, QWidget* parent = nullptr);
    // The menu as it would open now, its entries fresh from the store.
    QMenu* buildMenu();
    QMenu* menu() const { return menu_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void open();

    ProjectStore& projects_;
    std::function<void()> openProjects_;
    Look look_;
    QPointer<QMenu> menu_;
};

// The dashboard's card under the header: the project being worked on, or the
// invitation to choose one. It reads the store again when shown, on each of the
// store's publications and whenever the dashboard redraws, so a page left open
// overnight shows the automatic state.
class ActiveProjectBanner final : public Card {
    Q_OBJECT
public:
    ActiveProjectBanner(ProjectStore& projects, std::function<void()> openProjects, QWidget* parent = nullptr);
    QString title() const;
    // The title as drawn: at most two lines, cut with "…".
    ClampedLabel* titleLabel() const { return title_; }
    QString explanation() const;
    QString symbol() const { return symbol_; }
    SoftButton* stopButton() const { return stop_; }
    ActiveProjectMenu* menuButton() const { return menu_; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProjectStore& projects_;
    IconBadge* badge_;
    QString symbol_;
    ClampedLabel* title_;
    KitLabel* explanation_;
    SoftButton* stop_;
    ActiveProjectMenu* menu_;
};

// The menu-bar window's block: automatic or the active project, the menu, the
// stop button and the note attached to the time recorded next. The window is
// made once and shown again and again: the block reads the store each time.
class ActiveProjectMenuSection final : public QWidget {
    Q_OBJECT
public:
    ActiveProjectMenuSection(ProjectStore& projects, std::function<void()> openProjects, QWidget* parent = nullptr);
    QLineEdit* noteField() const { return note_; }
    ActiveProjectMenu* menuButton() const { return menu_; }
    SymbolButton* stopButton() const { return stop_; }
    // The texts of the state row, top to bottom (client line, project line, note
    // line, start line, each when shown; or "Automatique").
    QStringList stateTexts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refill();

    ProjectStore& projects_;
    QWidget* autoRow_;
    QWidget* activeRow_;
    class ColourDot* dot_;
    KitLabel* client_;
    KitLabel* title_;
    KitLabel* noteLine_;
    KitLabel* since_;
    ActiveProjectMenu* menu_;
    SymbolButton* stop_;
    QLineEdit* note_;
    std::optional<std::int64_t> shownProject_;
};
