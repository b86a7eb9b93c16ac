#include "Fixtures.h"
#include "SystemLocaleScope.h"
#include "projects/ProjectEditing.h"

#include <gtest/gtest.h>

using ProjectEditing::Reading;

namespace {

const QLocale french(QLocale::French, QLocale::France);
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale systems[] = {QLocale::c(), english, french};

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
        {" 0,50 ", 50, ""},
        {"0,100", 10, ""},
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
        const Reading<std::int64_t> r = ProjectEditing::readRate(QString::fromUtf8(c.text), french);
        EXPECT_EQ(r.refusal.toStdString(), c.refusal) << c.text;
        EXPECT_EQ(r.value, c.cents) << c.text;
    }
    // Digits past a double's range make an infinite amount, never stored.
    EXPECT_TRUE(ProjectEditing::readRate(QStringLiteral("1") + QString(400, QLatin1Char('0')), french).refused());
}

// Only an emptied field means no budget, as its placeholder "Aucun" says.
TEST(ProjectEditing, budgetFieldGivesMinutesOrNoBudget) {
    const struct {
        const char* text;
        std::optional<std::int64_t> minutes;
        bool refused;
    } cases[] = {{"1,5", 90, false},          {"1.5", 90, false},          {"", std::nullopt, false},
                 {"  ", std::nullopt, false}, {"0", std::nullopt, true},   {"-3", std::nullopt, true},
                 {"beaucoup", std::nullopt, true}, {"1 000 000 000 000 000 000", std::nullopt, true}};
    for (const auto& c : cases) {
        const Reading<std::optional<std::int64_t>> r = ProjectEditing::readBudget(QString::fromUtf8(c.text), french);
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
        const Reading<double> r = ProjectEditing::readDayHours(QString::fromUtf8(c.text), french);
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
        const Reading<std::int64_t> r = ProjectEditing::readRate(typed, french);
        ASSERT_FALSE(r.refused()) << typed.toStdString();
        EXPECT_EQ(ProjectEditing::showRate(r.value, french), typed);
    }
    EXPECT_EQ(ProjectEditing::showBudget(90, french), QStringLiteral("1,5"));
    EXPECT_EQ(ProjectEditing::showBudget(std::nullopt, french), QString());
    EXPECT_EQ(ProjectEditing::showDayHours(7, french), QStringLiteral("7"));
    EXPECT_EQ(ProjectEditing::showDayHours(7.25, french), QStringLiteral("7,3"));
}

// A value the field cannot keep as typed is refused with the nearest ones it
// can, never rounded out of sight nor taken for "no rate" or "no budget".
TEST(ProjectEditing, aRateOrBudgetIsKeptAsTypedOrRefusedWithWhatTheFieldTakes) {
    const QString rateRule = QStringLiteral("Un tarif se compte au centime près\u202F: écrivez ");
    const QString budgetRule = QStringLiteral("Un budget se compte à la minute près\u202F: écrivez ");
    const QString negative = QStringLiteral("Un budget ne peut pas être négatif.");
    const QString zero = QStringLiteral("Un budget doit dépasser 0 heure\u202F: videz le champ pour n'en fixer aucun.");
    const struct {
        bool budget;
        const char* text;
        std::int64_t stored;  // cents or minutes
        QString refusal;
    } cases[] = {
        {false, "0,001", 0, rateRule + "0,01."},
        {false, "0,125", 0, rateRule + "0,12 ou 0,13."},
        {false, "62,5051", 0, rateRule + "62,50 ou 62,51."},
        {false, "12.3456", 0, rateRule + "12,34 ou 12,35."},
        {false, "1 062,505", 0, rateRule + "1\u202F062,50 ou 1\u202F062,51."},
        {false, "0,01", 1, {}},
        {false, "0,13", 13, {}},
        {false, "0", 0, {}},  // typed, as the placeholder shows: no rate
        {true, "-5", 0, negative},
        {true, "-0,5", 0, negative},
        {true, "\u22121", 0, negative},
        {true, "0", 0, zero},
        {true, "0,00", 0, zero},
        {true, "-0", 0, zero},
        {true, "0,001", 0, budgetRule + "0,02."},
        {true, "0,01", 0, budgetRule + "0,02."},
        {true, "1,01", 0, budgetRule + "1 ou 1,02."},
        {true, "0,125", 0, budgetRule + "0,12 ou 0,13."},  // 7,5 minutes
        {true, "1,3333", 0, budgetRule + "1,32 ou 1,33."},
        {true, "0,02", 1, {}},
        {true, "1,25", 75, {}},
        {true, "1,33", 80, {}},  // the field shows 80 minutes so
        {true, "600", 36000, {}},
        {true, "1,500", 0, QStringLiteral("Nombre ambigu\u202F: écrivez 1500 ou 1,5.")},
    };
    for (const QLocale& system : systems) {
        SystemLocaleScope scope{system};
        for (const auto& c : cases) {
            SCOPED_TRACE(system.name().toStdString() + " " + c.text);
            const QString text = QString::fromUtf8(c.text);
            QString refusal;
            std::int64_t stored = 0;
            if (c.budget) {
                const auto r = ProjectEditing::readBudget(text, french);
                refusal = r.refusal;
                EXPECT_EQ(r.value.has_value(), c.refusal.isEmpty());
                stored = r.value.value_or(0);
            } else {
                const auto r = ProjectEditing::readRate(text, french);
                refusal = r.refusal;
                stored = r.value;
            }
            EXPECT_EQ(refusal.toStdString(), c.refusal.toStdString());
            EXPECT_EQ(stored, c.stored);
        }
    }
}

// Whatever a field shows, in the locale it shows it in, is read back as the
// value it shows: the budget of every minute, and rates with grouped thousands.
TEST(ProjectEditing, whatTheFieldShowsReadsBackAsTheSameValue) {
    std::vector<std::int64_t> minutes;
    for (std::int64_t m = 1; m <= 3000; ++m)
        minutes.push_back(m);
    for (std::int64_t m : {90000LL, 96000LL, 90030LL, 740700LL, 9000000LL, 74074061LL, 599999999999LL})
        minutes.push_back(m);
    const std::int64_t cents[] = {1, 99, 6250, 150000, 160050, 1234567, 15000000, 99999999999999LL};
    for (const QLocale& system : systems) {
        SystemLocaleScope scope{system};
        for (const QLocale& field : {french, english, QLocale::c(), QLocale(QLocale::English, QLocale::India),
                                     QLocale(QLocale::English, QLocale::Switzerland),
                                     QLocale(QLocale::English, QLocale::Germany)}) {
            SCOPED_TRACE(system.name().toStdString() + " " + field.name().toStdString());
            for (const std::int64_t m : minutes) {
                const QString shown = ProjectEditing::showBudget(m, field);
                const auto r = ProjectEditing::readBudget(shown, field);
                ASSERT_EQ(r.value, m) << shown.toStdString() << " " << r.refusal.toStdString();
            }
            for (const std::int64_t c : cents) {
                const QString shown = ProjectEditing::showRate(c, field);
                const auto r = ProjectEditing::readRate(shown, field);
                ASSERT_EQ(r.value, c) << shown.toStdString() << " " << r.refusal.toStdString();
                ASSERT_FALSE(r.refused()) << shown.toStdString();
            }
        }
    }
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
