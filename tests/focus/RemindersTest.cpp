// The daily review and the Friday recap: when each comes (once a day after its
// hour, the recap on Friday only, never twice) and what they say.
#include "LanguageScope.h"
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "focus/Reminders.h"
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotifier.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include <gtest/gtest.h>

namespace {

// October 2026: Monday the 19th to Sunday the 25th; Friday is the 23rd.
double october(int day, int hour, int minute = 0) { return Format::calendar().date(2026, 10, day, hour, minute); }

class RemindersTest : public ::testing::Test {
protected:
    RemindersTest() {
        Clock::setShared(&clock);
        Settings::standard().setValue(QStringLiteral("currency"), QStringLiteral("EUR"));
        AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
        store.refresh();
    }
    ~RemindersTest() override {
        Clock::setShared(nullptr);
        AppIdentity::overrideRunning(QString());
    }

    // Work without a project, so the daily review has something to say.
    void work(double start, double minutes) {
        Activity a;
        a.bundleID = QStringLiteral("com.microsoft.vscode");
        a.appName = QStringLiteral("Code");
        a.start = start;
        a.end = start + minutes * 60;
        store.insert(a);
    }
    void checkAt(double t) {
        clock.set(t);
        reminders.check(t);
    }
    int posted(const QString& id) const {
        int n = 0;
        for (const FakeNotifier::Posted& p : notifier.posted)
            n += p.id == id;
        return n;
    }
    std::optional<QDateTime> remembered(const char* key) const {
        return Settings::standard().date(QString::fromLatin1(key));
    }

