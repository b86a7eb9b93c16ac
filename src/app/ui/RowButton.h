#pragma once
#include <QWidget>
#include <functional>

// A whole-row button around any content: a click anywhere in it (gaps between
// the content's parts included) calls the action; under the pointer a rounded
// highlight reaching 5 points beyond the content and the pointing hand.
class RowButton final : public QWidget {
    Q_OBJECT
public:
    RowButton(QWidget* content, std::function<void()> action, QWidget* parent = nullptr);
    bool hovering() const { return hovering_; }
    QWidget* content() const { return content_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QWidget* content_;
    std::function<void()> action_;
    bool hovering_ = false;
    bool pressed_ = false;
};
