#include "Support.h"
#include "TempDatabase.h"

#include "classification/Catalog.h"
#include "classification/DaySummarizer.h"
#include "reports/Report.h"
#include "storage/ActivityStore.h"
#include "storage/L10n.h"

#include <gtest/gtest.h>

namespace {

const double t0 = 1'790'000'000;  // 14:13 UTC; the tests stay inside that day in any zone of Europe
const Category code = category(1, QStringLiteral("Code"));
const Category meetings = category(2, QStringLiteral("Réunions"));
const Category video = category(8, QStringLiteral("Divertissement"), true);

std::vector<ProjectSummary> summarize(const std::vector<Classified>& items) {
    DaySummarizer summarizer;
    std::optional<std::vector<ProjectSummary>> result;
    summarizer.summarize(items, [&](std::vector<ProjectSummary> s) { result = std::move(s); });
    EXPECT_TRUE(summarizer.working());
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(summarizer.working());
    return result.value_or(std::vector<ProjectSummary>{});
}

QString words(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("mot"));
    return list.join(QLatin1Char(' '));
}

}

TEST(DaySummarizerMaterial, OnlyWorkTimeCounts) {
    const std::vector<Classified> items = {
        item(1, QStringLiteral("Inactif"), t0, t0 + 3600, std::nullopt, std::nullopt, std::nullopt, Activity::Kind::idle),
        item(2, QStringLiteral("Privé"), t0, t0 + 3600, QStringLiteral("Banque"), std::nullopt, std::nullopt,
             Activity::Kind::privateTime),
        item(3, QStringLiteral("Arc"), t0, t0 + 3600, QStringLiteral("YouTube"), video),
    };
    EXPECT_TRUE(DaySummarizer::material(items).empty());
    ScriptedModel scripted;
    EXPECT_TRUE(summarize(items).empty());
}

TEST(DaySummarizerMaterial, FiveMinutesMakeASummary) {
    const Project p = project(5, QStringLiteral("Site"));
    EXPECT_TRUE(DaySummarizer::material({item(1, QStringLiteral("Xcode"), t0, t0 + 299, QStringLiteral("Main.swift"),
                                              code, p)})
                    .empty());
    const auto m = DaySummarizer::material(
        {item(1, QStringLiteral("Xcode"), t0, t0 + 200, QStringLiteral("Main.swift"), code, p),
         item(2, QStringLiteral("Xcode"), t0 + 200, t0 + 300, QStringLiteral("Main.swift"), code, p)});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].seconds, 300);
    EXPECT_EQ(m[0].activityIDs, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(m[0].lines, QStringList{QStringLiteral("[Code] Main.swift")});
}

TEST(DaySummarizerMaterial, GroupsByProjectAndWeighsLinesByTime) {
    const Project site = project(1, QStringLiteral("Site"));
    std::vector<Classified> items = {
        item(1, QStringLiteral("Mail"), t0, t0 + 400, QStringLiteral("Devis")),
        item(2, QStringLiteral("Xcode"), t0, t0 + 100, QStringLiteral("Light.swift"), code, site),
        item(3, QStringLiteral("Xcode"), t0, t0 + 900, QStringLiteral("Heavy.swift"), code, site),
        item(4, QStringLiteral("Teams"), t0, t0 + 200, QStringLiteral("Heavy.swift"), meetings, site),
        item(5, QStringLiteral("Slack"), t0, t0 + 400, QStringLiteral("Canal")),
    };
    for (int i = 0; i < 14; ++i)
        items.push_back(item(10 + i, QStringLiteral("Xcode"), t0, t0 + 10 + i, QStringLiteral("F%1.swift").arg(i), code, site));
    const auto m = DaySummarizer::material(items);
    ASSERT_EQ(m.size(), 2u);
    ASSERT_TRUE(m[0].project);
    EXPECT_EQ(m[0].project->id, 1);
    EXPECT_EQ(m[0].lines.size(), 12);
    EXPECT_EQ(m[0].lines[0], QStringLiteral("[Code] Heavy.swift"));
    EXPECT_EQ(m[0].lines[1], QStringLiteral("[Réunions] Heavy.swift"));  // the same text under another category
    EXPECT_EQ(m[0].lines[2], QStringLiteral("[Code] Light.swift"));
    EXPECT_FALSE(m[1].project);  // the items without project share one entry
    EXPECT_EQ(m[1].seconds, 800);
    EXPECT_EQ(m[1].activityIDs, (std::vector<std::int64_t>{1, 5}));
    EXPECT_EQ(m[1].lines, (QStringList{QStringLiteral("Devis"), QStringLiteral("Canal")}));
}

