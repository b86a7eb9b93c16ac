#include "classification/Catalog.h"
#include "settings/CategoryEditing.h"
#include "storage/SQLValue.h"

#include "TempDatabase.h"

#include <gtest/gtest.h>

TEST(CategoryEditing, SavingNeedsMoreThanWhiteSpace) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"", false}, {"  ", false}, {"\t", false}, {" \t ", false}, {" x ", true}, {"\n", true}, {"Formation", true},
                   // White space of any kind but a line break is no name.
                   {"\u00a0", false}, {"\u202f\u2009", false}, {" \u3000\t", false}, {"\u00a0x", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CategoryEditing::canSave(QString::fromUtf8(c.name)), c.ok) << c.name;
}

TEST(CategoryEditing, NewCategoryTitlesAndSymbols) {
    const Category fresh = CategoryEditing::newCategory();
    EXPECT_EQ(fresh, (Category{0, QString(), QStringLiteral("teal"), QStringLiteral("circle"), false}));
    EXPECT_EQ(CategoryEditing::title(fresh), QStringLiteral("Nouvelle catégorie"));
    EXPECT_EQ(CategoryEditing::title(Category{4, QStringLiteral("x"), {}, {}, false}), QStringLiteral("Modifier la catégorie"));
    EXPECT_EQ(CategoryEditing::symbols().size(), 17);
    EXPECT_EQ(CategoryEditing::selectedSymbol(QStringLiteral("chevron.left.forwardslash.chevron.right")), 0);
    EXPECT_EQ(CategoryEditing::selectedSymbol(QStringLiteral("circle")), 16);
    EXPECT_EQ(CategoryEditing::selectedSymbol(QStringLiteral("timer")), std::nullopt);
    EXPECT_EQ(CategoryEditing::failureText(QStringLiteral("disque plein")),
              QStringLiteral("Enregistrement impossible\u202f: disque plein"));
}

TEST(CatalogWrites, ReportTheirFailure) {
    TempDatabase t;
    Catalog catalog(&t.db());
    Category added{0, QStringLiteral("  Veille  "), QStringLiteral("peach"), QStringLiteral("book"), true};
    EXPECT_EQ(catalog.save(added), std::nullopt);
    ASSERT_EQ(catalog.categories().back().name, QStringLiteral("  Veille  "));
    EXPECT_TRUE(catalog.categories().back().isDistraction);

    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON category "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    Category renamed = catalog.categories().back();
    renamed.name = QStringLiteral("Lecture");
    const std::optional<QString> error = catalog.save(renamed);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("disque plein"))) << error->toStdString();
    EXPECT_EQ(catalog.categories().back().name, QStringLiteral("  Veille  "));

    Catalog without(nullptr);
    EXPECT_EQ(without.save(added), QStringLiteral("Base de données indisponible."));
    EXPECT_EQ(without.remove(added), QStringLiteral("Base de données indisponible."));
}

TEST(CatalogWrites, DeletingACategoryTakesItsRulesAlong) {
    TempDatabase t;
    Catalog catalog(&t.db());
    const Category target = catalog.categories().front();
    const auto targeted = [&] {
        return std::count_if(catalog.rules().begin(), catalog.rules().end(),
                             [&](const Rule& r) { return r.categoryID == target.id; });
    };
    ASSERT_GT(targeted(), 0);
    EXPECT_EQ(catalog.remove(target), std::nullopt);
    EXPECT_EQ(targeted(), 0);
    EXPECT_FALSE(catalog.category(target.id));
}
