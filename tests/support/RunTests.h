#pragma once

#include "platform/linux/LinuxCalendarStore.h"
#include "platform/linux/LocalServerLanguageModel.h"

#include <gtest/gtest.h>

// Runs every test with the program's shared services kept off the user's session:
// no test reads the user's own calendars (the store is that of a session without a
// calendar service, unless a test gives its own), and none looks for a model server
// on this machine's own ports (one that wants a server starts its stub on its own port).
inline int runTestsAwayFromTheUsersSession() {
    LinuxCalendarStore noCalendars(LinuxCalendarStore::Session{});
    CalendarStore::setShared(&noCalendars);
    LocalServerLanguageModel model(nullptr, LocalServerLanguageModel::Limits(), {});
    LanguageModel::setShared(&model);
    const int status = RUN_ALL_TESTS();
    LanguageModel::setShared(nullptr);
    CalendarStore::setShared(nullptr);
    return status;
}
