#include "Fixtures.h"
#include "classification/RegexCache.h"

#include <gtest/gtest.h>

using F = Rule::Field;
using Op = Rule::Operator;

namespace {

struct ScoreCase {
    const char* name;
    Rule rule;
    Activity activity;
    std::optional<std::int64_t> score;
};

Activity withPath(const QString& path) {
    Activity a = app(QStringLiteral("com.apple.iWork.Pages"), QStringLiteral("Pages"), tuesday(10), tuesday(11));
    a.path = path;
    return a;
}

Activity withURL(const QString& url) {
    Activity a = app(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), tuesday(10), tuesday(11));
    a.url = url;
    return a;
}

class RuleScores : public ::testing::TestWithParam<ScoreCase> {
protected:
    PinnedZone zone;
};

TEST_P(RuleScores, scoreOrNoMatch) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(c.rule.specificity(c.activity), c.score) << c.name;
}

const Activity xcode = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), 0, 0,
                           QStringLiteral("Réunion Karvel — Devis 42"));
Activity site(const QString& domain) {
    return app(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"), 0, 0, std::nullopt, domain);
}

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Fields, RuleScores,
    ::testing::Values(
        // Automatic comparisons.
        ScoreCase{"app automatic, bundle id any case", rule(F::app, QStringLiteral("com.apple.dt.xcode")), xcode, 200},
        ScoreCase{"app automatic never the name", rule(F::app, QStringLiteral("xcode")), xcode, std::nullopt},
        ScoreCase{"app contains also the name", rule(F::app, QStringLiteral("xcode"), Op::contains), xcode, 200},
        ScoreCase{"app is the name", rule(F::app, QStringLiteral("xcode"), Op::is), xcode, 200},
        ScoreCase{"domain exact", rule(F::domain, QStringLiteral("example.com")), site(QStringLiteral("example.com")),
                  400 + 11},
        ScoreCase{"domain sub-domain", rule(F::domain, QStringLiteral("example.com")),
                  site(QStringLiteral("api.example.com")), 300 + 11},
        ScoreCase{"domain merely ending alike", rule(F::domain, QStringLiteral("example.com")),
                  site(QStringLiteral("notexample.com")), std::nullopt},
        ScoreCase{"domain is", rule(F::domain, QStringLiteral("example.com"), Op::is),
                  site(QStringLiteral("example.com")), 411},
        ScoreCase{"domain endsWith", rule(F::domain, QStringLiteral("example.com"), Op::endsWith),
                  site(QStringLiteral("notexample.com")), 311},
        ScoreCase{"domain missing", rule(F::domain, QStringLiteral("example.com")), xcode, std::nullopt},
        ScoreCase{"title automatic ignores case", rule(F::title, QStringLiteral("karvel")), xcode, 106},
        ScoreCase{"title automatic keeps diacritics", rule(F::title, QStringLiteral("reunion")), xcode, std::nullopt},
        ScoreCase{"title contains folds diacritics", rule(F::title, QStringLiteral("reunion"), Op::contains), xcode,
                  107},
        ScoreCase{"title empty pattern", rule(F::title, QString()), xcode, std::nullopt},
        ScoreCase{"title pattern counts characters", rule(F::title, QStringLiteral("réunion")), xcode, 107},
        ScoreCase{"path inside folder", rule(F::path, QStringLiteral("clients/acme")),
                  withPath(QStringLiteral("/Users/x/Clients/Acme/site")), 250 + 12},
        ScoreCase{"path beginning", rule(F::path, QStringLiteral("clients/acme")),
                  withPath(QStringLiteral("clients/acme/a.txt")), 262},
        ScoreCase{"path other folder", rule(F::path, QStringLiteral("clients/acme")),
                  withPath(QStringLiteral("/users/x/myclients/acme")), std::nullopt},
        ScoreCase{"path operator", rule(F::path, QStringLiteral("/users/x/"), Op::startsWith),
                  withPath(QStringLiteral("/Users/X/a")), 259},
        ScoreCase{"url automatic", rule(F::url, QStringLiteral("github.com/karvel")),
                  withURL(QStringLiteral("https://GitHub.com/Karvel/site")), 350 + 17},
        ScoreCase{"url contains", rule(F::url, QStringLiteral("karvel"), Op::contains),
                  withURL(QStringLiteral("https://github.com/karvel")), 356},
        ScoreCase{"regex anywhere, case ignored", rule(F::title, QStringLiteral("devis\\s+\\d+$"), Op::regex), xcode,
                  100 + 12},
        ScoreCase{"regex anchored", rule(F::title, QStringLiteral("^devis"), Op::regex), xcode, std::nullopt},
        ScoreCase{"operator with empty pattern", rule(F::title, QString(), Op::contains), xcode, std::nullopt}));

