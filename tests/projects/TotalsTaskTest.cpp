#include "Fixtures.h"
#include "projects/ProjectTotalsTask.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TotalsTask : public ::testing::Test, public ProjectsFixture {
protected:
    ProjectTotalsTask task{ws, projects, catalog};
    int answers = 0;

    void SetUp() override {
        QObject::connect(&task, &ProjectTotalsTask::totalsChanged, [this] { ++answers; });
    }

    // Turns the event loop until `count` answers came (or ten seconds passed).
    void awaitAnswers(int count) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (answers >= count)
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        poll.start(5);
        loop.exec();
    }
};

}

TEST_F(TotalsTask, readsNothingWhileNoProjectHasABudget) {
    project(QStringLiteral("Karvel"));
    work(at(20, 9), at(20, 10));
    task.start();
    clock.advance(185);
    EXPECT_EQ(task.passes(), 0);
    EXPECT_TRUE(task.totals().empty());
}

TEST_F(TotalsTask, aPassAtOnceThenEveryMinuteOverTheWholeHistory) {
    const std::int64_t karvel = project(QStringLiteral("Karvel"), 600);
    catalog.save(titleRule(QStringLiteral("devis"), karvel));
    work(cal.date(2025, 3, 4, 9, 0, 0), cal.date(2025, 3, 4, 11, 0, 0));  // long ago, still counted
    work(at(22, 9), at(22, 10));
    task.start();
    EXPECT_EQ(task.passes(), 1);
    awaitAnswers(1);
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(task.totals().at(karvel), 3 * 3600);

    work(at(22, 11), at(22, 11, 30));
    clock.advance(59);
    EXPECT_EQ(task.passes(), 1);
    clock.advance(1);
    EXPECT_EQ(task.passes(), 2);
    awaitAnswers(2);
    EXPECT_EQ(task.totals().at(karvel), 3.5 * 3600);
}

TEST_F(TotalsTask, aNewRuleOrProjectStartsItAgainAtOnce) {
    const std::int64_t karvel = project(QStringLiteral("Karvel"), 600);
    task.start();
    EXPECT_EQ(task.passes(), 1);
    clock.advance(30);
    catalog.save(titleRule(QStringLiteral("devis"), karvel));
    EXPECT_EQ(task.passes(), 2);
    project(QStringLiteral("Lostec"));
    EXPECT_EQ(task.passes(), 3);
    // The minute counts from the restart.
    clock.advance(59);
    EXPECT_EQ(task.passes(), 3);
    clock.advance(1);
    EXPECT_EQ(task.passes(), 4);

    // A budget set on a project, same counts: picked up at the next minute only.
    Project lostec = projects.projects().back();
    lostec.budgetMinutes = 60;
    projects.save(lostec);
    EXPECT_EQ(task.passes(), 4);
}

TEST_F(TotalsTask, stopsWithThePageAndKeepsItsLastFigures) {
    const std::int64_t karvel = project(QStringLiteral("Karvel"), 600);
    catalog.save(titleRule(QStringLiteral("devis"), karvel));
    work(at(21, 9), at(21, 10));
    task.start();
    awaitAnswers(1);
    task.stop();
    EXPECT_FALSE(task.isRunning());
    clock.advance(600);
    project(QStringLiteral("Lostec"));
    EXPECT_EQ(task.passes(), 1);
    EXPECT_EQ(task.totals().at(karvel), 3600);
}
