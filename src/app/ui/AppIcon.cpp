#include "app/ui/AppIcon.h"

#include "app/ui/Appearance.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "platform/Platform.h"

#include <QHash>
#include <QPainter>

namespace {

QHash<QString, std::optional<QIcon>>& cache() {
    static QHash<QString, std::optional<QIcon>> icons;
    return icons;
}

}  // namespace

AppIcon::AppIcon(std::optional<QString> bundleID, int size, QWidget* parent)
    : QWidget(parent), bundleID_(std::move(bundleID)), size_(size) {
    setFixedSize(size, size);
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void AppIcon::setBundleID(const std::optional<QString>& bundleID) {
    if (bundleID_ == bundleID)
        return;
    bundleID_ = bundleID;
    update();
}

std::optional<QIcon> AppIcon::icon(const QString& bundleID) {
    auto& icons = cache();
    if (const auto it = icons.constFind(bundleID); it != icons.constEnd())
        return *it;
    std::optional<QIcon> found;
    if (const auto path = Platform::shared().appLocator().iconPath(bundleID)) {
        QIcon loaded(*path);
        if (!loaded.isNull())
            found = loaded;
    }
    icons.insert(bundleID, found);
    return found;
}

void AppIcon::clearCache() { cache().clear(); }

bool AppIcon::isCached(const QString& bundleID) { return cache().contains(bundleID); }

void AppIcon::warm(const QString& bundleID, QSize pixels) {
    // The pixmap goes to Qt's pixmap cache, where painting at that size finds it.
    if (const auto image = icon(bundleID); image && !pixels.isEmpty())
        image->pixmap(pixels);
}

void AppIcon::paint(QPainter& painter, const QRectF& box, const std::optional<QString>& bundleID) {
    if (bundleID) {
        if (const auto image = icon(*bundleID)) {
            const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            const QSize pixels = (box.size() * ratio).toSize();
            QPixmap pixmap = image->pixmap(pixels);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(box, pixmap, QRectF(pixmap.rect()));
            painter.restore();
            return;
        }
    }
    const double side = std::min(box.width(), box.height());
    Symbols::paint(painter, box, QStringLiteral("globe"), Theme::secondaryText(), side * 0.65);
}

void AppIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0, 0, size_, size_), bundleID_);
}
