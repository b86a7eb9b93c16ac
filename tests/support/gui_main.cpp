#include "platform/linux/LinuxCalendarStore.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/linux/LocalServerLanguageModel.h"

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
    // No test looks for a model server on this machine's own ports: one that
    // wants a server starts its stub on a port of its own.
    LocalServerLanguageModel model(nullptr, LocalServerLanguageModel::Limits(), {});
    LanguageModel::setShared(&model);
    const int status = RUN_ALL_TESTS();
    LanguageModel::setShared(nullptr);
    CalendarStore::setShared(nullptr);
    return status;
}
