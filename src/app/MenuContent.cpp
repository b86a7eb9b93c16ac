#include "app/MenuContent.h"

#include "app/MenuWidgets.h"
#include "app/PauseMenu.h"
#include "app/Updater.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Logo.h"
#include "app/ui/Pill.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "capture/ActivityTracker.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

KitLabel* clockLabel(const QString& text, double size) {
    auto* label = new KitLabel(text, size, QFont::Bold);
    return label;
}

}

namespace MenuStatus {

std::optional<MenuPill> pill(const std::optional<Activity>& current, bool suspended) {
    if (current && current->kind == Activity::Kind::idle)
        return MenuPill{QCoreApplication::translate("MenuContent", "Inactif"), Palette::lavender};
    if (current)
        return MenuPill{current->appName, std::nullopt};
    if (suspended)
        return MenuPill{QCoreApplication::translate("MenuContent", "En veille"), Palette::lavender};
    return std::nullopt;
}

QStringList rows(bool hasUpdater) {
    QStringList titles{QCoreApplication::translate("MenuContent", "Ouvrir le tableau de bord")};
    if (hasUpdater)
        titles << QCoreApplication::translate("MenuContent", "Rechercher les mises à jour…");
    titles << QCoreApplication::translate("MenuContent", "Quitter Orvalie");
    return titles;
}

}

namespace FocusMenu {

State state(bool hasBreak, bool hasSession) {
    if (hasBreak)
        return State::onBreak;
    return hasSession ? State::running : State::idle;
}

std::optional<double> progressFraction(const FocusSession& session, std::optional<double> remaining) {
    if (!session.plannedEnd)
        return std::nullopt;
    const double planned = *session.plannedEnd - session.start;
    if (!(planned > 0))
        return std::nullopt;
    return 1.0 - remaining.value_or(0) / planned;
}

std::vector<std::pair<std::optional<std::int64_t>, QString>> choices(const std::vector<Project>& projects) {
    std::vector<std::pair<std::optional<std::int64_t>, QString>> list{{std::nullopt, QCoreApplication::translate("MenuContent", "Sans projet")}};
    for (const Project& project : projects)
        if (!project.archived)
            list.emplace_back(project.id, project.name);
    return list;
}

}

FocusMenuSection::FocusMenuSection(FocusController& focus, ProjectStore& projects, QWidget* parent)
    : QWidget(parent), focus_(focus), projects_(projects) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(10);
    rebuild();
    connect(&focus_, &FocusController::sessionChanged, this, &FocusMenuSection::rebuild);
    connect(&focus_, &FocusController::activeBreakChanged, this, &FocusMenuSection::rebuild);
    connect(&focus_, &FocusController::nowChanged, this, &FocusMenuSection::refreshTimes);
    connect(&projects_, &ProjectStore::projectsChanged, this, [this] {
        if (shown_ == FocusMenu::State::idle)
            rebuild();
    });
}

void FocusMenuSection::refreshTimes() {
    if (refresh_)
        refresh_();
}

