#pragma once
#include "app/ui/Card.h"
#include "app/ui/Palette.h"
#include "classification/Insights.h"
#include "focus/FocusStats.h"
#include "storage/BillingTotals.h"
#include "timeline/DashboardModel.h"

#include <QWidget>
#include <functional>

class FocusController;
class QAbstractButton;
class SegmentBar;
class LegendRow;
class KitLabel;
class ProgressBar;
class ProjectStore;
class QHBoxLayout;
class QVBoxLayout;
class SegmentedControl;
class SoftButton;

// The cards of the dashboard. Each keeps its widgets and refills its rows when
// the page hands it new figures, so a redraw keeps what the user chose (the
// labels card's tab).
namespace DashboardCards {
// The colour pair of time without project or category: the secondary text on the quiet fill.
const Accent& neutral();
}

// Money earned and not billed, and billed and not paid, over the whole history.
class ToBillCard final : public Card {
    Q_OBJECT
public:
    ToBillCard(std::function<void()> onOpen, QWidget* parent = nullptr);
    // `updating`: the totals shown are being recomputed, and the card says so.
    void setTotals(const BillingTotals& totals, bool updating = false);
    QString title() const;
    QString detail() const;
    SoftButton* button() const { return button_; }

private:
    KitLabel* title_;
    KitLabel* detail_;
    SoftButton* button_;
};

// The invitation to a focus session of 30, 60 or 90 minutes for the project
// being worked on.
class FocusStartCard final : public Card {
    Q_OBJECT
public:
    FocusStartCard(FocusController& focus, ProjectStore& projects, QWidget* parent = nullptr);

private:
    QList<QAbstractButton*> presets_;
};

// The focus statistics of the span, four cells sharing the row.
class FocusCard final : public Card {
    Q_OBJECT
public:
    explicit FocusCard(QWidget* parent = nullptr);
    void setStats(const FocusStats& stats);
    QStringList values() const;

private:
    QList<KitLabel*> values_;
};

// "Projets": the span's time per project, seven rows at most.
class ProjectsCard final : public Card {
    Q_OBJECT
public:
    ProjectsCard(std::function<void()> onOpen, QWidget* parent = nullptr);
    void setTotals(const std::vector<ProjectTotal>& totals);
    int rowCount() const { return int(rows_.size()); }
    QWidget* row(int i) const { return rows_.at(std::size_t(i)); }
    QString duration(int i) const;
    bool showsEmptyText() const;

private:
    // What a row shows that changes with the figures.
    struct Parts {
        KitLabel* amount = nullptr;
        KitLabel* duration = nullptr;
        ProgressBar* bar = nullptr;
    };
    std::function<void()> onOpen_;
    KitLabel* empty_;
    QVBoxLayout* list_;
    std::vector<QWidget*> rows_;
    std::vector<Parts> parts_;
    bool filled_ = false;
    QStringList keys_;  // the project of each row, to keep the rows while they stay
};

// "Applis et sites": the span's time per label, application, site or document.
class LabelsCard final : public Card {
    Q_OBJECT
public:
    LabelsCard(std::function<void()> onOpen, QWidget* parent = nullptr);
    void setSummary(const Summary& summary);
    Dashboard::Tab tab() const { return tab_; }
    void setTab(Dashboard::Tab tab);
    SegmentedControl* tabs() const { return tabs_; }
    int rowCount() const { return int(rows_.size()); }
    QWidget* row(int i) const { return rows_.at(std::size_t(i)); }
    QString duration(int i) const;
    // The empty text shown, or an empty text when there are rows.
    QString emptyText() const;

private:
    void fill();

    std::function<void()> onOpen_;
    Summary summary_;
    Dashboard::Tab tab_ = Dashboard::Tab::all;
    SegmentedControl* tabs_;
    KitLabel* empty_;
    QVBoxLayout* list_;
    struct Parts {
        KitLabel* duration = nullptr;
        ProgressBar* bar = nullptr;
    };
    std::vector<QWidget*> rows_;
    std::vector<Parts> parts_;
    bool filled_ = false;
    QStringList keys_;  // the tab and the label of each row, to keep the rows while they stay
};

// One bar split by category, and the legend of the first eight.
class CategoriesCard final : public Card {
    Q_OBJECT
public:
    explicit CategoriesCard(QWidget* parent = nullptr);
    void setTotals(const std::vector<CategoryTotal>& totals, double active);
    QWidget* bar() const;
    int legendCount() const;
    QWidget* legendItem(int i) const;
    QString legendDuration(int i) const;

private:
    SegmentBar* bar_;
    LegendRow* legend_;
    std::vector<KitLabel*> durations_;
    bool filled_ = false;
    QStringList keys_;  // the category of each legend item, to keep them while they stay
};
