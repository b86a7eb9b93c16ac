#include <QCoreApplication>
#include <gtest/gtest.h>

// Tests run with an application object, as the program's code expects one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
