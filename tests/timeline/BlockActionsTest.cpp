#include "DayFixtures.h"
#include "timeline/BlockStyle.h"
#include "timeline/BlockActions.h"
#include "timeline/BlockRowModel.h"

#include <QStringList>

namespace {

using Action = BlockActions::Entry::Action;

class BlockActionsTest : public DayStoreTest {
protected:
    std::int64_t acme = 0;
    std::int64_t old = 0;
    void SetUp() override {
        DayStoreTest::SetUp();
        acme = project(QStringLiteral("Acme"), true);
        old = project(QStringLiteral("Ancien"), false, true);
    }
    Activity xcode(double start, double end) {
        return app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), start, end, QStringLiteral("Karvel"));
    }
    BlockActions::Entry entry(Action action, std::optional<std::int64_t> id = std::nullopt) {
        return {action, {}, id};
    }
    bool run(const BlockActions::Entry& e, const Block& b) { return BlockActions::run(e, b, catalog, ws); }
    std::optional<std::int64_t> assigned(std::int64_t id, const char* column) {
        std::optional<std::int64_t> out;
        t.db().forEachRow(QStringLiteral("SELECT %1 FROM assignment WHERE activity_id = ?").arg(QLatin1String(column)),
                          {id}, [&](const Row& r) { out = r.isNull(0) ? std::nullopt : std::optional(r.int64(0)); });
        return out;
    }
    // Texts of the menu, a section header as "# header".
    QStringList texts(const Block& b) {
        QStringList out;
        const auto m = BlockActions::menu(b, projects.projects(), catalog.categories());
        if (!m)
            return out;
        out.append(m->title);
        for (const auto& s : m->sections) {
            out.append(QStringLiteral("# ") + s.header);
            for (const auto& e : s.entries)
                out.append(e.text);
        }
        return out;
    }
};

TEST_F(BlockActionsTest, menusByKindOfTheFirstItem) {
    Activity priv = xcode(tuesday(8), tuesday(8, 30));
    priv.kind = Activity::Kind::privateTime;
    const std::int64_t p = insert(priv);
    const std::int64_t i = insert(idle(tuesday(9), tuesday(9, 30)));
    const std::int64_t a = insert(xcode(tuesday(10), tuesday(10, 30)));
    const std::int64_t m = insert(manual(tuesday(11), tuesday(11, 30), QStringLiteral("Appel")));
    EXPECT_FALSE(BlockActions::menu(blockOf(p), projects.projects(), catalog.categories())) << "private time";
    EXPECT_EQ(texts(blockOf(i)), (QStringList{QStringLiteral("Qualifier"), QStringLiteral("# "),
                                              QStringLiteral("Hors ordinateur, sans projet"),
                                              QStringLiteral("# Pour un projet"), QStringLiteral("Acme")}))
        << "an archived project is never offered";
    const QStringList app = texts(blockOf(a));
    ASSERT_GE(app.size(), 6);
    EXPECT_EQ(app.mid(0, 5), (QStringList{QStringLiteral("Classer"), QStringLiteral("# Projet"), QStringLiteral("Acme"),
                                          QStringLiteral("Aucun projet"), QStringLiteral("# Catégorie")}));
    EXPECT_EQ(app.last(), QStringLiteral("Ajouter une note…"));
    EXPECT_FALSE(app.contains(QStringLiteral("Supprimer ce temps")));
    EXPECT_FALSE(app.contains(QStringLiteral("Revenir au classement automatique")));
    const auto manualMenu = BlockActions::menu(blockOf(m), projects.projects(), catalog.categories());
    ASSERT_TRUE(manualMenu);
    const BlockActions::Entry last = manualMenu->sections.back().entries.back();
    EXPECT_EQ(last.text, QStringLiteral("Supprimer ce temps"));
    EXPECT_TRUE(last.destructive);
    EXPECT_EQ(last.action, Action::deleteTime);
}

TEST_F(BlockActionsTest, withoutProjectsTheSectionsHoldOnlyTheirFixedEntries) {
    TempDatabase other;
    ProjectStore none{&other.db()};
    const std::int64_t i = insert(idle(tuesday(9), tuesday(9, 30)));
    const auto m = BlockActions::menu(blockOf(i), none.projects(), catalog.categories());
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->sections.at(1).entries.empty());
    const std::int64_t a = insert(xcode(tuesday(10), tuesday(10, 30)));
    const auto c = BlockActions::menu(blockOf(a), none.projects(), catalog.categories());
    ASSERT_TRUE(c);
    ASSERT_EQ(c->sections.front().entries.size(), 1u);
    EXPECT_EQ(c->sections.front().entries.front().action, Action::noProject);
}

