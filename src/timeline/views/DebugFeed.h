#pragma once
#include <QWidget>

class ActivityTracker;
class KitLabel;
class QVBoxLayout;

// The last card of the day page: the recorder's latest activities as stored,
// before any classification, the one being recorded marked by a green dot.
class DebugFeed final : public QWidget {
    Q_OBJECT
public:
    explicit DebugFeed(ActivityTracker* tracker, QWidget* parent = nullptr);

    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!expanded_); }
    // Follows the recorder's lists.
    void refresh();
    int rowCount() const;
    QWidget* header() const { return header_; }
    KitLabel* countLabel() const { return count_; }

private:
    ActivityTracker* tracker_;
    bool expanded_ = false;
    QWidget* header_;
    QWidget* chevron_;
    KitLabel* count_;
    QWidget* list_;
    QVBoxLayout* rows_;
};
