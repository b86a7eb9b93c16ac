#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Platform;
struct FrontApp;

// What the front window says: its title and the file behind it. Every read is
// synchronous and short; none when the window cannot be read.
namespace WindowInspector {

// The title to record: the focused window's title. The page title inside a
// generic window (with `captureAITitles`) would need an accessibility tree the
// window system does not offer here, so the window title stays.
std::optional<QString> capturedTitle(Platform& platform, const FrontApp& app, const QString& appName);
// Trimmed, at most 300 user-perceived characters, none when empty.
std::optional<QString> focusedWindowTitle(Platform& platform, qint64 pid);
std::optional<QString> focusedDocumentPath(Platform& platform, qint64 pid);
// Whether the front window may be read at all.
bool trusted(Platform& platform);

// A window title as recorded: trimmed of white space and line breaks, cut to
// 300 characters; none when nothing is left.
std::optional<QString> cleanTitle(const std::optional<QString>& raw);
// A document given as a file address or as an absolute path; none for any other address.
std::optional<QString> documentPath(const QString& document);

// One element of a window's accessibility tree, for the page-title search.
class AccessibleElement {
public:
    virtual ~AccessibleElement() = default;
    virtual std::optional<QString> role() = 0;
    virtual std::optional<QString> title() = 0;
    // None when the children cannot be read.
    virtual std::optional<std::vector<std::shared_ptr<AccessibleElement>>> children() = 0;
};

// The role of a web page's area, as a tree's adapter names it.
inline const QString webAreaRole = QStringLiteral("AXWebArea");

// Breadth-first search from the focused window for a web area whose title says
// more than the application's name: at most 600 elements, children read down
// to level 13, a generic web area never entered; `pastDeadline` is asked
// between elements (the search's time budget).
std::optional<QString> webAreaTitle(const std::shared_ptr<AccessibleElement>& window, const QString& appName,
                                    const std::function<bool()>& pastDeadline);

}
