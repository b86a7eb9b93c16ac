// Each control driven through its widget, then the component that reads its
// preference observed on the fakes: what the user changes is what happens.
#include "app/ui/KitLabel.h"
#include "app/ui/SegmentedControl.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/Holidays.h"
#include "focus/Reminders.h"
#include "platform/AppIdentity.h"
#include "platform/fake/FakeNotifier.h"
#include "settings/views/NeverTrackSection.h"
#include "settings/views/PreferenceCards.h"
#include "settings/views/RuleEditor.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include "../../capture/TrackerFixture.h"
#include "CardTestHelpers.h"

#include <QLineEdit>
#include <memory>

namespace {
class Effects : public TrackerFixture {};
}

TEST_F(Effects, IdleDelayDecidesWhenIdleTimeStarts) {
    const struct {
        double delay;
        bool idle;
    } cases[] = {{120, true}, {900, false}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> card(PreferenceCards::tracking());
        card->resize(600, 200);
        auto* control = find<SegmentedControl>(*card, "idleSeconds");
        control->resize(control->sizeHint().expandedTo(QSize(320, 28)));
        pick(*control, c.delay);
        startWith(editor());
        for (int t = 5; t <= 130; t += 5)
            tickAt(t, t);
        ASSERT_TRUE(tracker->current());
        EXPECT_EQ(tracker->current()->kind == Activity::Kind::idle, c.idle) << c.delay;
        tracker->close(base + 130);
        tracker.reset();
        temp.db().execute(QStringLiteral("DELETE FROM activity"));
    }
}

TEST_F(Effects, NeverTrackWordMakesTheNextRowPrivate) {
    startWith(editor(QStringLiteral("résultats médicaux.pdf")));
    tickAt(5);
    EXPECT_EQ(tracker->current()->kind, Activity::Kind::app);
    NeverTrackSection card;
    card.wordField()->setText(QStringLiteral("Médicaux"));
    Q_EMIT card.wordField()->returnPressed();
    platform.front.activate(editor(QStringLiteral("bilan médicaux.pdf")));
    tickAt(10);
    ASSERT_TRUE(tracker->current());
    EXPECT_EQ(tracker->current()->kind, Activity::Kind::privateTime);
    EXPECT_FALSE(tracker->current()->title);
}

TEST_F(Effects, WorkingDaysDecideWhetherTimeIsRecorded) {
    settings.settings().setValue(QStringLiteral("workHoursEnabled"), true);
    std::unique_ptr<QWidget> card(PreferenceCards::work());
    const auto within = [&] { return ActivityTracker::isWithinWorkHours(base, Settings::standard(), Format::calendar()); };
    EXPECT_TRUE(within());  // Monday 10:00, Monday to Friday by default
    find<QAbstractButton>(*card, "weekday-2")->click();  // Monday out
    EXPECT_FALSE(within());
    find<QAbstractButton>(*card, "weekday-2")->click();
    choose(*find<QComboBox>(*card, "workHoursStart"), 11);
    EXPECT_FALSE(within());
    choose(*find<QComboBox>(*card, "workHoursStart"), 9);
    EXPECT_TRUE(within());
}

TEST_F(Effects, CountryAndAlsaceMoselleChangeTheHolidays) {
    const bool builtIn = Holidays::builtInOnly;
    Holidays::builtInOnly = true;
    std::unique_ptr<QWidget> block(PreferenceCards::holidays());
    const QDate goodFriday(2026, 4, 3), boxingDay(2026, 12, 26), belgianDay(2026, 7, 21);
    choose(*find<QComboBox>(*block, "holidayCountry"), QStringLiteral("fr"));
    EXPECT_FALSE(Holidays::isHoliday(goodFriday));
    EXPECT_FALSE(Holidays::isHoliday(belgianDay));
    switchOf(*block, "alsaceMoselle")->click();
    EXPECT_TRUE(Holidays::isHoliday(goodFriday));
    EXPECT_TRUE(Holidays::isHoliday(boxingDay));
    choose(*find<QComboBox>(*block, "holidayCountry"), QStringLiteral("be"));
    EXPECT_TRUE(Holidays::isHoliday(belgianDay));
    EXPECT_FALSE(Holidays::isHoliday(goodFriday));
    Holidays::builtInOnly = builtIn;
}

TEST_F(Effects, CurrencyChangesMoneyTexts) {
    FakePlatform here;
    std::unique_ptr<QWidget> card(PreferenceCards::general());
    choose(*find<QComboBox>(*card, "currency"), QStringLiteral("CHF"));
    EXPECT_TRUE(Format::euros(150000).contains(QStringLiteral("CHF"))) << Format::euros(150000).toStdString();
    choose(*find<QComboBox>(*card, "currency"), QStringLiteral("EUR"));
    EXPECT_TRUE(Format::euros(150000).contains(QStringLiteral("€")));
}

TEST_F(Effects, ANewRuleReclassifiesTheWorkspace) {
    startWith(editor(QStringLiteral("Devis Karvel.odt")));
    tickAt(600);
    Catalog catalog(&temp.db());
    ProjectStore projects(&temp.db());
    Workspace workspace(&store, catalog, projects);
    const auto category = [&] {
        const auto items = workspace.day(base);
        return items.empty() || !items.front().category ? QString() : items.front().category->name;
    };
    const Category target = catalog.categories().back();
    EXPECT_NE(category(), target.name);
    Rule rule;
    rule.field = Rule::Field::title;
    RuleEditor e(catalog, &projects, rule, &workspace);
    e.patternField()->setText(QStringLiteral("devis"));
    Q_EMIT e.patternField()->textEdited(QStringLiteral("devis"));
    choose(*e.categoryMenu(), QVariant::fromValue<qlonglong>(target.id));
    EXPECT_EQ(e.previewLabel()->text(), QStringLiteral("Cette règle classe 10 min sur les 30 derniers jours (1 activité)."));
    e.save();
    EXPECT_EQ(category(), target.name);
}

TEST_F(Effects, TheDailyReviewPostsOnlyWhileSwitchedOn) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    FakeNotifier notifier;
    Activity work;
    work.bundleID = QStringLiteral("com.microsoft.vscode");
    work.appName = QStringLiteral("Code");
    work.start = base - 3600;
    work.end = work.start + 42 * 60;
    store.insert(work);
    Catalog catalog(&temp.db());
    ProjectStore projects(&temp.db());
    Workspace workspace(&store, catalog, projects);
    Reminders reminders(workspace);
    std::unique_ptr<QWidget> card(PreferenceCards::notifications());
    const double evening = Format::calendar().atTime(base, 18, 5);
    switchOf(*card, "dailyReviewReminder")->click();
    clock.set(evening);
    reminders.check(evening);
    EXPECT_TRUE(notifier.posted.isEmpty());
    switchOf(*card, "dailyReviewReminder")->click();
    reminders.check(evening + 300);
    ASSERT_EQ(notifier.posted.size(), 1);
    EXPECT_TRUE(notifier.posted[0].body.contains(QStringLiteral("42 min")));
    AppIdentity::overrideRunning(QString());
}