TEST(DaySummarizerMaterial, DescriptiveLinesOfAnActivity) {
    const auto make = [](Activity::Kind kind, const char* app, std::optional<QString> title, std::optional<QString> path,
                         std::optional<QString> domain) {
        Activity a;
        a.kind = kind;
        a.appName = QString::fromUtf8(app);
        a.title = std::move(title);
        a.path = std::move(path);
        a.domain = std::move(domain);
        return a;
    };
    using K = Activity::Kind;
    const QString longTitle(120, QLatin1Char('x'));
    const struct {
        Activity activity;
        QStringList lines;
    } cases[] = {
        {make(K::app, "Xcode", QStringLiteral("Xcode"), std::nullopt, std::nullopt), {}},
        {make(K::app, "Xcode", QStringLiteral("ab"), std::nullopt, QStringLiteral("a.com")), {QStringLiteral("a.com")}},
        {make(K::app, "Arc", QStringLiteral("  Devis\t"), std::nullopt, QStringLiteral("a.com")), {QStringLiteral("Devis")}},
        {make(K::app, "Pages", std::nullopt, QStringLiteral("/Users/x/Rapport.pages"), QStringLiteral("a.com")),
         {QStringLiteral("Rapport.pages")}},
        {make(K::manual, "Hors ordinateur", std::nullopt, std::nullopt, std::nullopt), {QStringLiteral("Hors ordinateur")}},
        {make(K::manual, "Atelier", QStringLiteral("Plan"), std::nullopt, QStringLiteral("a.com")),
         {QStringLiteral("Atelier"), QStringLiteral("Plan")}},
        {make(K::app, "Arc", longTitle, std::nullopt, std::nullopt), {QString(90, QLatin1Char('x'))}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaySummarizer::describe(c.activity), c.lines) << qPrintable(c.activity.appName);
}

TEST(DaySummarizerPhrases, PlainSummary) {
    const QString forty(40, QLatin1Char('a'));
    const QString fortyOne(41, QLatin1Char('b'));
    EXPECT_EQ(DaySummarizer::plainSummary({}), QStringLiteral("Travail sur le projet"));
    EXPECT_EQ(DaySummarizer::plainSummary({forty}), forty);
    EXPECT_EQ(DaySummarizer::plainSummary({QStringLiteral("[Code] ") + fortyOne, QStringLiteral("[Design] Deux"),
                                           QStringLiteral("Trois"), QStringLiteral("Quatre")}),
              QString(39, QLatin1Char('b')) + QChar(0x2026) + QStringLiteral(", Deux, Trois"));
    EXPECT_EQ(DaySummarizer::plainSummary({QStringLiteral("[Code]Collé")}), QStringLiteral("[Code]Collé"));
}

TEST(DaySummarizerPhrases, KindOfWork) {
    EXPECT_EQ(DaySummarizer::nature({QStringLiteral("Sans catégorie")}), QStringLiteral("travail"));
    EXPECT_EQ(DaySummarizer::nature({QStringLiteral("[Réunions] Point"), QStringLiteral("[Code] a"),
                                     QStringLiteral("[Réunions] Revue")}),
              QStringLiteral("réunion"));
    EXPECT_EQ(DaySummarizer::nature({QStringLiteral("[Perso] a")}), QStringLiteral("travail"));
    EXPECT_EQ(DaySummarizer::nature({QStringLiteral("[Administratif] Urssaf")}), QStringLiteral("gestion administrative"));
}

TEST(DaySummarizerPhrases, Topics) {
    EXPECT_EQ(DaySummarizer::topics({QStringLiteral("[Code] Karvel — Refonte — HomeView.swift"),
                                     QStringLiteral("[Code] Refonte du site"), QStringLiteral("SITE du REFONTE"),
                                     QStringLiteral("RapportAnnuel.docx | Mail"), QStringLiteral("karvel — home view.swift"),
                                     QStringLiteral("ab · Suivi")},
                                    QStringLiteral("Refonte du site")),
              (QStringList{QStringLiteral("Karvel, Home View"), QStringLiteral("Rapport Annuel, Mail"),
                           QStringLiteral("Suivi")}));
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many.append(QStringLiteral("Sujet %1").arg(i));
    EXPECT_EQ(DaySummarizer::topics(many, QStringLiteral("Projet")).size(), 8);
}

TEST(DaySummarizerPhrases, Prompt) {
    EXPECT_EQ(DaySummarizer::prompt(QStringLiteral("Site"), {QStringLiteral("[Code] Router.swift"), QStringLiteral("[Code] Devis")}),
              QStringLiteral("Nature du travail : développement\nSujets, du plus important au moins important :\n"
                             "- Router\n- Devis"));
    EXPECT_EQ(DaySummarizer::prompt(QStringLiteral("Site"), {QStringLiteral("[Code] site")}),
              QStringLiteral("Nature du travail : développement\nSujets, du plus important au moins important :\n"));
}

TEST(DaySummarizerPhrases, CleaningAnAnswer) {
    QString longAnswer;
    for (int i = 0; i < 60; ++i)
        longAnswer += QStringLiteral("mot%1 ").arg(i % 10);  // five characters and a space each
    const struct {
        QString answer;
        QString cleaned;
    } cases[] = {
        {QStringLiteral("« intégration de la page d'accueil. »\nautre ligne"), QStringLiteral("Intégration de la page d'accueil")},
        {QStringLiteral("\n\n- **revue du code** :\r\nsuite"), QStringLiteral("Revue du code")},
        {QStringLiteral("\t«x»\u00a0"), QStringLiteral("\t«x»\u00a0")},
        {QStringLiteral("\u2028\u2029\n"), QString()},
        {QStringLiteral("“…”"), QStringLiteral("…")},
        // Cut at the last space within the first 240 characters (position 239).
        {longAnswer, QStringLiteral("M") + longAnswer.mid(1, 238)},
        {QString(300, QLatin1Char('z')), QStringLiteral("Z") + QString(299, QLatin1Char('z'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaySummarizer::clean(c.answer), c.cleaned) << qPrintable(c.answer);
    EXPECT_EQ(DaySummarizer::words(QStringLiteral("  un\tdeux\n trois ")), 3);
    EXPECT_EQ(DaySummarizer::words(QString()), 0);
}

TEST(DaySummarizerModel, WithoutModelEverySummaryIsPlain) {
    const Project site = project(1, QStringLiteral("Site"));
    const auto s = summarize({item(1, QStringLiteral("Xcode"), t0, t0 + 600, QStringLiteral("Router.swift"), code, site),
                              item(2, QStringLiteral("Mail"), t0, t0 + 400, QStringLiteral("Devis"))});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].projectID, 1);
    EXPECT_EQ(s[0].projectName, QStringLiteral("Site"));
    EXPECT_EQ(s[0].text, QStringLiteral("Router.swift"));
    EXPECT_FALSE(s[0].byAI);
    EXPECT_EQ(s[0].id(), QStringLiteral("1"));
    EXPECT_FALSE(s[1].projectID);
    EXPECT_EQ(s[1].projectName, QStringLiteral("Sans projet"));
    EXPECT_EQ(s[1].id(), QStringLiteral("0"));
}

TEST(DaySummarizerModel, TheModelWritesOnePhrasePerProject) {
    ScriptedModel scripted;
    scripted.model.answer(QStringLiteral("« développement du routeur. »"));
    const Project site = project(1, QStringLiteral("Site"));
    const Project quiet = project(2, QStringLiteral("Calme"));
    const auto s = summarize({item(1, QStringLiteral("Xcode"), t0, t0 + 600, QStringLiteral("Router.swift"), code, site),
                              item(2, QStringLiteral("Xcode"), t0, t0 + 400, QStringLiteral("Xcode"), code, quiet)});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].text, QStringLiteral("Développement du routeur"));
    EXPECT_TRUE(s[0].byAI);
    // No descriptive line: the plain phrase, and the model is not asked.
    EXPECT_EQ(s[1].text, QStringLiteral("Travail sur le projet"));
    EXPECT_FALSE(s[1].byAI);
    ASSERT_EQ(scripted.model.requests.size(), 1u);
    EXPECT_EQ(scripted.model.requests[0].instructions, DaySummarizer::instructions());
    EXPECT_EQ(scripted.model.requests[0].maximumTokens, 120);
    EXPECT_EQ(scripted.model.requests[0].prompt,
              QStringLiteral("Nature du travail : développement\nSujets, du plus important au moins important :\n- Router"));
}

