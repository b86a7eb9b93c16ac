#include "settings/RuleGroups.h"

#include "LanguageScope.h"

#include <gtest/gtest.h>

using G = RuleGroups::Group;
using F = Rule::Field;

namespace {

Rule rule(std::int64_t id, F field, const QString& pattern, std::optional<std::int64_t> category,
          std::optional<std::int64_t> project = std::nullopt) {
    Rule r;
    r.id = id;
    r.field = field;
    r.pattern = pattern;
    r.categoryID = category;
    r.projectID = project;
    return r;
}

std::vector<std::int64_t> ids(const G& g) {
    std::vector<std::int64_t> out;
    for (const Rule& r : g.rules)
        out.push_back(r.id);
    return out;
}

}

TEST(RuleGroups, ProjectsFirstThenCategoriesThenUntargeted) {
    const std::vector<Category> categories{{1, QStringLiteral("Code"), QStringLiteral("teal"), {}, false},
                                           {2, QStringLiteral("Design"), QStringLiteral("peach"), {}, false},
                                           {3, QStringLiteral("Vide"), QStringLiteral("green"), {}, false}};
    const std::vector<Rule> rules{rule(10, F::app, QStringLiteral("a"), 2),
                                  rule(11, F::title, QStringLiteral("b"), 1, 7),
                                  rule(12, F::domain, QStringLiteral("c"), 1),
                                  rule(13, F::title, QStringLiteral("d"), 99),
                                  rule(14, F::title, QStringLiteral("e"), std::nullopt, 8),
                                  rule(15, F::title, QStringLiteral("f"), std::nullopt)};
    const std::vector<G> groups = RuleGroups::group(categories, rules);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].kind, G::Kind::projects);
    EXPECT_EQ(ids(groups[0]), (std::vector<std::int64_t>{11, 14}));
    EXPECT_EQ(groups[1].title, QStringLiteral("Code"));
    EXPECT_EQ(ids(groups[1]), (std::vector<std::int64_t>{12}));
    EXPECT_EQ(groups[2].title, QStringLiteral("Design"));
    EXPECT_EQ(groups[2].color, QStringLiteral("peach"));
    EXPECT_EQ(groups[3].kind, G::Kind::untargeted);
    EXPECT_EQ(ids(groups[3]), (std::vector<std::int64_t>{13, 15}));
    EXPECT_TRUE(RuleGroups::group(categories, {}).empty());
}

TEST(RuleGroups, LongGroupsShowSixAndTheRest) {
    const struct {
        int count;
        bool expanded;
        int shown, more;
    } cases[] = {{0, false, 0, 0}, {6, false, 6, 0}, {7, false, 7, 0}, {8, false, 6, 2},
                 {20, false, 6, 14}, {20, true, 20, 0}};
    for (const auto& c : cases) {
        const RuleGroups::Cut cut = RuleGroups::cut(c.count, c.expanded);
        EXPECT_EQ(cut.shown, c.shown) << c.count;
        EXPECT_EQ(cut.more, c.more) << c.count;
    }
}

TEST(RuleGroups, Descriptions) {
    Project site;
    site.id = 5;
    site.name = QStringLiteral("Site");
    const std::vector<Project> projects{site};
    const auto name = [](const QString& id) { return QStringLiteral("<") + id + QChar('>'); };
    Rule extra = rule(1, F::title, QStringLiteral("devis"), std::nullopt, 5);
    extra.conditions.push_back({F::app, Rule::Operator::contains, QStringLiteral("x")});
    Rule timed = rule(2, F::domain, QStringLiteral("github.com"), 1);
    timed.startMinute = 540;
    timed.endMinute = 600;
    Rule days = rule(3, F::url, QStringLiteral("https://a.b/c"), 1);
    days.weekdays = {2};
    const struct {
        Rule rule;
        const char* text;
    } cases[] = {
        {rule(4, F::app, QStringLiteral("com.apple.mail"), 1), "<com.apple.mail>"},
        {rule(5, F::title, QStringLiteral("devis"), 1), "«\u00a0devis\u00a0»"},
        {rule(6, F::path, QStringLiteral("/home/moi/Clients/Karvel/"), 1), "📁 Karvel"},
        {rule(7, F::path, QStringLiteral("Karvel"), 1), "📁 Karvel"},
        {rule(8, F::domain, QStringLiteral("github.com"), 1, 6), "github.com"},
        {extra, "✱ «\u00a0devis\u00a0» → Site"},
        {timed, "✱ github.com"},
        {days, "✱ https://a.b/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleGroups::describe(c.rule, name, projects), QString::fromUtf8(c.text)) << c.text;
}

TEST(RuleGroups, TitlesAndQuotesFollowTheInterfaceLanguage) {
    const std::vector<Category> categories{{1, QStringLiteral("Réunions"), QStringLiteral("lavender"), {}, false},
                                           {2, QStringLiteral("Mes clients"), QStringLiteral("peach"), {}, false}};
    const std::vector<Rule> rules{rule(10, F::title, QStringLiteral("point hebdo"), 1),
                                  rule(11, F::title, QStringLiteral("devis"), 2)};
    const auto name = [](const QString& id) { return id; };
    const struct {
        const char* language;
        const char* first;
        const char* quoted;
    } cases[] = {{"fr", "Réunions", "«\u00a0point hebdo\u00a0»"}, {"en", "Meetings", "\u201cpoint hebdo\u201d"}};
    for (const auto& c : cases) {
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        const std::vector<G> groups = RuleGroups::group(categories, rules);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].title, QString::fromUtf8(c.first)) << c.language;
        EXPECT_EQ(groups[1].title, QStringLiteral("Mes clients")) << c.language;
        EXPECT_EQ(RuleGroups::describe(rules[0], name, {}), QString::fromUtf8(c.quoted)) << c.language;
    }
}