TEST_F(BlockActionsTest, projectAssignmentKeepsTheRulesCategoryUntilCorrected) {
    const std::int64_t a = insert(xcode(tuesday(10), tuesday(10, 20)));
    const std::int64_t b = insert(xcode(tuesday(10, 20), tuesday(10, 40)));
    const Block before = blockOf(a);
    ASSERT_TRUE(before.items.front().category) << "the default rules classify the editor";
    const std::int64_t ruleCategory = before.items.front().category->id;
    ASSERT_TRUE(run(entry(Action::assignProject, acme), before));
    for (std::int64_t id : {a, b}) {
        EXPECT_EQ(assigned(id, "project_id"), acme);
        EXPECT_EQ(assigned(id, "category_id"), std::nullopt) << "never corrected: no category written";
    }
    const Block after = blockOf(a);
    EXPECT_TRUE(after.manual());
    EXPECT_EQ(BlockStyle::title(after), QStringLiteral("Acme"));
    EXPECT_EQ(after.items.front().category->id, ruleCategory);

    // Corrected by hand: its category is written with the next project.
    ASSERT_TRUE(run(entry(Action::noProject), after));
    for (std::int64_t id : {a, b}) {
        EXPECT_EQ(assigned(id, "project_id"), std::nullopt);
        EXPECT_EQ(assigned(id, "category_id"), ruleCategory);
    }
    EXPECT_FALSE(blockOf(a).items.front().project) << "a manual row without project overrides the rules";
}

TEST_F(BlockActionsTest, categoryAssignmentFixesTheCurrentProject) {
    Rule r = rule(Rule::Field::app, QStringLiteral("com.apple.dt.xcode"));
    r.projectID = acme;
    ASSERT_FALSE(catalog.save(r));
    const std::int64_t a = insert(xcode(tuesday(10), tuesday(10, 20)));
    const std::int64_t b = insert(xcode(tuesday(10, 20), tuesday(10, 40)));
    const Block block = blockOf(a);
    ASSERT_EQ(block.items.front().project->id, acme);
    const std::int64_t chosen = catalog.categories().back().id;
    ASSERT_TRUE(run(entry(Action::assignCategory, chosen), block));
    for (std::int64_t id : {a, b}) {
        EXPECT_EQ(assigned(id, "project_id"), acme);
        EXPECT_EQ(assigned(id, "category_id"), chosen);
    }
}

TEST_F(BlockActionsTest, qualifyingIdleTimeMakesAManualBlockOfTheProject) {
    const std::int64_t i = insert(idle(tuesday(9), tuesday(9, 30)));
    ASSERT_TRUE(run(entry(Action::qualify, acme), blockOf(i)));
    const Block after = blockOf(i);
    EXPECT_EQ(after.items.front().activity.kind, Activity::Kind::manual);
    EXPECT_EQ(after.items.front().activity.appName, QStringLiteral("Hors ordinateur"));
    EXPECT_EQ(after.items.front().project->id, acme);
    const BlockRowModel row = BlockRowModel::make(after);
    EXPECT_TRUE(row.manual);
    EXPECT_TRUE(row.billable);
    EXPECT_EQ(texts(after).last(), QStringLiteral("Supprimer ce temps"));
}

TEST_F(BlockActionsTest, undoKeepsTheNotes) {
    const std::int64_t a = insert(xcode(tuesday(10), tuesday(10, 20)));
    const std::int64_t b = insert(xcode(tuesday(10, 20), tuesday(10, 40)));
    ASSERT_TRUE(run(entry(Action::assignProject, acme), blockOf(a)));
    ASSERT_TRUE(catalog.setNote({a}, QStringLiteral("Maquettes")));
    const Block corrected = blockOf(a);
    EXPECT_TRUE(texts(corrected).contains(QStringLiteral("Revenir au classement automatique")));
    EXPECT_TRUE(texts(corrected).contains(QStringLiteral("Modifier la note…")));
    ASSERT_TRUE(run(entry(Action::clearManual), corrected));
    const Block after = blockOf(a);
    EXPECT_FALSE(after.manual());
    EXPECT_FALSE(after.items.front().project);
    EXPECT_EQ(BlockStyle::note(after), QStringLiteral("Maquettes"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE activity_id = %1").arg(b)), 0);
}

TEST_F(BlockActionsTest, deletingAMixedBlockKeepsItsRecordedTime) {
    // A manual block absorbs recorded time of the same project and category.
    const std::int64_t m1 = insert(manual(tuesday(9), tuesday(9, 30), QStringLiteral("Atelier")));
    const std::int64_t rec = insert(xcode(tuesday(9, 30), tuesday(9, 40)));
    const std::int64_t m2 = insert(manual(tuesday(9, 40), tuesday(10), QStringLiteral("Atelier")));
    catalog.assign({m1, rec, m2}, acme, catalog.categories().front().id, QStringLiteral("manual"));
    const Block block = blockOf(m1);
    ASSERT_EQ(block.activityIDs().size(), 3u) << "the three rows form one block";
    ASSERT_TRUE(run(entry(Action::deleteTime), block));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE kind = 'manual'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE id = %1").arg(rec)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE activity_id IN (%1, %2)").arg(m1).arg(m2)), 0);
}

