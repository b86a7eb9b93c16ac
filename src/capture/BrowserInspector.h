#pragma once
#include "classification/KnownBrowsers.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class AppLocator;
class Platform;
class ScriptRunner;
struct ScriptResult;

// What the recorder asks of the known browsers (classification/KnownBrowsers.h):
// which are installed and enabled, and the site of their front tab.
namespace BrowserInspector {

// The answer about a browser's front tab.
struct Tab {
    std::optional<QString> host;
    bool isPrivate = false;
    std::optional<QString> url;  // only when `recordFullURL` is on: the first 500 characters
    bool operator==(const Tab&) const = default;
};

// The known browsers the system has installed, in the fixed order.
QList<Browser> installed(AppLocator& locator);
QList<Browser> installed();
// Adds or removes a browser of `enabledBrowsers` (kept sorted).
void setEnabled(const QString& bundleID, bool enabled);

using TabCompletion = std::function<void(const std::optional<Tab>&)>;
// Asks an enabled known browser for its front tab; the completion runs on the
// main thread with the tab, or none when the browser gave nothing. A browser
// that is not enabled is never asked: the completion runs at once with none.
void activeTab(const QString& bundleID, TabCompletion completion);
void activeTab(ScriptRunner& runner, const QString& bundleID, TabCompletion completion);
// The same for the front window `title` of process `pid`: Firefox, which
// answers no script, through the session it writes (the platform's window
// details); any other browser through its script. Firefox may answer once
// more, later, with a tab on an excluded site (its page was there after all),
// or with the one tab it showed when pages of several sites show its title.
void activeTab(Platform& platform, const QString& bundleID, qint64 pid, const std::optional<QString>& title,
               TabCompletion completion);
// Whether that call asks the browser at all; when not, it answers none at once
// (a browser not enabled, one that takes no script here, a window without title).
bool asksTab(Platform& platform, const std::optional<QString>& bundleID, qint64 pid,
             const std::optional<QString>& title);

inline const QString firefoxID = QStringLiteral("org.mozilla.firefox");
// The tab of an address read from a browser's own records.
Tab tabOfAddress(const QString& address, bool recordFullURL);
// Whether the page at `address` is on a site excluded from recording.
bool onExcludedSite(const QString& address);
// The tab of the addresses a browser's records give for its front window: the
// one address's; when pages at several addresses show that window, a private
// tab if one of them is on an excluded site (it may be the one in front), else none.
std::optional<Tab> tabOfAddresses(const QStringList& addresses, bool recordFullURL);

// The script that asks that browser for its front tab.
QString tabScript(const Browser& browser);
// What a script's answer says about the tab.
std::optional<Tab> tabFromAnswer(const ScriptResult& result, bool recordFullURL);

// A known browser whose window title or class marks a private window
// ("Navigation privée", "Private Browsing", "Incognito", "InPrivate"): its time
// is private.
bool isPrivateWindow(const std::optional<QString>& bundleID, const std::optional<QString>& title,
                     const std::optional<QString>& windowClass = std::nullopt);

}
