#pragma once
#include <QWidget>

class KitLabel;

// One row of an editor form: a 13-point secondary label right-aligned in a
// 90-point column, then the control at its natural width; content whose height
// follows its width (wrapped text, a flow) takes the rest of the row instead, so
// it wraps at the row's edge and not at its own preferred width. The label is
// passed translated. Under the control, a refusal may say in the error colour
// why what was typed there cannot be taken; the label stays beside the control.
class SheetField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelWidth = 90;

    // natural: the content at its own width; wide: it fills the row (a name or a
    // text that may be long).
    enum class Span { natural, wide };
    SheetField(const QString& label, QWidget* content, QWidget* parent = nullptr)
        : SheetField(label, content, Span::natural, parent) {}
    SheetField(const QString& label, QWidget* content, Span span, QWidget* parent = nullptr);
    KitLabel* label() const { return label_; }
    QWidget* content() const { return content_; }
    // Shown while not empty; the first call makes its line.
    void setRefusal(const QString& text);
    KitLabel* refusal() const { return refusal_; }

private:
    KitLabel* label_;
    QWidget* content_;
    KitLabel* refusal_ = nullptr;
};
