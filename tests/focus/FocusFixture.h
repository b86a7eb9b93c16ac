#pragma once
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "focus/FocusController.h"
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotifier.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ProjectStore.h"
#include "TempDatabase.h"

#include <QList>
#include <QtGlobal>
#include <gtest/gtest.h>

// Messages of a logging category, captured while it lives.
class CapturedLog {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };
    CapturedLog() {
        current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            current()->messages.append({type, QString::fromLatin1(context.category), text});
        });
    }
    ~CapturedLog() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    int count(QtMsgType type, const QString& category) const {
        int n = 0;
        for (const Message& m : messages)
            n += m.type == type && m.category == category;
        return n;
    }
    QList<Message> messages;

private:
    static CapturedLog*& current() {
        static CapturedLog* log = nullptr;
        return log;
    }
    QtMessageHandler previous_;
};

// A break panel that only remembers what was asked of it.
struct FakeBreakPanel final : BreakPanel {
    explicit FakeBreakPanel(int& shown, int& dismissed) : shown_(shown), dismissed_(dismissed) {}
    void present() override { ++shown_; }
    void dismiss() override { ++dismissed_; }
    int& shown_;
    int& dismissed_;
};

// A controller with every collaborator over a temporary database, a clock that
// stands still, fake platform services and temporary preferences.
class FocusFixture : public ::testing::Test {
public:
    static constexpr double t0 = 1'800'000'000;  // a Friday morning of 2027

protected:

    FocusFixture()
        : clock(t0), catalog(&temp.db()), projects(&temp.db()),
          tracker(nullptr, platform) {
        Clock::setShared(&clock);
        focus = std::make_unique<FocusController>(&temp.db(), &tracker, &catalog, &projects);
        focus->setIdleTime(&platform.idle);
        focus->setBreakPanelFactory([this](FocusController&) {
            return std::make_unique<FakeBreakPanel>(panelsShown, panelsDismissed);
        });
    }
    ~FocusFixture() override {
        focus.reset();
        Clock::setShared(nullptr);
        AppIdentity::overrideRunning(QString());
    }

    // Puts an activity in front as the recorder would have it.
    void work(const QString& bundleID, const QString& name, std::optional<QString> domain = std::nullopt) {
        Activity a;
        a.bundleID = bundleID;
        a.appName = name;
        a.domain = std::move(domain);
        a.start = clock.now();
        a.end = clock.now();
        tracker.loadDemo({}, a);
    }
    void watchVideo() { work(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), QStringLiteral("youtube.com")); }
    void code() { work(QStringLiteral("com.microsoft.vscode"), QStringLiteral("Code")); }
    void away() {
        Activity a;
        a.appName = QStringLiteral("Inactif");
        a.kind = Activity::Kind::idle;
        tracker.loadDemo({}, a);
    }

    // Moves the clock and ticks once, with the given seconds since the last input.
    void tickAt(double t, double idle = 0) {
        clock.set(t);
        platform.idle.seconds = idle;
        focus->tick();
    }

    struct StoredSession {
        double start;
        double plannedEnd;
        std::optional<double> end;
        std::optional<QString> outcome;
    };
    std::vector<StoredSession> storedSessions() {
        return temp.db().query(QStringLiteral("SELECT start, planned_end, end, outcome FROM focus_session ORDER BY start, id"),
                               {}, [](const Row& r) {
                                   return StoredSession{r.real(0), r.real(1), r.optionalReal(2), r.text(3)};
                               });
    }
    struct StoredBreak {
        double start;
        std::optional<double> end;
        bool taken;
    };
    std::vector<StoredBreak> storedBreaks() {
        return temp.db().query(QStringLiteral("SELECT start, end, taken FROM pause ORDER BY start, id"), {},
                               [](const Row& r) { return StoredBreak{r.real(0), r.optionalReal(1), r.int64(2) != 0}; });
    }

    TemporarySettings settings;
    TempDatabase temp;
    FakeClock clock;
    FakePlatform platform;
    FakeNotifier notifier;
    Catalog catalog;
    ProjectStore projects;
    ActivityTracker tracker;
    std::unique_ptr<FocusController> focus;
    int panelsShown = 0;
    int panelsDismissed = 0;
};
