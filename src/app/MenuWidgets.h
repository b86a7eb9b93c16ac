#pragma once
#include "app/ui/Palette.h"
#include "app/ui/ProgressBar.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>

// Small pieces of the menu-bar window and the dashboard's focus card that the
// kit does not hold.

// A compact chip: 12-point semibold label, one line, padded 7 points vertically
// on a radius-9 rounded rectangle of the quiet fill; chips in a row share its
// width equally. 70 % opacity while pressed.
class ChipButton final : public QAbstractButton {
    Q_OBJECT
public:
    ChipButton(const QString& label, QWidget* parent = nullptr);
    // A chip showing a symbol instead of a text.
    static ChipButton* symbol(const QString& symbol, const QString& help, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbol_;
};

// A whole-width clickable row: a symbol in an 18-point frame and a 13-point
// medium title, the quiet fill on hover.
class MenuRow final : public QWidget {
    Q_OBJECT
public:
    MenuRow(const QString& symbol, const QString& title, std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString title() const { return title_; }
    // Where the title starts: 8 of padding, the 18-wide symbol frame, a gap of 10.
    static constexpr double titleX = 8 + 18 + 10;
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void trigger() const {
        if (action_)
            action_();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space and Return trigger the row, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString symbol_;
    QString title_;
    std::function<void()> action_;
};

// A one-point horizontal line in the border colour.
class MenuDivider final : public QWidget {
    Q_OBJECT
public:
    explicit MenuDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
