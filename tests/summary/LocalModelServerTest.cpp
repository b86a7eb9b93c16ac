#include "ModelServerStub.h"
#include "Support.h"

#include "classification/AIClassifier.h"
#include "classification/Catalog.h"
#include "classification/DaySummarizer.h"
#include "platform/Settings.h"
#include "platform/linux/LocalServerLanguageModel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Stub = ModelServerStub;

namespace {

const double t0 = 1'790'000'000;

// The program's model for the length of a test: the Linux form over a stub
// server, already looked for.
struct ServedModel {
    explicit ServedModel(Stub::Protocol protocol) : stub(protocol), model(&settings, limits(), {stub.address()}) {
        previous_ = &LanguageModel::shared();
        LanguageModel::setShared(&model);
        QSignalSpy looked(&model, &LanguageModel::changed);
        model.refresh();
        looked.wait(30000);
    }
    ~ServedModel() { LanguageModel::setShared(previous_); }
    // Generous: a loaded machine may take seconds over the first request of a process.
    static LocalServerLanguageModel::Limits limits() {
        LocalServerLanguageModel::Limits l;
        l.probeMilliseconds = l.answerMilliseconds = Stub::patientMilliseconds;
        return l;
    }
    Stub stub;
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("prefs.ini"))};
    LocalServerLanguageModel model;

private:
    LanguageModel* previous_ = nullptr;
};

std::vector<Block> unclassified(int count) {
    std::vector<Block> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(Block{{item(i + 1, QStringLiteral("App %1").arg(i), t0 + i * 600, t0 + i * 600 + 300,
                                     QStringLiteral("Titre %1").arg(i))}});
    return blocks;
}

}

TEST(LocalModelClassification, OnlyAnAnswerNamingACategoryClassifiesItsBlock) {
    ServedModel served(Stub::Protocol::ollama);
    ASSERT_TRUE(AIClassifier::availability().available) << AIClassifier::availability().reason.toStdString();
    Catalog catalog(nullptr);
    catalog.setCategories({category(1, QStringLiteral("Code")), category(2, QStringLiteral("Réunions"))});
    Stub::Turn notJson = Stub::saying(QStringLiteral("Code"));
    notJson.wrap = false;
    served.stub.say(QStringLiteral("reunions"));     // matched ignoring case and accents
    served.stub.say(QStringLiteral("Jardinage"));    // no such category
    served.stub.turns.push_back(notJson);            // not the JSON asked for
    served.stub.say(QStringLiteral("Aucune"));       // none fits
    CriticalLog log("orvalie.ai");
    AIClassifier classifier;
    run(classifier, unclassified(4), catalog);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("1 bloc classé par l'IA locale."));
    EXPECT_FALSE(classifier.working());
    // Each block in its own conversation, the categories offered as the only answers.
    const auto chats = served.stub.chats();
    ASSERT_EQ(chats.size(), 4u);
    for (const auto& chat : chats) {
        EXPECT_EQ(chat.body.value(QStringLiteral("messages")).toArray().size(), 2);
        EXPECT_EQ(chat.body.value(QStringLiteral("format")).toObject().value(QStringLiteral("properties")).toObject()
                      .value(QStringLiteral("answer")).toObject().value(QStringLiteral("enum")).toArray(),
                  (QJsonArray{QStringLiteral("Code"), QStringLiteral("Réunions"), QStringLiteral("Aucune")}));
    }
    EXPECT_TRUE(chats[0].body.value(QStringLiteral("messages")).toArray()[1].toObject().value(QStringLiteral("content"))
                    .toString().startsWith(QStringLiteral("Appli : App 0\nTitre de la fenêtre : Titre 0")));
    // The unreadable answer is logged; an answer naming nothing is not.
    EXPECT_EQ(log.messages.size(), 1) << log.messages.join(QLatin1Char('\n')).toStdString();
}

