// Each control driven through its widget, then the component that reads its
// preference observed on the fakes: what the user changes is what happens.
#include "app/AppLaunch.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SegmentedControl.h"
#include "classification/AwayPrompt.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "focus/Holidays.h"
#include "focus/Reminders.h"
#include "platform/AppIdentity.h"
#include "platform/fake/FakeNotifier.h"
#include "settings/views/CategoriesSection.h"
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
class Effects : public TrackerFixture {
protected:
    // The away prompt over its stores, tied to the running recorder by the
    // program's own wiring.
    struct Prompting {
        explicit Prompting(Effects& test)
            : catalog(&test.temp.db()), projects(&test.temp.db()), workspace(&test.store, catalog, projects),
              prompt(workspace, projects) {
            ActivityTracker& tracker = *test.tracker;
            AppWiring::connect(
                {tracker.onRecorded, projects.didChangeActive, tracker.onReturnFromIdle, tracker.onCallEnded,
                 prompt.cutCurrent},
                {{}, [&tracker] { tracker.splitNow(); }, [this](const Activity& idle) { prompt.offer(idle); },
                 [this](const QString& app, double start, double end) { prompt.offerCall(app, start, end); }});
        }
        Catalog catalog;
        ProjectStore projects;
        Workspace workspace;
        AwayPrompt prompt;
    };
    // Ends the recorder and forgets what it wrote; the next case of a table
    // starts again at the base time.
    void forget(double at) {
        tracker->close(base + at);
        tracker.reset();
        temp.db().execute(QStringLiteral("DELETE FROM activity"));
        clock.set(base);
    }
    // Flips a card's switch until it shows `on`, the way a user does.
    static void setSwitch(QWidget& card, const char* name, bool on) {
        Switch* toggle = switchOf(card, name);
        ASSERT_NE(toggle, nullptr);
        if (toggle->isChecked() != on)
            toggle->click();
        ASSERT_EQ(toggle->isChecked(), on);
    }
    static FrontApp browser() {
        return app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"),
                   QStringLiteral("Recette du clafoutis \u2014 Mozilla Firefox"), 30);
    }
};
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
        forget(130);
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
    std::unique_ptr<QWidget> block(PreferenceCards::holidays(nullptr));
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

TEST_F(Effects, BreakDelayDecidesWhenABreakIsProposed) {
    const struct {
        int minutes;
        std::optional<double> proposedAfter;  // seconds of work before the break
    } cases[] = {{30, 1800}, {90, 5400}, {0, std::nullopt}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> card(PreferenceCards::work());
        choose(*find<QComboBox>(*card, "breakEveryMinutes"), c.minutes);
        startWith(editor());
        FocusController focus(&temp.db(), tracker.get(), nullptr, nullptr);
        focus.setIdleTime(&platform.idle);
        std::optional<double> proposed;
        QObject::connect(&focus, &FocusController::activeBreakChanged, [&] {
            if (focus.activeBreak() && !proposed)
                proposed = focus.activeBreak()->start;
        });
        const double firstTick = 5;
        for (int t = int(firstTick); t <= 100 * 60; t += 5) {
            // The recorder only needs to keep its row open: once a minute is enough.
            if (t % 60 == 0)
                tickAt(t);
            else
                at(t);
            focus.tick();
        }
        EXPECT_EQ(proposed ? std::optional<double>(*proposed - base - firstTick) : std::nullopt, c.proposedAfter)
            << c.minutes;
        forget(100 * 60);
    }
}

TEST_F(Effects, AwayDelayDecidesWhichAbsencesAreAskedAbout) {
    const struct {
        int minutes;
        int absence;  // minutes without input
        bool asked;
    } cases[] = {{5, 7, true}, {10, 7, false}, {10, 12, true}, {0, 12, false}, {15, 12, false}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> card(PreferenceCards::work());
        choose(*find<QComboBox>(*card, "awayPromptMinutes"), c.minutes);
        startWith(editor());
        Prompting away(*this);
        const AwayPrompt& prompt = away.prompt;
        // Last input one minute in, back after the absence.
        const int lastInput = 60, back = lastInput + c.absence * 60;
        for (int t = 5; t <= back; t += 5)
            tickAt(t, std::max(0, t - lastInput));
        tickAt(back + 5, 2);
        EXPECT_EQ(prompt.away().has_value(), c.asked) << c.minutes << " min, " << c.absence << " min away";
        if (c.asked && prompt.away()) {
            EXPECT_EQ(prompt.away()->kind, Activity::Kind::idle);
            EXPECT_DOUBLE_EQ(prompt.away()->start, base + lastInput);
            EXPECT_DOUBLE_EQ(prompt.away()->end, base + back + 3);
        }
        forget(back + 5);
    }
}

