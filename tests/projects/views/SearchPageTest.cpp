#include "../SidebarFixture.h"
#include "LanguageScope.h"
#include "app/ui/ComingSoon.h"
#include "app/ui/PageHeader.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/StatCard.h"
#include "projects/LatestRead.h"
#include "projects/views/SearchPage.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

class SearchPageTest : public SidebarFixture {
protected:
    LanguageScope french{QStringLiteral("fr")};
    std::unique_ptr<SearchPage> page;

    void SetUp() override {
        SidebarFixture::SetUp();
        // Today, ten days ago and two hundred days ago.
        insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9), today(10), QStringLiteral("Karvel — devis")));
        insert(app(QStringLiteral("ff"), QStringLiteral("Firefox"), today(10) - 10 * 86400, today(11) - 10 * 86400,
                   QStringLiteral("Karvel maquette"), QStringLiteral("karvel.fr")));
        insert(app(QStringLiteral("ff"), QStringLiteral("Firefox"), today(10) - 200 * 86400, today(12) - 200 * 86400,
                   QStringLiteral("Karvel archives")));
        ShellServices s;
        s.projects = &projects;
        s.catalog = &catalog;
        s.workspace = &ws;
        page = std::make_unique<SearchPage>(s);
        page->resize(1120, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override {
        page.reset();
        SidebarFixture::TearDown();
    }
    void choose(SearchModel::Period period) {
        SegmentedControl* control = page->periodControl();
        const int index = int(std::find(std::begin(SearchModel::periods), std::end(SearchModel::periods), period) -
                              std::begin(SearchModel::periods));
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center().toPoint());
        settle();
    }
    // The search reads the file on a worker: waits for the latest answer.
    void settle() {
        QCoreApplication::processEvents();
        QTest::qWaitFor([&] { return !page->searching(); }, 30000);
        ASSERT_FALSE(page->searching());
    }
    void type(const QString& text) {
        QTest::keyClicks(page->queryField(), text);
        settle();
    }
};

TEST_F(SearchPageTest, typingSwapsTheEmptyStateAndTheResults) {
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->periodControl()->value().toInt(), int(SearchModel::Period::month));
    type(QStringLiteral("  "));
    EXPECT_TRUE(page->showsEmptyState());
    type(QStringLiteral("karvel"));
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_EQ(page->figures().count, 2u);
    ASSERT_EQ(page->figureCards().size(), 3u);
    EXPECT_EQ(page->figureCards()[0]->value(), Format::duration(7200));
    EXPECT_EQ(page->figureCards()[0]->detail(), QStringLiteral("2 activités"));
    EXPECT_EQ(page->shownGroups().size(), 2u);
    // The rule menu's title keeps the text as typed, spaces included.
    ASSERT_TRUE(page->ruleButton());
    EXPECT_EQ(page->ruleButton()->text(), QStringLiteral("Créer une règle «   karvel » →"));
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(page->queryField(), Qt::Key_Backspace);
    settle();
    EXPECT_TRUE(page->showsEmptyState());
}

TEST_F(SearchPageTest, thePeriodSegmentsChangeTheResults) {
    type(QStringLiteral("karvel"));
    struct Case {
        SearchModel::Period period;
        std::size_t count;
        double seconds;
    };
    for (const Case& c : std::vector<Case>{{SearchModel::Period::week, 1, 3600},
                                           {SearchModel::Period::year, 3, 4 * 3600},
                                           {SearchModel::Period::month, 2, 7200},
                                           {SearchModel::Period::all, 3, 4 * 3600}}) {
        SCOPED_TRACE(SearchModel::rawValue(c.period).toStdString());
        choose(c.period);
        EXPECT_EQ(page->figures().count, c.count);
        EXPECT_EQ(page->figures().active, c.seconds);
    }
}

TEST_F(SearchPageTest, nothingFoundShowsZerosAndNoSortingCard) {
    type(QStringLiteral("zzz-introuvable"));
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_TRUE(page->showsNoResult());
    EXPECT_EQ(page->assignButton(), nullptr);
    ASSERT_EQ(page->figureCards().size(), 3u);
    for (StatCard* card : page->figureCards())
        EXPECT_EQ(card->value(), Format::duration(0));
    EXPECT_EQ(page->figureCards()[0]->detail(), QStringLiteral("0 activité"));
    EXPECT_EQ(page->figureCards()[1]->detail(), std::nullopt);
}

