#include "app/ui/KitLabel.h"
#include "platform/Settings.h"
#include "platform/fake/FakeLanguageModel.h"
#include "platform/linux/LocalServerLanguageModel.h"
#include "settings/views/PreferenceCards.h"

#include "CardTestHelpers.h"
#include "LanguageScope.h"
#include "ModelServerStub.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The card over a model of the test's choosing.
class AssistedClassificationCard : public ::testing::Test {
protected:
    void SetUp() override { previous_ = &LanguageModel::shared(); }
    void TearDown() override {
        card.reset();
        LanguageModel::setShared(previous_);
    }
    void open(LanguageModel& model) {
        LanguageModel::setShared(&model);
        card.reset(PreferenceCards::ai());
    }
    Settings& prefs() { return temp.settings(); }
    QString help() const {
        for (KitLabel* label : card->findChildren<KitLabel*>())
            if (label->text().startsWith(QStringLiteral("Propose une catégorie")))
                return label->text();
        return {};
    }
    QStringList offered() {
        auto* box = find<QComboBox>(*card, "localModelName");
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    }
    static void type(QLineEdit* field, const QString& text) {
        field->setText(text);
        Q_EMIT field->editingFinished();
    }
    LanguageScope language;
    TemporarySettings temp;
    std::unique_ptr<QWidget> card;

private:
    LanguageModel* previous_ = nullptr;
};

}

TEST_F(AssistedClassificationCard, FollowsTheModelsStateAsItChanges) {
    FakeLanguageModel model;
    model.state = Availability::no(QStringLiteral("Aucun serveur de modèle local ne répond"));
    prefs().setValue(QStringLiteral("aiClassification"), true);
    open(model);
    Switch* toggle = switchOf(*card, "aiClassification");
    ASSERT_TRUE(toggle);
    // On, and disabled: the key keeps its value while the model cannot be used.
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(find<DescribedToggle>(*card, "aiClassification")->isEnabled());
    EXPECT_EQ(help(), QStringLiteral("Propose une catégorie pour le temps non classé. Aucun serveur de modèle local ne répond."));
    EXPECT_EQ(offered(), QStringList{QStringLiteral("Automatique")});

    model.state = Availability{true, QStringLiteral("Disponible sur cet ordinateur : qwen2.5:3b sur 127.0.0.1:11434")};
    model.offered = {QStringLiteral("qwen2.5:3b"), QStringLiteral("llama3.2:1b")};
    Q_EMIT model.changed();
    EXPECT_TRUE(find<DescribedToggle>(*card, "aiClassification")->isEnabled());
    EXPECT_TRUE(help().contains(QStringLiteral("qwen2.5:3b sur 127.0.0.1:11434")));
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("Automatique"), QStringLiteral("qwen2.5:3b"), QStringLiteral("llama3.2:1b")}));
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("aiClassification"), false));
}

TEST_F(AssistedClassificationCard, WritesTheChosenServerAndModelAndLooksAgain) {
    FakeLanguageModel model;
    model.offered = {QStringLiteral("qwen2.5:3b"), QStringLiteral("llama3.2:1b")};
    prefs().setValue(QStringLiteral("localModelName"), QStringLiteral("mistral:7b"));
    open(model);
    // A chosen model the server does not list stays shown, and chosen.
    auto* box = find<QComboBox>(*card, "localModelName");
    EXPECT_EQ(box->currentText(), QStringLiteral("mistral:7b"));
    QSignalSpy looks(&model, &LanguageModel::changed);
    ASSERT_TRUE(looks.wait(30000));  // the card looked when it opened
    looks.clear();

    choose(*box, QStringLiteral("llama3.2:1b"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("localModelName")), QStringLiteral("llama3.2:1b"));
    EXPECT_TRUE(looks.wait(30000));
    choose(*box, QString());
    EXPECT_FALSE(prefs().contains(QStringLiteral("localModelName")));

    auto* server = find<QLineEdit>(*card, "localModelServer");
    EXPECT_TRUE(server->text().isEmpty());
    type(server, QStringLiteral(" http://127.0.0.1:1234/v1 "));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("localModelServer")), QStringLiteral("http://127.0.0.1:1234/v1"));
    type(server, QString());
    EXPECT_FALSE(prefs().contains(QStringLiteral("localModelServer")));
}

TEST_F(AssistedClassificationCard, ARemoteServerIsRefusedWithItsReason) {
    ModelServerStub stub(ModelServerStub::Protocol::ollama);
    // The program's own form, reading the test's preferences.
    LocalServerLanguageModel::Limits limits;
    limits.probeMilliseconds = limits.answerMilliseconds = ModelServerStub::patientMilliseconds;
    LocalServerLanguageModel model(nullptr, limits, {stub.address()});
    open(model);
    EXPECT_TRUE(QTest::qWaitFor([&] { return find<DescribedToggle>(*card, "aiClassification")->isEnabled(); }, 30000));
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("Automatique"), QStringLiteral("qwen2.5:3b")}));

    type(find<QLineEdit>(*card, "localModelServer"), QStringLiteral("http://192.168.1.20:11434"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return help().contains(QStringLiteral("Adresse refusée")); }, 30000)) << help().toStdString();
    EXPECT_FALSE(find<DescribedToggle>(*card, "aiClassification")->isEnabled());
}

// The model's state ends the help as a sentence of its own: one that already
// ends a sentence ("…" while the server is looked for) gets no second stop.
TEST_F(AssistedClassificationCard, AStateEndingASentenceGetsNoSecondStop) {
    const auto looking = [] {
        return QCoreApplication::translate("LocalServerLanguageModel", "Recherche d'un serveur de modèle local…");
    };
    const struct {
        const char* language;
        std::function<QString()> reason;
        const char* help;
    } cases[] = {
        {"fr", looking, "Propose une catégorie pour le temps non classé. Recherche d'un serveur de modèle local…"},
        {"en", looking, "Suggests a category for unclassified time. Looking for a local model server…"},
        {"fr", [] { return QStringLiteral("Aucun serveur de modèle local ne répond"); },
         "Propose une catégorie pour le temps non classé. Aucun serveur de modèle local ne répond."},
        {"en", [] { return QStringLiteral("No local model server answers"); },
         "Suggests a category for unclassified time. No local model server answers."},
        // An address typed with a stop at its end.
        {"fr", [] { return QStringLiteral("Adresse du serveur illisible : http://x."); },
         "Propose une catégorie pour le temps non classé. Adresse du serveur illisible : http://x."},
    };
    FakeLanguageModel model;
    for (const auto& c : cases) {
        LanguageScope scope(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        const QString reason = c.reason();
        SCOPED_TRACE(reason.toStdString());
        model.state = Availability::no(reason);
        open(model);
        QString shown;
        for (KitLabel* label : card->findChildren<KitLabel*>())
            if (label->text().contains(reason))
                shown = label->text();
        EXPECT_EQ(shown.toStdString(), c.help);
        card.reset();
    }
}
