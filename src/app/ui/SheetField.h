#pragma once
#include <QWidget>

class KitLabel;

// One row of an editor form: a 13-point secondary label right-aligned in a
// 90-point column, then the control at its natural width; content whose height
// follows its width (wrapped text, a flow) takes the rest of the row instead, so
// it wraps at the row's edge and not at its own preferred width. The label is
// passed translated.
class SheetField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelWidth = 90;

    SheetField(const QString& label, QWidget* content, QWidget* parent = nullptr);
    KitLabel* label() const { return label_; }
    QWidget* content() const { return content_; }

private:
    KitLabel* label_;
    QWidget* content_;
};
