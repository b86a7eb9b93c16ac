#include "DayFixtures.h"
#include "timeline/BlockRowModel.h"
#include "timeline/DayPage.h"

namespace {

Classified item(Activity::Kind kind, double start, double end, std::optional<Category> category = std::nullopt,
                bool manual = false) {
    static std::int64_t next = 1;
    Classified c;
    c.activity.id = next++;
    c.activity.kind = kind;
    c.activity.appName = QStringLiteral("Xcode");
    c.activity.start = start;
    c.activity.end = end;
    c.category = category;
    c.manual = manual;
    return c;
}

Block block(std::vector<Classified> items) { return Block{std::move(items)}; }

class DayPageTest : public ::testing::Test {
protected:
    PinnedZone zone;
};

TEST_F(DayPageTest, navigatorMovesByCalendarDays) {
    const ProgramCalendar cal = parisCalendar();
    // Summer time ends on Sunday 25 October 2026: that day lasts 25 hours.
    const double monday = cal.date(2026, 10, 26);
    EXPECT_EQ(DayPage::shiftDay(monday, -1), cal.date(2026, 10, 25));
    EXPECT_EQ(DayPage::shiftDay(cal.date(2026, 10, 25), -1), cal.date(2026, 10, 24));
    EXPECT_EQ(DayPage::shiftDay(cal.date(2026, 10, 24), 1), cal.date(2026, 10, 25));
    EXPECT_EQ(DayPage::shiftDay(cal.date(2026, 3, 29), -1), cal.date(2026, 3, 28));
    EXPECT_EQ(monday - DayPage::shiftDay(monday, -1), 25 * 3600.0);
    const double now = cal.date(2026, 10, 22, 15);
    EXPECT_TRUE(DayPage::isToday(cal.date(2026, 10, 22), now));
    EXPECT_FALSE(DayPage::isToday(cal.date(2026, 10, 21), now));
    EXPECT_FALSE(DayPage::isToday(cal.date(2026, 10, 23), now)) << "a later day is not today";
    EXPECT_EQ(DayPage::requestedDay(cal.date(2026, 10, 20, 13, 47)), cal.date(2026, 10, 20));
}

TEST_F(DayPageTest, blockListOrderDividersAndTip) {
    const std::vector<Block> none;
    EXPECT_FALSE(DayPage::showsTip(none, true));
    const std::vector<Block> one{block({item(Activity::Kind::app, tuesday(9), tuesday(10))})};
    EXPECT_FALSE(DayPage::showsTip(one, false)) << "no project to drop on";
    EXPECT_TRUE(DayPage::showsTip(one, true));
    EXPECT_FALSE(DayPage::dividerUnder(one.front(), one)) << "the only row has no divider";
    const std::vector<Block> three{block({item(Activity::Kind::app, tuesday(9), tuesday(10))}),
                                   block({item(Activity::Kind::idle, tuesday(10), tuesday(11))}),
                                   block({item(Activity::Kind::manual, tuesday(11), tuesday(12))})};
    const auto rows = DayPage::rows(three);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.front()->id(), three.back().id()) << "newest first";
    EXPECT_EQ(rows.back()->id(), three.front().id());
    EXPECT_TRUE(DayPage::dividerUnder(*rows[0], three));
    EXPECT_TRUE(DayPage::dividerUnder(*rows[1], three));
    EXPECT_FALSE(DayPage::dividerUnder(*rows[2], three));
}

TEST_F(DayPageTest, classificationIsOfferedOnlyForEligibleBlocks) {
    Category code;
    code.id = 1;
    code.name = QStringLiteral("Code");
    const Block unclassified = block({item(Activity::Kind::app, tuesday(9), tuesday(10))});
    const Block classified = block({item(Activity::Kind::app, tuesday(9), tuesday(10), code)});
    const Block corrected = block({item(Activity::Kind::app, tuesday(9), tuesday(10)),
                                   item(Activity::Kind::app, tuesday(10), tuesday(11), std::nullopt, true)});
    const Block idle = block({item(Activity::Kind::idle, tuesday(9), tuesday(10))});
    const Block manual = block({item(Activity::Kind::manual, tuesday(9), tuesday(10))});
    const Block privateTime = block({item(Activity::Kind::privateTime, tuesday(9), tuesday(10))});
    struct Case {
        bool preference;
        bool available;
        std::vector<Block> blocks;
        bool offered;
    };
    const Case cases[] = {
        {true, true, {unclassified}, true},
        {false, true, {unclassified}, false},
        {true, false, {unclassified}, false},
        {true, true, {}, false},
        {true, true, {classified, corrected}, false},
        {true, true, {idle, manual, privateTime}, false},
        {true, true, {classified, unclassified}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DayPage::offersClassification(cases[i].preference, cases[i].available, cases[i].blocks),
                  cases[i].offered)
            << i;
}

class DayReadTest : public DayStoreTest {};

TEST_F(DayReadTest, anEmptyDayAndADayWithWork) {
    const DayRead empty = DayPage::read(ws, tuesday(12));
    EXPECT_EQ(empty.day, tuesday(0));
    EXPECT_TRUE(empty.blocks.empty());
    EXPECT_FALSE(empty.hasMaterial);
    const auto figures = DayPage::figures(empty);
    ASSERT_EQ(figures.size(), 3u);
    for (const auto& f : figures)
        EXPECT_EQ(f.value, QStringLiteral("0 min"));
    EXPECT_EQ(figures[0].label, QStringLiteral("Actif"));
    EXPECT_EQ(figures[1].accent, QStringLiteral("green"));
    EXPECT_EQ(figures[2].symbol, QStringLiteral("questionmark.folder"));

    insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9), tuesday(9, 4)));
    EXPECT_FALSE(DayPage::read(ws, tuesday(12)).hasMaterial) << "under 300 s: no summary card";
    insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9, 4), tuesday(10)));
    const DayRead day = DayPage::read(ws, tuesday(12));
    EXPECT_TRUE(day.hasMaterial);
    EXPECT_EQ(day.blocks.size(), 1u);
    EXPECT_EQ(DayPage::figures(day)[0].value, QStringLiteral("1 h 00"));
}

TEST_F(DayReadTest, aDayReadInPartShowsNoFigures) {
    insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9), tuesday(10)));
    t.db().execute(QStringLiteral("DROP TABLE assignment"));
    const DayRead day = DayPage::read(ws, tuesday(12));
    ASSERT_TRUE(day.readError);
    for (const auto& f : DayPage::figures(day))
        EXPECT_EQ(f.value, QStringLiteral("—"));
    EXPECT_TRUE(DayPage::readNotice(*day.readError).contains(*day.readError));
}

}