void FocusMenuSection::rebuild() {
    clear(layout_);
    refresh_ = nullptr;
    shown_ = FocusMenu::state(focus_.activeBreak().has_value(), focus_.session().has_value());
    switch (shown_) {
    case FocusMenu::State::onBreak: {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new IconBadge(QStringLiteral("cup.and.saucer"), Palette::green, 26));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new KitLabel(QCoreApplication::translate("MenuContent", "Pause en cours"), 12, QFont::Medium, KitLabel::Tone::secondary));
        auto* clock = clockLabel(QString(), 18);
        texts->addWidget(clock);
        row->addLayout(texts);
        row->addStretch(1);
        auto* skip = new SoftButton(QCoreApplication::translate("MenuContent", "Passer"));
        connect(skip, &QAbstractButton::clicked, this, [this] { focus_.endBreak(Clock::shared().now(), true); });
        row->addWidget(skip);
        layout_->addLayout(row);
        refresh_ = [this, clock] {
            if (const auto& b = focus_.activeBreak())
                clock->setText(Format::clock(std::max(0.0, b->plannedEnd - focus_.now())));
        };
        break;
    }
    case FocusMenu::State::running: {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new IconBadge(QStringLiteral("scope"), Palette::vospel, 26), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new KitLabel(QString(), 12, QFont::Medium, KitLabel::Tone::secondary);
        auto* clock = clockLabel(QString(), 22);
        texts->addWidget(title);
        texts->addWidget(clock);
        row->addLayout(texts);
        row->addStretch(1);
        if (auto project = focus_.project())
            row->addWidget(new Pill(project->name, Palette::named(project->color)), 0, Qt::AlignTop);
        layout_->addLayout(row);
        ProgressBar* bar = nullptr;
        if (FocusMenu::progressFraction(*focus_.session(), focus_.remaining())) {
            bar = new ProgressBar(0, Palette::vospel);
            layout_->addWidget(bar);
        }
        auto* stop = new SoftButton(QCoreApplication::translate("MenuContent", "Terminer la session"));
        stop->setSymbol(QStringLiteral("stop.fill"));
        stop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(stop, &QAbstractButton::clicked, this, [this] { focus_.stopFocus(Clock::shared().now()); });
        layout_->addWidget(stop);
        refresh_ = [this, title, clock, bar] {
            const auto remaining = focus_.remaining();
            title->setText(remaining ? QCoreApplication::translate("MenuContent", "Concentration") : QCoreApplication::translate("MenuContent", "Session libre"));
            clock->setText(remaining ? Format::clock(*remaining) : Format::duration(focus_.elapsed()));
            if (bar && focus_.session())
                bar->setFraction(FocusMenu::progressFraction(*focus_.session(), remaining).value_or(0));
        };
        break;
    }
    case FocusMenu::State::idle: {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new IconBadge(QStringLiteral("scope"), Palette::vospel, 26));
        row->addWidget(new KitLabel(QCoreApplication::translate("MenuContent", "Concentration"), 13, QFont::DemiBold));
        row->addStretch(1);
        layout_->addLayout(row);
        // A project deleted since it was chosen is no choice any more: the
        // picker shows "Sans projet" and a session starts without it.
        const std::vector<Project>& all = projects_.projects();
        if (projectID_ && std::none_of(all.begin(), all.end(), [this](const Project& p) { return p.id == *projectID_; }))
            projectID_.reset();
        auto* picker = new QComboBox;
        for (const auto& [id, name] : FocusMenu::choices(all))
            picker->addItem(name, id ? QVariant::fromValue<qlonglong>(*id) : QVariant());
        // The last choice stays, even for a project archived since.
        const int index = projectID_ ? picker->findData(QVariant::fromValue<qlonglong>(*projectID_)) : 0;
        picker->setCurrentIndex(std::max(0, index));
        connect(picker, &QComboBox::activated, this, [this, picker](int i) {
            const QVariant data = picker->itemData(i);
            projectID_ = data.isValid() ? std::optional<std::int64_t>(data.toLongLong()) : std::nullopt;
        });
        layout_->addWidget(picker);
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (int minutes : FocusMenu::presets) {
            auto* chip = new ChipButton(QCoreApplication::translate("MenuBarLabel", "%1 min").arg(minutes));
            connect(chip, &QAbstractButton::clicked, this,
                    [this, minutes] { focus_.startFocus(minutes, projectID_, Clock::shared().now()); });
            chips->addWidget(chip);
        }
        auto* free = ChipButton::symbol(QStringLiteral("infinity"), QCoreApplication::translate("MenuContent", "Session libre"));
        connect(free, &QAbstractButton::clicked, this,
                [this] { focus_.startFocus(std::nullopt, projectID_, Clock::shared().now()); });
        chips->addWidget(free);
        layout_->addLayout(chips);
        break;
    }
    }
    refreshTimes();
}

PauseMenuSection::PauseMenuSection(ActivityTracker& tracker, QWidget* parent) : QWidget(parent), tracker_(tracker) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    rebuild();
    connect(&tracker_, &ActivityTracker::pausedUntilChanged, this, &PauseMenuSection::rebuild);
    connect(&tracker_, &ActivityTracker::outsideWorkHoursChanged, this, &PauseMenuSection::rebuild);
}

