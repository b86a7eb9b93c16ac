#pragma once
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <climits>
#include <vector>

// A paint device that draws nothing and writes down every text drawn on it
// (the texts widgets paint themselves as well as the labels'), with where it
// went and what the painter let show of it, in the device's coordinates.
class TextRecorder final : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QRectF rect;  // from the pen's start, its advance wide, ascent to descent
        QRectF clip;  // the rectangle around what may show: the widget's, or the painter's own clip
        // The text shows whole: it ends inside what may show.
        bool whole() const { return clip.isNull() || (rect.left() >= clip.left() - 0.5 && rect.right() <= clip.right() + 0.5); }
    };

    explicit TextRecorder(QSize size) : size_(size), engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Drawn>& drawn() const { return drawn_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        Type type() const override { return User; }

        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            const QTransform toDevice = painter()->deviceTransform();
            const QRectF rect = toDevice.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(),
                                                        item.ascent() + item.descent()));
            QRectF clip = systemClip().isEmpty() ? QRectF() : QRectF(systemClip().boundingRect());
            if (painter()->hasClipping()) {
                const QRectF own = toDevice.mapRect(painter()->clipBoundingRect());
                clip = clip.isNull() ? own : clip.intersected(own);
            }
            owner_.drawn_.push_back({item.text(), rect, clip});
        }

    private:
        TextRecorder& owner_;
    };

    QSize size_;
    mutable Engine engine_;
    std::vector<Drawn> drawn_;
};
