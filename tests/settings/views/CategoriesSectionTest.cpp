#include "app/ui/KitLabel.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Switch.h"
#include "classification/Catalog.h"
#include "platform/Settings.h"
#include "settings/views/CategoriesSection.h"

#include "LanguageScope.h"
#include "TempDatabase.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class CategoriesCard : public ::testing::Test {
protected:
    TemporarySettings temp;
    TempDatabase t;
    Catalog catalog{&t.db()};
    CategoriesSection card{catalog};

    QAbstractButton* tag(std::int64_t id) {
        return card.findChild<QAbstractButton*>(QStringLiteral("category-%1").arg(id));
    }
    CategoryEditor* openNew() {
        auto* add = card.findChild<QAbstractButton*>(QStringLiteral("addCategory"));
        EXPECT_NE(add, nullptr);
        add->click();
        return card.findChild<CategoryEditor*>();
    }
};

}

TEST_F(CategoriesCard, OneTagPerCategoryThenTheAddButton) {
    for (const Category& c : catalog.categories())
        EXPECT_NE(tag(c.id), nullptr) << c.name.toStdString();
    EXPECT_NE(card.findChild<QAbstractButton*>(QStringLiteral("addCategory")), nullptr);
}

TEST_F(CategoriesCard, NewCategoryIsSavedAsTypedAndShownLast) {
    CategoryEditor* editor = openNew();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->frame()->deleteButton(), nullptr);
    EXPECT_FALSE(editor->frame()->canSave());
    editor->nameField()->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(editor->frame()->canSave());
    editor->nameField()->setText(QStringLiteral(" Formation "));
    EXPECT_TRUE(editor->frame()->canSave());
    editor->chooseSymbol(9);
    editor->distraction()->toggle()->click();
    const size_t before = catalog.categories().size();
    editor->save();
    ASSERT_EQ(catalog.categories().size(), before + 1);
    const Category& added = catalog.categories().back();
    EXPECT_EQ(added.name, QStringLiteral(" Formation "));
    EXPECT_EQ(added.symbol, QStringLiteral("book"));
    EXPECT_EQ(added.color, QStringLiteral("teal"));
    EXPECT_TRUE(added.isDistraction);
    EXPECT_NE(tag(added.id), nullptr);
}

TEST_F(CategoriesCard, CancelWritesNothing) {
    const auto before = catalog.categories();
    tag(before.front().id)->click();
    auto* editor = card.findChild<CategoryEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->frame()->deleteButton(), nullptr);
    editor->nameField()->setText(QStringLiteral("Autre"));
    editor->chooseSymbol(3);
    editor->frame()->cancelButton()->click();
    EXPECT_EQ(catalog.categories(), before);
}

TEST_F(CategoriesCard, AFailedWriteKeepsTheEditorOpenWithItsReason) {
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON category "
                                  "BEGIN SELECT RAISE(ABORT, 'lecture seule'); END"));
    CategoryEditor* editor = openNew();
    ASSERT_NE(editor, nullptr);
    editor->nameField()->setText(QStringLiteral("Veille"));
    editor->save();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->result(), 0);
    EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
    EXPECT_TRUE(editor->errorLabel()->text().startsWith(QStringLiteral("Enregistrement impossible\u202f: ")));
    EXPECT_TRUE(editor->errorLabel()->text().contains(QStringLiteral("lecture seule")));
}

TEST_F(CategoriesCard, UnknownSymbolShowsNoCellUntilOneIsChosen) {
    Category timer{0, QStringLiteral("Orvalie"), QStringLiteral("mauve"), QStringLiteral("timer"), false};
    ASSERT_EQ(catalog.save(timer), std::nullopt);
    const Category stored = catalog.categories().back();
    CategoryEditor* editor = card.edit(stored);
    const auto cells = editor->findChildren<QAbstractButton*>();
    int checked = 0;
    for (QAbstractButton* b : cells)
        if (b->isCheckable() && b->isChecked() && !qobject_cast<Switch*>(b))
            ++checked;
    EXPECT_EQ(checked, 0);
    editor->chooseSymbol(16);
    editor->save();
    EXPECT_EQ(catalog.categories().back().symbol, QStringLiteral("circle"));
    EXPECT_EQ(catalog.categories().back().color, QStringLiteral("mauve"));
}

