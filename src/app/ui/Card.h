#pragma once
#include <QFrame>

class QVBoxLayout;

// The surface of every card: `padding` on all four sides, a rounded rectangle of
// radius 18 in the card colour outlined in the border colour. It takes the full
// width offered, and the full height too when `fillHeight`; its content stays at
// the top-leading corner.
class Card : public QFrame {
    Q_OBJECT
public:
    static constexpr double radius = 18;

    Card(double padding, bool fillHeight, QWidget* parent = nullptr);

    // Where the caller puts the content, top to bottom.
    QVBoxLayout* contentLayout() const { return content_; }
    bool fillsHeight() const { return fillHeight_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* content_;
    bool fillHeight_;
};
