#pragma once
#include <QAbstractButton>

class KitLabel;

// An on/off switch: a 38 × 22 capsule in the brand colour when on, the quiet
// fill when off, with a white knob. Checkable; toggled() reports each change.
class Switch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A switch with its label: a title (13 pt) over a help text (12 pt, secondary
// colour), 2 points apart. Texts are passed translated.
class DescribedToggle final : public QWidget {
    Q_OBJECT
public:
    DescribedToggle(const QString& title, const QString& help, bool on, QWidget* parent = nullptr);
    Switch* toggle() const { return switch_; }
    bool isOn() const;
    // Replaces the help text (none when empty).
    void setHelp(const QString& help);
    QString help() const;

Q_SIGNALS:
    void toggled(bool on);

private:
    Switch* switch_;
    class KitLabel* help_;
};
