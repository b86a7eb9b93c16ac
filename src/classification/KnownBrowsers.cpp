#include "classification/KnownBrowsers.h"

#include <QUrl>

namespace BrowserInspector {

const QList<Browser>& supported() {
    static const QList<Browser> list = {
        {QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), false},
        {QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"), true},
        {QStringLiteral("company.thebrowser.Browser"), QStringLiteral("Arc"), true},
        {QStringLiteral("com.brave.Browser"), QStringLiteral("Brave"), true},
        {QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Microsoft Edge"), true},
        {QStringLiteral("com.vivaldi.Vivaldi"), QStringLiteral("Vivaldi"), true},
        {QStringLiteral("com.operasoftware.Opera"), QStringLiteral("Opera"), true},
        // The usual browsers of a Linux desktop.
        {QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), false},
        {QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium"), true},
    };
    return list;
}

std::optional<Browser> browser(const std::optional<QString>& bundleID) {
    if (!bundleID)
        return std::nullopt;
    for (const Browser& b : supported())
        if (b.bundleID == *bundleID)
            return b;
    return std::nullopt;
}

std::optional<QString> host(const QString& address) {
    const QUrl url(address);
    if (!url.isValid())
        return std::nullopt;
    QString h = url.host().toLower();
    if (h.isEmpty())
        return std::nullopt;
    if (h.startsWith(QLatin1String("www.")))
        h.remove(0, 4);
    return h;
}

}
