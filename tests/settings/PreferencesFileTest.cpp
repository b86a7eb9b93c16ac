#include "FreshSettings.h"

#include "capture/ActivityTracker.h"
#include "platform/Settings.h"
#include "settings/Preferences.h"
#include "storage/ProgramCalendar.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every kind of value a preference holds, written by the program's own writers
// and read back from the file's bytes by the readers every component uses.
TEST(PreferencesFile, EveryKindOfValueSurvivesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvalie.ini"));
    const QStringList several{QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("firefox-esr"),
                              QStringLiteral("org.gnome.Nautilus")};
    const QString accents = QStringLiteral("Médecin, « privé » ; œuvre à Zürich");
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1790000000, QTimeZone::utc());
    {
        Settings s(path);
        s.setList(QStringLiteral("excludedApps"), {QStringLiteral("org.keepassxc.KeePassXC")});
        s.setList(QStringLiteral("excludedDomains"), {});
        s.setList(QStringLiteral("excludedKeywords"), several);
        s.setList(QStringLiteral("enabledBrowsers"), {accents});
        s.setList(QStringLiteral("commaInside"), {QStringLiteral("a, b")});
        Preferences::setWorkDays(s, {});
        s.setIntList(QStringLiteral("oneDay"), {7});
        s.setIntList(QStringLiteral("days"), {2, 4, 6});
        s.setValue(QStringLiteral("idleSeconds"), 600.0);
        s.setValue(QStringLiteral("mcpPort"), 8473);
        s.setValue(QStringLiteral("awayPromptMinutes"), 0);
        s.setValue(QStringLiteral("workHoursEnabled"), true);
        s.setValue(QStringLiteral("callPrompt"), false);
        s.setValue(QStringLiteral("activeProjectNote"), accents);
        s.setValue(QStringLiteral("currency"), QStringLiteral("CHF"));
        s.setDate(QStringLiteral("pausedUntil"), when);
        s.sync();
    }
    FreshSettings r(path);
    ASSERT_TRUE(r.isValid());

    EXPECT_EQ(r->list(QStringLiteral("excludedApps")), QStringList{QStringLiteral("org.keepassxc.KeePassXC")});
    EXPECT_EQ(r->list(QStringLiteral("excludedDomains")), QStringList{}) << "an empty list is not an absent one";
    EXPECT_EQ(r->list(QStringLiteral("excludedKeywords")), several);
    EXPECT_EQ(r->stringList(QStringLiteral("enabledBrowsers")), QStringList{accents});
    EXPECT_EQ(r->stringList(QStringLiteral("commaInside")), QStringList{QStringLiteral("a, b")});
    EXPECT_EQ(r->list(QStringLiteral("neverWritten")), std::nullopt);
    EXPECT_EQ(Preferences::workDays(*r), QSet<int>()) << "no working day stays no working day";
    EXPECT_EQ(r->intList(QStringLiteral("oneDay")), QList<int>{7});
    EXPECT_EQ(r->intList(QStringLiteral("days")), (QList<int>{2, 4, 6}));
    EXPECT_EQ(r->doubleValue(QStringLiteral("idleSeconds"), 0), 600.0);
    EXPECT_EQ(r->intValue(QStringLiteral("mcpPort"), 0), 8473);
    EXPECT_EQ(r->intValue(QStringLiteral("awayPromptMinutes"), 10), 0);
    EXPECT_TRUE(r->boolValue(QStringLiteral("workHoursEnabled"), false));
    EXPECT_FALSE(r->boolValue(QStringLiteral("callPrompt"), true));
    EXPECT_EQ(r->stringValue(QStringLiteral("activeProjectNote")), accents);
    EXPECT_EQ(r->stringValue(QStringLiteral("currency")), QStringLiteral("CHF"));
    EXPECT_EQ(r->date(QStringLiteral("pausedUntil")), when);
}

// With working hours on and no day chosen, the recorder records nothing after a
// restart, as the card warned.
TEST(PreferencesFile, NoWorkingDayKeepsTheRecorderStillAfterARestart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvalie.ini"));
    {
        Settings s(path);
        s.setValue(QStringLiteral("workHoursEnabled"), true);
        Preferences::setWorkDays(s, {});
        s.sync();
    }
    FreshSettings r(path);
    ASSERT_TRUE(r.isValid());
    const ProgramCalendar calendar = ProgramCalendar::french();
    // Monday 12 October 2026, 10:30.
    EXPECT_FALSE(ActivityTracker::isWithinWorkHours(calendar.date(2026, 10, 12, 10, 30), *r, calendar));
}

}
