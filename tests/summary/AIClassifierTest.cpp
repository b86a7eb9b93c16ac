#include "LanguageScope.h"
#include "Support.h"
#include "TempDatabase.h"

#include "classification/AIClassifier.h"
#include "classification/Catalog.h"
#include "storage/ActivityStore.h"
#include "storage/L10n.h"

#include <gtest/gtest.h>

namespace {

Block block(std::vector<Classified> items) { return Block{std::move(items)}; }

const double t0 = 1'790'000'000;

// A catalog in memory with the categories the answers are matched against.
struct MemoryCatalog {
    MemoryCatalog() {
        catalog.setCategories({category(1, QStringLiteral("Code")), category(2, QStringLiteral("Réunions")),
                               category(3, QStringLiteral("Design"))});
    }
    Catalog catalog{nullptr};
};

}

TEST(AIClassifier, NothingToAskEndsAtOnceWithoutTheModel) {
    ScriptedModel scripted;
    MemoryCatalog memory;
    Classified manualItem = item(3, QStringLiteral("Xcode"), t0 + 200, t0 + 300);
    manualItem.manual = true;
    const std::vector<std::vector<Block>> days = {
        {},
        {block({item(1, QStringLiteral("Xcode"), t0, t0 + 100, std::nullopt, category(1, QStringLiteral("Code")))})},
        {block({item(2, QStringLiteral("Inactif"), t0, t0 + 100, std::nullopt, std::nullopt, std::nullopt,
                     Activity::Kind::idle)})},
        {block({item(2, QStringLiteral("Temps"), t0, t0 + 100, std::nullopt, std::nullopt, std::nullopt,
                     Activity::Kind::manual)})},
        {block({item(2, QStringLiteral("Privé"), t0, t0 + 100, std::nullopt, std::nullopt, std::nullopt,
                     Activity::Kind::privateTime)})},
        {block({item(2, QStringLiteral("Xcode"), t0, t0 + 100), manualItem})},
    };
    for (const auto& blocks : days) {
        AIClassifier classifier;
        bool changedWorking = false;
        QObject::connect(&classifier, &AIClassifier::workingChanged, [&] { changedWorking = true; });
        run(classifier, blocks, memory.catalog);
        EXPECT_EQ(classifier.lastResult(), QStringLiteral("Tout est déjà classé."));
        EXPECT_FALSE(changedWorking);
    }
    EXPECT_EQ(scripted.model.sessionsMade, 0);
    EXPECT_TRUE(scripted.model.requests.empty());
}

TEST(AIClassifier, UnavailableModelGivesItsReasonOnlyWhenThereIsSomethingToAsk) {
    ScriptedModel scripted;
    scripted.model.state = Availability::no(QStringLiteral("Le modèle est en cours de téléchargement"));
    MemoryCatalog memory;
    AIClassifier classifier;
    run(classifier, {block({item(1, QStringLiteral("Xcode"), t0, t0 + 100)})}, memory.catalog);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("Le modèle est en cours de téléchargement"));
    EXPECT_FALSE(classifier.working());
    run(classifier, {}, memory.catalog);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("Tout est déjà classé."));
    EXPECT_TRUE(scripted.model.requests.empty());
}

TEST(AIClassifier, AvailabilityAlwaysHasAReason) {
    // Without a local model server: unavailable, and why.
    const Availability linux = AIClassifier::availability();
    EXPECT_FALSE(linux.available);
    EXPECT_FALSE(linux.reason.isEmpty());
    ScriptedModel scripted;
    EXPECT_EQ(AIClassifier::availability(), Availability({true, QStringLiteral("Disponible sur cet ordinateur")}));
}

TEST(AIClassifier, AnswersAreCleanedAndMatchedIgnoringCaseAndAccents) {
    const std::vector<Category> categories = {category(1, QStringLiteral("Code")), category(2, QStringLiteral("Réunions")),
                                              category(3, QStringLiteral("code")), category(4, QStringLiteral("Aide !"))};
    const struct {
        const char* answer;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"  Code.\n", 1},   {"«code»", 1},       {"« code »", 1}, {"reunions", 2}, {"RÉUNIONS!", 2},
        {"code review", {}}, {"Aucune", {}}, {"None", {}}, {"", {}}, {"Aide !", {}}, {"Aide", {}},
    };
    for (const auto& c : cases) {
        const auto found = AIClassifier::match(QString::fromUtf8(c.answer), categories);
        EXPECT_EQ(found ? std::optional<std::int64_t>(found->id) : std::nullopt, c.expected) << c.answer;
    }
}