    LanguageScope language;
    TemporarySettings settings;
    FakeClock clock{october(19, 8)};
    FakeNotifier notifier;
    TempDatabase temp;
    ActivityStore store{temp.db()};
    Catalog catalog{&temp.db()};
    ProjectStore projects{&temp.db()};
    Workspace workspace{&store, catalog, projects};
    Reminders reminders{workspace};
};

const QString daily = QStringLiteral("orvalie-daily");
const QString weekly = QStringLiteral("orvalie-weekly");

TEST_F(RemindersTest, TheDailyReviewComesOnceAfterSixInTheEvening) {
    work(october(22, 9), 42);
    checkAt(october(22, 17, 59));
    EXPECT_TRUE(notifier.posted.isEmpty());
    EXPECT_FALSE(remembered("lastDailyReview"));

    checkAt(october(22, 18));
    ASSERT_EQ(posted(daily), 1);
    EXPECT_EQ(notifier.posted[0].title, QStringLiteral("Votre journée avec Orvalie"));
    EXPECT_TRUE(notifier.posted[0].body.contains(QStringLiteral("42 min")));
    checkAt(october(22, 18, 5));
    checkAt(october(22, 23, 55));
    EXPECT_EQ(posted(daily), 1);
}

TEST_F(RemindersTest, YesterdaysReviewDoesNotCountForToday) {
    Settings::standard().setDate(QStringLiteral("lastDailyReview"),
                                 QDateTime::fromSecsSinceEpoch(static_cast<qint64>(october(21, 23))));
    work(october(22, 9), 42);
    checkAt(october(22, 18, 10));
    EXPECT_EQ(posted(daily), 1);
}

TEST_F(RemindersTest, ADayWithLittleLeftIsHandledWithoutANotice) {
    work(october(22, 9), 10);
    checkAt(october(22, 18));
    EXPECT_TRUE(notifier.posted.isEmpty());
    ASSERT_TRUE(remembered("lastDailyReview"));
    EXPECT_EQ(remembered("lastDailyReview")->toSecsSinceEpoch(), static_cast<qint64>(october(22, 18)));
    // More work later the same evening brings no second review.
    work(october(22, 18, 1), 60);
    checkAt(october(22, 19, 30));
    EXPECT_TRUE(notifier.posted.isEmpty());
}

TEST_F(RemindersTest, TheRecapComesOnFridayFromFiveOnly) {
    work(october(19, 9), 180);
    work(october(23, 9), 120);
    checkAt(october(22, 17, 30));  // Thursday
    checkAt(october(23, 16, 59));
    EXPECT_EQ(posted(weekly), 0);
    checkAt(october(23, 17));
    ASSERT_EQ(posted(weekly), 1);
    EXPECT_EQ(notifier.posted.last().title, QStringLiteral("Votre semaine"));
    EXPECT_TRUE(notifier.posted.last().body.startsWith(QStringLiteral("5 h 00 de travail")));
    checkAt(october(23, 17, 5));
    checkAt(october(24, 17, 30));  // Saturday
    EXPECT_EQ(posted(weekly), 1);
    // The next Friday is a new week.
    work(october(30, 9), 120);
    checkAt(october(30, 17, 10));
    EXPECT_EQ(posted(weekly), 2);
}

TEST_F(RemindersTest, AQuietWeekIsHandledWithoutARecap) {
    work(october(23, 9), 50);
    checkAt(october(23, 17));
    EXPECT_EQ(posted(weekly), 0);
    EXPECT_TRUE(remembered("lastWeeklyRecap"));
    work(october(23, 10), 120);
    checkAt(october(23, 17, 30));
    EXPECT_EQ(posted(weekly), 0);
}

TEST_F(RemindersTest, OnFridayEveningBothComeTheReviewFirst) {
    work(october(23, 9), 120);
    checkAt(october(23, 18, 30));
    ASSERT_EQ(notifier.posted.size(), 2);
    EXPECT_EQ(notifier.posted[0].id, daily);
    EXPECT_EQ(notifier.posted[1].id, weekly);
}

TEST_F(RemindersTest, SwitchedOffRemindersLeaveTheirDatesAlone) {
    Settings::standard().setValue(QStringLiteral("dailyReviewReminder"), false);
    Settings::standard().setValue(QStringLiteral("weeklyRecap"), false);
    work(october(23, 9), 120);
    checkAt(october(23, 18, 30));
    EXPECT_TRUE(notifier.posted.isEmpty());
    EXPECT_FALSE(remembered("lastDailyReview"));
    EXPECT_FALSE(remembered("lastWeeklyRecap"));
}

TEST_F(RemindersTest, AValueThatIsNoFlagCountsAsOn) {
    Settings::standard().setValue(QStringLiteral("weeklyRecap"), QStringLiteral("oui"));
    work(october(23, 9), 120);
    checkAt(october(23, 17));
    EXPECT_EQ(posted(weekly), 1);
}

TEST_F(RemindersTest, AnotherIdentityPostsNothingButTheDaysAreHandled) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::developmentId));
    work(october(23, 9), 120);
    checkAt(october(23, 18, 30));
    EXPECT_TRUE(notifier.posted.isEmpty());
    EXPECT_EQ(notifier.authorizationRequests, 0);
    EXPECT_TRUE(remembered("lastDailyReview"));
    EXPECT_TRUE(remembered("lastWeeklyRecap"));
}

TEST_F(RemindersTest, ARefusedAuthorizationDropsTheNotice) {
    notifier.grants = false;
    work(october(22, 9), 42);
    checkAt(october(22, 18));
    EXPECT_EQ(notifier.authorizationRequests, 1);
    EXPECT_TRUE(notifier.posted.isEmpty());
    checkAt(october(22, 19));
    EXPECT_EQ(notifier.authorizationRequests, 1);
}

// Work that runs on past Sunday midnight is billed on Sunday, as on the
// dashboard: the recap's amount is the week's as billed, not its Monday hour
// priced as one more day.
TEST_F(RemindersTest, TheRecapGivesTheWeeksAmountAsBilled) {
    Project p;
    p.name = QStringLiteral("Karvel");
    p.rateCents = 50000;
    p.rateKind = Project::RateKind::day;
    p.rounding = Project::Rounding::day;
    p.dayHours = 7;
    const std::int64_t project = projects.save(p);
    ASSERT_TRUE(workspace.addManual(october(18, 23), october(19, 1), QStringLiteral("Atelier"), project));
    ASSERT_TRUE(workspace.addManual(october(21, 9), october(21, 13), QStringLiteral("Atelier"), project));
    checkAt(october(23, 17));
    ASSERT_EQ(posted(weekly), 1);
    const QString body = notifier.posted.last().body;
    // Its hours as they fell in the week; its money as billed in it (Sunday's evening is billed on Sunday).
    EXPECT_TRUE(body.startsWith(QStringLiteral("5 h 00 de travail, dont 5 h 00 facturables"))) << body.toStdString();
    EXPECT_TRUE(body.contains(Format::euros(50000))) << body.toStdString();
    EXPECT_EQ(workspace.summary(Format::calendar().startOfWeek(october(23, 17)), october(23, 17)).amountCents, 50000);
}