TEST(RuleMatching, foldsCaseAndDiacriticsWithoutLocale) {
    EXPECT_EQ(Rule::fold(QStringLiteral("Réunion")), Rule::fold(QStringLiteral("REUNION")));
    EXPECT_EQ(Rule::fold(QStringLiteral("Ça")), QStringLiteral("ca"));
    EXPECT_TRUE(Rule::matches({QStringLiteral("Réunion Karvel — Devis 42")}, Op::startsWith, QStringLiteral("réunion")));
    EXPECT_TRUE(Rule::matches({QStringLiteral("Réunion Karvel — Devis 42")}, Op::endsWith, QStringLiteral("DEVIS 42")));
    EXPECT_TRUE(Rule::matches({QStringLiteral("Réunion Karvel — Devis 42")}, Op::is,
                              QStringLiteral("reunion karvel — devis 42")));
    EXPECT_FALSE(Rule::matches({QStringLiteral("Réunion Karvel — Devis 42")}, Op::is, QStringLiteral("reunion karvel")));
    // A pattern of marks alone folds to nothing and matches nothing.
    EXPECT_FALSE(Rule::matches({QStringLiteral("abc")}, Op::contains, QStringLiteral("\u0301")));
    EXPECT_FALSE(Rule::matches({}, Op::contains, QStringLiteral("a")));
}

TEST(RuleMatching, conditionsMustAllHoldAndAddTwenty) {
    Rule r = rule(F::domain, QStringLiteral("github.com"), Op::endsWith);
    r.conditions = {{F::title, Op::contains, QStringLiteral("karvel")}};
    const Activity hit = app(QStringLiteral("company.thebrowser.browser"), QStringLiteral("Arc"), 0, 0,
                             QStringLiteral("PR #12 · karvel/site"), QStringLiteral("github.com"));
    Activity miss = hit;
    miss.title = QStringLiteral("PR #13 · vardel/app");
    EXPECT_EQ(r.specificity(hit), 300 + 10 + 20);
    EXPECT_EQ(r.specificity(miss), std::nullopt);
    r.conditions.push_back({F::url, Op::contains, QString()});
    EXPECT_EQ(r.specificity(hit), std::nullopt) << "an empty condition never holds";
}

struct WindowCase {
    const char* name;
    int hour, minute;
    bool inside;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class RuleWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    PinnedZone zone;
};

TEST_P(RuleWindow, overnightWindowTestsTheStartOnly) {
    Rule r = rule(F::app, QStringLiteral("com.apple.dt.xcode"));
    r.startMinute = 22 * 60;
    r.endMinute = 6 * 60;
    const WindowCase& c = GetParam();
    Activity a = xcode;
    a.start = tuesday(c.hour, c.minute);
    a.end = a.start + 3600;
    EXPECT_EQ(r.specificity(a), c.inside ? std::optional<std::int64_t>(215) : std::nullopt) << c.name;
}

INSTANTIATE_TEST_SUITE_P(AcrossMidnight, RuleWindow,
                         ::testing::Values(WindowCase{"23:30", 23, 30, true}, WindowCase{"05:59", 5, 59, true},
                                           WindowCase{"06:00", 6, 0, false},
                                           WindowCase{"21:50 running past 22:00", 21, 50, false},
                                           WindowCase{"22:00", 22, 0, true}));

TEST(RuleWindowBounds, equalBoundsHoldNothingAndWindowIsHalfOpen) {
    PinnedZone zone;
    EXPECT_TRUE(Rule::isWithin(tuesday(9), 540, 720));
    EXPECT_FALSE(Rule::isWithin(tuesday(12), 540, 720));
    EXPECT_FALSE(Rule::isWithin(tuesday(9), 540, 540));
    EXPECT_TRUE(Rule::isWithin(tuesday(1), 1320, 120));
    EXPECT_FALSE(Rule::isWithin(tuesday(12), 1320, 120));
}