TEST(AIClassifier, FrenchPromptAndInstructions) {
    Activity a;
    a.appName = QStringLiteral("Xcode");
    EXPECT_EQ(AIClassifier::prompt(a), QStringLiteral("Appli : Xcode\nTitre de la fenêtre : inconnu\nSite : aucun"));
    a.title = QString();
    a.domain = QStringLiteral("github.com");
    EXPECT_EQ(AIClassifier::prompt(a), QStringLiteral("Appli : Xcode\nTitre de la fenêtre : \nSite : github.com"));
    EXPECT_EQ(AIClassifier::instructions({category(1, QStringLiteral("Code")), category(2, QStringLiteral("Design"))}),
              QStringLiteral("Tu classes du temps de travail sur un ordinateur dans une catégorie. Réponds uniquement par le "
                             "nom exact d'une catégorie de cette liste, sans rien d'autre : Code, Design. Si aucune ne "
                             "convient, réponds « Aucune »."));
}

TEST(AIClassifier, EachBlockHasItsOwnConversationAndErrorsSkipOnlyTheirBlock) {
    ScriptedModel scripted;
    scripted.model.fail(QStringLiteral("délai dépassé"));
    scripted.model.answer(QStringLiteral("  Code.\n"));
    scripted.model.answer(QStringLiteral("Aucune"));
    MemoryCatalog memory;
    CriticalLog log("orvalie.ai");
    AIClassifier classifier;
    run(classifier,
        {block({item(1, QStringLiteral("A"), t0, t0 + 100)}), block({item(2, QStringLiteral("B"), t0 + 200, t0 + 300)}),
         block({item(3, QStringLiteral("C"), t0 + 400, t0 + 500)})},
        memory.catalog);
    EXPECT_EQ(scripted.model.sessionsMade, 3);
    ASSERT_EQ(scripted.model.requests.size(), 3u);
    for (const auto& r : scripted.model.requests) {
        EXPECT_TRUE(r.earlierPrompts.isEmpty());
        EXPECT_EQ(r.maximumTokens, 12);
        EXPECT_TRUE(r.instructions.contains(QStringLiteral(": Code, Réunions, Design.")));
    }
    EXPECT_EQ(log.messages, QStringList{QStringLiteral("Classement IA impossible : délai dépassé")});
    // Without a database the matched block is counted, nothing is written.
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("1 bloc classé par l'IA locale."));
    EXPECT_FALSE(classifier.working());
}

TEST(AIClassifier, ErrorsOnEveryBlockFindNothingReliable) {
    ScriptedModel scripted;
    scripted.model.responder = [](const FakeLanguageModel::Request&) {
        return LanguageModelAnswer::failure(QStringLiteral("panne"));
    };
    MemoryCatalog memory;
    CriticalLog log("orvalie.ai");
    AIClassifier classifier;
    run(classifier, {block({item(1, QStringLiteral("A"), t0, t0 + 100)}), block({item(2, QStringLiteral("B"), t0 + 200, t0 + 300)})},
        memory.catalog);
    EXPECT_EQ(log.messages.size(), 2);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("Aucune suggestion fiable."));
}

TEST(AIClassifier, OneRunAtATime) {
    ScriptedModel scripted;
    scripted.model.answer(QStringLiteral("Code"));
    MemoryCatalog memory;
    AIClassifier classifier;
    const std::vector<Block> blocks = {block({item(1, QStringLiteral("A"), t0, t0 + 100)})};
    ASSERT_TRUE(classifier.classify(blocks, memory.catalog));
    EXPECT_TRUE(classifier.working());
    EXPECT_FALSE(classifier.classify(blocks, memory.catalog));
    ASSERT_TRUE(waitFor([&] { return !classifier.working(); }));
    EXPECT_EQ(scripted.model.requests.size(), 1u);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("1 bloc classé par l'IA locale."));
}

// With a database: what the answers write.
class AIClassifierStore : public ::testing::Test {
protected:
    AIClassifierStore() : catalog(&temp.db()), store(temp.db()) {
        for (int i = 0; i < 3; ++i) {
            Activity a;
            a.bundleID = QStringLiteral("org.example.app");
            a.appName = QStringLiteral("App");
            a.start = t0 + i * 100;
            a.end = a.start + 90;
            a.id = store.insert(a);
            activities.push_back(a);
        }
        code = *std::find_if(catalog.categories().begin(), catalog.categories().end(),
                             [](const Category& c) { return c.name == QLatin1String("Code"); });
        projectID = temp.db().run(QStringLiteral("INSERT INTO project (name) VALUES ('Refonte')"));
    }

