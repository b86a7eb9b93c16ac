#include "LanguageScope.h"
#include "TimelineFixtures.h"
#include "storage/Format.h"
#include "timeline/BlockActions.h"
#include "timeline/BlockPeekModel.h"
#include "timeline/BlockRowModel.h"
#include "timeline/BlockStyle.h"
#include "timeline/DashboardModel.h"

#include <gtest/gtest.h>

using namespace TimelineFixtures;
using Kind = Activity::Kind;

namespace {

struct StyleCase {
    const char* name;
    Block block;
    QString title;
    std::optional<QString> colour;
};

Classified with(Classified c, std::optional<Project> p, std::optional<Category> cat) {
    c.project = std::move(p);
    c.category = std::move(cat);
    return c;
}

}

TEST(BlockStyle, TitleAndColourFollowTheFirstItem) {
    const Project acme = project(1, QStringLiteral("Refonte"), QStringLiteral("teal"));
    const Project odd = project(2, QStringLiteral("Étrange"), QStringLiteral("magenta"));
    const Category code = category(3, QStringLiteral("Code"), QStringLiteral("peach"));
    const Classified app = item(1, 0, 60);
    Classified manual = item(2, 0, 60, Kind::manual, QStringLiteral("Réunion chez le client"));
    const std::vector<StyleCase> cases = {
        {"no items", Block{}, QStringLiteral("Non classé"), std::nullopt},
        {"app, project and category", block({with(app, acme, code)}), QStringLiteral("Refonte"), QStringLiteral("teal")},
        {"app, category only", block({with(app, std::nullopt, code)}), QStringLiteral("Code"), QStringLiteral("peach")},
        {"app, nothing", block({app}), QStringLiteral("Non classé"), std::nullopt},
        {"idle", block({item(4, 0, 60, Kind::idle)}), QStringLiteral("Inactif"), QStringLiteral("lavender")},
        {"idle with a project", block({with(item(4, 0, 60, Kind::idle), acme, code)}), QStringLiteral("Inactif"),
         QStringLiteral("lavender")},
        {"manual without project", block({manual}), QStringLiteral("Réunion chez le client"), std::nullopt},
        {"manual with a category", block({with(manual, std::nullopt, code)}), QStringLiteral("Réunion chez le client"),
         QStringLiteral("peach")},
        {"manual with a project", block({with(manual, acme, std::nullopt)}), QStringLiteral("Refonte"),
         QStringLiteral("teal")},
        {"private with a project", block({with(item(5, 0, 60, Kind::privateTime), acme, code)}), QStringLiteral("Privé"),
         QStringLiteral("teal")},
        {"later items do not count", block({app, with(item(6, 60, 120), acme, code)}), QStringLiteral("Non classé"),
         std::nullopt},
        // The stored name is kept; the views read an unknown one as lavender.
        {"unknown colour name", block({with(app, odd, std::nullopt)}), QStringLiteral("Étrange"),
         QStringLiteral("magenta")},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlockStyle::title(c.block), c.title);
        EXPECT_EQ(BlockStyle::colourName(c.block), c.colour);
    }
}

TEST(BlockStyle, GrabCursorIsTheOpenHand) { EXPECT_EQ(BlockStyle::grabCursor, Qt::OpenHandCursor); }

TEST(BlockStyle, NoteIsTheFirstPresentInBlockOrder) {
    Classified a = item(1, 0, 60), b = item(2, 60, 120), c = item(3, 120, 180);
    EXPECT_EQ(BlockStyle::note(block({a, b, c})), std::nullopt);
    b.note = QStringLiteral("deuxième");
    c.note = QStringLiteral("troisième");
    EXPECT_EQ(BlockStyle::note(block({a, b, c})), QStringLiteral("deuxième"));
}

TEST(BlockStyle, ProjectHeadingNamesTheClientWhenKnown) {
    const auto clients = [](std::int64_t id) -> std::optional<QString> {
        if (id == 7)
            return QStringLiteral("Atelier Brun");
        return std::nullopt;
    };
    Classified withClient = item(1, 0, 60);
    withClient.project = project(1, QStringLiteral("Site"), QStringLiteral("teal"), 7);
    Classified lostClient = item(2, 0, 60);
    lostClient.project = project(2, QStringLiteral("Seul"), QStringLiteral("teal"), 99);
    Classified alone = item(3, 0, 60);
    alone.project = project(3, QStringLiteral("Interne"), QStringLiteral("teal"));
    EXPECT_EQ(BlockStyle::projectHeading(block({withClient}), clients), QStringLiteral("Atelier Brun \u203A Site"));
    EXPECT_EQ(BlockStyle::projectHeading(block({lostClient}), clients), QStringLiteral("Seul"));
    EXPECT_EQ(BlockStyle::projectHeading(block({alone}), clients), QStringLiteral("Interne"));
    EXPECT_EQ(BlockStyle::projectHeading(block({item(4, 0, 60)}), clients), std::nullopt);
    EXPECT_EQ(BlockStyle::projectHeading(Block{}, clients), std::nullopt);
}

