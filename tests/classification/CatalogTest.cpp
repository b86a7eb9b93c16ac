#include "Fixtures.h"
#include "LanguageScope.h"
#include "TempDatabase.h"
#include "classification/Catalog.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using F = Rule::Field;
using Op = Rule::Operator;

namespace {

// Counts the change publications of an object.
struct ChangeCount {
    int n = 0;
    template <class T>
    explicit ChangeCount(T* object) {
        QObject::connect(object, &T::changed, [this] { ++n; });
    }
    int count() const { return n; }
};

std::int64_t count(Database& db, const QString& sql) {
    std::int64_t n = -1;
    db.forEachRow(sql, {}, [&](const Row& r) { n = r.int64(0); });
    return n;
}

std::optional<QString> text(Database& db, const QString& sql) {
    std::optional<QString> out;
    db.forEachRow(sql, {}, [&](const Row& r) { out = r.text(0); });
    return out;
}

TEST(CatalogSeed, emptyDatabaseGetsTheDefaultCatalogOnceAndQueuesNothing) {
    TempDatabase t;
    t.db().run(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES ('enabled', '1')"));
    Catalog catalog(&t.db());
    ASSERT_EQ(catalog.categories().size(), 10u);
    ASSERT_EQ(catalog.rules().size(), 75u);
    EXPECT_EQ(catalog.categories().front().name, QStringLiteral("Code"));
    EXPECT_EQ(catalog.categories().back().name, QStringLiteral("Orvalie"));
    EXPECT_TRUE(catalog.categories()[7].isDistraction);
    EXPECT_TRUE(catalog.categories()[8].isDistraction);
    for (std::size_t i = 1; i < catalog.categories().size(); ++i)
        EXPECT_LT(catalog.categories()[i - 1].id, catalog.categories()[i].id);
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM sync_outbox")), 0);
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM sync_meta WHERE key = 'applying'")), 0);
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM rule WHERE modified != 0")), 0);

    int apps = 0, domains = 0;
    for (const Rule& r : catalog.rules()) {
        (r.field == F::app ? apps : domains) += 1;
        EXPECT_EQ(r.pattern, r.pattern.toLower());
        EXPECT_FALSE(r.op);
        EXPECT_TRUE(r.categoryID);
    }
    EXPECT_EQ(apps, 39);
    EXPECT_EQ(domains, 36);
    EXPECT_EQ(catalog.category(catalog.rules().front().categoryID)->name, QStringLiteral("Orvalie"));

    Catalog again(&t.reopen());
    EXPECT_EQ(again.categories().size(), 10u);
    EXPECT_EQ(again.rules().size(), 75u);
}

TEST(CatalogSeed, oneCategoryWithoutRulesIsNotToppedUp) {
    TempDatabase t;
    t.db().run(QStringLiteral("INSERT INTO category (name, is_distraction) VALUES ('Perso', 0)"));
    Catalog catalog(&t.db());
    ASSERT_EQ(catalog.categories().size(), 1u);
    EXPECT_TRUE(catalog.rules().empty());
    EXPECT_EQ(catalog.categories().front().color, QStringLiteral("lavender"));
    EXPECT_EQ(catalog.categories().front().symbol, QStringLiteral("circle"));
}

TEST(CatalogSeed, aFailedSeedingLeavesNothingBehind) {
    TempDatabase t;
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON rule "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    Catalog catalog(&t.db());
    EXPECT_TRUE(catalog.categories().empty());
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM sync_meta WHERE key = 'applying'")), 0);
    t.db().execute(QStringLiteral("DROP TRIGGER refuse"));
    catalog.reload();
    EXPECT_TRUE(catalog.categories().empty());
}

struct DecodeCase {
    const char* name;
    const char* hours;
    const char* weekdays;
    const char* conditions;
    const char* op;
    const char* field;
    std::optional<int> start, end;
    std::set<int> days;
    std::size_t conditionCount;
    std::optional<Op> expectedOp;
    F expectedField;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class CatalogDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CatalogDecode, storedTextsFallBackInsteadOfFailing) {
    const DecodeCase& c = GetParam();
    TempDatabase t;
    t.db().run(QStringLiteral("INSERT INTO category (name, is_distraction) VALUES ('Perso', 0)"));
    const auto opt = [](const char* s) { return s ? SQLValue(QString::fromUtf8(s)) : SQLValue(); };
    t.db().run(QStringLiteral("INSERT INTO rule (field, pattern, category_id, operator, conditions, hours, weekdays) "
                              "VALUES (?, 'x', 1, ?, ?, ?, ?)"),
               {opt(c.field), opt(c.op), opt(c.conditions), opt(c.hours), opt(c.weekdays)});
    Catalog catalog(&t.db());
    ASSERT_EQ(catalog.rules().size(), 1u) << c.name;
    const Rule& r = catalog.rules().front();
    EXPECT_EQ(r.startMinute, c.start) << c.name;
    EXPECT_EQ(r.endMinute, c.end) << c.name;
    EXPECT_EQ(r.weekdays, c.days) << c.name;
    EXPECT_EQ(r.conditions.size(), c.conditionCount) << c.name;
    EXPECT_EQ(r.op, c.expectedOp) << c.name;
    EXPECT_EQ(r.field, c.expectedField) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CatalogDecode,
    ::testing::Values(
        DecodeCase{"window", "480-1080", "2,3,4,5,6", nullptr, "regex", "title", 480, 1080, {2, 3, 4, 5, 6}, 0,
                   Op::regex, F::title},
        DecodeCase{"overnight", "1320-360", nullptr, nullptr, nullptr, "domain", 1320, 360, {}, 0, std::nullopt,
                   F::domain},
        DecodeCase{"one number", "480", "2,x,,3", nullptr, "like", "app", std::nullopt, std::nullopt, {2, 3}, 0,
                   std::nullopt, F::app},
        DecodeCase{"three numbers", "1-2-3", nullptr, nullptr, nullptr, "window", std::nullopt, std::nullopt, {}, 0,
                   std::nullopt, F::app},
        DecodeCase{"good conditions",
                   nullptr,
                   nullptr,
                   "[{\"field\":\"title\",\"op\":\"contains\",\"pattern\":\"a\"},"
                   "{\"field\":\"url\",\"op\":\"is\",\"pattern\":\"b\"}]",
                   nullptr,
                   "url",
                   std::nullopt,
                   std::nullopt,
                   {},
                   2,
                   std::nullopt,
                   F::url},
        DecodeCase{"one bad condition drops them all",
                   nullptr,
                   nullptr,
                   "[{\"field\":\"title\",\"op\":\"contains\",\"pattern\":\"a\"},"
                   "{\"field\":\"url\",\"op\":\"near\",\"pattern\":\"b\"}]",
                   nullptr,
                   "path",
                   std::nullopt,
                   std::nullopt,
                   {},
                   0,
                   std::nullopt,
                   F::path}));

TEST(CatalogSave, ruleIsNormalizedAndStoredInItsTextForms) {
    TempDatabase t;
    Catalog catalog(&t.db());
    const std::size_t before = catalog.rules().size();
    Rule r = rule(F::title, QStringLiteral("  Karvel "), Op::startsWith);
    r.conditions = {{F::domain, Op::is, QStringLiteral("GitHub.com")}, {F::url, Op::contains, QStringLiteral(" ")}};
    r.startMinute = 540;
    r.endMinute = 720;
    r.weekdays = {6, 2, 4};
    ChangeCount spy(&catalog);
    catalog.save(r);
    EXPECT_GE(spy.count(), 1);
    ASSERT_EQ(catalog.rules().size(), before + 1);
    const Rule& stored = catalog.rules().back();
    EXPECT_EQ(stored.pattern, QStringLiteral("karvel"));
    EXPECT_EQ(stored.op, Op::startsWith);
    ASSERT_EQ(stored.conditions.size(), 1u);
    EXPECT_EQ(stored.conditions[0].pattern, QStringLiteral("github.com"));
    EXPECT_EQ(stored.startMinute, 540);
    EXPECT_EQ(stored.weekdays, (std::set<int>{2, 4, 6}));
    const QString where = QStringLiteral(" FROM rule WHERE id = %1").arg(stored.id);
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT hours") + where), QStringLiteral("540-720"));
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT weekdays") + where), QStringLiteral("2,4,6"));

    Rule edited = stored;
    edited.conditions = {{F::url, Op::contains, QStringLiteral("  ")}};
    edited.endMinute = 540;
    catalog.save(edited);
    EXPECT_FALSE(text(t.db(), QStringLiteral("SELECT conditions") + where));
    EXPECT_FALSE(text(t.db(), QStringLiteral("SELECT hours") + where));
    EXPECT_EQ(catalog.rules().size(), before + 1);

    catalog.remove(catalog.rules().back());
    EXPECT_EQ(catalog.rules().size(), before);
}

TEST(CatalogSave, refusedWriteChangesNothing) {
    TempDatabase t;
    Catalog catalog(&t.db());
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON rule "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    const auto before = catalog.rules();
    catalog.save(rule(F::title, QStringLiteral("x")));
    EXPECT_EQ(catalog.rules(), before);
}

TEST(CatalogKeys, defaultKeyAndNavigation) {
    EXPECT_EQ(Catalog::defaultKey(QStringLiteral("Navigation")), QStringLiteral("Navigation"));
    EXPECT_EQ(Catalog::defaultKey(QStringLiteral("Mes sites")), QStringLiteral("Mes sites"));
    TempDatabase t;
    Catalog catalog(&t.db());
    ASSERT_TRUE(catalog.navigation());
    Category renamed = *catalog.navigation();
    renamed.name = QStringLiteral("Mes sites");
    catalog.save(renamed);
    EXPECT_FALSE(catalog.navigation());
}

TEST(CatalogNames, defaultCategoriesShowInTheInterfaceLanguageUntilRenamed) {
    struct Case {
        const char* language;
        const char* stored;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{"fr", "Réunions", "Réunions"},
                                           {"en", "Réunions", "Meetings"},
                                           {"en", "Réseaux sociaux", "Social networks"},
                                           {"en", "Navigation", "Browsing"},
                                           {"en", "Meetings", "Meetings"},
                                           // A catalog seeded in English, read in French.
                                           {"fr", "Meetings", "Réunions"},
                                           {"fr", "Browsing", "Navigation"},
                                           {"en", "Code", "Code"},
                                           // Names the user gave, in either language.
                                           {"fr", "Mes réunions", "Mes réunions"},
                                           {"en", "Mes réunions", "Mes réunions"},
                                           {"en", "réunions", "réunions"},
                                           {"en", "", ""}}) {
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        EXPECT_EQ(Catalog::displayName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown))
            << c.language << " " << c.stored;
    }
}

