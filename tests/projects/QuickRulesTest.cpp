#include "platform/AppLocator.h"
#include "projects/QuickRules.h"

#include <gtest/gtest.h>

namespace {

using F = Rule::Field;

class Locator final : public AppLocator {
public:
    bool isInstalled(const QString& id) override { return id == QLatin1String("org.mozilla.firefox"); }
    std::optional<QString> displayName(const QString& id) override {
        if (id == QLatin1String("org.mozilla.firefox"))
            return QStringLiteral("Firefox");
        if (id == QLatin1String("com.example.old"))
            return QStringLiteral("Old.app");
        return std::nullopt;
    }
    std::optional<QString> iconPath(const QString&) override { return std::nullopt; }
};

Rule rule(F field, const QString& pattern) {
    Rule r;
    r.field = field;
    r.pattern = pattern;
    return r;
}

}

TEST(QuickRules, inputsAreNormalisedForTheirField) {
    struct Case {
        F field;
        QString input;
        QString pattern;
    };
    const std::vector<Case> cases{
        {F::domain, QStringLiteral("HTTPS://WWW.Karvel.FR:8443/devis?x=1#haut"), QStringLiteral("karvel.fr")},
        {F::domain, QStringLiteral("Admin.Vardel.fr/tableau"), QStringLiteral("admin.vardel.fr")},
        {F::domain, QStringLiteral(" \twww.lostec.com "), QStringLiteral("lostec.com")},
        {F::title, QStringLiteral("  Karvel\t"), QStringLiteral("karvel")},
        {F::title, QStringLiteral("STRASSE Ärger"), QStringLiteral("strasse ärger")},
        {F::path, QStringLiteral("/Users/Moi/Clients/Vardel"), QStringLiteral("/users/moi/clients/vardel/")},
        {F::path, QStringLiteral("/home/moi/"), QStringLiteral("/home/moi/")},
        {F::app, QStringLiteral("org.Mozilla.Firefox"), QStringLiteral("org.mozilla.firefox")},
        {F::title, QStringLiteral(" \t "), QString()},
        {F::domain, QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickRules::normalize(c.field, c.input), c.pattern) << c.input.toStdString();
}

TEST(QuickRules, addKeepsOneRulePerFieldAndPattern) {
    std::vector<Rule> rules;
    EXPECT_TRUE(QuickRules::add(rules, F::title, QStringLiteral("karvel")));
    EXPECT_TRUE(QuickRules::add(rules, F::domain, QStringLiteral("karvel")));
    EXPECT_FALSE(QuickRules::add(rules, F::title, QStringLiteral(" KARVEL ")));
    EXPECT_FALSE(QuickRules::add(rules, F::title, QStringLiteral("   ")));
    ASSERT_EQ(rules.size(), 2u);
    const Rule& r = rules.front();
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.field, F::title);
    EXPECT_FALSE(r.projectID);
    EXPECT_FALSE(r.categoryID);
    EXPECT_FALSE(r.op);
    EXPECT_TRUE(r.conditions.empty());
    EXPECT_FALSE(r.startMinute);
    EXPECT_TRUE(r.weekdays.empty());
    // A duplicate of a rule made elsewhere (with an operator) is still a duplicate.
    std::vector<Rule> withAdvanced{rule(F::app, QStringLiteral("org.mozilla.firefox"))};
    withAdvanced.front().op = Rule::Operator::is;
    EXPECT_FALSE(QuickRules::add(withAdvanced, F::app, QStringLiteral("org.mozilla.firefox")));
}

TEST(QuickRules, folderRuleMatchesItsFolderWhatIsInsideAndNoNamesake) {
    // The editor's rule (lower case, closing "/") and rules stored before it,
    // with and without the closing "/".
    std::vector<Rule> editor;
    ASSERT_TRUE(QuickRules::add(editor, F::path, QStringLiteral("/home/moi/Clients/Brenol")));
    const Rule made = editor.front();
    const Rule storedSlash = rule(F::path, QStringLiteral("/home/moi/clients/brenol/"));
    const Rule storedBare = rule(F::path, QStringLiteral("/home/moi/clients/brenol"));
    const Rule relative = rule(F::path, QStringLiteral("clients/brenol/"));
    const Rule root = rule(F::path, QStringLiteral("/"));
    struct Case {
        const char* name;
        const Rule& rule;
        QString path;
        bool matches;
    };
    const std::vector<Case> cases{
        {"folder itself", made, QStringLiteral("/home/moi/Clients/Brenol"), true},
        {"folder itself with slash", made, QStringLiteral("/home/moi/Clients/Brenol/"), true},
        {"folder itself, other case", made, QStringLiteral("/HOME/moi/clients/BRENOL"), true},
        {"sub-folder", made, QStringLiteral("/home/moi/Clients/Brenol/site"), true},
        {"document inside", made, QStringLiteral("/home/moi/Clients/Brenol/Devis 42.odt"), true},
        {"namesake", made, QStringLiteral("/home/moi/Clients/Brenolx"), false},
        {"namesake with slash", made, QStringLiteral("/home/moi/Clients/Brenolx/"), false},
        {"parent", made, QStringLiteral("/home/moi/Clients"), false},
        {"stored with slash, folder itself", storedSlash, QStringLiteral("/home/moi/Clients/Brenol"), true},
        {"stored with slash, document", storedSlash, QStringLiteral("/home/moi/Clients/Brenol/a.txt"), true},
        {"stored bare, folder itself", storedBare, QStringLiteral("/home/moi/Clients/Brenol"), true},
        {"stored bare, document", storedBare, QStringLiteral("/home/moi/Clients/Brenol/a.txt"), true},
        {"stored bare, namesake as before", storedBare, QStringLiteral("/home/moi/Clients/Brenolx"), true},
        {"relative, folder itself", relative, QStringLiteral("/home/moi/Clients/Brenol"), true},
        {"relative, namesake", relative, QStringLiteral("/home/moi/Clients/Brenolx"), false},
        {"root, root itself", root, QStringLiteral("/"), true},
        {"root, any folder", root, QStringLiteral("/home/moi"), true},
        {"empty path", root, QString(), false},
    };
    for (const Case& c : cases) {
        Activity a;
        a.bundleID = QStringLiteral("org.gnome.Terminal");
        a.appName = QStringLiteral("Terminal");
        a.path = c.path;
        EXPECT_EQ(c.rule.specificity(a).has_value(), c.matches) << c.name;
    }
}

