#include "app/PauseMenu.h"

#include "storage/Format.h"

#include <QCoreApplication>

namespace PauseMenu {

bool isDistantFuture(double time) { return time >= distantFuture; }

QString text(Entry entry) {
    switch (entry) {
    case Entry::quarterHour: return QCoreApplication::translate("Orvalie", "15 minutes");
    case Entry::hour: return QCoreApplication::translate("Orvalie", "1 heure");
    case Entry::untilTomorrow: return QCoreApplication::translate("Orvalie", "Jusqu'à demain");
    case Entry::untilResumed: return QCoreApplication::translate("Orvalie", "Jusqu'à ce que je reprenne");
    }
    return {};
}

double pauseEnd(Entry entry, double now) {
    switch (entry) {
    case Entry::quarterHour: return now + 900;
    case Entry::hour: return now + 3600;
    case Entry::untilTomorrow: {
        // The calendar's own day arithmetic: days of 23 or 25 hours stay one day.
        const ProgramCalendar calendar = Format::calendar();
        return calendar.addDays(calendar.startOfDay(now), 1);
    }
    case Entry::untilResumed: return distantFuture;
    }
    return now;
}

QString pausedText(double pausedUntil) {
    if (isDistantFuture(pausedUntil))
        return QCoreApplication::translate("Orvalie", "Suivi en pause");
    return QCoreApplication::translate("Orvalie", "Suivi en pause jusqu'à %1").arg(Format::clockTime(pausedUntil));
}

}
