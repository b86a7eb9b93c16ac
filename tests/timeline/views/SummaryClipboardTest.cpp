#include "timeline/views/DaySummaryCard.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Under an X server, another program reads exactly the lines the card copied
// while this process's event loop keeps serving the selection. Run by
// summary_clipboard.sh on a private Xvfb; skipped on other platforms.
TEST(SummaryClipboard, anotherApplicationReadsTheCopiedLines) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    ASSERT_FALSE(xclip.isEmpty()) << "xclip is missing (tools/deps.sh)";
    const QString text = QStringLiteral("Karvel (1 h 05)\u202f: Intégration de l’accueil · panier\n"
                                        "Sans projet (30 min)\u202f: Lecture « RFC »");
    DaySummaryCard::putOnClipboard(text);
    QProcess reader;
    reader.start(xclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(reader.waitForStarted(30000));
    QElapsedTimer timer;
    timer.start();
    while (reader.state() != QProcess::NotRunning && timer.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(reader.state(), QProcess::NotRunning) << "xclip got no answer";
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), text);
}

}