TEST(RuleWeekdays, sundayIsOneAndBothWindowAndDaysCount) {
    PinnedZone zone;
    const ProgramCalendar cal = parisCalendar();
    EXPECT_EQ(Rule::weekday(tuesday(10)), 3);
    EXPECT_EQ(Rule::weekday(cal.date(2026, 10, 25, 10)), 1);
    EXPECT_EQ(Rule::weekday(cal.date(2026, 10, 24, 23, 59)), 7);

    Rule r = rule(F::app, QStringLiteral("com.apple.dt.xcode"));
    r.weekdays = {2, 3, 4, 5, 6};
    Activity a = xcode;
    a.start = cal.date(2026, 10, 24, 10);  // Saturday
    EXPECT_EQ(r.specificity(a), std::nullopt);
    a.start = cal.date(2026, 10, 25, 10);  // Sunday
    EXPECT_EQ(r.specificity(a), std::nullopt);
    a.start = tuesday(10);
    EXPECT_EQ(r.specificity(a), 215);
    r.startMinute = 540;
    r.endMinute = 720;
    EXPECT_EQ(r.specificity(a), 230);
    a.start = tuesday(14);
    EXPECT_EQ(r.specificity(a), std::nullopt);
}

TEST(RuleRegex, badPatternIsCompiledOnceAndNeverMatches) {
    const QString bad = QStringLiteral("([unique-bad-pattern");
    const int before = RegexCache::shared().compilations();
    const Rule r = rule(F::title, bad, Op::regex);
    EXPECT_EQ(r.specificity(xcode), std::nullopt);
    EXPECT_EQ(r.specificity(xcode), std::nullopt);
    EXPECT_FALSE(RegexCache::shared().expression(bad).has_value());
    EXPECT_EQ(RegexCache::shared().compilations(), before + 1);
    EXPECT_TRUE(r.regexProblem().has_value());
}

TEST(RuleRegex, frenchWordsAndFullCaseFolding) {
    struct Case {
        const char* pattern;
        Op op;
        const char* title;
        bool matches;
    };
    const Case cases[] = {
        {"\\bcafé\\b", Op::regex, "Réunion au café", true},
        {"\\bcafé\\b", Op::regex, "Réunion au cafés", false},
        {"^\\w+ \\w+$", Op::regex, "Élodie Dupré", true},
        {"^\\w+$", Op::regex, "Élodie Dupré", false},
        {"\\d+ €", Op::regex, "Facture ٣ €", true},
        {"ÉLODIE", Op::regex, "élodie", true},
        {"strasse", Op::contains, "Hauptstraße 12", true},
        {"hauptstraße", Op::is, "HAUPTSTRASSE", true},
        {"ﬁchier", Op::startsWith, "Fichier client", true},
        {"réunion", Op::contains, "REUNION du lundi", true},
        {"strasse", Op::contains, "Hauptstrase", false},
    };
    for (const Case& c : cases) {
        const Rule r = rule(F::title, QString::fromUtf8(c.pattern), c.op);
        Activity a = xcode;
        a.title = QString::fromUtf8(c.title);
        EXPECT_EQ(r.specificity(a).has_value(), c.matches) << c.pattern << " / " << c.title;
        EXPECT_FALSE(r.regexProblem().has_value()) << c.pattern;
    }
    EXPECT_EQ(Rule::fullCaseFold(QStringLiteral("Straße")), QStringLiteral("strasse"));
    EXPECT_EQ(Rule::fullCaseFold(QString()), QString());
}

TEST(RuleRegex, runawayPatternGivesUpInsteadOfFreezing) {
    // Catastrophic backtracking on a long value: the bound on matching work stops it.
    const Rule r = rule(F::title, QStringLiteral("^(a+)+$"), Op::regex);
    Activity a = xcode;
    a.title = QString(40, QLatin1Char('a')) + QLatin1Char('!');
    EXPECT_EQ(r.specificity(a), std::nullopt);
    a.title = QStringLiteral("aaaa");
    EXPECT_EQ(r.specificity(a), 107);
}

