#include "timeline/views/DashboardCards.h"

#include "app/MenuWidgets.h"
#include "app/ui/AppIcon.h"
#include "app/ui/Appearance.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/ProgressBar.h"
#include "app/ui/RowButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Shapes.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/views/ColourDot.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QHBoxLayout* header(const QString& title, QWidget* trailing) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new KitLabel(title, 15, QFont::DemiBold));
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing);
    return row;
}

void clear(QVBoxLayout* list, std::vector<QWidget*>& rows) {
    for (QWidget* w : rows) {
        list->removeWidget(w);
        w->deleteLater();
        w->hide();
    }
    rows.clear();
}

}

namespace DashboardCards {
const Accent& neutral() {
    static const Accent accent{{0x8A8790, 0x8E8B93}, Theme::subtle};
    return accent;
}
}

// ---- to-bill card ----

ToBillCard::ToBillCard(std::function<void()> onOpen, QWidget* parent) : Card(16, false, parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(new IconBadge(QStringLiteral("doc.text.magnifyingglass"), Palette::yellow, 36));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    title_ = new KitLabel(QString(), 15, QFont::DemiBold);
    detail_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    // With an amount billed the detail is long: it wraps rather than widen the page.
    detail_->setWordWrap(true);
    detail_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    column->addWidget(title_);
    column->addWidget(detail_);
    row->addLayout(column, 1);
    button_ = new SoftButton(QCoreApplication::translate("Dashboard", "Voir les rapports"));
    connect(button_, &QAbstractButton::clicked, this, [onOpen] {
        if (onOpen)
            onOpen();
    });
    row->addWidget(button_);
    contentLayout()->addLayout(row);
}

void ToBillCard::setTotals(const BillingTotals& totals, bool updating) {
    title_->setText(Dashboard::toBillTitle(totals));
    detail_->setText(Dashboard::toBillDetail(totals, updating));
    // The answer comes between two layouts: lay the new texts out now.
    layout()->activate();
}

QString ToBillCard::title() const { return title_->text(); }
QString ToBillCard::detail() const { return detail_->text(); }

// ---- focus cards ----

FocusStartCard::FocusStartCard(FocusController& focus, ProjectStore& projects, QWidget* parent)
    : Card(18, false, parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new IconBadge(QStringLiteral("scope"), Palette::vospel, 28));
    auto* text = new KitLabel(
        QCoreApplication::translate("Dashboard",
                                    "Besoin de concentration\u202f? Pendant une session, Orvalie signale les "
                                    "distractions et compte vos pauses."),
        13, QFont::Normal, KitLabel::Tone::secondary);
    text->setWordWrap(true);
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    row->addWidget(text, 1);
    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    for (int minutes : Dashboard::focusPresets) {
        auto* chip = new ChipButton(Dashboard::presetLabel(minutes));
        connect(chip, &QAbstractButton::clicked, this, [&focus, &projects, minutes] {
            const auto active = projects.activeProject();
            focus.startFocus(minutes, active ? std::optional(active->id) : std::nullopt, Clock::shared().now());
        });
        chip->setMinimumWidth(64);
        presets->addWidget(chip);
        presets_.append(chip);
    }
    row->addLayout(presets);
    contentLayout()->addLayout(row);
}

FocusCard::FocusCard(QWidget* parent) : Card(18, false, parent) {
    struct Cell {
        const char* symbol;
        Accent accent;
        const char* label;
    };
    const Cell cells[] = {{"scope", Palette::vospel, QT_TRANSLATE_NOOP("Dashboard", "En focus")},
                          {"checkmark.circle", Palette::green, QT_TRANSLATE_NOOP("Dashboard", "Sessions terminées")},
                          {"figure.walk", Palette::teal, QT_TRANSLATE_NOOP("Dashboard", "Plus longue période")},
                          {"cup.and.saucer", Palette::yellow, QT_TRANSLATE_NOOP("Dashboard", "Pauses prises")}};
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (const Cell& c : cells) {
        auto* cell = new QHBoxLayout;
        cell->setSpacing(10);
        cell->addWidget(new IconBadge(QString::fromUtf8(c.symbol), c.accent, 28));
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        column->addWidget(new KitLabel(QCoreApplication::translate("Dashboard", c.label), 11.5, QFont::Medium,
                                       KitLabel::Tone::secondary));
        auto* value = new KitLabel(QString(), 15, QFont::Bold);
        column->addWidget(value);
        values_.append(value);
        cell->addLayout(column);
        cell->addStretch(1);
        row->addLayout(cell, 1);
    }
    contentLayout()->addLayout(row);
}

