#include "platform/Clock.h"
#include "settings/RuleEditing.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProgramCalendar.h"

#include "LanguageScope.h"

#include <gtest/gtest.h>

namespace {

Rule titleRule(const QString& pattern, std::optional<std::int64_t> category = 1) {
    Rule r;
    r.field = Rule::Field::title;
    r.pattern = pattern;
    r.categoryID = category;
    return r;
}

Classified item(double start, double end, const QString& title, Activity::Kind kind = Activity::Kind::app) {
    Classified c;
    c.activity.start = start;
    c.activity.end = end;
    c.activity.bundleID = QStringLiteral("org.gnome.texteditor");
    c.activity.appName = QStringLiteral("Éditeur de texte");
    c.activity.title = title;
    c.activity.kind = kind;
    return c;
}

}

TEST(RuleEditing, NewRulesOfBothPresenters) {
    const Rule fresh = RuleEditing::newRule();
    EXPECT_EQ(fresh.id, 0);
    EXPECT_EQ(fresh.field, Rule::Field::domain);
    EXPECT_TRUE(fresh.pattern.isEmpty());
    EXPECT_FALSE(fresh.categoryID || fresh.projectID || fresh.op || fresh.startMinute || fresh.endMinute);
    EXPECT_TRUE(fresh.conditions.empty() && fresh.weekdays.empty());
    const Rule forProject = RuleEditing::newProjectRule(42);
    EXPECT_EQ(forProject.field, Rule::Field::title);
    EXPECT_EQ(forProject.projectID, 42);
    EXPECT_FALSE(forProject.categoryID);
    EXPECT_EQ(RuleEditing::title(fresh), QStringLiteral("Nouvelle règle"));
    Rule stored = fresh;
    stored.id = 3;
    EXPECT_EQ(RuleEditing::title(stored), QStringLiteral("Modifier la règle"));
}

