#include "Fixtures.h"
#include "projects/ProjectEditing.h"

#include <gtest/gtest.h>

using ProjectEditing::Reading;

namespace {

const QLocale french(QLocale::French, QLocale::France);
const QLocale english(QLocale::English, QLocale::UnitedStates);

Rule stored(std::int64_t id, std::int64_t project, const QString& pattern) {
    Rule r;
    r.id = id;
    r.field = Rule::Field::title;
    r.pattern = pattern;
    r.projectID = project;
    return r;
}

Rule quick(const QString& pattern, Rule::Field field = Rule::Field::domain) {
    Rule r;
    r.field = field;
    r.pattern = pattern;
    return r;
}

std::vector<std::int64_t> ids(const std::vector<Rule>& rules) {
    std::vector<std::int64_t> out;
    for (const Rule& r : rules)
        out.push_back(r.id);
    return out;
}

}

TEST(ProjectEditing, aNameNeedsMoreThanSpacesAndTabsAndIsKeptAsTyped) {
    struct Case {
        QString name;
        bool canSave;
    };
    for (const Case& c : {Case{QString(), false}, Case{QStringLiteral("   "), false}, Case{QStringLiteral("\t \t"), false},
                          Case{QStringLiteral("\u00a0\u2009"), false}, Case{QStringLiteral("  Karvel  "), true},
                          Case{QStringLiteral("\n"), true}})
        EXPECT_EQ(ProjectEditing::canSave(c.name), c.canSave) << c.name.toStdString();
}

TEST(ProjectEditing, titlesSayWhetherTheRecordIsNew) {
    Client c;
    EXPECT_EQ(ProjectEditing::clientTitle(c), QStringLiteral("Nouveau client"));
    c.id = 4;
    EXPECT_EQ(ProjectEditing::clientTitle(c), QStringLiteral("Modifier le client"));
    Project p;
    EXPECT_EQ(ProjectEditing::projectTitle(p), QStringLiteral("Nouveau projet"));
    p.id = 4;
    EXPECT_EQ(ProjectEditing::projectTitle(p), QStringLiteral("Modifier le projet"));
}

// The reading itself is TypedNumber's; these are what each field makes of it.
TEST(ProjectEditing, rateFieldStoresCentsOrRefusesWhatCannotBeStored) {
    const struct {
        const char* text;
        std::int64_t cents;
        const char* refusal;
    } cases[] = {
        {"62,5", 6250, ""},
        {"62.5", 6250, ""},
        {"550", 55000, ""},
        {" 0,005 ", 1, ""},  // halves away from zero
        {"", 0, ""},         // as the placeholder shows
        {"-0", 0, ""},
        {"douze", 0, "Nombre illisible\u202F: écrivez par exemple 512,5."},
        {"1,500", 0, "Nombre ambigu\u202F: écrivez 1500 ou 1,5."},
        {"-50", 0, "Un tarif ne peut pas être négatif."},
        {"-0,01", 0, "Un tarif ne peut pas être négatif."},
        {"92233720368547758", 0, "Valeur trop grande pour être enregistrée."},
        {"1000000000000000000000000000000000000000000000000000", 0, "Valeur trop grande pour être enregistrée."},
    };
    for (const auto& c : cases) {
        const Reading<std::int64_t> r = ProjectEditing::readRate(QString::fromUtf8(c.text));
        EXPECT_EQ(r.refusal.toStdString(), c.refusal) << c.text;
        EXPECT_EQ(r.value, c.cents) << c.text;
    }
    // Digits past a double's range make an infinite amount, never stored.
    EXPECT_TRUE(ProjectEditing::readRate(QStringLiteral("1") + QString(400, QLatin1Char('0'))).refused());
}

TEST(ProjectEditing, budgetFieldGivesMinutesOrNoBudget) {
    const struct {
        const char* text;
        std::optional<std::int64_t> minutes;
        bool refused;
    } cases[] = {{"1,5", 90, false},          {"1.5", 90, false},          {"", std::nullopt, false},
                 {"  ", std::nullopt, false}, {"0", std::nullopt, false},  {"-3", std::nullopt, false},
                 {"beaucoup", std::nullopt, true}, {"1 000 000 000 000 000 000", std::nullopt, true}};
    for (const auto& c : cases) {
        const Reading<std::optional<std::int64_t>> r = ProjectEditing::readBudget(QString::fromUtf8(c.text));
        EXPECT_EQ(r.refused(), c.refused) << c.text;
        EXPECT_EQ(r.value, c.minutes) << c.text;
    }
}