TEST(QuickRules, removalTakesTheRuleAtItsPosition) {
    std::vector<Rule> rules{rule(F::title, QStringLiteral("a")), rule(F::title, QStringLiteral("b")),
                            rule(F::title, QStringLiteral("c"))};
    QuickRules::removeAt(rules, 1);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].pattern, QStringLiteral("a"));
    EXPECT_EQ(rules[1].pattern, QStringLiteral("c"));
    QuickRules::removeAt(rules, 5);
    EXPECT_EQ(rules.size(), 2u);
}

TEST(QuickRules, chipsInFrenchAndEnglish) {
    Locator apps;
    struct Case {
        Rule rule;
        QString language;
        QString label;
    };
    const std::vector<Case> cases{
        {rule(F::title, QStringLiteral("karvel")), QStringLiteral("fr"), QStringLiteral("« karvel »")},
        {rule(F::title, QStringLiteral("karvel")), QStringLiteral("en"), QStringLiteral("\u201ckarvel\u201d")},
        {rule(F::path, QStringLiteral("/users/moi/clients/vardel/")), QStringLiteral("fr"),
         QStringLiteral("\U0001F4C1 vardel")},
        {rule(F::app, QStringLiteral("org.mozilla.firefox")), QStringLiteral("en"), QStringLiteral("Firefox")},
        {rule(F::app, QStringLiteral("com.example.old")), QStringLiteral("fr"), QStringLiteral("Old")},
        {rule(F::app, QStringLiteral("org.example.absent")), QStringLiteral("fr"), QStringLiteral("org.example.absent")},
        {rule(F::domain, QStringLiteral("vardel.fr")), QStringLiteral("fr"), QStringLiteral("vardel.fr")},
        {rule(F::url, QStringLiteral("https://vardel.fr/a")), QStringLiteral("en"), QStringLiteral("https://vardel.fr/a")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickRules::chipLabel(c.rule, c.language, &apps), c.label) << c.rule.pattern.toStdString();
    EXPECT_EQ(QuickRules::chipLabel(rule(F::app, QStringLiteral("org.mozilla.firefox")), QStringLiteral("fr"), nullptr),
              QStringLiteral("org.mozilla.firefox"));
}

TEST(QuickRules, chipSymbolsSaySimpleRulesApart) {
    struct Case {
        F field;
        QString symbol;
    };
    for (const Case& c : {Case{F::app, QStringLiteral("app")}, Case{F::domain, QStringLiteral("globe")},
                          Case{F::title, QStringLiteral("text.quote")}, Case{F::path, QStringLiteral("folder")},
                          Case{F::url, QStringLiteral("link")}})
        EXPECT_EQ(QuickRules::chipSymbol(rule(c.field, QStringLiteral("x"))), c.symbol);
    const QString advanced = QStringLiteral("slider.horizontal.3");
    Rule withOp = rule(F::title, QStringLiteral("x"));
    withOp.op = Rule::Operator::regex;
    Rule withCondition = rule(F::app, QStringLiteral("x"));
    withCondition.conditions.push_back({F::title, Rule::Operator::contains, QStringLiteral("y")});
    Rule withWindow = rule(F::domain, QStringLiteral("x"));
    withWindow.startMinute = 540;
    withWindow.endMinute = 720;
    Rule withDays = rule(F::path, QStringLiteral("/x/"));
    withDays.weekdays = {2, 3};
    for (const Rule& r : {withOp, withCondition, withWindow, withDays})
        EXPECT_EQ(QuickRules::chipSymbol(r), advanced);
}

TEST(QuickRules, segmentsOfferFourFieldsWithoutTheAddress) {
    const auto offers = QuickRules::offers();
    ASSERT_EQ(offers.size(), 4u);
    EXPECT_EQ(offers[0].field, F::app);
    EXPECT_EQ(offers[0].label, QStringLiteral("Appli"));
    EXPECT_EQ(offers[1].field, F::domain);
    EXPECT_EQ(offers[2].label, QStringLiteral("Mot du titre"));
    EXPECT_EQ(offers[3].field, F::path);
    EXPECT_EQ(QuickRules::placeholder(F::title), QStringLiteral("ex. Karvel"));
    EXPECT_TRUE(QuickRules::placeholder(F::path).isEmpty());
}