// A catalog seeded in French, then shown in English: the default names in
// English, a name the user gave as typed, and the stored rows untouched.
TEST(CategoriesCardEnglish, DefaultNamesShowInEnglishAndSavingKeepsTheStoredName) {
    TemporarySettings temp;
    TempDatabase t;
    Catalog catalog{&t.db()};
    const auto byName = [&](const QString& name) {
        for (const Category& c : catalog.categories())
            if (c.name == name)
                return c;
        return Category{};
    };
    Category renamed = byName(QStringLiteral("Administratif"));
    renamed.name = QStringLiteral("Paperasse");
    ASSERT_EQ(catalog.save(renamed), std::nullopt);
    const Category meetings = byName(QStringLiteral("Réunions"));
    ASSERT_NE(meetings.id, 0);

    LanguageScope english(QStringLiteral("en"));
    ASSERT_TRUE(L10n::installTranslator());
    CategoriesSection card{catalog};
    const auto tagText = [&](std::int64_t id) {
        auto* tag = card.findChild<QAbstractButton*>(QStringLiteral("category-%1").arg(id));
        return tag ? tag->text() : QString();
    };
    EXPECT_EQ(tagText(meetings.id), QStringLiteral("Meetings"));
    EXPECT_EQ(tagText(byName(QStringLiteral("Réseaux sociaux")).id), QStringLiteral("Social networks"));
    EXPECT_EQ(tagText(renamed.id), QStringLiteral("Paperasse"));

    // Another symbol, the name field left as shown: the row keeps its French name.
    CategoryEditor* editor = card.edit(meetings);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Meetings"));
    editor->chooseSymbol(9);
    editor->save();
    EXPECT_EQ(byName(QStringLiteral("Réunions")).symbol, QStringLiteral("book"));
    std::optional<QString> stored;
    t.db().forEachRow(QStringLiteral("SELECT name FROM category WHERE id = ?"), {meetings.id},
                      [&](const Row& r) { stored = r.text(0); });
    EXPECT_EQ(stored, QStringLiteral("Réunions"));

    // A name typed in the field is the user's own.
    editor = card.edit(byName(QStringLiteral("Réunions")));
    editor->nameField()->setText(QStringLiteral("Calls"));
    editor->save();
    EXPECT_EQ(catalog.category(meetings.id)->name, QStringLiteral("Calls"));
    EXPECT_EQ(tagText(meetings.id), QStringLiteral("Calls"));
}

// A default category renamed to the other language's default name is the
// user's: tag, editor and every view show it as typed, in both languages; the
// untouched defaults keep following the interface language, whichever
// language the catalog was seeded in.
TEST(CategoriesCardRenamed, ToTheOtherLanguagesDefaultNameShowsAsTyped) {
    struct Case {
        const char* seededIn;
        const char* stored;   // the default as seeded
        const char* typed;    // the other language's default name
        const char* untouched;  // another default as seeded
    };
    for (const Case& c : {Case{"fr", "Divertissement", "Entertainment", "Réunions"},
                          Case{"en", "Entertainment", "Divertissement", "Meetings"}}) {
        SCOPED_TRACE(c.seededIn);
        TemporarySettings temp;
        TempDatabase t;
        std::optional<LanguageScope> seeding(QString::fromLatin1(c.seededIn));
        L10n::installTranslator();  // English only; French is the source
        Catalog catalog{&t.db()};
        seeding.reset();
        const auto byName = [&](const char* name) {
            for (const Category& category : catalog.categories())
                if (category.name == QString::fromUtf8(name))
                    return category;
            return Category{};
        };
        const Category renamed = byName(c.stored);
        const Category untouched = byName(c.untouched);
        ASSERT_NE(renamed.id, 0);
        ASSERT_NE(untouched.id, 0);

        {
            LanguageScope language(QString::fromLatin1(c.seededIn));
            L10n::installTranslator();
            CategoriesSection card{catalog};
            CategoryEditor* editor = card.edit(renamed);
            editor->nameField()->setText(QString::fromUtf8(c.typed));
            editor->save();
        }
        EXPECT_EQ(catalog.category(renamed.id)->name.toStdString(), c.typed);

        const struct {
            const char* language;
            const char* untouchedShown;
        } shown[] = {{"fr", "Réunions"}, {"en", "Meetings"}};
        for (const auto& s : shown) {
            SCOPED_TRACE(s.language);
            LanguageScope language(QString::fromLatin1(s.language));
            L10n::installTranslator();
            CategoriesSection card{catalog};
            const auto tagText = [&](std::int64_t id) {
                auto* tag = card.findChild<QAbstractButton*>(QStringLiteral("category-%1").arg(id));
                return tag ? tag->text() : QString();
            };
            EXPECT_EQ(tagText(renamed.id).toStdString(), c.typed);
            EXPECT_EQ(card.edit(*catalog.category(renamed.id))->nameField()->text().toStdString(), c.typed);
            EXPECT_EQ(Catalog::displayName(*catalog.category(renamed.id)).toStdString(), c.typed);
            EXPECT_EQ(tagText(untouched.id).toStdString(), s.untouchedShown);
        }
    }
}
