#pragma once
#include <QString>
#include <optional>

// Finds installed applications by identifier (as in FrontApp::appId).
class AppLocator {
public:
    virtual ~AppLocator() = default;
    virtual bool isInstalled(const QString& appId) = 0;
    // The application's name as its launcher shows it.
    virtual std::optional<QString> displayName(const QString& appId) = 0;
    // A file holding its icon (SVG, PNG or XPM).
    virtual std::optional<QString> iconPath(const QString& appId) = 0;
};
