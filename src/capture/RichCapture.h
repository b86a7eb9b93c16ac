#pragma once
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class Platform;

// Context beyond the window title, when the user asked for it: the subject and
// correspondent of a mail, the folder of the front terminal, and which
// applications have window titles that say nothing.
namespace RichCapture {

// Context read from a mail client or a terminal.
struct Details {
    std::optional<QString> title;
    std::optional<QString> domain;
    std::optional<QString> path;

    // The three fields joined by U+001F; a change of key is a change of context.
    QString key() const;
    bool operator==(const Details&) const = default;
};

inline const QString mailID = QStringLiteral("com.apple.mail");
inline const QString terminalID = QStringLiteral("com.apple.Terminal");
inline const QString itermID = QStringLiteral("com.googlecode.iterm2");

// Applications whose window titles are generic (chat assistants, editors).
const QSet<QString>& titledApps();
// Consumer mail domains: a correspondent there says nothing about a client.
const QSet<QString>& consumerDomains();

// A terminal emulator (Terminal, iTerm2, or one of this desktop in their role).
bool isTerminal(const std::optional<QString>& bundleID);
// Mail with `captureMail`; a terminal with `captureTerminal`.
bool hasContext(const std::optional<QString>& bundleID);
// Mail with `captureMail`: the subject stands in for the window title.
bool replacesTitle(const std::optional<QString>& bundleID);
// Whether a title says nothing beyond the application's own name.
bool isGeneric(const std::optional<QString>& title, const QString& appName);

using Completion = std::function<void(const std::optional<Details>&)>;
// Reads the context of that application, in front with process `pid`; the
// completion runs later on the main thread, never inside this call (except
// when there is no context to read: then at once, with none).
void context(const QString& bundleID, qint64 pid, Completion completion);
void context(Platform& platform, const QString& bundleID, qint64 pid, Completion completion);
// The same, with the front window's title: a terminal whose process serves
// several terminals gives its folder through the title its shell sets.
void context(Platform& platform, const QString& bundleID, qint64 pid, const std::optional<QString>& title,
             Completion completion);

// The folder a terminal's title names: "user@host: ~/dir" (what Debian's
// .bashrc sets), "user@host:dir", or a title that is a folder itself ("~/dir",
// "/srv/site"), also with the terminal's own name before it or after a dash;
// "~" stands for `home`. None unless `isFolder` accepts it.
std::optional<QString> folderFromTitle(const std::optional<QString>& title, const QString& home,
                                       const std::function<bool(const QString&)>& isFolder);

// The Mail script.
QString mailScript();
std::optional<Details> parseMail(const QString& answer);
std::optional<QString> emailDomain(const QString& address);
// A terminal's name as a device path; none for anything but a tty or pts name.
std::optional<QString> parseTTY(const QString& answer);
std::optional<QString> foregroundDirectory(const QString& ttyPath);
std::optional<QString> currentDirectory(qint64 pid);

}