TEST(CatalogNames, showingInEnglishLeavesTheStoredRowsAsTheyAre) {
    TempDatabase t;
    Catalog catalog(&t.db());  // seeded in French
    const auto stored = [&] {
        QStringList names;
        t.db().forEachRow(QStringLiteral("SELECT name FROM category ORDER BY id"), {},
                          [&](const Row& r) { names << r.text(0).value_or(QString()); });
        return names;
    }();
    ASSERT_TRUE(stored.contains(QStringLiteral("Réunions")));
    LanguageScope english(QStringLiteral("en"));
    ASSERT_TRUE(L10n::installTranslator());
    QStringList shown;
    for (const Category& c : catalog.categories())
        shown << Catalog::displayName(c);
    EXPECT_EQ(shown.join(QStringLiteral(", ")),
              QStringLiteral("Code, Design, Communication, Meetings, Writing, Administration, Browsing, Entertainment, "
                             "Social networks, Orvalie"));
    catalog.reload();
    QStringList after;
    for (const Category& c : catalog.categories())
        after << c.name;
    EXPECT_EQ(after, stored);
}

// A default category is known by the identity it was seeded under, not by its
// name alone: changed in any other way it keeps following the interface
// language; renamed, even to the other language's default name, or a new
// category under such a name, it shows as the user wrote it.
TEST(CatalogNames, aNameTheUserGaveShowsAsWrittenEvenADefaultName) {
    TempDatabase t;
    Catalog catalog(&t.db());  // seeded in French
    const auto stored = [&](const QString& name) {
        for (const Category& c : catalog.categories())
            if (c.name == name)
                return c;
        return Category{};
    };
    const auto change = [&](const QString& name, const std::function<void(Category&)>& how) {
        Category c = stored(name);
        ASSERT_NE(c.id, 0) << name.toStdString();
        how(c);
        ASSERT_EQ(catalog.save(c), std::nullopt);
    };
    change(QStringLiteral("Rédaction"), [](Category& c) { c.color = QStringLiteral("peach"); });
    change(QStringLiteral("Divertissement"), [](Category& c) { c.name = QStringLiteral("Entertainment"); });
    change(QStringLiteral("Administratif"), [](Category& c) { c.name = QStringLiteral("Paperasse"); });
    ASSERT_EQ(catalog.save(Category{0, QStringLiteral("Social networks"), QStringLiteral("teal"), QStringLiteral("circle"),
                                    false}),
              std::nullopt);

    const struct {
        const char* stored;
        const char* french;
        const char* english;
    } cases[] = {{"Réunions", "Réunions", "Meetings"},
                 {"Rédaction", "Rédaction", "Writing"},
                 {"Entertainment", "Entertainment", "Entertainment"},
                 {"Paperasse", "Paperasse", "Paperasse"},
                 {"Réseaux sociaux", "Réseaux sociaux", "Social networks"},
                 {"Social networks", "Social networks", "Social networks"}};
    for (const char* language : {"fr", "en"}) {
        LanguageScope scope(QString::fromLatin1(language));
        L10n::installTranslator();  // English only; French is the source
        for (const auto& c : cases) {
            const Category category = stored(QString::fromUtf8(c.stored));
            ASSERT_NE(category.id, 0) << c.stored;
            EXPECT_EQ(Catalog::displayName(category).toStdString(), *language == 'f' ? c.french : c.english)
                << language << " " << c.stored;
        }
    }
}

