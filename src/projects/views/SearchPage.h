#pragma once
#include "app/ShellServices.h"
#include "projects/LatestRead.h"
#include "projects/SearchModel.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class SegmentedControl;
class StatCard;

// The page "Recherche": the time of the whole history whose application,
// window title, site or document holds a typed text, its figures, its rows by
// title, site or application, and two actions: classify all of it into one
// project, or make a title rule of the text. It searches again at every
// keystroke, period change and published change (one refresh per event-loop
// turn, never while one of its menus is open).
class SearchPage final : public QWidget {
    Q_OBJECT
public:
    explicit SearchPage(const ShellServices& services, QWidget* parent = nullptr);

    QLineEdit* queryField() const { return query_; }
    SegmentedControl* periodControl() const { return period_; }
    // What is shown (for tests).
    bool showsEmptyState() const { return emptyState_ != nullptr; }
    const std::vector<SearchModel::Group>& shownGroups() const { return shown_; }
    const SearchModel::Figures& figures() const { return figures_; }
    std::vector<StatCard*> figureCards() const { return cards_; }
    QPushButton* assignButton() const { return assign_; }
    QPushButton* ruleButton() const { return rule_; }
    bool showsNoResult() const { return noResult_; }
    // Searches again now. Over a database file the search runs on a worker
    // thread; what is shown changes when its answer arrives, and an answer
    // older than the latest keystroke is never shown.
    void refresh();
    // Whether an answer is awaited, and how many answers of a worker were shown.
    bool searching() const;
    int answers() const { return answers_; }

private:
    void scheduleRefresh();
    void keepMenu();
    // Shows the empty state, or what was found.
    // `cut`: more activities matched than the search keeps.
    void showResults(bool blank, const std::vector<Classified>& found, bool cut = false);
    void buildResults(const std::vector<Classified>& found, bool cut);
    QWidget* figuresRow();
    QWidget* sortingCard(const std::vector<Classified>& found);
    QWidget* groupsCard();
    bool menuOpen() const;

    ShellServices services_;
    QLineEdit* query_;
    SegmentedControl* period_;
    QVBoxLayout* results_;
    QTimer* coalesce_;
    QWidget* emptyState_ = nullptr;
    QPushButton* assign_ = nullptr;
    QPushButton* rule_ = nullptr;
    std::vector<StatCard*> cards_;
    std::vector<SearchModel::Group> shown_;
    SearchModel::Figures figures_;
    bool noResult_ = false;
    int answers_ = 0;
    // Last: destroyed first, it waits for its worker before anything it reports to goes.
    std::unique_ptr<LatestRead> reads_ = std::make_unique<LatestRead>();
};
