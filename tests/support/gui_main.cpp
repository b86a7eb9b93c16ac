#include "RunTests.h"

#include <QApplication>

// Widget tests run with a QApplication; CTest sets the offscreen platform.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runTestsAwayFromTheUsersSession();
}
