#pragma once
#include <QAbstractButton>
#include <QPointer>

class QVariantAnimation;

// A disclosure: a chevron and a label in the secondary colour, the whole label
// taking the click. Opening turns the chevron a quarter turn and unfolds its
// body, closing folds it back, both over 0.15 s easing out.
class Disclosure final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int durationMs = 150;

    Disclosure(const QString& text, double size, QWidget* parent = nullptr);

    // The widget shown while open; it unfolds from nothing to its height.
    void setBody(QWidget* body);
    bool isOpen() const { return open_; }
    // Opens or closes, animated unless `animated` is false.
    void setOpen(bool open, bool animated = true);
    // 0 folded, 1 open; between the two while the animation runs.
    double progress() const { return progress_; }
    QVariantAnimation* animation() const { return animation_; }
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void openChanged(bool open);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void show(double progress);

    bool open_ = false;
    double progress_ = 0;
    QVariantAnimation* animation_;
    QPointer<QWidget> body_;
};