TEST_F(RemindersTest, TheTimerChecksEveryFiveMinutesNotAtOnce) {
    work(october(22, 9), 42);
    clock.set(october(22, 18, 1));
    reminders.start();
    ASSERT_TRUE(reminders.timer());
    clock.advance(299);
    EXPECT_FALSE(remembered("lastDailyReview"));
    clock.advance(1);
    EXPECT_EQ(posted(daily), 1);
}

// ---- the texts ------------------------------------------------------------

Summary withoutProject(double seconds, double distraction = 0) {
    Summary s;
    s.byProject.push_back(ProjectTotal{std::nullopt, seconds, 0});
    s.distraction = distraction;
    return s;
}

QString plainSpaces(QString text) {
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

class ReminderTexts : public ::testing::Test {
protected:
    ReminderTexts() { Settings::standard().setValue(QStringLiteral("currency"), QStringLiteral("EUR")); }
    LanguageScope language;
    TemporarySettings settings;
};

TEST_F(ReminderTexts, DailyTextTellsWhatIsLeftFromFifteenMinutes) {
    const std::optional<QString> text = Reminders::dailyText(withoutProject(2520));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("Il reste 42 min sans projet aujourd'hui. Glissez les blocs sur vos projets dans la "
                                    "Chronologie."));
    EXPECT_TRUE(Reminders::dailyText(withoutProject(900)));
    EXPECT_FALSE(Reminders::dailyText(withoutProject(899)));
    EXPECT_FALSE(Reminders::dailyText(withoutProject(600)));
    EXPECT_FALSE(Reminders::dailyText(withoutProject(2400, 1800)));
    EXPECT_FALSE(Reminders::dailyText(Summary{}));
}

TEST_F(ReminderTexts, DailyTextCountsOnlyTimeWithoutProject) {
    Summary s = withoutProject(600);
    Project p;
    p.id = 4;
    p.name = QStringLiteral("Karvel");
    s.byProject.push_back(ProjectTotal{p, 7200, 0});
    EXPECT_FALSE(Reminders::dailyText(s));
}

TEST_F(ReminderTexts, WeeklyTextWithAndWithoutAnAmount) {
    Summary s;
    s.active = 111600;
    s.billable = 86400;
    s.amountCents = 264000;
    EXPECT_EQ(plainSpaces(Reminders::weeklyText(s)),
              QStringLiteral("31 h 00 de travail, dont 24 h 00 facturables (2 640 € HT estimés)."));
    s.amountCents = 0;
    EXPECT_EQ(plainSpaces(Reminders::weeklyText(s)), QStringLiteral("31 h 00 de travail, dont 24 h 00 facturables."));
}

TEST(ReminderTextsInEnglish, FollowTheProgramsLanguage) {
    LanguageScope english(QStringLiteral("en"));
    TemporarySettings settings;
    Settings::standard().setValue(QStringLiteral("currency"), QStringLiteral("EUR"));
    ASSERT_TRUE(L10n::installTranslator());
    const std::optional<QString> text = Reminders::dailyText(withoutProject(2520));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("42 min left without a project today. Drag the blocks onto your projects in the Timeline."));
    Summary s;
    s.active = 7200;
    s.billable = 3600;
    EXPECT_EQ(Reminders::weeklyText(s), QStringLiteral("2 h 00 of work, including 1 h 00 billable."));
}

}
