#include "capture/Privacy.h"

#include "platform/AppRoles.h"
#include "platform/Settings.h"

namespace Privacy {

const QSet<QString>& alwaysExcludedApps() {
    static const QSet<QString> apps = {
        QStringLiteral("com.1password.1password"),   QStringLiteral("com.agilebits.onepassword7"),
        QStringLiteral("com.bitwarden.desktop"),     QStringLiteral("com.apple.Passwords"),
        QStringLiteral("com.apple.keychainaccess"),  QStringLiteral("com.dashlane.dashlanephonefinal"),
        QStringLiteral("org.keepassxc.keepassxc"),   QStringLiteral("com.lastpass.LastPass"),
    };
    return apps;
}

bool isExcluded(const std::optional<QString>& bundleID, const std::optional<QString>& domain,
                const std::optional<QString>& title) {
    Settings& defaults = Settings::standard();
    if (bundleID) {
        if (alwaysExcludedApps().contains(*bundleID))
            return true;
        // The key store of this desktop, under its own identifier.
        if (const std::optional<QString> role = AppRoles::role(bundleID); role && alwaysExcludedApps().contains(*role))
            return true;
        if (defaults.stringList(QStringLiteral("excludedApps")).contains(*bundleID))
            return true;
    }
    if (domain) {
        for (const QString& entry : defaults.stringList(QStringLiteral("excludedDomains")))
            if (*domain == entry || domain->endsWith(QLatin1Char('.') + entry))
                return true;
    }
    if (title) {
        const QString lower = title->toLower();
        for (const QString& keyword : defaults.stringList(QStringLiteral("excludedKeywords")))
            if (!keyword.isEmpty() && lower.contains(keyword.toLower()))
                return true;
    }
    return false;
}

}
