#include "app/ui/Appearance.h"
#include "app/ui/Palette.h"
#include "app/ui/Theme.h"
#include "platform/Settings.h"
#include "platform/fake/FakeSystemAppearance.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

struct Named {
    const char* name;
    const Accent* expected;
};

TEST(Palette, NamedFindsExactNamesAndFallsBackToLavender) {
    const Named cases[] = {
        {"vospel", &Palette::vospel}, {"lavender", &Palette::lavender}, {"teal", &Palette::teal},
        {"yellow", &Palette::yellow}, {"green", &Palette::green},       {"peach", &Palette::peach},
        {"Vospel", &Palette::lavender}, {" teal", &Palette::lavender},  {"teal ", &Palette::lavender},
        {"", &Palette::lavender},       {"rouge", &Palette::lavender},
    };
    for (const Named& c : cases)
        EXPECT_EQ(Palette::named(QString::fromUtf8(c.name)), *c.expected) << c.name;
}

TEST(Palette, NamesAndAccentsShareOneOrder) {
    EXPECT_EQ(Palette::names(), (QStringList{"vospel", "lavender", "teal", "yellow", "green", "peach"}));
    ASSERT_EQ(Palette::all().size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Palette::named(Palette::names()[i]), Palette::all()[i]);
}

struct Hashed {
    QString text;
    int index;
    const char* why;
};

TEST(Palette, ForNameHashesUnicodeScalars) {
    const Hashed cases[] = {
        {QString(), 5, "empty text keeps 5381"},
        {QStringLiteral("a"), 4, "one letter"},
        {QStringLiteral("abc"), 3, "h = 193485963"},
        {QString(20, QLatin1Char('x')), 5, "wraps past 2^32"},
        {QString(QChar(0x00E9)), 2, "precomposed e acute"},
        {QStringLiteral("e") + QChar(0x0301), 1, "e with a combining accent"},
        {QString::fromUcs4(U"\U0001F600"), 1, "one scalar outside the BMP, not two UTF-16 units"},
    };
    for (const Hashed& c : cases) {
        EXPECT_EQ(Palette::colorIndex(c.text), c.index) << c.why;
        EXPECT_EQ(Palette::forName(c.text), Palette::all()[c.index]) << c.why;
    }
    EXPECT_EQ(Palette::forName(QStringLiteral("abc")), Palette::yellow);
    EXPECT_EQ(Palette::forName(QString()), Palette::peach);
}

TEST(Palette, AccentsCompareAndHashByBothColours) {
    EXPECT_EQ(Palette::teal, (Accent{{0x3F95A3, 0x6FC6D2}, {0xD9EEF1, 0x1D383D}}));
    EXPECT_NE(Palette::teal, (Accent{{0x3F95A3, 0x6FC6D2}, {0xD9EEF1, 0x1D383E}}));
    EXPECT_EQ(qHash(Palette::teal), qHash(Accent{{0x3F95A3, 0x6FC6D2}, {0xD9EEF1, 0x1D383D}}));
}

struct Variant {
    const char* what;
    AdaptiveColor color;
    const char* light;
    const char* dark;
};

TEST(Theme, EveryColourResolvesToItsVariant) {
    const Variant cases[] = {
        {"vospel strong", Palette::vospel.strong, "#d9466f", "#f2849f"},
        {"vospel soft", Palette::vospel.soft, "#fce4ea", "#40202a"},
        {"lavender strong", Palette::lavender.strong, "#8b6fe0", "#b7a2f7"},
        {"lavender soft", Palette::lavender.soft, "#eee8fc", "#2d2645"},
        {"teal strong", Palette::teal.strong, "#3f95a3", "#6fc6d2"},
        {"teal soft", Palette::teal.soft, "#d9eef1", "#1d383d"},
        {"yellow strong", Palette::yellow.strong, "#d39a2e", "#f2c46b"},
        {"yellow soft", Palette::yellow.soft, "#fbf0d5", "#3a3020"},
        {"green strong", Palette::green.strong, "#5c9e45", "#8ecd76"},
        {"green soft", Palette::green.soft, "#e1f1d9", "#22361c"},
        {"peach strong", Palette::peach.strong, "#e07a4f", "#f4a27e"},
        {"peach soft", Palette::peach.soft, "#fce6da", "#3e261c"},
        {"window", Theme::window, "#f7f5f6", "#141315"},
        {"sidebar", Theme::sidebar, "#fcfbfb", "#1a191c"},
        {"card", Theme::card, "#ffffff", "#201f23"},
        {"border", Theme::border, "#ece7e9", "#2f2d33"},
        {"subtle", Theme::subtle, "#f3f0f1", "#2a282e"},
        {"timeline track", Theme::adaptive(0xFFFFFF, 0x1A191C), "#ffffff", "#1a191c"},
    };
    for (const Variant& c : cases) {
        EXPECT_EQ(c.color.resolve(false).name(), QLatin1String(c.light)) << c.what;
        EXPECT_EQ(c.color.resolve(true).name(), QLatin1String(c.dark)) << c.what;
        EXPECT_EQ(c.color.resolve(true).alpha(), 255) << c.what;
    }
}

