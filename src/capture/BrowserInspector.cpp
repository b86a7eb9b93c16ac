#include "capture/BrowserInspector.h"

#include "capture/Privacy.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

#include <algorithm>

namespace BrowserInspector {

QList<Browser> installed(AppLocator& locator) {
    QList<Browser> out;
    for (const Browser& b : supported())
        if (locator.isInstalled(b.bundleID))
            out.append(b);
    return out;
}

QList<Browser> installed() { return installed(Platform::shared().appLocator()); }

void setEnabled(const QString& bundleID, bool enabled) {
    Settings& defaults = Settings::standard();
    QStringList list = defaults.stringList(QStringLiteral("enabledBrowsers"));
    list.removeAll(bundleID);
    if (enabled)
        list.append(bundleID);
    list.removeDuplicates();
    std::sort(list.begin(), list.end());
    defaults.setList(QStringLiteral("enabledBrowsers"), list);
}

QString tabScript(const Browser& browser) {
    QStringList lines{QStringLiteral("tell application id \"") + browser.bundleID + QStringLiteral("\""),
                      QStringLiteral("  if (count of windows) is 0 then return \"\"")};
    if (browser.chromium) {
        lines << QStringLiteral("  set m to \"normal\"") << QStringLiteral("  try")
              << QStringLiteral("    set m to mode of front window") << QStringLiteral("  end try")
              << QStringLiteral("  if m is \"incognito\" then return \"PRIVATE\"")
              << QStringLiteral("  return URL of active tab of front window");
    } else {
        lines << QStringLiteral("  return URL of current tab of front window");
    }
    lines << QStringLiteral("end tell");
    return lines.join(QLatin1Char('\n'));
}

std::optional<Tab> tabFromAnswer(const ScriptResult& result, bool recordFullURL) {
    if (!result.text) {
        if (result.error && !result.refused)
            return std::nullopt;
        return Tab{std::nullopt, true, std::nullopt};
    }
    if (*result.text == QLatin1String("PRIVATE"))
        return Tab{std::nullopt, true, std::nullopt};
    return tabOfAddress(*result.text, recordFullURL);
}

Tab tabOfAddress(const QString& address, bool recordFullURL) {
    Tab tab;
    tab.host = host(address);
    if (recordFullURL)
        tab.url = address.left(500);
    return tab;
}

bool onExcludedSite(const QString& address) { return Privacy::isExcluded(std::nullopt, host(address), std::nullopt); }

std::optional<Tab> tabOfAddresses(const QStringList& addresses, bool recordFullURL) {
    if (addresses.size() == 1)
        return tabOfAddress(addresses.front(), recordFullURL);
    if (std::any_of(addresses.begin(), addresses.end(), onExcludedSite))
        return Tab{std::nullopt, true, std::nullopt};
    return std::nullopt;
}

void activeTab(const QString& bundleID, TabCompletion completion) {
    activeTab(Platform::shared().scriptRunner(), bundleID, std::move(completion));
}

namespace {
bool enabled(const QString& bundleID) {
    return browser(bundleID) && Settings::standard().stringList(QStringLiteral("enabledBrowsers")).contains(bundleID);
}
}

bool asksTab(Platform& platform, const std::optional<QString>& bundleID, qint64 pid,
             const std::optional<QString>& title) {
    if (!bundleID || !enabled(*bundleID))
        return false;
    if (*bundleID == firefoxID)
        return title && pid > 0;
    return platform.scriptRunner().isAvailable();
}

void activeTab(Platform& platform, const QString& bundleID, qint64 pid, const std::optional<QString>& title,
               TabCompletion completion) {
    if (bundleID != firefoxID) {
        activeTab(platform.scriptRunner(), bundleID, std::move(completion));
        return;
    }
    if (!asksTab(platform, bundleID, pid, title)) {
        completion(std::nullopt);
        return;
    }
    platform.windowDetails().firefoxTab(pid, *title, onExcludedSite, [completion](const QStringList& addresses) {
        completion(tabOfAddresses(addresses, Settings::standard().boolValue(QStringLiteral("recordFullURL"), false)));
    });
}

void activeTab(ScriptRunner& runner, const QString& bundleID, TabCompletion completion) {
    const std::optional<Browser> known = browser(bundleID);
    if (!known || !runner.isAvailable() || !enabled(bundleID)) {
        completion(std::nullopt);
        return;
    }
    runner.run(tabScript(*known), [bundleID, completion](const ScriptResult& result) {
        if (result.error)
            qCInfo(logBrowser, "AppleScript %s : %s", qUtf8Printable(bundleID), qUtf8Printable(*result.error));
        completion(tabFromAnswer(result, Settings::standard().boolValue(QStringLiteral("recordFullURL"), false)));
    });
}

bool isPrivateWindow(const std::optional<QString>& bundleID, const std::optional<QString>& title,
                     const std::optional<QString>& windowClass) {
    if (!browser(bundleID))
        return false;
    static const QStringList markers = {QStringLiteral("navigation privée"), QStringLiteral("private browsing"),
                                        QStringLiteral("incognito"), QStringLiteral("inprivate")};
    const auto marked = [&](const std::optional<QString>& text) {
        if (!text)
            return false;
        const QString lower = text->toLower();
        return std::any_of(markers.begin(), markers.end(), [&](const QString& m) { return lower.contains(m); });
    };
    return marked(title) || marked(windowClass);
}

}
