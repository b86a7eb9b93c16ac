#include "platform/linux/LinuxCalendarStore.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests run with a QApplication; CTest sets the offscreen platform.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No test reads the user's own calendars: the program's store is that of a
    // session without a calendar service, unless a test gives its own.
    LinuxCalendarStore noCalendars(LinuxCalendarStore::Session{});
    CalendarStore::setShared(&noCalendars);
    const int status = RUN_ALL_TESTS();
    CalendarStore::setShared(nullptr);
    return status;
}
