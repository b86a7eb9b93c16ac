#include "focus/CalendarSource.h"

#include "focus/SystemHolidayCalendar.h"
#include "platform/CalendarStore.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUuid>
#include <algorithm>

namespace {
// Events the store gives without an identifier get one made from what they
// are, so the same event keeps its identity from one reading to the next.
QString derivedID(const CalendarStore::Event& e) {
    static const QUuid space = QUuid::fromString(QStringLiteral("{6f1c2a7e-93b4-4d0a-8e55-2b7d0c9a41f3}"));
    const QString key = e.calendarID + QLatin1Char('\n') + e.title.value_or(QString()) + QLatin1Char('\n') +
                        QString::number(e.start, 'f', 3) + QLatin1Char('\n') + QString::number(e.end, 'f', 3);
    return QUuid::createUuidV5(space, key).toString(QUuid::WithoutBraces).toUpper();
}
}

CalendarSource::CalendarSource(CalendarStore* store, QObject* parent)
    : QObject(parent),
      store_(store ? *store : CalendarStore::shared()),
      authorized_(store_.access() == CalendarStore::Access::fullAccess),
      storeGranted_(authorized_) {
    // The store may signal on any thread; the views hear it on this one.
    connect(&store_, &CalendarStore::changed, this, &CalendarSource::followStore, Qt::QueuedConnection);
}

void CalendarSource::followStore() {
    const bool granted = store_.access() == CalendarStore::Access::fullAccess;
    if (granted != storeGranted_) {
        storeGranted_ = granted;
        if (authorized_ != granted) {
            authorized_ = granted;
            qCInfo(logFocus, "Accès aux calendriers : %s", granted ? "accordé" : "refusé");
            Q_EMIT authorizedChanged();
        }
    }
    Q_EMIT storeChanged();
}

QStringList CalendarSource::calendarTitles() const {
    if (!authorized_)
        return {};
    QStringList titles;
    for (const CalendarStore::Calendar& c : store_.calendars())
        if (!c.isBirthdays)
            titles.append(c.title);
    return titles;
}

QString CalendarSource::unavailableReason() const { return authorized_ ? QString() : store_.unavailableReason(); }

void CalendarSource::requestAccess(std::function<void(bool granted)> done) {
    QPointer<CalendarSource> self(this);
    store_.requestAccess([self, done = std::move(done)](bool granted) {
        if (self) {
            self->storeGranted_ = self->store_.access() == CalendarStore::Access::fullAccess;
            if (self->authorized_ != granted) {
                self->authorized_ = granted;
                qCInfo(logFocus, "Accès aux calendriers : %s", granted ? "accordé" : "refusé");
                Q_EMIT self->authorizedChanged();
            }
        }
        SystemHolidayCalendar::shared().invalidate();
        if (done)
            done(granted);
    });
}

QList<CalendarSource::Event> CalendarSource::events(double day) const {
    if (!Settings::standard().boolValue(QStringLiteral("showCalendarEvents"), false) || !authorized_)
        return {};
    const ProgramCalendar cal = Format::calendar();
    const double dayStart = cal.startOfDay(day);
    const double dayEnd = cal.addDays(dayStart, 1);

    QList<Event> out;
    for (const CalendarStore::Event& e : store_.events(dayStart, dayEnd)) {
        if (e.allDay || !(e.end > e.start))
            continue;
        out.append({e.id.isEmpty() ? derivedID(e) : e.id,
                    e.title ? *e.title : QCoreApplication::translate("CalendarSource", "Rendez-vous"),
                    std::max(e.start, dayStart), std::min(e.end, dayEnd), e.calendarTitle});
    }
    std::stable_sort(out.begin(), out.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
    return out;
}
