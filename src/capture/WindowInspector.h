#pragma once
#include <QString>
#include <optional>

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

// A window title as recorded: trimmed of white space and line breaks, cut to
// 300 characters; none when nothing is left.
std::optional<QString> cleanTitle(const std::optional<QString>& raw);
// A document given as a file address or as an absolute path; none for any other address.
std::optional<QString> documentPath(const QString& document);

}