// Classification against the seeded catalog, with assignment rows.
class CatalogClassify : public ::testing::Test {
protected:
    PinnedZone zone;
    TempDatabase t;
    Catalog catalog{&t.db()};
    std::vector<Project> projects;

    void SetUp() override {
        for (const char* name : {"Refonte", "Lostec"}) {
            Project p;
            p.name = QString::fromUtf8(name);
            p.id = t.db().run(QStringLiteral("INSERT INTO project (name) VALUES (?)"), {p.name});
            projects.push_back(p);
        }
        Rule r = rule(F::title, QStringLiteral("karvel"));
        r.projectID = projects[0].id;
        catalog.save(r);
    }

    std::int64_t insert(const Activity& a) {
        return t.db().run(QStringLiteral("INSERT INTO activity (start, end, bundle_id, app_name, title, domain, kind) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {a.start, a.end, SQLValue::optional(a.bundleID), a.appName, SQLValue::optional(a.title),
                           SQLValue::optional(a.domain), Activity::rawValue(a.kind)});
    }
    Classified classifyOne(Activity a) {
        a.id = insert(a);
        return catalog.classify({a}, projects).front();
    }
    std::int64_t categoryNamed(const QString& name) {
        for (const Category& c : catalog.categories())
            if (c.name == name)
                return c.id;
        return 0;
    }
};

