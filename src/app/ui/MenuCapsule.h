#pragma once
#include <QAbstractButton>
#include <QList>
#include <QVariant>

class QMenu;

// A button that opens a menu below itself, on a quiet rounded fill (radius 10,
// padded 12 by 7) with a chevron at its end: the kit's menu button and picker.
// As a menu button it keeps its label and symbol and its menu's entries act; as
// a picker it shows the chosen option, its menu checks it, and choosing an
// option sets it and emits `activated`.
class MenuCapsule final : public QAbstractButton {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString label;
    };

    // A menu button; the menu is owned by the capsule.
    MenuCapsule(const QString& label, const QString& symbol, QMenu* menu, QWidget* parent = nullptr);
    // A picker over the options, `value` chosen.
    MenuCapsule(QList<Option> options, const QVariant& value, QWidget* parent = nullptr);

    QMenu* menu() const { return menu_; }
    QVariant value() const { return value_; }
    void setValue(const QVariant& value);
    const QList<Option>& options() const { return options_; }
    // Replaces the options; the menu is made again only when they differ.
    void setOptions(QList<Option> options, const QVariant& value);
    QString symbol() const { return symbol_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double fontSize = 13;
    static constexpr double paddingX = 12;
    static constexpr double paddingY = 7;
    static constexpr double radius = 10;

Q_SIGNALS:
    // A picker's option was chosen from the menu.
    void activated(const QVariant& value);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void open();
    void rebuildMenu();
    QString shownText() const;

    QMenu* menu_;
    QString symbol_;
    bool picker_ = false;
    QList<Option> options_;
    QVariant value_;
};
