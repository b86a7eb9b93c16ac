#pragma once
#include "app/ShellServices.h"
#include "storage/BillingTotals.h"
#include "timeline/DashboardModel.h"

#include <QWidget>
#include <optional>

class ActiveProjectBanner;
class CategoriesCard;
class FocusCard;
class FocusStartCard;
class HistoryChart;
class KitLabel;
class LabelsCard;
class PageHeader;
class ProjectsCard;
class SegmentedControl;
class StatCard;
class ToBillCard;
class ToBillRefresh;

// "Tableau de bord": today's or this week's figures, the money still to bill
// over the whole history, focus, the last fourteen days and the span's
// projects, labels and categories. Publications of the stores arriving
// together give one refresh, which refills the cards in place.
class DashboardView final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardView(const ShellServices& services, QWidget* parent = nullptr);
    ~DashboardView() override;

    Dashboard::Scope scope() const { return scope_; }
    void setScope(Dashboard::Scope scope);
    // Reads the span again and refills every card now.
    void refresh();
    int refreshes() const { return refreshes_; }

    SegmentedControl* scopeControl() const { return scopeControl_; }
    ToBillRefresh* toBill() const { return toBill_; }
    ToBillCard* toBillCard() const { return toBillCard_; }
    const QList<StatCard*>& figures() const { return figures_; }
    // The value and detail each figure card was last given, in card order.
    struct FigureText {
        QString value;
        QString detail;
        QString shortDetail{};  // the detail's shorter form, if it has one
    };
    const QList<FigureText>& figureTexts() const { return figureTexts_; }
    HistoryChart* historyChart() const { return history_; }
    ProjectsCard* projectsCard() const { return projectsCard_; }
    LabelsCard* labelsCard() const { return labelsCard_; }
    ActiveProjectBanner* banner() const { return banner_; }
    PageHeader* header() const { return header_; }
    // The notice of an incomplete read, or an empty text.
    QString notice() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRefresh();
    void showToBill();
    void readRecentBilling();

    ShellServices services_;
    Dashboard::Scope scope_ = Dashboard::Scope::day;
    bool pending_ = false;
    int refreshes_ = 0;
    PageHeader* header_;
    SegmentedControl* scopeControl_;
    KitLabel* notice_;
    ActiveProjectBanner* banner_ = nullptr;
    QList<StatCard*> figures_;
    QList<FigureText> figureTexts_;
    ToBillRefresh* toBill_ = nullptr;
    // The to-bill totals of the days since the pass's, read with the figures.
    BillingTotals recentBilling_;
    double recentFrom_ = -1;
    double recentTo_ = 0;
    ToBillCard* toBillCard_;
    FocusStartCard* focusStart_ = nullptr;
    FocusCard* focusCard_;
    HistoryChart* history_;
    ProjectsCard* projectsCard_;
    LabelsCard* labelsCard_;
    CategoriesCard* categoriesCard_;
};