// Day rates and day roundings divide by the length of a day.
TEST(ProjectEditing, dayFieldTakesHoursAboveZero) {
    const struct {
        const char* text;
        double hours;
        const char* refusal;
    } cases[] = {{"7,5", 7.5, ""},
                 {"7.5", 7.5, ""},
                 {"", 7, ""},
                 {"0", 0, "Une journée doit durer plus de 0 heure."},
                 {"-7", 0, "Une journée doit durer plus de 0 heure."},
                 {"7h", 0, "Nombre illisible\u202F: écrivez par exemple 512,5."}};
    for (const auto& c : cases) {
        const Reading<double> r = ProjectEditing::readDayHours(QString::fromUtf8(c.text));
        EXPECT_EQ(r.refusal.toStdString(), c.refusal) << c.text;
        EXPECT_EQ(r.value, c.hours) << c.text;
    }
}

TEST(ProjectEditing, numberFieldsShowTheLocaleWithFewDecimals) {
    // An amount always shows its two decimals.
    EXPECT_EQ(ProjectEditing::showRate(6250, french), QStringLiteral("62,50"));
    EXPECT_EQ(ProjectEditing::showRate(55000, french), QStringLiteral("550,00"));
    EXPECT_EQ(ProjectEditing::showRate(1234, english), QStringLiteral("12.34"));
    EXPECT_EQ(ProjectEditing::showRate(0, french), QStringLiteral("0,00"));
    // A rate typed comes back as typed.
    for (const QString& typed : {QStringLiteral("650,50"), QStringLiteral("12") + french.groupSeparator() + QStringLiteral("345,05")}) {
        const Reading<std::int64_t> r = ProjectEditing::readRate(typed);
        ASSERT_FALSE(r.refused()) << typed.toStdString();
        EXPECT_EQ(ProjectEditing::showRate(r.value, french), typed);
    }
    EXPECT_EQ(ProjectEditing::showBudget(90, french), QStringLiteral("1,5"));
    EXPECT_EQ(ProjectEditing::showBudget(std::nullopt, french), QString());
    EXPECT_EQ(ProjectEditing::showDayHours(7, french), QStringLiteral("7"));
    EXPECT_EQ(ProjectEditing::showDayHours(7.25, french), QStringLiteral("7,3"));
}

TEST(ProjectEditing, rateSuffixFollowsTheRateKind) {
    EXPECT_TRUE(ProjectEditing::rateSuffix(Project::RateKind::day).endsWith(QStringLiteral(" HT / jour")));
    EXPECT_TRUE(ProjectEditing::rateSuffix(Project::RateKind::hour).endsWith(QStringLiteral(" HT / heure")));
}

TEST(ProjectEditing, existingRulesAreTheProjectsWhateverTheirKind) {
    Rule other = stored(2, 8, QStringLiteral("b"));
    Rule advanced = stored(3, 7, QStringLiteral("c"));
    advanced.op = Rule::Operator::regex;
    advanced.categoryID = 4;
    const std::vector<Rule> all{stored(1, 7, QStringLiteral("a")), other, advanced, quick(QStringLiteral("x"))};
    EXPECT_EQ(ids(ProjectEditing::existingRules(all, 7)), (std::vector<std::int64_t>{1, 3}));
    EXPECT_TRUE(ProjectEditing::existingRules(all, 0).empty());
}

TEST(ProjectEditing, ruleDraftFollowsTheCatalogUntilItsFirstChange) {
    const std::vector<Rule> existing{stored(1, 7, QStringLiteral("a")), stored(2, 7, QStringLiteral("b")),
                                     stored(3, 7, QStringLiteral("c"))};
    ProjectEditing::QuickRulesDraft draft;
    EXPECT_EQ(draft.current(existing), existing);
    // Untouched: nothing to write.
    const auto none = draft.plan(existing, 7);
    EXPECT_TRUE(none.removals.empty() && none.insertions.empty());

    // Drop the second, add two: the new ones are inserted in list order.
    draft.write({existing[0], existing[2], quick(QStringLiteral("karvel.fr")), quick(QStringLiteral("devis"),
                                                                                        Rule::Field::title)},
                existing);
    // A rule stored for the project after the first change (the full editor) is kept.
    std::vector<Rule> now = existing;
    now.push_back(stored(9, 7, QStringLiteral("après")));
    EXPECT_EQ(draft.current(now).size(), 4u);
    const auto plan = draft.plan(now, 7);
    EXPECT_EQ(ids(plan.removals), (std::vector<std::int64_t>{2}));
    ASSERT_EQ(plan.insertions.size(), 2u);
    EXPECT_EQ(plan.insertions[0].pattern, QStringLiteral("karvel.fr"));
    EXPECT_EQ(plan.insertions[1].pattern, QStringLiteral("devis"));
    for (const Rule& r : plan.insertions)
        EXPECT_EQ(r.projectID, 7);
}