TEST(RuleRegex, problemsOfPatternAndConditions) {
    Rule r = rule(F::title, QStringLiteral("devis"), Op::contains);
    EXPECT_FALSE(r.regexProblem());
    r.conditions = {{F::title, Op::regex, QStringLiteral("(")}};
    ASSERT_TRUE(r.regexProblem());
    EXPECT_EQ(*r.regexProblem(), QStringLiteral("Expression régulière invalide : vérifiez les parenthèses, crochets et "
                                                "barres obliques inverses."));
    EXPECT_TRUE(rule(F::title, QStringLiteral("(a"), Op::regex).regexProblem());
    EXPECT_FALSE(rule(F::title, QStringLiteral("(a"), Op::contains).regexProblem());
}

TEST(RuleNormalization, trimsLowersDropsAndClears) {
    Rule r = rule(F::title, QStringLiteral(" \tDevis\u00A0"));
    EXPECT_EQ(r.normalized().pattern, QStringLiteral("devis"));
    r.op = Op::regex;
    r.pattern = QStringLiteral("  Devis\\s+\\d+$ ");
    EXPECT_EQ(r.normalized().pattern, QStringLiteral("Devis\\s+\\d+$"));
    r.op = std::nullopt;
    r.pattern = QStringLiteral("Devis\n");
    EXPECT_EQ(r.normalized().pattern, QStringLiteral("devis\n")) << "line breaks are not trimmed";

    r.conditions = {{F::url, Op::contains, QStringLiteral("  ")},
                    {F::domain, Op::is, QStringLiteral(" GitHub.COM ")},
                    {F::title, Op::regex, QStringLiteral("A+")}};
    const Rule n = r.normalized();
    ASSERT_EQ(n.conditions.size(), 2u);
    EXPECT_EQ(n.conditions[0].pattern, QStringLiteral("github.com"));
    EXPECT_EQ(n.conditions[1].pattern, QStringLiteral("A+"));

    r.startMinute = 540;
    EXPECT_FALSE(r.normalized().startMinute);
    r.endMinute = 540;
    EXPECT_FALSE(r.normalized().endMinute);
    r.endMinute = 720;
    EXPECT_EQ(r.normalized().endMinute, 720);
}

TEST(RuleConditionsCodec, roundTripAndRefusals) {
    const std::vector<Rule::Condition> list = {{F::title, Op::contains, QStringLiteral("karvel")}};
    const QString text = Rule::encodeConditions(list);
    EXPECT_EQ(text, QStringLiteral("[{\"field\":\"title\",\"op\":\"contains\",\"pattern\":\"karvel\"}]"));
    EXPECT_EQ(Rule::decodeConditions(text.toUtf8()), list);
    EXPECT_FALSE(Rule::decodeConditions("[{\"field\":\"title\",\"op\":\"like\",\"pattern\":\"a\"}]"));
    EXPECT_FALSE(Rule::decodeConditions("[{\"field\":\"title\",\"pattern\":\"a\"}]"));
    EXPECT_FALSE(Rule::decodeConditions("{"));
    EXPECT_FALSE(Rule::decodeConditions("[{\"field\":\"title\",\"op\":\"is\",\"pattern\":\"\xff\"}]"));
    const auto extra = Rule::decodeConditions("[{\"field\":\"url\",\"op\":\"is\",\"pattern\":\"a\",\"x\":1}]");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->front().field, F::url);
}

TEST(RuleTexts, labelsAndRawValues) {
    EXPECT_EQ(Rule::noun(F::app), QStringLiteral("Appli"));
    EXPECT_EQ(Rule::automaticLabel(F::path), QStringLiteral("est dans ce dossier"));
    EXPECT_EQ(Rule::label(Op::regex), QStringLiteral("expression régulière"));
    EXPECT_EQ(Rule::rawValue(Op::startsWith), QStringLiteral("startsWith"));
    EXPECT_EQ(Rule::fieldFromRaw(QStringLiteral("url")), F::url);
    EXPECT_FALSE(Rule::operatorFromRaw(QStringLiteral("Regex")));
}

}  // namespace
