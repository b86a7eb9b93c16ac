// Texts drawn whole on a real X screen of 1366 × 768 under openbox with a tint2
// panel (tests/app/selfchecks.cmake runs them there): the day strip's hour
// labels, every date and time entry, the budget figure, a long project name in
// the quick switcher's pie and in the timeline's block rows. What the widgets
// draw is written down by a recording paint device, with where each text went
// and what its widget let show of it.
#include "app/AreaViews.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/ui/SoftButton.h"
#include "app/ui/VisualKit.h"
#include "automation/views/QuickSwitcher.h"
#include "automation/views/VospelPicker.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClickWatch.h"
#include "platform/fake/FakeHotKey.h"
#include "platform/fake/FakePlatform.h"
#include "projects/views/ProjectsView.h"
#include "reports/views/ReportsPage.h"
#include "selfcheck/views/DemoStores.h"
#include "settings/views/DataSection.h"
#include "storage/Format.h"
#include "timeline/BlockStyle.h"
#include "timeline/StripViewport.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayStrip.h"
#include "timeline/views/DayView.h"
#include "timeline/views/ManualTimeSheet.h"

#include "../../settings/views/CardTestHelpers.h"
#include "../../timeline/TimelineFixtures.h"
#include "AnimationClock.h"
#include "LanguageScope.h"
#include "TextRecorder.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString longName = QStringLiteral("Application de gestion des inscriptions périscolaires");
const QChar ellipsis(0x2026);

// French, and English as written in the United States (12-hour clock, month first).
struct Language {
    const char* code;
    QLocale english;
};
const Language languages[] = {{"fr", QLocale(QLocale::English, QLocale::UnitedStates)},
                              {"en", QLocale(QLocale::English, QLocale::UnitedStates)}};
// The window as it opens, and at its smallest.
const int windowWidths[] = {1180, 960};

bool onScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

std::vector<TextRecorder::Drawn> drawn(QWidget& widget) {
    TextRecorder recorder(widget.size());
    widget.render(&recorder);
    return recorder.drawn();
}

std::string describe(const TextRecorder::Drawn& d) {
    return QStringLiteral("\"%1\" at %2…%3 (may show %4…%5)")
        .arg(d.text)
        .arg(d.rect.left(), 0, 'f', 1)
        .arg(d.rect.right(), 0, 'f', 1)
        .arg(d.clip.left(), 0, 'f', 1)
        .arg(d.clip.right(), 0, 'f', 1)
        .toStdString();
}

// The demonstration stores, its first project renamed to a long name with a
// budget of 15 000 h of which 4 969.9 h are used, a block of it today, and
// categories of long names, shown in pills beside the block rows' titles.
struct Stores {
    Stores() {
        std::vector<Project> list = PreviewRenderer::demoProjects();
        list.front().name = longName;
        list.front().budgetMinutes = 15000 * 60;
        demo.projects.setProjects(list);
        std::vector<Category> categories = PreviewRenderer::demoCategories();
        for (Category& c : categories)
            c.name += QStringLiteral(" des inscriptions périscolaires, de la cantine et de la garderie");
        demo.catalog.setCategories(categories);
        const ProgramCalendar calendar = Format::calendar();
        const double today = calendar.startOfDay(Clock::shared().now());
        std::int64_t id = 1;
        for (const Activity& a : demo.history)
            id = std::max(id, a.id + 1);
        const auto add = [&](double start, double seconds) {
            Activity a;
            a.id = id++;
            a.start = start;
            a.end = start + seconds;
            a.bundleID = QStringLiteral("org.gnome.TextEditor");
            a.appName = QStringLiteral("Éditeur de texte");
            a.title = QStringLiteral("karvel inscriptions.odt");  // the demo's rule gives it the first project
            demo.history.push_back(a);
        };
        add(calendar.atTime(today, 7, 0), 5400);
        demo.workspace->setDemo(demo.history, demo.billing.get());
        // The rest of the 4 969.9 h, ten hours a day before the demo's fortnight.
        double left = 4969.9 * 3600 - used();
        for (int day = 20; left > 0; ++day) {
            add(calendar.atTime(calendar.addDays(today, -day), 8, 0), std::min(left, 36000.0));
            left -= 36000;
        }
        demo.workspace->setDemo(demo.history, demo.billing.get());
    }
    double used() {
        for (const ProjectTotal& t : demo.workspace->totals(Insights::distantPast, Clock::shared().now()).byProject)
            if (t.id() == 1)
                return t.seconds;
        return 0;
    }