TEST_F(BlockActionsTest, aRefusedDeleteLeavesTheBlockWholeAndRaisesTheAlert) {
    const std::int64_t m1 = insert(manual(tuesday(9), tuesday(9, 20), QStringLiteral("Atelier")));
    const std::int64_t m2 = insert(manual(tuesday(9, 20), tuesday(9, 40), QStringLiteral("Atelier")));
    const std::int64_t m3 = insert(manual(tuesday(9, 40), tuesday(10), QStringLiteral("Atelier")));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON activity WHEN OLD.id = %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END")
                       .arg(m2));
    const Block block = blockOf(m1);
    ASSERT_EQ(block.activityIDs().size(), 3u);
    EXPECT_FALSE(run(entry(Action::deleteTime), block));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE id IN (%1, %2, %3)").arg(m1).arg(m2).arg(m3)),
              3);
    EXPECT_EQ(ws.writeError(), QStringLiteral("disque plein"));
}

TEST_F(BlockActionsTest, aRefusedCatalogWriteIsPublishedAsItsWriteError) {
    const std::int64_t a = insert(xcode(tuesday(10), tuesday(10, 20)));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    int published = 0;
    QObject::connect(&catalog, &Catalog::writeErrorChanged, [&] { ++published; });
    EXPECT_FALSE(run(entry(Action::assignProject, acme), blockOf(a)));
    EXPECT_EQ(catalog.writeError(), QStringLiteral("disque plein"));
    EXPECT_GE(published, 1);
    catalog.setWriteError(std::nullopt);
    EXPECT_FALSE(catalog.setNote({a}, QStringLiteral("x")));
    EXPECT_EQ(catalog.writeError(), QStringLiteral("disque plein"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment")), 0);
}

TEST_F(BlockActionsTest, suggestedRules) {
    const std::int64_t site = insert(app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), tuesday(8),
                                         tuesday(8, 30), QStringLiteral("Doc"), QStringLiteral("docs.example.org")));
    const std::int64_t page = insert(app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"),
                                         tuesday(10), tuesday(10, 30), QStringLiteral("Page")));
    const std::int64_t editor = insert(app(QStringLiteral("Com.Example.Editor"), QStringLiteral("Editor"),
                                           tuesday(12), tuesday(12, 30)));
    const std::int64_t hand = insert(manual(tuesday(14), tuesday(14, 30), QStringLiteral("Appel")));
    const std::int64_t plain = insert(xcode(tuesday(16), tuesday(16, 30)));
    for (std::int64_t id : {site, page, editor, hand})
        catalog.assign({id}, acme, std::nullopt, QStringLiteral("manual"));
    struct Case {
        std::int64_t id;
        std::optional<std::pair<Rule::Field, QString>> rule;
    };
    const Case cases[] = {
        {site, std::pair(Rule::Field::domain, QStringLiteral("docs.example.org"))},
        {page, std::nullopt},  // a browser page without its site
        {editor, std::pair(Rule::Field::app, QStringLiteral("com.example.editor"))},
        {hand, std::nullopt},   // no application
        {plain, std::nullopt},  // never corrected
    };
    for (const Case& c : cases) {
        const auto r = BlockActions::suggestedRule(blockOf(c.id));
        ASSERT_EQ(bool(r), bool(c.rule)) << c.id;
        if (!r)
            continue;
        EXPECT_EQ(r->field, c.rule->first);
        EXPECT_EQ(r->pattern, c.rule->second);
        EXPECT_EQ(r->projectID, acme);
        EXPECT_EQ(r->id, 0);
        EXPECT_FALSE(r->categoryID);
        EXPECT_FALSE(r->op);
    }
    EXPECT_TRUE(texts(blockOf(editor)).contains(QStringLiteral("Toujours classer « com.example.editor » dans Acme")));
    // Saved twice, it is two rules.
    const auto before = catalog.rules().size();
    const BlockActions::Entry save{Action::saveRule, {}, std::nullopt};
    EXPECT_TRUE(run(save, blockOf(editor)));
    EXPECT_TRUE(run(save, blockOf(editor)));
    EXPECT_EQ(catalog.rules().size(), before + 2);
}

}
