#include <QApplication>
#include <gtest/gtest.h>

#include "platform/linux/LocalServerLanguageModel.h"

// Widget tests run with a QApplication; CTest sets the offscreen platform.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No test looks for a model server on this machine's own ports: one that
    // wants a server starts its stub on a port of its own.
    LocalServerLanguageModel model(nullptr, LocalServerLanguageModel::Limits(), {});
    LanguageModel::setShared(&model);
    return RUN_ALL_TESTS();
}