TEST_F(CatalogClassify, defaultsAndBrowserFallback) {
    const auto xcode = classifyOne(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9),
                                       tuesday(10), QStringLiteral("Karvel — Home")));
    EXPECT_EQ(xcode.category->name, QStringLiteral("Code"));
    EXPECT_EQ(xcode.project->id, projects[0].id);
    EXPECT_FALSE(xcode.manual);

    const auto video = classifyOne(app(QStringLiteral("company.thebrowser.Browser"), QStringLiteral("Arc"), tuesday(10),
                                       tuesday(11), std::nullopt, QStringLiteral("www.youtube.com")));
    EXPECT_EQ(video.category->name, QStringLiteral("Divertissement"));
    const auto bare = classifyOne(
        app(QStringLiteral("company.thebrowser.Browser"), QStringLiteral("Arc"), tuesday(11), tuesday(12)));
    EXPECT_EQ(bare.category->name, QStringLiteral("Navigation"));
    Activity privateTime = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), 0, 1);
    privateTime.kind = Activity::Kind::privateTime;
    EXPECT_FALSE(classifyOne(privateTime).category);

    EXPECT_TRUE(catalog.classify({}, projects).empty());
}

TEST_F(CatalogClassify, overridesBySource) {
    const Activity karvel = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9), tuesday(10),
                                QStringLiteral("Karvel — Home"));
    const std::int64_t code = categoryNamed(QStringLiteral("Code"));
    const std::int64_t design = categoryNamed(QStringLiteral("Design"));
    // Rows naming a project and a category that the given lists do not hold.
    const std::int64_t gone = t.db().run(QStringLiteral("INSERT INTO project (name) VALUES ('Ancien')"));
    const std::int64_t goneCategory =
        t.db().run(QStringLiteral("INSERT INTO category (name, is_distraction) VALUES ('Ancienne', 0)"));
    struct Case {
        const char* source;
        std::optional<std::int64_t> project;
        std::optional<std::int64_t> category;
        std::optional<std::int64_t> expectedProject;
        std::int64_t expectedCategory;
        bool manual;
    };
    const Case cases[] = {
        {"manual", std::nullopt, std::nullopt, std::nullopt, code, true},
        {"manual", projects[1].id, design, projects[1].id, design, true},
        {"active", projects[1].id, std::nullopt, projects[1].id, code, false},
        {"note", std::nullopt, std::nullopt, projects[0].id, code, false},
        {"ai", std::nullopt, design, projects[0].id, design, false},
        {"manual", gone, goneCategory, std::nullopt, code, true},
    };
    for (const Case& c : cases) {
        Activity a = karvel;
        a.id = insert(a);
        t.db().run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, category_id, source, note) "
                                  "VALUES (?, ?, ?, ?, 'n')"),
                   {a.id, SQLValue::optional(c.project), SQLValue::optional(c.category), QString::fromUtf8(c.source)});
        const Classified item = catalog.classify({a}, projects).front();
        EXPECT_EQ(item.project ? std::optional<std::int64_t>(item.project->id) : std::nullopt, c.expectedProject)
            << c.source;
        ASSERT_TRUE(item.category) << c.source;
        EXPECT_EQ(item.category->id, c.expectedCategory) << c.source;
        EXPECT_EQ(item.manual, c.manual) << c.source;
        EXPECT_EQ(item.note, QStringLiteral("n")) << c.source;
    }
}