TEST(DaySummarizerModel, RetryRule) {
    const struct {
        std::vector<std::optional<QString>> answers;  // none: an error
        QString expected;
        bool byAI;
        std::size_t requests;
    } cases[] = {
        {{words(14)}, QStringLiteral("M") + words(14).mid(1), true, 1},
        {{words(20), words(16)}, QStringLiteral("M") + words(16).mid(1), true, 2},
        {{words(20), words(20)}, QStringLiteral("M") + words(20).mid(1), true, 2},
        {{words(20), words(25)}, QStringLiteral("M") + words(20).mid(1), true, 2},
        {{words(20), QStringLiteral(" . ")}, QStringLiteral("M") + words(20).mid(1), true, 2},
        {{words(20), std::nullopt}, QStringLiteral("Router.swift"), false, 2},
        {{std::nullopt}, QStringLiteral("Router.swift"), false, 1},
        {{QStringLiteral("« »")}, QStringLiteral("Router.swift"), false, 1},
    };
    const Project site = project(1, QStringLiteral("Site"));
    for (const auto& c : cases) {
        ScriptedModel scripted;
        for (const auto& a : c.answers) {
            if (a)
                scripted.model.answer(*a);
            else
                scripted.model.fail(QStringLiteral("panne"));
        }
        CriticalLog log("orvalie.summary");
        const auto s = summarize({item(1, QStringLiteral("Xcode"), t0, t0 + 600, QStringLiteral("Router.swift"), code, site)});
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].text, c.expected);
        EXPECT_EQ(s[0].byAI, c.byAI);
        ASSERT_EQ(scripted.model.requests.size(), c.requests);
        if (c.requests == 2) {
            // The retry goes to the same conversation, after the first prompt.
            EXPECT_EQ(scripted.model.requests[1].session, scripted.model.requests[0].session);
            EXPECT_EQ(scripted.model.requests[1].prompt, QStringLiteral("Trop long. Même idée en 12 mots maximum."));
            EXPECT_EQ(scripted.model.requests[1].earlierPrompts.size(), 1);
        }
        const bool failed = std::any_of(c.answers.begin(), c.answers.end(), [](const auto& a) { return !a; });
        EXPECT_EQ(log.messages.size(), failed ? 1 : 0);
        if (failed) {
            EXPECT_EQ(log.messages.value(0), QStringLiteral("Résumé IA impossible : panne"));
        }
    }
}