    TemporarySettings settings;
    FakePlatform platform;
    PreviewRenderer::DemoStores demo;
};

// The main window on a page, at a width, in a language.
struct Shown {
    Shown(const Language& language, Page page, int width, SettingsGroup group = SettingsGroup::tracking)
        : scope(QString::fromLatin1(language.code), "Europe/Paris", language.english) {
        L10n::installTranslator();  // English only; French is the source
        stores = std::make_unique<Stores>();
        stores->demo.model.setPage(page);
        stores->demo.model.setSettingsGroup(group);
        window = std::make_unique<MainWindow>(stores->demo.services());
        window->resize(width, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        EXPECT_EQ(window->width(), width);
    }
    QWidget* page() const { return qobject_cast<RootView*>(window->centralWidget())->currentPage(); }
    std::string trace() const {
        return std::string(L10n::isEnglish() ? "English" : "French") + " at " + std::to_string(window->width()) + " px";
    }

    LanguageScope scope;
    std::unique_ptr<Stores> stores;
    std::unique_ptr<MainWindow> window;
};

// Runs `check` on the main window showing a page in each language, at each width.
void inEveryWindow(Page page, SettingsGroup group, const std::function<void(Shown&)>& check) {
    for (const Language& language : languages)
        for (int width : windowWidths) {
            Shown shown(language, page, width, group);
            SCOPED_TRACE(shown.trace());
            check(shown);
        }
}
void inEveryWindow(Page page, const std::function<void(Shown&)>& check) {
    inEveryWindow(page, SettingsGroup::tracking, check);
}

class TextsOnScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AreaViews::registerAll(); }
    void SetUp() override {
        if (!onScreen())
            GTEST_SKIP() << "needs an X screen (tests/app/selfchecks.cmake runs it under Xvfb with openbox and tint2)";
        // The program's style, font and control styles, as at launch.
        VisualKit::install();
    }
};

}

// The strip's hour labels never touch, whatever the hours of the day, the width
// of the window and the language: fewer are shown when all do not fit.
TEST_F(TextsOnScreen, theStripsHourLabelsNeverTouch) {
    using TimelineFixtures::span;
    inEveryWindow(Page::timeline, [](Shown& shown) {
        auto* day = qobject_cast<DayView*>(shown.page());
        ASSERT_NE(day, nullptr);
        DayStrip* strip = day->strip();
        auto* track = strip->findChild<QWidget*>(QStringLiteral("stripTrack"));
        ASSERT_NE(track, nullptr);
        const ProgramCalendar calendar = Format::calendar();
        const double today = calendar.startOfDay(Clock::shared().now());
        const struct {
            const char* name;
            std::vector<Block> blocks;
            double zoom;
        } days[] = {
            {"8 h to 19 h", {}, 1},
            {"8 h to 19 h zoomed in twice", {}, 2},
            {"midnight to 21 h", {span(1, calendar.atTime(today, 0, 30), calendar.atTime(today, 20, 10))}, 1},
            {"the whole day", {span(1, calendar.atTime(today, 0, 10), calendar.addDays(today, 1))}, 1},
        };
        for (const auto& d : days) {
            SCOPED_TRACE(d.name);
            strip->viewport().zoom(d.zoom, 0);
            strip->setDay(d.blocks, today);
            std::vector<TextRecorder::Drawn> labels;
            for (const TextRecorder::Drawn& text : drawn(*track))
                if (text.rect.top() >= StripGeometry::laneHeight)
                    labels.push_back(text);
            std::sort(labels.begin(), labels.end(),
                      [](const auto& a, const auto& b) { return a.rect.left() < b.rect.left(); });
            ASSERT_GE(labels.size(), 3u);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                EXPECT_TRUE(labels[i].whole()) << describe(labels[i]);
                if (i > 0)
                    EXPECT_GE(labels[i].rect.left() - labels[i - 1].rect.right(), 4)
                        << describe(labels[i - 1]) << " then " << describe(labels[i]);
            }
        }
        strip->viewport().zoom(1, 0);
    });
}