TEST_F(CatalogClassify, idleTimeIsNeverClassified) {
    Activity a = idle(tuesday(12), tuesday(13));
    a.id = insert(a);
    catalog.setNote({a.id}, QStringLiteral("pause"));
    const Classified item = catalog.classify({a}, projects).front();
    EXPECT_FALSE(item.category);
    EXPECT_FALSE(item.project);
    EXPECT_FALSE(item.note);
}

TEST_F(CatalogClassify, tieGoesToTheOlderRuleAndAHigherScoreWins) {
    Catalog memory(nullptr);
    Rule a = rule(F::app, QStringLiteral("com.apple.dt.xcode"));
    a.id = 1;
    a.projectID = projects[0].id;
    Rule b = a;
    b.id = 2;
    b.projectID = projects[1].id;
    memory.setRules({a, b});
    const Activity x = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(10), tuesday(11),
                           QStringLiteral("Karvel"));
    EXPECT_EQ(memory.classify({x}, projects).front().project->id, projects[0].id);
    b.conditions = {{F::title, Op::contains, QStringLiteral("k")}};
    memory.setRules({a, b});
    EXPECT_EQ(memory.classify({x}, projects).front().project->id, projects[1].id);
}

TEST_F(CatalogClassify, aFailedAssignmentReadIsThrownToCallersThatAskForIt) {
    Activity a = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9), tuesday(10));
    a.id = insert(a);
    t.db().execute(QStringLiteral("ALTER TABLE assignment RENAME TO assignment_gone"));
    EXPECT_THROW(catalog.classifyOrThrow({a}, projects), DatabaseError);
    EXPECT_EQ(catalog.classify({a}, projects).size(), 1u);
}

TEST_F(CatalogClassify, assignReplacesProjectsAndKeepsNotes) {
    const std::int64_t a = insert(idle(0, 1)), b = insert(idle(1, 2));
    ChangeCount spy(&catalog);
    EXPECT_TRUE(catalog.assign({a, b}, projects[0].id, std::nullopt, QStringLiteral("manual")));
    EXPECT_TRUE(catalog.setNote({a}, QStringLiteral("  garder\n")));
    EXPECT_TRUE(catalog.assign({a, b}, projects[1].id, std::nullopt, QStringLiteral("manual")));
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment WHERE project_id = %1").arg(projects[1].id)),
              2);
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT note FROM assignment WHERE activity_id = %1").arg(a)),
              QStringLiteral("garder"));
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(catalog.assign({}, projects[1].id, std::nullopt, QStringLiteral("manual")));
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(CatalogClassify, refusedAssignmentLeavesNoRow) {
    const std::int64_t a = insert(idle(0, 1)), b = insert(idle(1, 2));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment WHEN NEW.activity_id = %1"
                                  " BEGIN SELECT RAISE(ABORT, 'disque plein'); END").arg(b));
    EXPECT_FALSE(catalog.assign({a, b}, projects[0].id, std::nullopt, QStringLiteral("manual")));
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment")), 0);
    EXPECT_FALSE(catalog.setNote({a, b}, QStringLiteral("x")));
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment")), 0);
}

TEST_F(CatalogClassify, refusedWritesRaiseTheWriteErrorOnce) {
    const std::int64_t a = insert(idle(0, 1));
    int raised = 0;
    QObject::connect(&catalog, &Catalog::writeErrorChanged, [&] { ++raised; });
    EXPECT_TRUE(catalog.assign({a}, projects[0].id, std::nullopt, QStringLiteral("manual")));
    EXPECT_FALSE(catalog.writeError());
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON assignment"
                                  " BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON assignment"
                                  " BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    const std::function<bool()> writes[] = {
        [&] { return catalog.assign({a}, projects[1].id, std::nullopt, QStringLiteral("manual")); },
        [&] { return catalog.setNote({a}, QStringLiteral("note")); },
        [&] { return catalog.clearAssignments({a}); },
    };
    for (const auto& write : writes) {
        catalog.setWriteError(std::nullopt);
        raised = 0;
        EXPECT_FALSE(write());
        ASSERT_TRUE(catalog.writeError());
        EXPECT_TRUE(catalog.writeError()->contains(QStringLiteral("disque plein")));
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(CatalogClassify, notesAreTrimmedCutAndKeepTheAssignment) {
    const std::int64_t a = insert(idle(0, 1));
    catalog.assign({a}, projects[0].id, std::nullopt, QStringLiteral("manual"));
    EXPECT_TRUE(catalog.setNote({a}, QString(400, QLatin1Char('e'))));
    const QString where = QStringLiteral(" FROM assignment WHERE activity_id = %1").arg(a);
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT note") + where)->size(), 300);
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT source") + where), QStringLiteral("manual"));
    EXPECT_TRUE(catalog.setNote({a}, QStringLiteral(" \n\t ")));
    EXPECT_FALSE(text(t.db(), QStringLiteral("SELECT note") + where));

    const std::int64_t fresh = insert(idle(1, 2));
    catalog.setNote({fresh}, QStringLiteral("Intégration"));
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT source FROM assignment WHERE activity_id = %1").arg(fresh)),
              QStringLiteral("note"));
}