TEST(LocalModelClassification, ASlowServerGivesNoSuggestion) {
    ServedModel served(Stub::Protocol::ollama);
    Catalog catalog(nullptr);
    catalog.setCategories({category(1, QStringLiteral("Code"))});
    LocalServerLanguageModel::Limits limits = ServedModel::limits();
    limits.answerMilliseconds = 1000;
    LocalServerLanguageModel impatient(&served.settings, limits, {served.stub.address()});
    LanguageModel* previous = &LanguageModel::shared();
    LanguageModel::setShared(&impatient);
    QSignalSpy looked(&impatient, &LanguageModel::changed);
    impatient.refresh();
    ASSERT_TRUE(looked.wait(30000));
    Stub::Turn slow = Stub::saying(QStringLiteral("Code"));
    slow.delayMilliseconds = 20000;
    served.stub.turns.push_back(slow);
    CriticalLog log("orvalie.ai");
    AIClassifier classifier;
    run(classifier, unclassified(1), catalog);
    LanguageModel::setShared(previous);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("Aucune suggestion fiable."));
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_TRUE(log.messages[0].contains(QStringLiteral("temps imparti"))) << log.messages[0].toStdString();
    // A slow server is still there.
    EXPECT_TRUE(impatient.availability().available);
}

TEST(LocalModelClassification, ARefusalOrAServerGoneFindsNothingReliable) {
    ServedModel served(Stub::Protocol::openAI);
    Catalog catalog(nullptr);
    catalog.setCategories({category(1, QStringLiteral("Code"))});
    Stub::Turn refusal;
    refusal.refusal = QStringLiteral("I'm sorry, I can't help with that.");
    served.stub.turns.push_back(refusal);
    Stub::Turn gone;
    gone.hangUp = true;
    served.stub.turns.push_back(gone);
    CriticalLog log("orvalie.ai");
    AIClassifier classifier;
    run(classifier, unclassified(3), catalog);
    EXPECT_EQ(classifier.lastResult(), QStringLiteral("Aucune suggestion fiable."));
    // After the hang-up the server is taken as gone: the third block is not sent.
    EXPECT_EQ(served.stub.chats().size(), 2u);
    EXPECT_EQ(log.messages.size(), 3);
    EXPECT_FALSE(AIClassifier::availability().available);
    // The next run gives the reason at once.
    run(classifier, unclassified(1), catalog);
    EXPECT_TRUE(classifier.lastResult()->contains(QStringLiteral("ne répond plus")));
}

TEST(LocalModelSummaries, TheServerWritesThePhraseAndIsAskedAgainWhenTooLong) {
    ServedModel served(Stub::Protocol::openAI);
    const QString twenty = QStringLiteral("un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze "
                                          "quinze seize dix-sept dix-huit dix-neuf vingt");
    served.stub.say(twenty);
    served.stub.say(QStringLiteral("développement du routeur et des vues"));
    const Category code = category(1, QStringLiteral("Code"));
    const Project site = project(1, QStringLiteral("Site"));
    DaySummarizer summarizer;
    std::optional<std::vector<ProjectSummary>> got;
    summarizer.summarize({item(1, QStringLiteral("Kate"), t0, t0 + 600, QStringLiteral("Router.cpp"), code, site)},
                         [&](std::vector<ProjectSummary> s) { got = std::move(s); });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    ASSERT_EQ(got->size(), 1u);
    EXPECT_TRUE((*got)[0].byAI);
    EXPECT_EQ((*got)[0].text, QStringLiteral("Développement du routeur et des vues"));
    const auto chats = served.stub.chats();
    ASSERT_EQ(chats.size(), 2u);
    const QJsonArray retry = chats[1].body.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(retry.size(), 4);
    EXPECT_EQ(retry[3].toObject().value(QStringLiteral("content")).toString(),
              QStringLiteral("Trop long. Même idée en 12 mots maximum."));
    EXPECT_EQ(chats[0].body.value(QStringLiteral("max_tokens")).toInt() >= 120, true);
}

TEST(LocalModelSummaries, WithoutAnAnswerThePlainPhraseStays) {
    ServedModel served(Stub::Protocol::ollama);
    Stub::Turn notJson = Stub::saying(QStringLiteral("Développement"));
    notJson.wrap = false;
    served.stub.turns.push_back(notJson);
    CriticalLog log("orvalie.summary");
    DaySummarizer summarizer;
    std::optional<std::vector<ProjectSummary>> got;
    summarizer.summarize({item(1, QStringLiteral("Kate"), t0, t0 + 600, QStringLiteral("Router.cpp"))},
                         [&](std::vector<ProjectSummary> s) { got = std::move(s); });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    ASSERT_EQ(got->size(), 1u);
    EXPECT_FALSE((*got)[0].byAI);
    EXPECT_EQ((*got)[0].text, QStringLiteral("Router.cpp"));
    EXPECT_EQ(log.messages.size(), 1);
}
