#include "capture/PowerAssertions.h"

#include "platform/Platform.h"

namespace PowerAssertions {

const QHash<QString, QString>& callApps() {
    static const QHash<QString, QString> apps = {
        {QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom")},
        {QStringLiteral("com.microsoft.teams2"), QStringLiteral("Teams")},
        {QStringLiteral("com.microsoft.teams"), QStringLiteral("Teams")},
        {QStringLiteral("com.apple.FaceTime"), QStringLiteral("FaceTime")},
        {QStringLiteral("com.cisco.webexmeetingsapp"), QStringLiteral("Webex")},
        {QStringLiteral("Cisco-Systems.Spark"), QStringLiteral("Webex")},
        {QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack")},
        {QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord")},
        {QStringLiteral("com.skype.skype"), QStringLiteral("Skype")},
    };
    return apps;
}

QSet<QString> appsKeepingDisplayAwake() { return appsKeepingDisplayAwake(Platform::shared()); }

QSet<QString> appsKeepingDisplayAwake(Platform& platform) {
    return platform.displaySleepHolders().appsKeepingDisplayAwake();
}

}
