#pragma once
#include <QIcon>
#include <QWidget>
#include <optional>

// An application's icon in a size × size square, or the "globe" symbol at
// 0.65 × size when there is no identifier or no installed application.
class AppIcon final : public QWidget {
    Q_OBJECT
public:
    AppIcon(std::optional<QString> bundleID, int size, QWidget* parent = nullptr);
    void setBundleID(const std::optional<QString>& bundleID);
    QSize sizeHint() const override { return {size_, size_}; }
    const std::optional<QString>& bundleID() const { return bundleID_; }

    // The icon of an identifier: looked up once per identifier for the life of
    // the process, misses included. Main thread only.
    static std::optional<QIcon> icon(const QString& bundleID);
    // Whether icon() has an answer for the identifier without a lookup.
    static bool isCached(const QString& bundleID);
    // Looks the icon up and renders it once at `pixels`, so that the first
    // painting at that size finds both ready. Main thread only.
    static void warm(const QString& bundleID, QSize pixels);
    // Draws the icon or the fallback into `box` (for painted lists).
    static void paint(QPainter& painter, const QRectF& box, const std::optional<QString>& bundleID);
    // Forgets every icon (tests that replace the platform).
    static void clearCache();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<QString> bundleID_;
    int size_;
};