TEST_F(SearchPageTest, theMenusAssignAndMakeRules) {
    type(QStringLiteral("karvel"));
    ASSERT_TRUE(page->assignButton());
    QStringList titles;
    for (QAction* a : page->assignButton()->menu()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Lostec"), QStringLiteral("Atelier Karvel › Refonte")}));
    page->assignButton()->menu()->actions()[1]->trigger();
    settle();
    EXPECT_EQ(page->figures().unassigned, 0);
    EXPECT_EQ(page->figures().billable, page->figures().active);
    for (const SearchModel::Group& g : page->shownGroups())
        EXPECT_EQ(g.project->id, refonte);

    const std::size_t rules = catalog.rules().size();
    page->ruleButton()->menu()->actions()[0]->trigger();
    EXPECT_EQ(catalog.rules().size(), rules + 1);
    EXPECT_EQ(catalog.rules().back().projectID, lostec);
    EXPECT_EQ(catalog.rules().back().pattern, QStringLiteral("karvel"));
}

TEST_F(SearchPageTest, withoutProjectsTheMenusAreDisabled) {
    projects.remove(*projects.client(karvel));
    for (const Project& p : std::vector<Project>(projects.projects()))
        projects.remove(p);
    type(QStringLiteral("karvel"));
    ASSERT_TRUE(page->assignButton());
    EXPECT_FALSE(page->assignButton()->isEnabled());
    EXPECT_FALSE(page->ruleButton()->isEnabled());
}

// Keystrokes and a period change faster than the worker answers: whatever
// order the answers come in, the page ends showing the latest question.
TEST_F(SearchPageTest, onlyTheLatestQuestionIsShown) {
    struct Case {
        const char* typed;
        SearchModel::Period period;
    };
    for (const Case& c : std::vector<Case>{{"karvel", SearchModel::Period::week},
                                           {"ma", SearchModel::Period::all},
                                           {"archives", SearchModel::Period::month},
                                           {"karvel", SearchModel::Period::all}}) {
        SCOPED_TRACE(c.typed);
        page->queryField()->clear();
        QTest::keyClicks(page->queryField(), QString::fromUtf8(c.typed));
        SegmentedControl* control = page->periodControl();
        const int index = int(std::find(std::begin(SearchModel::periods), std::end(SearchModel::periods), c.period) -
                              std::begin(SearchModel::periods));
        QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(index).center().toPoint());
        settle();
        const double now = clock.now();
        const auto expected = SearchModel::figures(
            ws.search(QString::fromUtf8(c.typed), SearchModel::periodStart(c.period, now, Format::calendar()), now),
            Format::calendar(), false);
        EXPECT_EQ(page->figures().count, expected.count);
        EXPECT_EQ(page->figures().active, expected.active);
    }
    // The last case finds the three rows: the comparison is not between empty answers.
    EXPECT_EQ(page->figures().count, 3u);
}

// Closing the page while its search reads leaves no worker behind, and the
// answer never reaches the closed page.
TEST_F(SearchPageTest, closingThePageStopsItsSearch) {
    const int before = LatestRead::running();
    // Enough rows for a two-letter search to take a while.
    t.db().transaction([&] {
        for (int i = 0; i < 20000; ++i)
            insert(app(QStringLiteral("ff"), QStringLiteral("Firefox"), today(0) - 100 * 86400 + i * 60,
                       today(0) - 100 * 86400 + i * 60 + 50, QStringLiteral("Page %1").arg(i)));
    });
    page->periodControl()->setValue(int(SearchModel::Period::all));
    QTest::keyClicks(page->queryField(), QStringLiteral("qz"));
    EXPECT_TRUE(page->searching());
    page.reset();
    EXPECT_EQ(LatestRead::running(), before);
    QCoreApplication::processEvents();
}

// The empty state is drawn below the header, not over it nor missing.
TEST_F(SearchPageTest, theEmptyStateIsDrawnBelowTheHeader) {
    QCoreApplication::processEvents();
    const QImage picture = page->grab().toImage();
    const int below = page->findChild<PageHeader*>()->geometry().bottom() + 80;
    QSet<QRgb> colours;
    for (int y = below; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 16);
    auto* empty = page->findChild<ComingSoon*>();
    ASSERT_TRUE(empty);
    EXPECT_GT(empty->geometry().top(), page->findChild<PageHeader*>()->geometry().bottom());
}

}
