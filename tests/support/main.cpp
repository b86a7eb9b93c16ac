#include "RunTests.h"

#include <QCoreApplication>

// Tests run with an application object, as the program's code expects one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return runTestsAwayFromTheUsersSession();
}