void FocusCard::setStats(const FocusStats& stats) {
    values_[0]->setText(Format::duration(stats.focusTime));
    values_[1]->setText(Dashboard::sessionsValue(stats));
    values_[2]->setText(Format::duration(stats.longestStretch));
    values_[3]->setText(Dashboard::breaksValue(stats));
}

QStringList FocusCard::values() const {
    QStringList out;
    for (KitLabel* l : values_)
        out << l->text();
    return out;
}

// ---- projects card ----

ProjectsCard::ProjectsCard(std::function<void()> onOpen, QWidget* parent)
    : Card(22, true, parent), onOpen_(std::move(onOpen)) {
    contentLayout()->setSpacing(14);
    auto* manage = new SoftButton(QCoreApplication::translate("Dashboard", "Gérer"));
    connect(manage, &QAbstractButton::clicked, this, [this] {
        if (onOpen_)
            onOpen_();
    });
    contentLayout()->addLayout(header(QCoreApplication::translate("Dashboard", "Projets"), manage));
    empty_ = new KitLabel(Dashboard::projectsEmptyText(), 13, QFont::Normal, KitLabel::Tone::secondary);
    contentLayout()->addWidget(empty_);
    list_ = new QVBoxLayout;
    list_->setSpacing(14);
    contentLayout()->addLayout(list_);
}

void ProjectsCard::setTotals(const std::vector<ProjectTotal>& totals) {
    const std::vector<Dashboard::ProjectRow> rows = Dashboard::projectRows(totals);
    // The page refreshes at every recording tick: the same projects in the
    // same order keep their rows, hover highlight and all, and only their
    // figures change (new rows would be laid out and drawn afresh each time).
    QStringList keys;
    for (const Dashboard::ProjectRow& r : rows)
        keys << r.name + QLatin1Char('\n') + (r.project ? r.project->color : QString()) + QLatin1Char('\n') +
                    (r.amount ? QLatin1Char('1') : QLatin1Char('0'));
    if (filled_ && keys == keys_) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Parts& parts = parts_[i];
            if (parts.amount)
                parts.amount->setText(rows[i].amount.value_or(QString()));
            parts.duration->setText(rows[i].duration);
            parts.bar->setFraction(rows[i].fraction);
        }
        return;
    }
    filled_ = true;
    keys_ = keys;
    clear(list_, rows_);
    parts_.clear();
    empty_->setVisible(totals.empty());
    for (const Dashboard::ProjectRow& r : rows) {
        const Accent accent = r.project ? Palette::named(r.project->color) : DashboardCards::neutral();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* line = new QHBoxLayout;
        line->addWidget(new ColourDot(accent, 8));
        // A long name ends in "…" rather than widen the card and the page.
        auto* name = new ClampedLabel(13, QFont::Medium, 1);
        name->setText(r.name);
        line->addWidget(name);
        line->addStretch(1);
        Parts parts;
        if (r.amount) {
            parts.amount = new KitLabel(*r.amount, 12, QFont::Medium);
            parts.amount->setColor(Palette::green.strong);
            line->addWidget(parts.amount);
        }
        parts.duration = new KitLabel(r.duration, 12.5, QFont::DemiBold);
        parts.duration->setFixedWidth(64);
        parts.duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(parts.duration);
        column->addLayout(line);
        parts.bar = new ProgressBar(r.fraction, accent);
        parts.bar->setFixedHeight(7);
        column->addWidget(parts.bar);
        auto* button = new RowButton(content, onOpen_);
        // Rows keep their height: a page taller than its window scrolls instead.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        list_->addWidget(button);
        rows_.push_back(button);
        parts_.push_back(parts);
    }
}

QString ProjectsCard::duration(int i) const { return parts_.at(std::size_t(i)).duration->text(); }

bool ProjectsCard::showsEmptyText() const { return !empty_->isHidden(); }

// ---- labels card ----

