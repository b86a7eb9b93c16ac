#pragma once
#include "platform/CalendarStore.h"

// Linux desktops offer no calendar service the program can rely on: access is
// never granted, so holidays come from the built-in rules and no event is shown.
class LinuxCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    using CalendarStore::CalendarStore;

    Access access() const override { return Access::restricted; }
    void requestAccess(std::function<void(bool granted)> done) override;
    QList<Calendar> calendars() const override { return {}; }
    std::optional<Calendar> calendar(const QString&) const override { return std::nullopt; }
    QList<Event> events(double, double, const std::optional<QStringList>&) const override {
        return {};
    }
};