// Every date and time entry shows its whole text, the year's and the minutes'
// last digits included, whatever the day and time: the reports' custom period,
// the erase sheet's period and the off-computer time sheet.
TEST_F(TextsOnScreen, everyDateAndTimeEntryShowsItsWholeText) {
    // The texts an entry hides part of: the line edit inside draws its text 2 px
    // in from each side, and scrolls it (its end out of sight) unless the text
    // and 1 px for the cursor fit.
    const auto cut = [](QDateTimeEdit* field) {
        auto* entry = field->findChild<QLineEdit*>();
        if (!entry)
            return QStringList{QStringLiteral("no entry")};
        const QFontMetricsF metrics(entry->font());
        const QMargins margins = entry->textMargins();
        const int room = entry->contentsRect().width() - 2 * 2 - margins.left() - margins.right();
        const QSignalBlocker quiet(field);
        const QDateTime was = field->dateTime();
        QStringList out;
        const auto check = [&](const QDateTime& time) {
            field->setDateTime(time);
            if (qRound(metrics.horizontalAdvance(entry->text())) + 1 > room && !out.contains(entry->text()))
                out << entry->text();
        };
        for (QDate day(2025, 1, 1); day.year() < 2028; day = day.addDays(1))
            check(QDateTime(day, QTime(23, 58)));
        for (int minute = 0; minute < 24 * 60; ++minute)
            check(QDateTime(QDate(2027, 12, 28), QTime(minute / 60, minute % 60)));
        field->setDateTime(was);
        return out;
    };
    const auto expectWhole = [&](const QList<QDateTimeEdit*>& fields, std::size_t count) {
        ASSERT_EQ(std::size_t(fields.size()), count);
        for (QDateTimeEdit* field : fields) {
            ASSERT_TRUE(field->isVisible());
            const QStringList hidden = cut(field);
            EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " texts cut in a field " << field->width()
                                          << " px wide, such as "
                                          << hidden.mid(0, 4).join(QStringLiteral(", ")).toStdString();
        }
    };
    inEveryWindow(Page::reports, [&](Shown& shown) {
        SCOPED_TRACE("the reports' custom period");
        auto* reports = qobject_cast<ReportsPage*>(shown.page());
        ASSERT_NE(reports, nullptr);
        reports->model().setPeriod(ReportPeriod::custom);
        settle();
        expectWhole(reports->findChildren<QDateTimeEdit*>(), 2);
    });
    inEveryWindow(Page::settings, SettingsGroup::data, [&](Shown& shown) {
        SCOPED_TRACE("the erase sheet's period");
        auto* card = shown.page()->findChild<DataSection*>();
        ASSERT_NE(card, nullptr);
        card->findChild<QAbstractButton*>(QStringLiteral("eraseData"))->click();
        auto* sheet = card->findChild<EraseSheet*>();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        pick(*sheet->choices(), int(DataErasing::Choice::range));
        settle();
        expectWhole({sheet->fromEdit(), sheet->toEdit()}, 2);
        sheet->reject();
    });
    inEveryWindow(Page::timeline, [&](Shown& shown) {
        SCOPED_TRACE("the off-computer time sheet");
        auto* day = qobject_cast<DayView*>(shown.page());
        ASSERT_NE(day, nullptr);
        day->openTimeSheet();
        auto* sheet = qobject_cast<ManualTimeSheet*>(day->timeSheet());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
        settle();
        expectWhole({sheet->startField(), sheet->endField()}, 2);
        sheet->cancelButton()->click();
        settle();
    });
}