LabelsCard::LabelsCard(std::function<void()> onOpen, QWidget* parent)
    : Card(22, true, parent), onOpen_(std::move(onOpen)) {
    contentLayout()->setSpacing(14);
    auto* timeline = new SoftButton(QCoreApplication::translate("Dashboard", "Chronologie"));
    connect(timeline, &QAbstractButton::clicked, this, [this] {
        if (onOpen_)
            onOpen_();
    });
    contentLayout()->addLayout(header(QCoreApplication::translate("Dashboard", "Applis et sites"), timeline));
    QList<SegmentedControl::Option> options;
    for (Dashboard::Tab t : Dashboard::tabs)
        options.append({QVariant(Dashboard::rawValue(t)), Dashboard::label(t)});
    tabs_ = new SegmentedControl(options, QVariant(Dashboard::rawValue(tab_)));
    connect(tabs_, &SegmentedControl::valueChanged, this, [this](const QVariant& value) {
        if (const auto t = Dashboard::tabFromRaw(value.toString()); t && *t != tab_) {
            tab_ = *t;
            fill();
        }
    });
    contentLayout()->addWidget(tabs_);
    empty_ = new KitLabel(QString(), 13, QFont::Normal, KitLabel::Tone::secondary);
    empty_->setWordWrap(true);
    contentLayout()->addWidget(empty_);
    list_ = new QVBoxLayout;
    list_->setSpacing(14);
    contentLayout()->addLayout(list_);
    fill();
}

void LabelsCard::setSummary(const Summary& summary) {
    summary_ = summary;
    fill();
}

void LabelsCard::setTab(Dashboard::Tab tab) { tabs_->setValue(QVariant(Dashboard::rawValue(tab))); }

QString LabelsCard::emptyText() const { return empty_->isHidden() ? QString() : empty_->text(); }

void LabelsCard::fill() {
    const std::vector<LabelTotal> rows = Dashboard::labelRows(summary_, tab_);
    // As the projects card: the same labels in the same order keep their rows.
    QStringList keys{Dashboard::rawValue(tab_)};
    for (const LabelTotal& t : rows)
        keys << t.label + QLatin1Char('\n') + t.bundleID.value_or(QString());
    const double top = rows.empty() ? 1 : rows.front().seconds;
    if (filled_ && keys == keys_) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            parts_[i].duration->setText(Format::duration(rows[i].seconds));
            parts_[i].bar->setFraction(Dashboard::fraction(rows[i].seconds, top));
        }
        return;
    }
    filled_ = true;
    keys_ = keys;
    clear(list_, rows_);
    parts_.clear();
    empty_->setText(Dashboard::emptyText(tab_));
    empty_->setVisible(rows.empty());
    for (const LabelTotal& t : rows) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new AppIcon(t.bundleID, 20));
        auto* name = new ClampedLabel(13, QFont::Medium, 1);
        name->setText(t.label);
        name->setFixedWidth(130);
        line->addWidget(name);
        Parts parts;
        parts.bar = new ProgressBar(Dashboard::fraction(t.seconds, top), Palette::forName(t.label));
        parts.bar->setFixedHeight(7);
        line->addWidget(parts.bar, 1);
        parts.duration = new KitLabel(Format::duration(t.seconds), 12.5, QFont::DemiBold);
        parts.duration->setFixedWidth(64);
        parts.duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(parts.duration);
        auto* button = new RowButton(content, onOpen_);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        list_->addWidget(button);
        rows_.push_back(button);
        parts_.push_back(parts);
    }
}

QString LabelsCard::duration(int i) const { return parts_.at(std::size_t(i)).duration->text(); }

// ---- categories card ----

class SegmentBar final : public QWidget {
public:
    SegmentBar() { setFixedHeight(14); }
    void set(std::vector<CategoryTotal> totals, double active) {
        totals_ = std::move(totals);
        active_ = active;
        update();
    }
    std::vector<double> widths() const { return Dashboard::segmentWidths(totals_, active_, width()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        double x = 0;
        const std::vector<double> w = widths();
        for (std::size_t i = 0; i < totals_.size(); ++i) {
            const Accent accent =
                totals_[i].category ? Palette::named(totals_[i].category->color) : DashboardCards::neutral();
            p.fillPath(Shapes::continuousRect(QRectF(x, 0, w[i], height()), 4), accent.strong.color());
            x += w[i] + Dashboard::segmentGap;
        }
    }

private:
    std::vector<CategoryTotal> totals_;
    double active_ = 0;
};

// The legend: one line that never wraps, as wide as the card whatever it holds.
// Its items keep their whole width while they fit; when they do not, the widest
// give way first, down to a common width, and an item that cannot fit even with
// its name at a letter is left out rather than cut at the card's edge.
class LegendRow final : public QWidget {
public:
    LegendRow() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

