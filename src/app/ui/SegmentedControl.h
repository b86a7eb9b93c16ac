#pragma once
#include <QList>
#include <QRectF>
#include <QVariant>
#include <QWidget>

// A row of segments on a quiet track; the segment whose value equals the current
// value is raised. A click sets the value, also when it is already the current
// one; with the keyboard focus the arrow keys move to the previous or next
// segment. Labels are shown as given. Values are compared with QVariant equality.
class SegmentedControl final : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString label;
    };

    SegmentedControl(QList<Option> options, const QVariant& value, QWidget* parent = nullptr);

    QVariant value() const { return value_; }
    void setValue(const QVariant& value);
    const QList<Option>& options() const { return options_; }
    void setOptions(QList<Option> options);

    // Every segment whose value equals the current one shows as selected.
    bool isSelected(int index) const;
    // Segment i's rectangle, padding included (its whole click area).
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A segment was clicked; `value` is now its value.
    void activated(const QVariant& value);
    // The current value changed, by a click or by setValue().
    void valueChanged(const QVariant& value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QSizeF naturalSize(int index) const;
    QList<QRectF> layoutSegments() const;
    int segmentAt(const QPointF& point) const;
    void choose(int index);

    QList<Option> options_;
    QVariant value_;
    int pressed_ = -1;
};
