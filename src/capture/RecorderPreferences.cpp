#include "capture/RecorderPreferences.h"

#include "platform/Settings.h"

#include <QList>
#include <algorithm>

namespace Preferences {

double idleSeconds(double stored) { return stored > 0 ? stored : defaultIdleSeconds; }

double idleSeconds(const Settings& settings) {
    return idleSeconds(settings.doubleValue(QStringLiteral("idleSeconds"), 0));
}

QSet<int> workDays(const Settings& settings) {
    const QList<int> days = settings.intList(QStringLiteral("workDays"), {2, 3, 4, 5, 6});
    return QSet<int>(days.begin(), days.end());
}

void setWorkDays(Settings& settings, const QSet<int>& days) {
    QList<int> sorted(days.begin(), days.end());
    std::sort(sorted.begin(), sorted.end());
    settings.setIntList(QStringLiteral("workDays"), sorted);
}

}
