#pragma once
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTimer>

// Loads application icons ahead of their first painting, one per turn of the
// event loop, so that a view can ask for a whole day's icons without making any
// single event wait for them. Icons already in AppIcon's cache are skipped.
class AppIconWarmer final : public QObject {
    Q_OBJECT
public:
    explicit AppIconWarmer(QObject* parent = nullptr);

    // Queues the identifiers whose icons are not loaded yet, to be drawn at
    // `pixels` (a size in points × the device ratio); returns at once.
    void add(const QStringList& bundleIDs, QSize pixels);
    bool idle() const { return queue_.isEmpty(); }

private:
    void next();

    QSize pixels_;
    QStringList queue_;
    QTimer timer_;
};