TEST_F(Effects, CallSwitchDecidesWhetherAnEndedCallIsOffered) {
    for (bool on : {false, true}) {
        std::unique_ptr<QWidget> card(PreferenceCards::work());
        setSwitch(*card, "callPrompt", on);
        startWith(editor());
        Prompting away(*this);
        const AwayPrompt& prompt = away.prompt;
        platform.holders.holders = {QStringLiteral("us.zoom.xos")};
        for (int t = 5; t <= 125; t += 5)
            tickAt(t);
        platform.holders.holders.clear();
        tickAt(130);
        if (on) {
            ASSERT_TRUE(prompt.call()) << "switched on";
            EXPECT_EQ(*prompt.call(), (AwayPrompt::Call{QStringLiteral("Zoom"), base + 5, base + 130}));
        } else {
            EXPECT_FALSE(prompt.call()) << "switched off";
        }
        forget(130);
    }
}

TEST_F(Effects, TerminalSwitchDecidesWhetherItsFolderIsRecorded) {
    const quint64 pts = (136u << 8) | 3u;
    platform.processes.table = {
        {20, 1, 20, 20, 0, false, -1, QStringLiteral("gnome-terminal-")},
        {21, 20, 21, 21, pts, true, 21, QStringLiteral("bash")},
    };
    platform.processes.directories = {{21, QStringLiteral("/home/marie/Clients/Karvel")}};
    const struct {
        bool on;
        std::optional<QString> folder;
    } cases[] = {{true, QStringLiteral("/home/marie/Clients/Karvel")}, {false, std::nullopt}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> card(PreferenceCards::capture());
        setSwitch(*card, "captureTerminal", c.on);
        startWith(app(QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), QStringLiteral("marie@poste: ~"),
                      20));
        settle();
        tickAt(5);
        settle();
        ASSERT_TRUE(tracker->current());
        EXPECT_EQ(tracker->current()->path, c.folder) << c.on;
        EXPECT_EQ(tracker->current()->title, QStringLiteral("marie@poste: ~"));
        tracker->close(base + 10);
        const auto stored = rows();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored.back().path, c.folder) << c.on;
        forget(10);
    }
}

// Browser time no rule claims goes to the browsing category, found by its name:
// after the default one was deleted, a new category of that name takes it back.
TEST_F(Effects, ANewCategoryReclassifiesTheWorkspace) {
    const double yesterday = base - 86400;
    Activity reading;
    reading.bundleID = browser().appId;
    reading.appName = *browser().displayName;
    reading.title = browser().windowTitle;
    reading.start = yesterday;
    reading.end = yesterday + 25 * 60;
    store.insert(reading);
    Catalog catalog(&temp.db());
    ProjectStore projects(&temp.db());
    ASSERT_TRUE(catalog.navigation());
    ASSERT_EQ(catalog.remove(*catalog.navigation()), std::nullopt);
    Workspace workspace(&store, catalog, projects);
    const auto category = [&]() -> std::optional<Category> {
        const auto items = workspace.day(yesterday);
        return items.empty() ? std::nullopt : items.front().category;
    };
    EXPECT_FALSE(category());  // a past day: kept classified from here on

    CategoriesSection card(catalog);
    find<QAbstractButton>(card, "addCategory")->click();
    auto* editor = card.findChild<CategoryEditor*>();
    ASSERT_NE(editor, nullptr);
    editor->nameField()->setText(QStringLiteral("Navigation"));
    editor->save();
    ASSERT_TRUE(catalog.navigation());
    const std::optional<Category> now = category();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->id, catalog.navigation()->id);
    EXPECT_EQ(now->id, catalog.categories().back().id);
}

// What the categories card promises: a category marked as a distraction brings
// the reminder during a focus session, one left unmarked does not.
TEST_F(Effects, ANewDistractionCategoryRemindsDuringAFocus) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    for (bool distraction : {true, false}) {
        FakeNotifier notifier;
        Catalog catalog(&temp.db());
        ProjectStore projects(&temp.db());
        if (const auto browsing = catalog.navigation()) {
            ASSERT_EQ(catalog.remove(*browsing), std::nullopt);
        }
        CategoriesSection card(catalog);
        find<QAbstractButton>(card, "addCategory")->click();
        auto* editor = card.findChild<CategoryEditor*>();
        ASSERT_NE(editor, nullptr);
        editor->nameField()->setText(QStringLiteral("Navigation"));
        if (distraction)
            editor->distraction()->toggle()->click();
        editor->save();

        startWith(browser());
        FocusController focus(&temp.db(), tracker.get(), &catalog, &projects);
        focus.setIdleTime(&platform.idle);
        ASSERT_TRUE(focus.startFocus(25, std::nullopt, base));
        for (int t = 5; t <= 60; t += 5) {
            tickAt(t);
            focus.tick();
        }
        int reminders = 0;
        for (const FakeNotifier::Posted& p : notifier.posted)
            reminders += p.title.startsWith(QStringLiteral("Retour à"));
        EXPECT_EQ(reminders, distraction ? 1 : 0) << distraction;
        focus.stopFocus(base + 60);
        forget(60);
    }
    AppIdentity::overrideRunning(QString());
}