// The budget gauge's figure is never cut: "4 969,9 h / 15 000 h" reads whole at
// the window's opening width and at its smallest, the project's name giving way.
TEST_F(TextsOnScreen, theBudgetFigureReadsWhole) {
    inEveryWindow(Page::projects, [](Shown& shown) {
        auto* page = qobject_cast<ProjectsView*>(shown.page());
        ASSERT_NE(page, nullptr);
        // The totals task answers on the next turn of the event loop.
        QWidget* gauge = nullptr;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && !(gauge && gauge->toolTip().contains(QStringLiteral("33")))) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            gauge = page->findChild<QWidget*>(QStringLiteral("budgetGauge"));
        }
        ASSERT_NE(gauge, nullptr);
        ASSERT_NEAR(page->usage().totalOf(1).value_or(0) / 3600, 4969.9, 0.04);
        const QString figure = QStringLiteral("%1 / %2").arg(Format::hours(4969.9 * 3600), Format::hours(15000 * 3600));
        bool seen = false;
        for (const TextRecorder::Drawn& text : drawn(*gauge)) {
            seen |= text.text == figure;
            EXPECT_TRUE(text.whole()) << describe(text);
        }
        EXPECT_TRUE(seen) << figure.toStdString();
        // The gauge itself shows whole in its row.
        QWidget* row = gauge->parentWidget();
        EXPECT_TRUE(row->rect().contains(gauge->geometry())) << gauge->geometry().right() << " > " << row->width();
    });
}

// In the quick switcher's pie, a long project name takes two lines at most, the
// second ending in "…".
TEST_F(TextsOnScreen, aLongNameInThePieEndsItsSecondLineWithAnEllipsis) {
    for (const Language& language : languages) {
        LanguageScope scope(QString::fromLatin1(language.code), "Europe/Paris", language.english);
        SCOPED_TRACE(language.code);
        AnimationClock frames;
        Stores stores;
        QuickSwitcher switcher(stores.demo.projects, stores.demo.focus, std::make_unique<FakeHotKey>(), nullptr,
                               std::make_unique<FakeClickWatch>());
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        switcher.toggle(QPointF(free.center()), QRectF(free));
        ASSERT_TRUE(switcher.isOpen());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(switcher.panel()));
        for (int i = 0; i < 120; ++i)
            frames.frame();
        auto* picker = switcher.panel()->findChild<VospelPicker*>();
        ASSERT_NE(picker, nullptr);
        // The name's lines, top to bottom (each drawn twice: its shadow, then itself).
        std::vector<TextRecorder::Drawn> lines;
        for (const TextRecorder::Drawn& text : drawn(*picker)) {
            QString bare = text.text;
            if (bare.endsWith(ellipsis))
                bare.chop(1);
            if (bare.trimmed().size() < 3 || !longName.contains(bare.trimmed()))
                continue;
            EXPECT_TRUE(text.whole()) << describe(text);
            if (std::none_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text.text; }))
                lines.push_back(text);
        }
        std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.rect.top() < b.rect.top(); });
        QStringList texts;
        for (const auto& line : lines)
            texts << line.text.trimmed();
        SCOPED_TRACE(texts.join(QStringLiteral(" / ")).toStdString());
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_LE(texts.size(), 2);
        EXPECT_TRUE(texts.last().endsWith(ellipsis));
        QString shown = texts.join(QLatin1Char(' '));
        shown.chop(1);
        EXPECT_TRUE(longName.startsWith(shown));
        switcher.toggle();
        settle();
    }
}

// A block row's title too long for its row ends in "…" rather than being cut,
// and keeps its room before its category's pill: the pill gives way first.
TEST_F(TextsOnScreen, aLongBlockTitleEndsWithAnEllipsis) {
    inEveryWindow(Page::timeline, [](Shown& shown) {
        auto* day = qobject_cast<DayView*>(shown.page());
        ASSERT_NE(day, nullptr);
        day->refresh();
        settle();
        int rows = 0;
        for (BlockRow* row : day->rows()) {
            if (!row->isVisible() || BlockStyle::title(row->block()) != longName)
                continue;
            ++rows;
            bool titled = false;
            for (const TextRecorder::Drawn& text : drawn(*row)) {
                QString bare = text.text;
                if (bare.endsWith(ellipsis))
                    bare.chop(1);
                if (!text.text.startsWith(QStringLiteral("Application")) || !longName.startsWith(bare))
                    continue;
                titled = true;
                EXPECT_TRUE(text.whole()) << describe(text);
                EXPECT_TRUE(text.text == longName || text.text.endsWith(ellipsis)) << describe(text);
            }
            EXPECT_TRUE(titled);
        }
        EXPECT_GE(rows, 1);
    });
}