// One write leaves what an assignment then a note would: rows of a project with
// or without a note, notes alone, on new rows and on rows already filed.
TEST_F(CatalogClassify, filingInOneWriteLeavesWhatAssignAndSetNoteLeave) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> project;
        std::optional<QString> note;
        bool filedBefore;
    };
    const QString long400(400, QLatin1Char('e'));
    const std::vector<Case> cases = {
        {"project and note", projects[0].id, QStringLiteral("  Revue\n"), false},
        {"project alone", projects[1].id, std::nullopt, false},
        {"note alone", std::nullopt, QStringLiteral("Appel"), false},
        {"long note", std::nullopt, long400, false},
        {"new project, former note kept", projects[1].id, std::nullopt, true},
        {"note over a filed row", std::nullopt, QStringLiteral("Suite"), true},
    };
    const QString columns = QStringLiteral("SELECT COALESCE(project_id, -1) || '|' || COALESCE(category_id, -1) || '|' || "
                                           "source || '|' || COALESCE(note, '') FROM assignment WHERE activity_id = %1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t one = insert(idle(0, 1)), other = insert(idle(0, 1));
        for (std::int64_t id : {one, other}) {
            if (c.filedBefore) {
                catalog.assign({id}, projects[0].id, categoryNamed(QStringLiteral("Code")), QStringLiteral("rule"));
                catalog.setNote({id}, QStringLiteral("Avant"));
            }
        }
        catalog.writeFiling(one, c.project, c.note);
        if (c.project)
            catalog.assign({other}, c.project, std::nullopt, QStringLiteral("manual"));
        if (c.note)
            catalog.setNote({other}, c.note);
        EXPECT_EQ(text(t.db(), columns.arg(one)), text(t.db(), columns.arg(other)));
        EXPECT_TRUE(text(t.db(), QStringLiteral("SELECT modified FROM assignment WHERE activity_id = %1").arg(one)));
    }
}

TEST_F(CatalogClassify, clearAssignmentsKeepsNotesAsBareRows) {
    const std::int64_t noted = insert(idle(0, 1)), plain = insert(idle(1, 2)), none = insert(idle(2, 3));
    catalog.assign({noted, plain}, projects[0].id, categoryNamed(QStringLiteral("Code")), QStringLiteral("manual"));
    catalog.setNote({noted}, QStringLiteral("à garder"));
    EXPECT_TRUE(catalog.clearAssignments({noted, plain, none}));
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment")), 1);
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT source || '|' || COALESCE(project_id, '-') || '|' || note FROM "
                                          "assignment")),
              QStringLiteral("note|-|à garder"));
}

TEST_F(CatalogClassify, clearAssignmentsIsAllOrNothing) {
    const std::int64_t a = insert(idle(0, 1)), b = insert(idle(1, 2));
    catalog.assign({a, b}, projects[0].id, std::nullopt, QStringLiteral("manual"));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON assignment WHEN OLD.activity_id = %1"
                                  " BEGIN SELECT RAISE(ABORT, 'disque plein'); END").arg(b));
    EXPECT_FALSE(catalog.clearAssignments({a, b}));
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment")), 2);
}

