#include "projects/LatestRead.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Runs the event loop until `done` holds (30 s at most: the readers run on a pool a loaded machine may start late).
template <class Pred>
bool waitFor(Pred done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

// A read held until it is released or told to stop; it says which happened.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> sawStop{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};

    int hold(const LatestRead::Flag& stop, int answer) {
        entered = true;
        while (!open && !stop)
            QThread::msleep(1);
        sawStop = stop.load();
        left = true;
        return answer;
    }
};

TEST(LatestRead, aStaleAnswerNeverReplacesANewerOne) {
    // The older read answers last, the newer first, or the older one first: only
    // the newer one is ever delivered.
    for (const bool olderFinishesFirst : {false, true}) {
        SCOPED_TRACE(olderFinishesFirst);
        std::vector<int> shown;
        auto gate = std::make_shared<Gate>();
        {
            LatestRead reads;
            reads.start([gate](const LatestRead::Flag& stop) { return gate->hold(stop, 1); },
                        [&](int answer) { shown.push_back(answer); });
            ASSERT_TRUE(waitFor([&] { return gate->entered.load(); }));
            auto second = std::make_shared<Gate>();
            if (!olderFinishesFirst)
                second->open = true;
            reads.start([second](const LatestRead::Flag& stop) { return second->hold(stop, 2); },
                        [&](int answer) { shown.push_back(answer); });
            // The older read was told to stop.
            EXPECT_TRUE(waitFor([&] { return gate->sawStop.load(); }));
            if (olderFinishesFirst) {
                // The older one has answered, the newer is still held.
                ASSERT_TRUE(waitFor([&] { return gate->left.load(); }));
                QThread::msleep(20);
                QCoreApplication::processEvents();
                EXPECT_TRUE(shown.empty());
                EXPECT_TRUE(reads.reading());
                second->open = true;
            }
            ASSERT_TRUE(waitFor([&] { return !reads.reading(); }));
            reads.waitForWorkers();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(shown, std::vector<int>{2});
    }
}

TEST(LatestRead, answersAfterTheCallAndOnlyOnce) {
    std::vector<int> shown;
    LatestRead reads;
    reads.start([](const LatestRead::Flag&) { return 7; }, [&](int answer) { shown.push_back(answer); });
    EXPECT_TRUE(reads.reading());
    reads.waitForWorkers();
    EXPECT_TRUE(shown.empty());  // never inside start(), never without the event loop
    ASSERT_TRUE(waitFor([&] { return !shown.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, std::vector<int>{7});
    EXPECT_FALSE(reads.reading());
}

TEST(LatestRead, aCancelledReadIsNeverShown) {
    std::vector<int> shown;
    LatestRead reads;
    auto gate = std::make_shared<Gate>();
    reads.start([gate](const LatestRead::Flag& stop) { return gate->hold(stop, 3); },
                [&](int answer) { shown.push_back(answer); });
    reads.cancel();
    EXPECT_FALSE(reads.reading());
    reads.waitForWorkers();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gate->sawStop);
    EXPECT_TRUE(shown.empty());
}

// Closing the owner while a read runs: the read is stopped, its thread has
// ended once the object is gone, and its answer is never delivered.
TEST(LatestRead, destructionStopsAndWaitsForEveryWorker) {
    const int before = LatestRead::running();
    bool delivered = false;
    std::vector<std::shared_ptr<Gate>> gates;
    {
        LatestRead reads;
        for (int i = 0; i < 3; ++i) {
            auto gate = std::make_shared<Gate>();
            gates.push_back(gate);
            reads.start([gate](const LatestRead::Flag& stop) { return gate->hold(stop, 0); },
                        [&](int) { delivered = true; });
            ASSERT_TRUE(waitFor([&] { return gate->entered.load(); }));
        }
        EXPECT_GE(LatestRead::running(), before + 1);  // the latest is held open
    }
    EXPECT_EQ(LatestRead::running(), before);
    for (const auto& gate : gates)
        EXPECT_TRUE(gate->sawStop);
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

}