TEST(ProjectEditing, aNewProjectIsStoredWithItsQuickRules) {
    ProjectsFixture f;
    ProjectEditing::QuickRulesDraft draft;
    draft.write({quick(QStringLiteral("vardel.fr")), quick(QStringLiteral("devis"), Rule::Field::title)}, {});
    Project p;
    p.name = QStringLiteral("  Site vitrine  ");
    std::int64_t id = 0;
    EXPECT_FALSE(ProjectEditing::saveProject(f.projects, f.catalog, p, draft, &id));
    ASSERT_GT(id, 0);
    ASSERT_EQ(f.projects.projects().size(), 1u);
    EXPECT_EQ(f.projects.projects().front().name, QStringLiteral("  Site vitrine  "));
    const auto rules = ProjectEditing::existingRules(f.catalog.rules(), id);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].pattern, QStringLiteral("vardel.fr"));
    EXPECT_EQ(rules[1].pattern, QStringLiteral("devis"));
}

TEST(ProjectEditing, aRefusedRuleLeavesNeitherProjectNorRule) {
    ProjectsFixture f;
    const std::int64_t rulesBefore = f.count(QStringLiteral("SELECT COUNT(*) FROM rule"));
    f.t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON rule WHEN NEW.pattern = 'devis' "
                                    "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    ProjectEditing::QuickRulesDraft draft;
    draft.write({quick(QStringLiteral("vardel.fr")), quick(QStringLiteral("devis"), Rule::Field::title)}, {});
    Project p;
    p.name = QStringLiteral("Vardel");
    const auto error = ProjectEditing::saveProject(f.projects, f.catalog, p, draft);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("disque plein")));
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM project")), 0);
    EXPECT_EQ(f.count(QStringLiteral("SELECT COUNT(*) FROM rule")), rulesBefore);
    // The lists show what the file holds.
    EXPECT_TRUE(f.projects.projects().empty());
    EXPECT_EQ(std::int64_t(f.catalog.rules().size()), rulesBefore);
}

TEST(ProjectEditing, aRefusedProjectUpdateKeepsItsRules) {
    ProjectsFixture f;
    const std::int64_t id = f.project(QStringLiteral("Lostec"));
    f.catalog.save(f.titleRule(QStringLiteral("lostec"), id));
    const auto existing = ProjectEditing::existingRules(f.catalog.rules(), id);
    ASSERT_EQ(existing.size(), 1u);
    f.t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON project "
                                    "BEGIN SELECT RAISE(ABORT, 'lecture seule'); END"));
    ProjectEditing::QuickRulesDraft draft;
    draft.write({}, existing);
    Project p = f.projects.projects().front();
    p.name = QStringLiteral("Lostec 2");
    EXPECT_TRUE(ProjectEditing::saveProject(f.projects, f.catalog, p, draft));
    EXPECT_EQ(f.projects.projects().front().name, QStringLiteral("Lostec"));
    EXPECT_EQ(ProjectEditing::existingRules(f.catalog.rules(), id).size(), 1u);
}

TEST(ProjectEditing, savingRemovesOnlyTheDroppedRules) {
    ProjectsFixture f;
    const std::int64_t id = f.project(QStringLiteral("Lostec"));
    for (const char* word : {"audit", "lostec", "recette"})
        f.catalog.save(f.titleRule(QString::fromLatin1(word), id));
    const auto existing = ProjectEditing::existingRules(f.catalog.rules(), id);
    ASSERT_EQ(existing.size(), 3u);
    ProjectEditing::QuickRulesDraft draft;
    draft.write({existing[0], existing[2]}, existing);
    // Stored meanwhile for the project: not this sheet's to delete.
    f.catalog.save(f.titleRule(QStringLiteral("après"), id));
    EXPECT_FALSE(ProjectEditing::saveProject(f.projects, f.catalog, f.projects.projects().front(), draft));
    QStringList patterns;
    for (const Rule& r : ProjectEditing::existingRules(f.catalog.rules(), id))
        patterns << r.pattern;
    EXPECT_EQ(patterns, (QStringList{QStringLiteral("audit"), QStringLiteral("recette"), QStringLiteral("après")}));
}

TEST(ProjectEditing, clientWritesReportTheirFailure) {
    ProjectsFixture f;
    Client c;
    c.name = QStringLiteral("Atelier Karvel");
    EXPECT_FALSE(ProjectEditing::saveClient(f.projects, c));
    ASSERT_EQ(f.projects.clients().size(), 1u);
    f.t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON client "
                                    "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    const auto error = ProjectEditing::removeClient(f.projects, f.projects.clients().front());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("disque plein")));
    EXPECT_EQ(f.projects.clients().size(), 1u);

    ProjectStore detached(nullptr);
    EXPECT_TRUE(ProjectEditing::saveClient(detached, c));
}
