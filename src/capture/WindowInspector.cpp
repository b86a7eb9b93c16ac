#include "capture/WindowInspector.h"

#include "capture/RichCapture.h"
#include "capture/TextLimits.h"
#include "platform/Platform.h"

#include <QUrl>
#include <deque>

namespace WindowInspector {

bool trusted(Platform& platform) {
    return platform.availability().available && platform.permissions().accessibility() == PermissionState::granted;
}

std::optional<QString> cleanTitle(const std::optional<QString>& raw) {
    if (!raw)
        return std::nullopt;
    const QString trimmed = TextLimits::withoutControls(*raw).trimmed();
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

std::optional<QString> webAreaTitle(const std::shared_ptr<AccessibleElement>& window, const QString& appName,
                                    const std::function<bool()>& pastDeadline) {
    if (!window)
        return std::nullopt;
    constexpr int maxElements = 600;
    constexpr int deepestExpanded = 13;
    std::deque<std::pair<std::shared_ptr<AccessibleElement>, int>> queue{{window, 0}};
    int visited = 0;
    while (!queue.empty()) {
        if (pastDeadline && pastDeadline())
            break;
        auto [element, level] = std::move(queue.front());
        queue.pop_front();
        ++visited;
        const std::optional<QString> role = element ? element->role() : std::nullopt;
        if (role && *role == webAreaRole) {
            // A web area is never entered, whatever its title.
            if (const std::optional<QString> title = element->title()) {
                const QString trimmed = TextLimits::withoutControls(*title).trimmed();
                if (!RichCapture::isGeneric(trimmed, appName))
                    return TextLimits::firstCharacters(trimmed, 300);
            }
        } else if (element && level <= deepestExpanded) {
            if (const auto children = element->children())
                for (const auto& child : *children)
                    queue.emplace_back(child, level + 1);
        }
        if (visited >= maxElements)
            break;
    }
    return std::nullopt;
}

}
