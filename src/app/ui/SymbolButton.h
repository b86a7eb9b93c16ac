#pragma once
#include <QAbstractButton>
#include <QColor>
#include <functional>

// A plain button that shows only a symbol, in a colour read at paint time.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(const QString& symbol, double size, std::function<QColor()> color, QWidget* parent = nullptr);
    QString symbol() const { return symbol_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbol_;
    double size_;
    std::function<QColor()> color_;
};
