#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class AppLocator;
class ScriptRunner;
struct ScriptResult;

// The web browsers the program knows: which applications are browsers (the rule
// matcher's "Navigation" fallback, the timeline) and how an address becomes a site.
namespace BrowserInspector {

struct Browser {
    QString bundleID;
    QString name;
    bool chromium = false;  // selects the Chromium form of the tab script
    bool operator==(const Browser&) const = default;
};

// The known browsers, in a fixed order.
const QList<Browser>& supported();

// The entry with exactly that identifier; none for an absent or unknown one.
std::optional<Browser> browser(const std::optional<QString>& bundleID);

// The site of an address: its lower-case host without one leading "www.";
// none when the text is no address with a host.
std::optional<QString> host(const QString& address);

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