// Many ids written a slice at a time from the event loop.
class CatalogSlices : public CatalogClassify {
protected:
    // `n` activities; their ids in order.
    std::vector<std::int64_t> fill(int n) {
        t.db().run(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ? - 1)\n"
                                  "INSERT INTO activity (start, end, app_name, kind) SELECT i * 60, i * 60 + 50, 'Editor', 'app' FROM k"),
                   {n});
        return t.db().query(QStringLiteral("SELECT id FROM activity ORDER BY id"), {}, [](const Row& r) { return r.int64(0); });
    }
    std::int64_t rows() { return count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment WHERE source = 'manual'")); }
    struct Run {
        std::vector<Catalog::Sliced> done;
        std::vector<std::int64_t> seen;  // manual rows each time the loop turned while writing
        int changesAtDone = -1;
        int changes = 0;
    };
    // Runs an assignment to the project; `meanwhile` is called at each turn of the loop with the rows written so far.
    Run assignInSlices(std::vector<std::int64_t> ids, std::optional<std::int64_t> project,
                       const std::function<void(std::int64_t)>& meanwhile = {}) {
        Run run;
        ChangeCount changes(&catalog);
        QEventLoop loop;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            if (!run.done.empty()) {
                loop.quit();
                return;
            }
            run.seen.push_back(rows());
            if (meanwhile)
                meanwhile(run.seen.back());
        });
        turns.start(0);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        catalog.assignInSlices(std::move(ids), project, std::nullopt, QStringLiteral("manual"),
                               [&](const Catalog::Sliced& s) {
                                   run.done.push_back(s);
                                   run.changesAtDone = changes.count();
                               });
        EXPECT_TRUE(run.done.empty()) << "done inside the call";
        loop.exec();
        // A while longer: a second call of done, or a second change, would come now.
        QEventLoop after;
        QTimer::singleShot(50, &after, &QEventLoop::quit);
        after.exec();
        run.changes = changes.count();
        return run;
    }
};

TEST_F(CatalogSlices, everyIdWrittenInShortTransactionsThenOneChange) {
    const std::vector<std::int64_t> ids = fill(int(3 * Catalog::sliceIds + 100));
    catalog.setNote({ids[5]}, QStringLiteral("à garder"));
    const Run run = assignInSlices(ids, projects[1].id);
    ASSERT_EQ(run.done.size(), 1u);
    const Catalog::Sliced& done = run.done.front();
    EXPECT_FALSE(done.error);
    EXPECT_EQ(done.written, ids.size());
    EXPECT_EQ(done.total, ids.size());
    EXPECT_GE(done.slices, 4);
    EXPECT_EQ(run.changesAtDone, 1);
    EXPECT_EQ(run.changes, 1);
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment WHERE project_id = %1 AND source = 'manual' "
                                           "AND category_id IS NULL").arg(projects[1].id)),
              std::int64_t(ids.size()));
    EXPECT_EQ(text(t.db(), QStringLiteral("SELECT note FROM assignment WHERE activity_id = %1").arg(ids[5])),
              QStringLiteral("à garder"));
    // The loop turned between slices: each slice's end was seen on its own.
    std::set<std::int64_t> partial;
    for (std::int64_t n : run.seen)
        if (n > 0 && n < std::int64_t(ids.size()))
            partial.insert(n);
    EXPECT_EQ(int(partial.size()), done.slices - 1);
}

TEST_F(CatalogSlices, noIdsIsOneEmptySlice) {
    const Run run = assignInSlices({}, projects[1].id);
    ASSERT_EQ(run.done.size(), 1u);
    EXPECT_FALSE(run.done.front().error);
    EXPECT_EQ(run.done.front().slices, 1);
    EXPECT_EQ(run.changes, 1);
}

TEST(CatalogSlicesWithoutDatabase, failWithoutAChange) {
    Catalog catalog(nullptr);
    ChangeCount changes(&catalog);
    std::vector<Catalog::Sliced> done;
    catalog.assignInSlices({1, 2}, std::nullopt, std::nullopt, QStringLiteral("manual"),
                           [&](const Catalog::Sliced& s) { done.push_back(s); });
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done.front().error);
    EXPECT_EQ(done.front().written, 0u);
    EXPECT_EQ(changes.count(), 0);
}