// Report lines described with notes.
class DescribeMissing : public ::testing::Test {
protected:
    DescribeMissing() : catalog(&temp.db()), store(temp.db()) {
        site = project(temp.db().run(QStringLiteral("INSERT INTO project (name) VALUES ('Site')")), QStringLiteral("Site"));
        small = project(temp.db().run(QStringLiteral("INSERT INTO project (name) VALUES ('Petit')")), QStringLiteral("Petit"));
        noted = project(temp.db().run(QStringLiteral("INSERT INTO project (name) VALUES ('Noté')")), QStringLiteral("Noté"));
        add(site, t0, 600, QStringLiteral("Router.swift"));
        add(site, t0 + 700, 400, QStringLiteral("Main.swift"));
        add(small, t0 + 1200, 200, QStringLiteral("Note.md"));
        add(noted, t0 + 1500, 600, QStringLiteral("Plan.md"));
        items.back().note = QStringLiteral("Déjà décrit");
    }

    void add(const Project& p, double start, double seconds, const QString& title) {
        Activity a;
        a.bundleID = QStringLiteral("org.example.app");
        a.appName = QStringLiteral("App");
        a.start = start;
        a.end = start + seconds;
        a.title = title;
        a.id = store.insert(a);
        Classified c;
        c.activity = a;
        c.project = p;
        items.push_back(c);
    }