TEST(RuleEditing, SaveRule) {
    const auto with = [](Rule r, auto change) {
        change(r);
        return r;
    };
    const Rule base = titleRule(QStringLiteral("devis"));
    const struct {
        const char* name;
        Rule rule;
        bool ok;
    } cases[] = {
        {"pattern and category", base, true},
        {"empty pattern", with(base, [](Rule& r) { r.pattern.clear(); }), false},
        {"spaces and tabs", with(base, [](Rule& r) { r.pattern = QStringLiteral(" \t  "); }), false},
        {"no target", with(base, [](Rule& r) { r.categoryID.reset(); }), false},
        {"project only", with(base, [](Rule& r) { r.categoryID.reset(); r.projectID = 7; }), true},
        {"both targets", with(base, [](Rule& r) { r.projectID = 7; }), true},
        {"bad main regex", with(base, [](Rule& r) { r.op = Rule::Operator::regex; r.pattern = QStringLiteral("("); }), false},
        {"good main regex", with(base, [](Rule& r) { r.op = Rule::Operator::regex; r.pattern = QStringLiteral("^devis-\\d+"); }), true},
        {"bad condition regex", with(base, [](Rule& r) {
             r.conditions.push_back({Rule::Field::title, Rule::Operator::regex, QStringLiteral("[a")});
         }), false},
        {"bad text that is no regex", with(base, [](Rule& r) {
             r.conditions.push_back({Rule::Field::title, Rule::Operator::contains, QStringLiteral("[a")});
         }), true},
        {"empty condition", with(base, [](Rule& r) { r.conditions.push_back(RuleEditing::newCondition()); }), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleEditing::canSave(c.rule), c.ok) << c.name;
}

TEST(RuleEditing, PlaceholdersNameLinuxExamples) {
    using F = Rule::Field;
    EXPECT_EQ(RuleEditing::placeholder(F::app, Rule::Operator::is), QStringLiteral("org.gnome.Builder ou Builder"));
    EXPECT_TRUE(RuleEditing::placeholder(F::domain, std::nullopt).endsWith(QStringLiteral(" (sous-domaines inclus)")));
    EXPECT_EQ(RuleEditing::placeholder(F::title, std::nullopt), QStringLiteral("Ex. Karvel"));
    EXPECT_EQ(RuleEditing::placeholder(F::path, std::nullopt), QStringLiteral("/home/moi/Clients/Karvel/"));
    EXPECT_TRUE(RuleEditing::placeholder(F::url, std::nullopt).endsWith(QStringLiteral("/karvel")));
    for (F f : Rule::allFields())
        EXPECT_EQ(RuleEditing::placeholder(f, Rule::Operator::regex), QStringLiteral("Ex. ^devis-\\d+"));
    EXPECT_TRUE(RuleEditing::fieldUnreadHere(F::domain));
    EXPECT_TRUE(RuleEditing::fieldUnreadHere(F::url));
    EXPECT_FALSE(RuleEditing::fieldUnreadHere(F::title));
}

TEST(RuleEditing, ApplicationChoices) {
    const QHash<QString, QString> names{{QStringLiteral("org.gnome.nautilus"), QStringLiteral("fichiers")},
                                        {QStringLiteral("firefox-esr"), QStringLiteral("Firefox")},
                                        {QStringLiteral("org.kde.krita"), QStringLiteral("Krita")},
                                        {QStringLiteral("com.apple.mail"), QStringLiteral("Mail")}};
    const auto name = [&](const QString& id) { return names.value(id, id); };
    const struct {
        const char* name;
        QStringList running;
        QString pattern;
        QStringList expected;
    } cases[] = {
        {"sorted ignoring case, lower-cased",
         {QStringLiteral("org.kde.krita"), QStringLiteral("org.gnome.Nautilus"), QStringLiteral("firefox-esr")},
         QString(),
         {QStringLiteral("org.gnome.nautilus"), QStringLiteral("firefox-esr"), QStringLiteral("org.kde.krita")}},
        {"one entry per application",
         {QStringLiteral("firefox-esr"), QStringLiteral("FIREFOX-ESR"), QStringLiteral("")},
         QString(),
         {QStringLiteral("firefox-esr")}},
        {"a stored application not running is offered",
         {QStringLiteral("firefox-esr")},
         QStringLiteral("com.apple.mail"),
         {QStringLiteral("firefox-esr"), QStringLiteral("com.apple.mail")}},
        {"the pattern among the running ones once",
         {QStringLiteral("firefox-esr")},
         QStringLiteral("firefox-esr"),
         {QStringLiteral("firefox-esr")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleEditing::appChoices(c.running, c.pattern, name), c.expected) << c.name;
}

TEST(RuleEditing, TimesLabelsAndDays) {
    const QList<int>& times = RuleEditing::times();
    ASSERT_EQ(times.size(), 49);
    EXPECT_EQ(times.front(), 0);
    EXPECT_EQ(times[21], 630);
    EXPECT_EQ(times.back(), 1440);
    {
        LanguageScope french(QStringLiteral("fr"));
        const struct {
            int minutes;
            const char* label;
        } cases[] = {{0, "0 h 00"}, {540, "9 h 00"}, {570, "9 h 30"}, {630, "10 h 30"}, {1410, "23 h 30"}, {1440, "24 h"}};
        for (const auto& c : cases)
            EXPECT_EQ(RuleEditing::timeLabel(c.minutes), QString::fromUtf8(c.label)) << c.minutes;
        QStringList letters;
        QList<int> numbers;
        for (const auto& [weekday, letter] : RuleEditing::days()) {
            numbers.append(weekday);
            letters.append(letter);
        }
        EXPECT_EQ(numbers, (QList<int>{2, 3, 4, 5, 6, 7, 1}));
        EXPECT_EQ(letters.join(QString()), QStringLiteral("LMMJVSD"));
    }
    {
        LanguageScope english(QStringLiteral("en"));
        EXPECT_TRUE(RuleEditing::timeLabel(540).startsWith(QStringLiteral("9:00")));
        EXPECT_TRUE(RuleEditing::timeLabel(540).endsWith(QStringLiteral("AM")));
        EXPECT_TRUE(RuleEditing::timeLabel(1440).startsWith(QStringLiteral("12:00")));
        EXPECT_TRUE(RuleEditing::timeLabel(1440).endsWith(QStringLiteral("AM")));
    }
}

TEST(RuleEditing, WeekdaysToggle) {
    std::set<int> days;
    days = RuleEditing::toggled(days, 2);
    EXPECT_EQ(days, (std::set<int>{2}));
    days = RuleEditing::toggled(days, 1);
    EXPECT_EQ(days, (std::set<int>{1, 2}));
    days = RuleEditing::toggled(days, 2);
    EXPECT_EQ(days, (std::set<int>{1}));
}

TEST(RulePreview, MessagesComeInOrder) {
    Rule badCondition = titleRule(QStringLiteral("   "));
    badCondition.conditions.push_back({Rule::Field::title, Rule::Operator::regex, QStringLiteral("[")});
    const RulePreview::Outcome regex = RulePreview::evaluate(badCondition, {});
    EXPECT_EQ(regex.kind, RulePreview::Outcome::Kind::regexProblem);
    EXPECT_EQ(regex.text, QStringLiteral("Expression régulière invalide\u202f: vérifiez les parenthèses, crochets et "
                                         "barres obliques inverses."));
    Rule spaces = titleRule(QStringLiteral(" \t "));
    spaces.conditions.push_back({Rule::Field::title, Rule::Operator::contains, QStringLiteral("devis")});
    const RulePreview::Outcome need = RulePreview::evaluate(spaces, {});
    EXPECT_EQ(need.kind, RulePreview::Outcome::Kind::needPattern);
    EXPECT_EQ(need.text, QStringLiteral("Saisissez un motif pour voir ce que la règle classerait."));
}

TEST(RulePreview, CountsWhatTheRuleMatches) {
    const ProgramCalendar cal = Format::calendar();
    const double day = cal.date(2026, 3, 10);  // a Tuesday
    const auto at = [&](int h, int m) { return cal.atTime(day, h, m); };
    const std::vector<Classified> items = {
        item(at(8, 50), at(10, 0), QStringLiteral("Devis Karvel")),
        item(at(11, 50), at(13, 0), QStringLiteral("devis Lumen")),
        item(at(14, 0), at(14, 0) + 45, QStringLiteral("DEVIS court")),
        item(at(15, 0), at(16, 0), QStringLiteral("devis pendant l'inactivité"), Activity::Kind::idle),
        item(at(16, 0), at(17, 0), QStringLiteral("Facture")),
    };
    const struct {
        const char* name;
        Rule rule;
        double seconds;
        int count;
        const char* sentence;
    } cases[] = {
        {"every devis, idle skipped", titleRule(QStringLiteral(" Devis ")), 70 * 60 + 70 * 60 + 45, 3,
         "Cette règle classe 2 h 20 sur les 30 derniers jours (3 activités)."},
        {"nothing", titleRule(QStringLiteral("rien")), 0, 0,
         "Cette règle classe 0 min sur les 30 derniers jours (0 activité)."},
        {"one short", titleRule(QStringLiteral("court")), 45, 1,
         "Cette règle classe < 1 min sur les 30 derniers jours (1 activité)."},
    };
    for (const auto& c : cases) {
        const RulePreview::Outcome o = RulePreview::evaluate(c.rule, items);
        EXPECT_EQ(o.kind, RulePreview::Outcome::Kind::result) << c.name;
        EXPECT_DOUBLE_EQ(o.seconds, c.seconds) << c.name;
        EXPECT_EQ(o.count, c.count) << c.name;
        EXPECT_EQ(o.text, QString::fromUtf8(c.sentence)) << c.name;
    }

    // The window tests each item's start: 08:50 is out, 11:50 in with all its 70 minutes.
    Rule morning = titleRule(QStringLiteral("devis"));
    morning.startMinute = 540;
    morning.endMinute = 720;
    RulePreview::Outcome o = RulePreview::evaluate(morning, items);
    EXPECT_EQ(o.count, 1);
    EXPECT_DOUBLE_EQ(o.seconds, 70 * 60);
    // Equal bounds and empty conditions are dropped as saving drops them.
    morning.endMinute = 540;
    morning.conditions.push_back(RuleEditing::newCondition());
    EXPECT_EQ(RulePreview::evaluate(morning, items).count, 3);
    // Weekdays: the items start on a Tuesday (3).
    Rule monday = titleRule(QStringLiteral("devis"));
    monday.weekdays = {2};
    EXPECT_EQ(RulePreview::evaluate(monday, items).count, 0);
    monday.weekdays = {2, 3};
    EXPECT_EQ(RulePreview::evaluate(monday, items).count, 3);
    // Extra conditions narrow.
    Rule lumen = titleRule(QStringLiteral("devis"));
    lumen.conditions.push_back({Rule::Field::title, Rule::Operator::endsWith, QStringLiteral(" LUMEN")});
    EXPECT_EQ(RulePreview::evaluate(lumen, items).count, 1);
}

TEST(RulePreview, SpanIsThirtyCalendarDaysBack) {
    const ProgramCalendar cal = Format::calendar();
    const double now = cal.date(2026, 4, 15, 9, 0);
    const auto [from, to] = RulePreview::span(now);
    EXPECT_DOUBLE_EQ(to, now);
    EXPECT_EQ(cal.day(from), QDate(2026, 3, 16));
    EXPECT_EQ(cal.hour(from), 9);
    EXPECT_EQ(cal.minute(from), 0);
}