TEST(BlockPeekModel, TitlesRankedByTime) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::optional<QString>, double>> items;  // title and seconds
        QStringList titles;
    };
    const std::vector<Case> cases = {
        {"four titles, the three largest in order",
         {{QStringLiteral("b"), 120}, {QStringLiteral("d"), 30}, {QStringLiteral("a"), 300}, {QStringLiteral("c"), 60}},
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"no titles at all", {{std::nullopt, 60}, {std::nullopt, 60}}, {}},
        {"the same title adds up",
         {{QStringLiteral("x"), 100}, {QStringLiteral("y"), 150}, {QStringLiteral("x"), 100}},
         {QStringLiteral("x"), QStringLiteral("y")}},
        {"surrounding spaces and tabs merge",
         {{QStringLiteral(" Devis\t"), 50}, {QStringLiteral("Devis"), 50}, {QStringLiteral("\u00A0Devis"), 10},
          {QStringLiteral("Autre"), 80}},
         {QStringLiteral("Devis"), QStringLiteral("Autre")}},
        {"case keeps titles apart", {{QStringLiteral("Devis"), 50}, {QStringLiteral("devis"), 40}},
         {QStringLiteral("Devis"), QStringLiteral("devis")}},
        {"empty and the application's name are left out",
         {{QStringLiteral("   "), 500}, {QStringLiteral("Éditeur"), 500}, {QStringLiteral("Rapport"), 5}},
         {QStringLiteral("Rapport")}},
        {"line breaks are not trimmed", {{QStringLiteral("Note\n"), 10}}, {QStringLiteral("Note\n")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block b;
        double at = 0;
        std::int64_t id = 1;
        for (const auto& [title, seconds] : c.items) {
            Classified i = item(id++, at, at + seconds);
            i.activity.title = title;
            b.items.push_back(i);
            at += seconds;
        }
        EXPECT_EQ(BlockPeekModel::titles(b), c.titles);
    }
}

TEST(BlockPeekModel, ContentByKindAndFourLabels) {
    EXPECT_EQ(BlockPeekModel::content(span(1, 0, 60, Kind::privateTime)), BlockPeekModel::Content::hidden);
    EXPECT_EQ(BlockPeekModel::content(span(1, 0, 60, Kind::idle)), BlockPeekModel::Content::idle);
    EXPECT_EQ(BlockPeekModel::content(span(1, 0, 60, Kind::manual)), BlockPeekModel::Content::details);
    EXPECT_EQ(BlockPeekModel::content(span(1, 0, 60)), BlockPeekModel::Content::details);
    EXPECT_EQ(BlockPeekModel::content(Block{}), BlockPeekModel::Content::details);

    Block six;
    for (int i = 0; i < 6; ++i)
        six.items.push_back(item(i + 1, i * 100, i * 100 + 10 * (i + 1), Kind::app, QStringLiteral("App %1").arg(i)));
    const auto labels = BlockPeekModel::labels(six);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels.front().label, QStringLiteral("App 5"));
}

TEST(BlockStyle, TimeLineJoinsClockTimesWithAnEnDash) {
    ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
    const ProgramCalendar cal = Format::calendar();
    const Block b = span(1, cal.date(2026, 3, 10, 9, 5), cal.date(2026, 3, 10, 10, 20));
    EXPECT_EQ(BlockStyle::timeLine(b), QStringLiteral("09:05–10:20 · 1 h 15"));
    ProgramCalendar::setCurrentZone(std::nullopt);
}

// A default category stored in French shows in the interface language wherever
// the timeline and the dashboard name it; a name the user gave shows as stored.
TEST(BlockStyle, DefaultCategoryNamesFollowTheInterfaceLanguage) {
    const Project acme = project(1, QStringLiteral("Refonte"), QStringLiteral("teal"));
    const Category meetings = category(3, QStringLiteral("Réunions"), QStringLiteral("lavender"));
    const Category own = category(4, QStringLiteral("Mes appels"), QStringLiteral("peach"));
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"fr", "Réunions"}, {"en", "Meetings"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(BlockStyle::title(block({with(item(1, 0, 60), std::nullopt, meetings)})), shown);
        EXPECT_EQ(BlockStyle::title(block({with(item(1, 0, 60), std::nullopt, own)})), QStringLiteral("Mes appels"));
        EXPECT_EQ(BlockRowModel::make(block({with(item(1, 0, 60), acme, meetings)})).categoryPill, shown);
        EXPECT_EQ(Dashboard::categoryName({meetings, 10}), shown);
        EXPECT_EQ(Dashboard::categoryName({own, 10}), QStringLiteral("Mes appels"));
        const auto menu = BlockActions::menu(block({item(1, 0, 60)}), {acme}, {meetings, own});
        ASSERT_TRUE(menu);
        QStringList entries;
        for (const BlockActions::Section& s : menu->sections)
            for (const BlockActions::Entry& e : s.entries)
                if (e.action == BlockActions::Entry::Action::assignCategory)
                    entries << e.text;
        EXPECT_EQ(entries, (QStringList{shown, QStringLiteral("Mes appels")}));
    }
}