    void setItems(std::vector<QWidget*> items) {
        for (QWidget* w : items_) {
            w->hide();
            w->deleteLater();
        }
        items_ = std::move(items);
        for (QWidget* w : items_)
            w->setParent(this);
        updateGeometry();
        place();
    }
    const std::vector<QWidget*>& items() const { return items_; }

    QSize sizeHint() const override {
        int width = 0;
        int height = 0;
        for (QWidget* w : items_) {
            width += w->sizeHint().width() + (width ? spacing : 0);
            height = std::max(height, w->sizeHint().height());
        }
        return {width, height};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* e) override {
        // An item's duration changed its width.
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(e);
    }

private:
    static constexpr int spacing = 16;

    void place() {
        std::size_t fitting = 0;
        int least = 0;
        for (QWidget* w : items_) {
            const int need = w->minimumSizeHint().width() + (fitting ? spacing : 0);
            if (least + need > width())
                break;
            least += need;
            ++fitting;
        }
        const int room = width() - spacing * std::max(0, int(fitting) - 1);
        // Each item at a common width, within its least and whole widths: the
        // largest such width whose items fill no more than the room.
        const auto widthAt = [&](std::size_t i, int cap) {
            return std::clamp(cap, items_[i]->minimumSizeHint().width(),
                              std::max(items_[i]->minimumSizeHint().width(), items_[i]->sizeHint().width()));
        };
        const auto total = [&](int cap) {
            int sum = 0;
            for (std::size_t i = 0; i < fitting; ++i)
                sum += widthAt(i, cap);
            return sum;
        };
        int low = 0;
        int high = std::max(0, room);
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (total(mid) <= room)
                low = mid;
            else
                high = mid - 1;
        }
        int x = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            QWidget* w = items_[i];
            if (i >= fitting) {
                w->setVisible(false);
                continue;
            }
            const int itemWidth = widthAt(i, low);
            const int itemHeight = std::min(height(), w->sizeHint().height());
            w->setGeometry(x, (height() - itemHeight) / 2, itemWidth, itemHeight);
            w->setVisible(true);
            x += itemWidth + spacing;
        }
    }

    std::vector<QWidget*> items_;
};

CategoriesCard::CategoriesCard(QWidget* parent) : Card(22, false, parent) {
    contentLayout()->setSpacing(14);
    contentLayout()->addWidget(
        new KitLabel(QCoreApplication::translate("Dashboard", "Répartition par catégorie"), 15, QFont::DemiBold));
    bar_ = new SegmentBar;
    contentLayout()->addWidget(bar_);
    legend_ = new LegendRow;
    contentLayout()->addWidget(legend_);
}

void CategoriesCard::setTotals(const std::vector<CategoryTotal>& totals, double active) {
    bar_->set(totals, active);
    const std::size_t shown = std::min(totals.size(), std::size_t(Dashboard::legendLimit));
    // The same categories in the same order keep their legend: only the durations change.
    QStringList keys;
    for (std::size_t i = 0; i < shown; ++i)
        keys << Dashboard::categoryName(totals[i]) + QLatin1Char('\n') +
                    (totals[i].category ? totals[i].category->color : QString());
    if (filled_ && keys == keys_) {
        for (std::size_t i = 0; i < shown; ++i)
            durations_[i]->setText(Format::duration(totals[i].seconds));
        return;
    }
    filled_ = true;
    keys_ = keys;
    durations_.clear();
    std::vector<QWidget*> items;
    for (std::size_t i = 0; i < shown; ++i) {
        const CategoryTotal& t = totals[i];
        auto* item = new QWidget;
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new ColourDot(t.category ? Palette::named(t.category->color) : DashboardCards::neutral(), 8));
        // The name gives way, down to a letter and "…"; the duration never does.
        auto* name = new ClampedLabel(12, QFont::Medium, 1);
        name->setText(Dashboard::categoryName(t));
        row->addWidget(name);
        auto* duration = new KitLabel(Format::duration(t.seconds), 12, QFont::Normal, KitLabel::Tone::secondary);
        duration->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(duration);
        durations_.push_back(duration);
        items.push_back(item);
    }
    legend_->setItems(std::move(items));
}

QString CategoriesCard::legendDuration(int i) const { return durations_.at(std::size_t(i))->text(); }

QWidget* CategoriesCard::legendItem(int i) const { return legend_->items().at(std::size_t(i)); }

QWidget* CategoriesCard::bar() const { return bar_; }

int CategoriesCard::legendCount() const { return int(legend_->items().size()); }