void PauseMenuSection::rebuild() {
    clear(layout_);
    if (tracker_.isPaused() && tracker_.pausedUntil()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(Symbols::pixmap(QStringLiteral("pause.circle.fill"), 16, Palette::yellow.strong.color(),
                                        devicePixelRatioF()));
        row->addWidget(icon);
        auto* text = new KitLabel(PauseMenu::pausedText(*tracker_.pausedUntil()), 13, QFont::Medium);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto* resume = new SoftButton(QCoreApplication::translate("MenuContent", "Reprendre"), true);
        connect(resume, &QAbstractButton::clicked, this, [this] { tracker_.resumeTracking(); });
        row->addWidget(resume);
        layout_->addLayout(row);
        return;
    }
    if (tracker_.outsideWorkHours()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* icon = new QLabel;
        icon->setPixmap(Symbols::pixmap(QStringLiteral("moon"), 12, Theme::secondaryText(), devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new KitLabel(QCoreApplication::translate("MenuContent", "Hors de vos heures de travail : rien n'est suivi"), 12, QFont::Normal,
                                  KitLabel::Tone::secondary);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        layout_->addLayout(row);
    }
    // A row like the ones below it, opening the pause lengths under itself.
    auto* row = new MenuRow(QStringLiteral("pause.circle"), QCoreApplication::translate("MenuContent", "Mettre le suivi en pause"), {});
    auto* menu = new QMenu(row);
    for (PauseMenu::Entry entry : PauseMenu::entries)
        menu->addAction(PauseMenu::text(entry), this, [this, entry] {
            tracker_.pause(PauseMenu::pauseEnd(entry, Clock::shared().now()));
        });
    row->setAction([row, menu] { menu->popup(row->mapToGlobal(QPoint(0, row->height()))); });
    pauseMenu_ = menu;
    layout_->addWidget(row);
}

namespace {
MenuContent::SectionBuilder& projectSection() {
    static MenuContent::SectionBuilder builder;
    return builder;
}
}

void MenuContent::registerProjectSection(SectionBuilder builder) { projectSection() = std::move(builder); }

MenuContent::MenuContent(const ShellServices& services, Actions actions, QWidget* parent)
    : QWidget(parent), services_(services), actions_(std::move(actions)) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new LogoView(28, false));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new KitLabel(QCoreApplication::translate("MenuContent", "Aujourd'hui"), 12, QFont::Medium, KitLabel::Tone::secondary));
    today_ = clockLabel(QString(), 20);
    texts->addWidget(today_);
    header->addLayout(texts);
    header->addStretch(1);
    pillHolder_ = new QWidget;
    auto* pillLayout = new QHBoxLayout(pillHolder_);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    header->addWidget(pillHolder_);
    column->addLayout(header);

    if (projectSection()) {
        if (QWidget* section = projectSection()(services_)) {
            column->addWidget(new MenuDivider);
            column->addWidget(section);
        }
    }
    if (services_.focus && services_.projects) {
        column->addWidget(new MenuDivider);
        column->addWidget(new FocusMenuSection(*services_.focus, *services_.projects));
    }
    if (services_.tracker) {
        column->addWidget(new MenuDivider);
        column->addWidget(new PauseMenuSection(*services_.tracker));
    }
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    rows->addWidget(new MenuRow(QStringLiteral("square.grid.2x2"), QCoreApplication::translate("MenuContent", "Ouvrir le tableau de bord"),
                                [this] {
                                    if (actions_.openDashboard)
                                        actions_.openDashboard();
                                }));
    if (Updater::shared().hasController())
        rows->addWidget(new MenuRow(QStringLiteral("arrow.down.circle"), QCoreApplication::translate("MenuContent", "Rechercher les mises à jour…"), {}));
    rows->addWidget(new MenuRow(QStringLiteral("power"), QCoreApplication::translate("MenuContent", "Quitter Orvalie"), [this] {
        if (actions_.quit)
            actions_.quit();
    }));
    column->addLayout(rows);

    refreshHeader();
    if (ActivityTracker* tracker = services_.tracker) {
        connect(tracker, &ActivityTracker::todayActiveChanged, this, &MenuContent::refreshHeader);
        connect(tracker, &ActivityTracker::currentChanged, this, &MenuContent::refreshHeader);
        connect(tracker, &ActivityTracker::suspendedChanged, this, &MenuContent::refreshHeader);
    }
}

void MenuContent::refreshHeader() {
    ActivityTracker* tracker = services_.tracker;
    today_->setText(Format::duration(tracker ? tracker->todayActive() : 0));
    clear(pillHolder_->layout());
    if (!tracker)
        return;
    if (auto spec = MenuStatus::pill(tracker->current(), tracker->suspended()))
        pillHolder_->layout()->addWidget(new Pill(spec->text, spec->accent));
}

void MenuContent::paintEvent(QPaintEvent*) {
    // Inside its window the frame paints the rounded background.
    if (property("panelFramed").toBool())
        return;
    QPainter p(this);
    p.fillRect(rect(), Theme::card.color());
}