// Between two slices the user, another tool or a sync may change the same
// activities: the last write of each activity holds, and what was deleted
// stays deleted, without failing the assignment.
TEST_F(CatalogSlices, changesBetweenSlicesLastWriterWins) {
    const std::vector<std::int64_t> ids = fill(int(2 * Catalog::sliceIds + 10));
    const std::int64_t written = ids.front(), later = ids[ids.size() - 2], removed = ids.back();
    bool changed = false;
    const Run run = assignInSlices(ids, projects[1].id, [&](std::int64_t n) {
        if (n == 0 || changed)
            return;
        changed = true;
        // One already written, one still to write.
        catalog.assign({written, later}, projects[0].id, std::nullopt, QStringLiteral("manual"));
        t.db().run(QStringLiteral("DELETE FROM activity WHERE id = ?"), {removed});
    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(run.done.size(), 1u);
    EXPECT_FALSE(run.done.front().error);
    const QString project = QStringLiteral("SELECT project_id FROM assignment WHERE activity_id = %1");
    EXPECT_EQ(count(t.db(), project.arg(written)), projects[0].id);
    EXPECT_EQ(count(t.db(), project.arg(later)), projects[1].id);
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment WHERE activity_id = %1").arg(removed)), 0);
    EXPECT_EQ(rows(), std::int64_t(ids.size()) - 1);
}

TEST_F(CatalogSlices, aProjectDeletedBetweenSlicesLeavesEveryRowWithout) {
    const std::vector<std::int64_t> ids = fill(int(2 * Catalog::sliceIds + 10));
    bool deleted = false;
    const Run run = assignInSlices(ids, projects[1].id, [&](std::int64_t n) {
        if (n > 0 && !deleted) {
            deleted = true;
            t.db().run(QStringLiteral("DELETE FROM project WHERE id = ?"), {projects[1].id});
        }
    });
    ASSERT_TRUE(deleted);
    ASSERT_EQ(run.done.size(), 1u);
    EXPECT_FALSE(run.done.front().error);
    // As if the whole assignment had been written before the project went.
    EXPECT_EQ(count(t.db(), QStringLiteral("SELECT COUNT(*) FROM assignment WHERE project_id IS NULL AND source = 'manual'")),
              std::int64_t(ids.size()));
}

// A slice that fails is rolled back whole and ends the assignment; the slices
// before it stay, and the failure is told.
TEST_F(CatalogSlices, aFailedSliceStopsWithTheEarlierOnesKept) {
    const std::vector<std::int64_t> ids = fill(int(3 * Catalog::sliceIds));
    std::int64_t before = -1;
    const Run run = assignInSlices(ids, projects[1].id, [&](std::int64_t n) {
        if (n > 0 && before < 0) {
            before = n;
            t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment WHEN NEW.activity_id = %1"
                                          " BEGIN SELECT RAISE(ABORT, 'disque plein'); END")
                               .arg(ids.back()));
        }
    });
    ASSERT_GT(before, 0);
    ASSERT_EQ(run.done.size(), 1u);
    const Catalog::Sliced& done = run.done.front();
    ASSERT_TRUE(done.error);
    EXPECT_TRUE(done.error->contains(QStringLiteral("disque plein"))) << done.error->toStdString();
    EXPECT_EQ(catalog.writeError(), done.error);
    EXPECT_GE(std::int64_t(done.written), before);
    EXPECT_LT(done.written, ids.size());
    EXPECT_EQ(rows(), std::int64_t(done.written)) << "a slice half written";
    EXPECT_EQ(run.changes, 1);
}

TEST_F(CatalogClassify, activeProjectHook) {
    Activity work = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9), tuesday(10),
                        QStringLiteral("Karvel"));
    work.id = insert(work);
    const QString source = QStringLiteral("SELECT source FROM assignment WHERE activity_id = %1");

    catalog.applyActiveProject(projects[1].id, std::nullopt, work, projects);
    auto item = catalog.classify({work}, projects).front();
    EXPECT_EQ(item.project->id, projects[1].id);
    EXPECT_FALSE(item.manual);
    EXPECT_EQ(item.category->name, QStringLiteral("Code"));

    catalog.applyActiveProject(projects[1].id, QStringLiteral("Audit"), work, projects);
    EXPECT_EQ(catalog.classify({work}, projects).front().note, QStringLiteral("Audit"));
    catalog.applyActiveProject(projects[1].id, std::nullopt, work, projects);
    EXPECT_EQ(catalog.classify({work}, projects).front().note, QStringLiteral("Audit"));

    catalog.applyActiveProject(std::nullopt, std::nullopt, work, projects);
    EXPECT_EQ(text(t.db(), source.arg(work.id)), QStringLiteral("note"));
    EXPECT_EQ(catalog.classify({work}, projects).front().project->id, projects[0].id);

    // A manual assignment is never overwritten; idle time never gets the project.
    catalog.assign({work.id}, projects[0].id, std::nullopt, QStringLiteral("manual"));
    catalog.applyActiveProject(projects[1].id, std::nullopt, work, projects);
    EXPECT_EQ(text(t.db(), source.arg(work.id)), QStringLiteral("manual"));
    Activity pause = idle(tuesday(12), tuesday(13));
    pause.id = insert(pause);
    catalog.applyActiveProject(projects[1].id, std::nullopt, pause, projects);
    EXPECT_FALSE(text(t.db(), source.arg(pause.id)));

    // A distraction loses the "active" row it had.
    Activity video = app(QStringLiteral("company.thebrowser.Browser"), QStringLiteral("Arc"), tuesday(14), tuesday(15));
    video.id = insert(video);
    catalog.applyActiveProject(projects[1].id, std::nullopt, video, projects);
    EXPECT_EQ(text(t.db(), source.arg(video.id)), QStringLiteral("active"));
    video.domain = QStringLiteral("youtube.com");
    catalog.applyActiveProject(projects[1].id, std::nullopt, video, projects);
    EXPECT_FALSE(text(t.db(), source.arg(video.id)));
}

}  // namespace