    std::optional<QString> note(std::int64_t id) {
        std::optional<QString> found;
        temp.db().forEachRow(QStringLiteral("SELECT note FROM assignment WHERE activity_id = ?"), {id},
                             [&](const Row& r) { found = r.text(0); });
        return found;
    }

    int describe(Catalog& target) {
        const Report report = Report::build(items, t0 - 3600, t0 + 86400, std::nullopt, {});
        DaySummarizer summarizer;
        std::optional<int> count;
        summarizer.describeMissing(report.lines, report.items, target, [&](int n) { count = n; });
        EXPECT_TRUE(summarizer.working());
        EXPECT_TRUE(waitFor([&] { return count.has_value(); }));
        EXPECT_FALSE(summarizer.working());
        return count.value_or(-1);
    }

    TempDatabase temp;
    Catalog catalog;
    ActivityStore store;
    Project site, small, noted;
    std::vector<Classified> items;
};

TEST_F(DescribeMissing, WritesThePhraseOfTheLinesWithoutNotes) {
    EXPECT_EQ(describe(catalog), 1);
    EXPECT_EQ(note(items[0].id()), QStringLiteral("Router.swift, Main.swift"));
    EXPECT_EQ(note(items[1].id()), QStringLiteral("Router.swift, Main.swift"));
    EXPECT_FALSE(note(items[2].id()));  // under five minutes: no phrase
    EXPECT_FALSE(note(items[3].id()));  // the line has a note already
}

TEST_F(DescribeMissing, AFailedWriteIsNotCounted) {
    temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON assignment BEGIN SELECT RAISE(ABORT, 'refusé'); END"));
    CriticalLog log("orvalie.catalog");
    EXPECT_EQ(describe(catalog), 0);
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_FALSE(note(items[0].id()));
}

TEST_F(DescribeMissing, WithoutDatabaseTheLinesAreOnlyCounted) {
    Catalog memory(nullptr);
    EXPECT_EQ(describe(memory), 1);
    EXPECT_FALSE(note(items[0].id()));
}

TEST(DaySummarizerPhrases, EnglishTexts) {
    const QString before = L10n::language();
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(DaySummarizer::prompt(QStringLiteral("Site"), {QStringLiteral("[Réunions] Weekly sync")}),
              QStringLiteral("Kind of work: meeting\nSubjects, most important first:\n- Weekly sync"));
    EXPECT_EQ(DaySummarizer::nature({}), QStringLiteral("work"));
    EXPECT_EQ(DaySummarizer::retryPrompt(), QStringLiteral("Too long. Same idea in 12 words at most."));
    EXPECT_TRUE(DaySummarizer::instructions().startsWith(QStringLiteral("You write the description line")));
    L10n::setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(DaySummarizer::retryPrompt(), QStringLiteral("Trop long. Même idée en 12 mots maximum."));
    L10n::setLanguage(before);
}
