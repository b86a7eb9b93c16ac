#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/linux/LocalServerLanguageModel.h"

// Tests run with an application object, as the program's code expects one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // No test looks for a model server on this machine's own ports: one that
    // wants a server starts its stub on a port of its own.
    LocalServerLanguageModel model(nullptr, LocalServerLanguageModel::Limits(), {});
    LanguageModel::setShared(&model);
    return RUN_ALL_TESTS();
}
