#pragma once
#include "app/ui/Palette.h"

#include <QWidget>

class QPainter;

// A round badge in the accent's soft colour holding a symbol in its strong
// colour, the symbol 0.42 of the diameter.
class IconBadge final : public QWidget {
    Q_OBJECT
public:
    IconBadge(const QString& symbol, const Accent& accent, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void setSymbol(const QString& symbol);
    const QString& symbol() const { return symbol_; }
    void setAccent(const Accent& accent);

    static void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const Accent& accent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbol_;
    Accent accent_;
    double size_;
};
