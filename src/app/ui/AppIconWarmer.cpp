#include "app/ui/AppIconWarmer.h"

#include "app/ui/AppIcon.h"

AppIconWarmer::AppIconWarmer(QObject* parent) : QObject(parent) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &AppIconWarmer::next);
}

void AppIconWarmer::add(const QStringList& bundleIDs, QSize pixels) {
    pixels_ = pixels;
    for (const QString& id : bundleIDs)
        if (!id.isEmpty() && !AppIcon::isCached(id) && !queue_.contains(id))
            queue_.append(id);
    if (!queue_.isEmpty() && !timer_.isActive())
        timer_.start();
}

void AppIconWarmer::next() {
    if (!queue_.isEmpty())
        AppIcon::warm(queue_.takeFirst(), pixels_);
    if (queue_.isEmpty())
        timer_.stop();
}
