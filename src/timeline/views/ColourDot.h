#pragma once
#include "app/ui/Palette.h"

#include <QPainter>
#include <QWidget>

// A filled circle in an accent's strong colour: a project's or a category's mark.
class ColourDot final : public QWidget {
public:
    ColourDot(const Accent& accent, int size, QWidget* parent = nullptr) : QWidget(parent), accent_(accent) {
        setFixedSize(size, size);
    }
    void setAccent(const Accent& accent) {
        accent_ = accent;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(accent_.strong.color());
        p.drawEllipse(QRectF(rect()));
    }

private:
    Accent accent_;
};