    std::vector<Block> blocks() {
        std::vector<Block> list;
        for (const Activity& a : activities) {
            Classified c;
            c.activity = a;
            list.push_back(block({c}));
        }
        return list;
    }

    struct Row {
        std::optional<std::int64_t> project, category;
        QString source;
    };
    std::optional<Row> row(std::int64_t id) {
        std::optional<Row> found;
        temp.db().forEachRow(QStringLiteral("SELECT project_id, category_id, source FROM assignment WHERE activity_id = ?"),
                             {id}, [&](const ::Row& r) { found = Row{r.optionalInt64(0), r.optionalInt64(1), *r.text(2)}; });
        return found;
    }

    TempDatabase temp;
    ScriptedModel scripted;
    Catalog catalog;
    ActivityStore store;
    std::vector<Activity> activities;
    Category code;
    std::int64_t projectID = 0;
};

TEST_F(AIClassifierStore, MatchesAreStoredAsSuggestionsAndTheActiveProjectIsKept) {
    catalog.writeAssignments({activities[1].id}, projectID, std::nullopt, QStringLiteral("active"));
    scripted.model.responder = [](const FakeLanguageModel::Request&) { return LanguageModelAnswer::success(QStringLiteral("code")); };
    int changes = 0;
    QObject::connect(&catalog, &Catalog::changed, [&] { ++changes; });
    AIClassifier classifier;
    run(classifier, blocks(), catalog);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("3 blocs classés par l'IA locale."));
    EXPECT_EQ(changes, 3);
    const auto plain = row(activities[0].id);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->source, QStringLiteral("ai"));
    EXPECT_EQ(plain->category, code.id);
    EXPECT_FALSE(plain->project);
    const auto active = row(activities[1].id);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->source, QStringLiteral("active"));
    EXPECT_EQ(active->project, projectID);
    EXPECT_EQ(active->category, code.id);

    // Classification then gives the active project and the suggested category.
    const auto items = catalog.classify({activities[1]}, {project(projectID, QStringLiteral("Refonte"))});
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].project);
    EXPECT_EQ(items[0].project->id, projectID);
    ASSERT_TRUE(items[0].category);
    EXPECT_EQ(items[0].category->id, code.id);
}

TEST_F(AIClassifierStore, AFailedWriteIsLoggedAndNotCounted) {
    temp.db().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON assignment WHEN NEW.activity_id = %1 BEGIN SELECT RAISE(ABORT, 'refusé'); END")
                          .arg(activities[1].id));
    scripted.model.responder = [](const FakeLanguageModel::Request&) { return LanguageModelAnswer::success(QStringLiteral("Code")); };
    CriticalLog log("orvalie.catalog");
    AIClassifier classifier;
    run(classifier, blocks(), catalog);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("2 blocs classés par l'IA locale."));
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_TRUE(row(activities[0].id));
    EXPECT_FALSE(row(activities[1].id));
    EXPECT_TRUE(row(activities[2].id));
}

TEST(AIClassifier, EnglishPromptAndInstructions) {
    const QString before = L10n::language();
    L10n::setLanguage(QStringLiteral("en"));
    Activity a;
    a.appName = QStringLiteral("Arc");
    a.title = QStringLiteral("Inbox");
    EXPECT_EQ(AIClassifier::prompt(a), QStringLiteral("App: Arc\nWindow title: Inbox\nSite: none"));
    EXPECT_EQ(AIClassifier::instructions({}),
              QStringLiteral("You classify work time on a computer into a category. Answer only with the exact name of one "
                             "category from this list, nothing else: . If none fits, answer \"None\"."));
    L10n::setLanguage(before);
}

TEST(AIClassifier, ResultLineIsSingularOrPluralInBothLanguages) {
    struct Case {
        const char* language;
        int n;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"fr", 0, "Aucune suggestion fiable."},
                                           {"fr", 1, "1 bloc classé par l'IA locale."},
                                           {"fr", 2, "2 blocs classés par l'IA locale."},
                                           {"en", 0, "No reliable suggestion."},
                                           {"en", 1, "1 block classified by the local AI."},
                                           {"en", 2, "2 blocks classified by the local AI."}}) {
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        EXPECT_EQ(AIClassifier::resultText(c.n), QString::fromUtf8(c.text)) << c.language << " " << c.n;
    }
}