TEST(Theme, GradientRunsCornerToCorner) {
    const QLinearGradient g = Theme::vospelGradient(QRectF(10, 20, 100, 40));
    EXPECT_EQ(g.start(), QPointF(10, 20));
    EXPECT_EQ(g.finalStop(), QPointF(110, 60));
    ASSERT_EQ(g.stops().size(), 2);
    EXPECT_EQ(g.stops().first().second.name(), QLatin1String("#f0607e"));
    EXPECT_EQ(g.stops().last().second.name(), QLatin1String("#b8264d"));
}

TEST(AppAppearance, OnlyTheThreeRawValuesParse) {
    EXPECT_EQ(AppAppearances::fromRaw(QStringLiteral("system")), AppAppearance::system);
    EXPECT_EQ(AppAppearances::fromRaw(QStringLiteral("light")), AppAppearance::light);
    EXPECT_EQ(AppAppearances::fromRaw(QStringLiteral("dark")), AppAppearance::dark);
    EXPECT_FALSE(AppAppearances::fromRaw(QStringLiteral("Dark")));
    EXPECT_FALSE(AppAppearances::fromRaw(QString()));
    for (AppAppearance a : AppAppearances::all())
        EXPECT_EQ(AppAppearances::fromRaw(AppAppearances::rawValue(a)), a);
}

// The shared appearance, over a desktop the test controls, back to light afterwards.
class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeSystemAppearance>(false);
        desktop = fake.get();
        Appearance::instance().setSystemSource(std::move(fake));
        Appearance::instance().apply(AppAppearance::system);
    }
    void TearDown() override {
        Appearance::instance().apply(AppAppearance::system);
        desktop->setDark(false);
    }
    FakeSystemAppearance* desktop = nullptr;
    TemporarySettings settings;
};

TEST_F(AppearanceTest, SystemFollowsTheDesktopAndForcedValuesWin) {
    Appearance& a = Appearance::instance();
    int changed = 0;
    // Disconnected with the test's end: the appearance outlives it.
    QObject receiver;
    QObject::connect(&a, &Appearance::changed, &receiver, [&] { ++changed; });
    EXPECT_FALSE(a.isDark());
    desktop->setDark(true);
    EXPECT_TRUE(a.isDark());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Palette::teal.strong.color().name(), QLatin1String("#6fc6d2"));

    a.apply(AppAppearance::light);
    EXPECT_FALSE(a.isDark());
    EXPECT_EQ(Theme::window.color().name(), QLatin1String("#f7f5f6"));
    desktop->setDark(false);
    desktop->setDark(true);
    EXPECT_FALSE(a.isDark()) << "a forced appearance ignores the desktop";

    a.apply(AppAppearance::dark);
    EXPECT_TRUE(a.isDark());
    EXPECT_EQ(Theme::card.color().name(), QLatin1String("#201f23"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name(), QLatin1String("#141315"))
        << "standard widgets follow through the application palette";
    a.apply(AppAppearance::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name(), QLatin1String("#f7f5f6"));
}

TEST_F(AppearanceTest, PreferenceIsReadAndWritten) {
    Settings& s = Settings::standard();
    EXPECT_EQ(Appearance::stored(), AppAppearance::system) << "absent key";
    s.setValue(QStringLiteral("appearance"), QStringLiteral("Dark"));
    EXPECT_EQ(Appearance::stored(), AppAppearance::system) << "unknown text";
    s.setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
    Appearance::instance().applyStored();
    EXPECT_TRUE(Appearance::instance().isDark());

    Appearance::instance().choose(AppAppearance::light);
    EXPECT_EQ(s.stringValue(QStringLiteral("appearance")), QLatin1String("light"));
    EXPECT_FALSE(Appearance::instance().isDark());
}

}
