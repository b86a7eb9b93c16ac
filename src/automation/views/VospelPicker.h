#pragma once
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

class FocusController;
class HoverSpring;
class ProjectStore;
class QVariantAnimation;

// The quick switcher's content, a fruit on its stem: the project pie, which sets
// the project being worked on, and the leaf, whose quarters start a focus session
// and whose hub ends it. Every click ends with `close`. 680 x 590 points,
// transparent around the drawing.
class VospelPicker final : public QWidget {
    Q_OBJECT
public:
    VospelPicker(ProjectStore& projects, FocusController& focus, std::function<void()> close, QWidget* parent = nullptr);

    // Plays the opening: the pie turns into place, the stem and leaf grow.
    void playOpening();
    // Shows the opened state at once (pictures, tests).
    void showOpened();

    // What the pointer points at, in panel coordinates.
    struct Target {
        enum class Kind { background, pie, leaf } kind = Kind::background;
        std::optional<int> index;  // pie: slice or -1 for the hub; leaf: quarter or -1 for its hub
    };
    static Target targetAt(QPointF point, int choiceCount);
    // The drawn shapes (disc, stem, leaf), for a window that cannot be translucent.
    static QRegion shapeRegion();
    void click(QPointF point);

    std::optional<std::int64_t> hoveredProject() const { return hoveredProject_; }
    std::optional<int> hoveredQuarter() const { return hoveredQuarter_; }
    // The hovers as drawn, each on its 0.18 s spring.
    const HoverSpring& pieHover() const { return *pieHover_; }
    const HoverSpring& leafHover() const { return *leafHover_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

private:
    void hover(std::optional<QPointF> point);

    ProjectStore& projects_;
    FocusController& focus_;
    std::function<void()> close_;
    double grown_ = 0;  // 0 closed, 1 grown
    double shown_ = 0;  // the pie's entrance
    std::optional<std::int64_t> hoveredProject_;
    std::optional<int> hoveredQuarter_;
    HoverSpring* pieHover_ = nullptr;
    HoverSpring* leafHover_ = nullptr;
    QVariantAnimation* growth_ = nullptr;
    QVariantAnimation* entrance_ = nullptr;
};
