#include "capture/WindowInspector.h"

#include "capture/TextLimits.h"
#include "platform/Platform.h"

#include <QUrl>

namespace WindowInspector {

namespace {
bool trusted(Platform& platform) {
    return platform.availability().available && platform.permissions().accessibility() == PermissionState::granted;
}
}

std::optional<QString> cleanTitle(const std::optional<QString>& raw) {
    if (!raw)
        return std::nullopt;
    const QString trimmed = raw->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return TextLimits::firstCharacters(trimmed, 300);
}

std::optional<QString> documentPath(const QString& document) {
    if (document.startsWith(QLatin1Char('/')))
        return document;
    const QUrl url(document);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> focusedWindowTitle(Platform& platform, qint64 pid) {
    if (!trusted(platform))
        return std::nullopt;
    return cleanTitle(platform.frontWindow().focusedWindowTitle(pid));
}

std::optional<QString> capturedTitle(Platform& platform, const FrontApp& app, const QString&) {
    return focusedWindowTitle(platform, app.pid);
}

std::optional<QString> focusedDocumentPath(Platform& platform, qint64 pid) {
    if (!trusted(platform))
        return std::nullopt;
    const std::optional<QString> document = platform.frontWindow().focusedDocumentPath(pid);
    return document ? documentPath(*document) : std::nullopt;
}

}
