#include "FreshSettings.h"
#include "platform/Settings.h"
#include "settings/Preferences.h"
#include "storage/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Preferences::Card;

TEST(SettingsGroups, CardsOfEachGroupInPageOrder) {
    const struct {
        const char* group;
        std::vector<Card> cards;
    } cases[] = {
        {"tracking", {Card::permissions, Card::tracking, Card::work, Card::calendar, Card::capture, Card::neverTrack}},
        {"classification", {Card::categories, Card::rules, Card::ai}},
        {"notifications", {Card::notifications}},
        {"data", {Card::backups, Card::sync, Card::data, Card::recordedData}},
        {"application", {Card::general, Card::updates}},
        {"advanced", {Card::agent}},
        {"foo", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Preferences::cardsFor(QString::fromUtf8(c.group)), c.cards) << c.group;
}

TEST(IdleDelay, NothingAboveZeroMeansFiveMinutes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double stored, used;
    } cases[] = {{0, 300}, {-5, 300}, {nan, 300}, {120, 120}, {450, 450}, {900, 900}, {0.5, 0.5}};
    for (const auto& c : cases)
        EXPECT_EQ(Preferences::idleSeconds(c.stored), c.used) << c.stored;
}

TEST(IdleDelay, ReadsTheKeyWithTheSameRule) {
    TemporarySettings temp;
    EXPECT_EQ(Preferences::idleSeconds(temp.settings()), 300);
    temp.settings().setValue(QStringLiteral("idleSeconds"), -1.0);
    EXPECT_EQ(Preferences::idleSeconds(temp.settings()), 300);
    temp.settings().setValue(QStringLiteral("idleSeconds"), 120.0);
    EXPECT_EQ(Preferences::idleSeconds(temp.settings()), 120);
    EXPECT_EQ(Preferences::idleChoices(), (QList<double>{120, 300, 600, 900}));
}

TEST(WorkRhythm, BreakChoicesKeepTheStoredOneWhileSet) {
    const struct {
        int current;
        QList<int> choices;
    } cases[] = {
        {0, {30, 45, 60, 90}},
        {60, {30, 45, 60, 90}},
        {20, {20, 30, 45, 60, 90}},
        {120, {30, 45, 60, 90, 120}},
        {50, {30, 45, 50, 60, 90}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Preferences::breakChoices(c.current), c.choices) << c.current;
}

TEST(WorkRhythm, FixedListsAndHours) {
    EXPECT_EQ(Preferences::awayChoices(), (QList<int>{0, 5, 10, 15, 30}));
    EXPECT_EQ(Preferences::workStartHours().front(), 5);
    EXPECT_EQ(Preferences::workStartHours().back(), 12);
    EXPECT_EQ(Preferences::workStartHours().size(), 8);
    EXPECT_EQ(Preferences::workEndHours().front(), 14);
    EXPECT_EQ(Preferences::workEndHours().back(), 23);
    EXPECT_EQ(Preferences::workEndHours().size(), 10);
}

TEST(Weekdays, SundayIsOneAndMondayComesFirst) {
    EXPECT_EQ(Preferences::weekdaysShown(), (QList<int>{2, 3, 4, 5, 6, 7, 1}));
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(Preferences::fromQtDayOfWeek(Preferences::toQtDayOfWeek(day)), day);
    EXPECT_EQ(Preferences::toQtDayOfWeek(1), int(Qt::Sunday));
    EXPECT_EQ(Preferences::toQtDayOfWeek(2), int(Qt::Monday));
    EXPECT_EQ(Preferences::toQtDayOfWeek(7), int(Qt::Saturday));
}

TEST(Weekdays, LettersFollowTheLocale) {
    QStringList french, english;
    for (int day : Preferences::weekdaysShown()) {
        french << Preferences::weekdayLetter(day, QLocale(QLocale::French, QLocale::France));
        english << Preferences::weekdayLetter(day, QLocale(QLocale::English, QLocale::UnitedStates));
    }
    EXPECT_EQ(french.join(QString()), QStringLiteral("LMMJVSD"));
    EXPECT_EQ(english.join(QString()), QStringLiteral("MTWTFSS"));
}

// Whatever form the days were stored in (by this program, an older one, or a
// hand-edited file), the card and the recorder read the same days.
TEST(Weekdays, StoredDaysOrMondayToFriday) {
    const QSet<int> weekdays{2, 3, 4, 5, 6};
    const struct {
        const char* name;
        QVariant stored;
        QSet<int> days;
    } cases[] = {
        {"a word", QVariant(QStringLiteral("lundi")), weekdays},
        {"one number", QVariant(3), {3}},
        {"one number as text", QVariant(QStringLiteral("7")), {7}},
        {"numbers", QVariant(QVariantList{1, 7}), {1, 7}},
        {"empty list", QVariant(QVariantList{}), {}},
        {"no value", QVariant(), {}},
        {"a word inside", QVariant(QVariantList{2, QStringLiteral("x")}), weekdays},
        {"a fraction", QVariant(QVariantList{2.5}), weekdays},
        {"texts", QVariant(QStringList{QStringLiteral("2"), QStringLiteral("4")}), {2, 4}},
    };
    for (const auto& c : cases) {
        TemporarySettings temp;
        temp.settings().setValue(QStringLiteral("workDays"), c.stored);
        EXPECT_EQ(Preferences::workDays(temp.settings()), c.days) << c.name;
    }
    TemporarySettings absent;
    EXPECT_EQ(Preferences::workDays(absent.settings()), weekdays);
}

TEST(Weekdays, StoredListSurvivesTheSettingsFile) {
    for (const QSet<int>& days : {QSet<int>{1, 4, 7}, QSet<int>{6}, QSet<int>{}}) {
        TemporarySettings temp;
        Preferences::setWorkDays(temp.settings(), days);
        temp.settings().sync();
        FreshSettings reread(temp.path());
        ASSERT_TRUE(reread.isValid());
        EXPECT_EQ(Preferences::workDays(*reread), days);
    }
}

TEST(Currency, LabelNamesTheCurrencyInTheLocale) {
    // Every offered currency is named in both languages, whatever the English region.
    const struct {
        QLocale locale;
        const char* labels[5];  // in the order of Format::currencies()
    } cases[] = {
        {QLocale(QLocale::French, QLocale::France),
         {"EUR (euro)", "USD (dollar des États-Unis)", "GBP (livre sterling)", "CHF (franc suisse)",
          "CAD (dollar canadien)"}},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {"EUR (Euro)", "USD (US Dollar)", "GBP (British Pound)", "CHF (Swiss Franc)", "CAD (Canadian Dollar)"}},
        {QLocale(QLocale::English, QLocale::UnitedKingdom),
         {"EUR (Euro)", "USD (US Dollar)", "GBP (British Pound)", "CHF (Swiss Franc)", "CAD (Canadian Dollar)"}},
    };
    ASSERT_EQ(Format::currencies().size(), 5);
    for (const auto& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Preferences::currencyLabel(Format::currencies()[i], c.locale).toStdString(), c.labels[i])
                << c.locale.name().toStdString();
    // A stored code outside the offered ones is named by itself.
    EXPECT_EQ(Preferences::currencyLabel(QStringLiteral("XYZ"), QLocale(QLocale::French, QLocale::France)),
              QStringLiteral("XYZ (XYZ)"));
}
