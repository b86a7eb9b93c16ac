#include "DayFixtures.h"
#include "timeline/DaySections.h"

namespace {

CalendarSource::Event event(const QString& id, double start, double end) {
    return {id, QStringLiteral("Point client"), start, end, QStringLiteral("Travail")};
}

class DaySectionsTest : public DayStoreTest {};

TEST_F(DaySectionsTest, anEventCountsOnceTheTimeAfterItIsRecorded) {
    const auto e = event(QStringLiteral("a"), tuesday(10), tuesday(10, 45));
    const QList<CalendarSource::Event> all{e};
    struct Case {
        std::optional<double> currentStart;
        double now;
        bool hasProjects;
        bool countable;
        bool tooltip;
    };
    const Case cases[] = {
        {tuesday(10), tuesday(11), true, false, true},        // the activity began before the end
        {tuesday(10, 45), tuesday(11), true, true, false},    // began at the end
        {std::nullopt, tuesday(10, 44), true, false, true},   // nothing recorded: now decides
        {std::nullopt, tuesday(10, 45), true, true, false},
        {std::nullopt, tuesday(11), false, false, false},     // no project at all
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::optional<Activity> current;
        if (cases[i].currentStart) {
            current = Activity{};
            current->start = *cases[i].currentStart;
        }
        const auto row = EventRows::row(e, all, cases[i].hasProjects, EventRows::reference(current, cases[i].now));
        EXPECT_EQ(row.countable, cases[i].countable) << i;
        EXPECT_EQ(bool(row.tooltip), cases[i].tooltip) << i;
        if (row.tooltip) {
            EXPECT_EQ(*row.tooltip, QStringLiteral("Disponible à la fin du rendez-vous"));
        }
        EXPECT_EQ(row.timeRange, QStringLiteral("10:00–10:45"));
        EXPECT_EQ(row.duration, QStringLiteral("45 min"));
    }
}

TEST_F(DaySectionsTest, noDividerAfterTheLastEventsID) {
    const QList<CalendarSource::Event> all{event(QStringLiteral("a"), tuesday(9), tuesday(10)),
                                           event(QStringLiteral("b"), tuesday(10), tuesday(11)),
                                           event(QStringLiteral("b"), tuesday(11), tuesday(12))};
    EXPECT_TRUE(EventRows::row(all[0], all, true, tuesday(13)).divider);
    EXPECT_FALSE(EventRows::row(all[1], all, true, tuesday(13)).divider);
    EXPECT_FALSE(EventRows::row(all[2], all, true, tuesday(13)).divider);
}

TEST_F(DaySectionsTest, countChoicesNameTheClient) {
    Client c;
    c.name = QStringLiteral("Karvel");
    const std::int64_t client = projects.save(c);
    Project withClient;
    withClient.name = QStringLiteral("Site");
    withClient.clientID = client;
    projects.save(withClient);
    project(QStringLiteral("Orphelin"));
    project(QStringLiteral("Archivé"), false, true);
    QStringList texts;
    for (const auto& choice : EventRows::choices(projects.projects(), projects.clients()))
        texts.append(choice.text);
    // A client that no longer exists: the project's name alone.
    std::vector<Project> listed = projects.projects();
    listed.back().clientID = 999;
    EXPECT_EQ(EventRows::choices(listed, projects.clients()).back().text, QStringLiteral("Site"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Orphelin"), QStringLiteral("Karvel › Site")})) << "in the store's order";
}

TEST_F(DaySectionsTest, countingAnEventMakesItsSpanTimeOfTheProject) {
    const std::int64_t acme = project(QStringLiteral("Acme"));
    insert(idle(tuesday(10), tuesday(10, 20)));
    insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(10, 20), tuesday(10, 50)));
    ASSERT_TRUE(EventRows::count(ws, event(QStringLiteral("a"), tuesday(10), tuesday(11)), acme));
    double seconds = 0;
    for (const Classified& c : ws.day(tuesday(12)))
        if (c.project && c.project->id == acme)
            seconds += c.activity.seconds();
    EXPECT_EQ(seconds, 3600);
}

TEST_F(DaySectionsTest, manualTimeFormStartsAnHourBeforeNowOrNoon) {
    const ProgramCalendar cal = parisCalendar();
    ManualTimeForm other = ManualTimeForm::initial(tuesday(15), cal.date(2026, 10, 22, 15));
    EXPECT_EQ(other.start, tuesday(11));
    EXPECT_EQ(other.end, tuesday(12));
    EXPECT_EQ(other.label, QStringLiteral("Appel client"));
    EXPECT_FALSE(other.project);
    EXPECT_EQ(other.status(), QStringLiteral("1 h 00"));
    const double halfPastMidnight = cal.date(2026, 10, 22, 0, 30);
    const ManualTimeForm today = ManualTimeForm::initial(cal.date(2026, 10, 22), halfPastMidnight);
    EXPECT_EQ(today.end, halfPastMidnight);
    EXPECT_EQ(today.start, cal.date(2026, 10, 21, 23, 30));
    other.end = other.start;
    EXPECT_FALSE(other.valid());
    EXPECT_EQ(other.status(), QStringLiteral("La fin doit suivre le début"));
    other.label.clear();
    EXPECT_EQ(other.description(), QStringLiteral("Hors ordinateur"));
    other.label = QStringLiteral("  ");
    EXPECT_EQ(other.description(), QStringLiteral("  ")) << "blanks are stored as typed";
}

TEST_F(DaySectionsTest, manualTimeIsStoredOrTheReasonIsGivenBack) {
    const std::int64_t acme = project(QStringLiteral("Acme"));
    project(QStringLiteral("Vieux"), false, true);
    const auto entries = ManualTimeForm::projectEntries(projects.projects());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second, QStringLiteral("Aucun"));
    EXPECT_EQ(entries[1].first, acme);

    ManualTimeForm form = ManualTimeForm::initial(tuesday(12), clock.now());
    form.project = acme;
    EXPECT_EQ(form.add(ws), std::nullopt);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE kind = 'manual' AND app_name = 'Appel client'")),
              1);
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON activity "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_EQ(form.add(ws), QStringLiteral("disque plein"));
    EXPECT_EQ(ws.writeError(), std::nullopt) << "the sheet shows the reason; the alert does not repeat it";
}

TEST_F(DaySectionsTest, noteFormTextsAndWrites) {
    const std::int64_t a = insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9),
                                      tuesday(9, 30)));
    const std::int64_t b = insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9, 30),
                                      tuesday(10)));
    Block block = blockOf(a);
    EXPECT_EQ(NoteForm::initialText(block), QString());
    EXPECT_FALSE(NoteForm::hasNote(block));
    EXPECT_EQ(NoteForm::description(block), QStringLiteral("Code · 09:00–10:00 · 1 h 00"));
    EXPECT_EQ(NoteForm::save(catalog, block, QStringLiteral("  ") + QString(350, QLatin1Char('x'))), std::nullopt);
    block = blockOf(a);
    EXPECT_EQ(NoteForm::initialText(block), QString(300, QLatin1Char('x')));
    EXPECT_EQ(NoteForm::save(catalog, block, QStringLiteral(" \n ")), std::nullopt);
    EXPECT_FALSE(NoteForm::hasNote(blockOf(b)));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON assignment "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_EQ(NoteForm::save(catalog, blockOf(a), QStringLiteral("C")), QStringLiteral("disque plein"));
    EXPECT_EQ(catalog.writeError(), std::nullopt);
}

TEST_F(DaySectionsTest, feedRows) {
    struct Case {
        Activity::Kind kind;
        double length;
        std::optional<QString> domain;
        std::optional<QString> title;
        QString pill;
        bool lavender;
        QString detail;
        QString text;
    };
    const Case cases[] = {
        {Activity::Kind::app, 59.9, std::nullopt, QStringLiteral("Doc"), QStringLiteral("Xcode"), false,
         QStringLiteral("Doc"), QStringLiteral("59 s")},
        {Activity::Kind::app, 60, QStringLiteral("example.org"), QStringLiteral("Page"), QStringLiteral("Xcode"), false,
         QStringLiteral("example.org — Page"), QStringLiteral("1 min")},
        {Activity::Kind::app, -5, std::nullopt, std::nullopt, QStringLiteral("Xcode"), false, QString(),
         QStringLiteral("0 s")},
        {Activity::Kind::idle, 30, std::nullopt, std::nullopt, QStringLiteral("Inactif"), true, QString(),
         QStringLiteral("30 s")},
        {Activity::Kind::privateTime, 3600, std::nullopt, std::nullopt, QStringLiteral("Privé"), true, QString(),
         QStringLiteral("1 h 00")},
        {Activity::Kind::manual, 600, QStringLiteral("client.fr"), QString(), QStringLiteral("client.fr"), true,
         QStringLiteral("client.fr — "), QStringLiteral("10 min")},
    };
    for (const Case& c : cases) {
        Activity a;
        a.kind = c.kind;
        a.appName = QStringLiteral("Xcode");
        a.start = tuesday(9);
        a.end = tuesday(9) + c.length;
        a.domain = c.domain;
        a.title = c.title;
        EXPECT_EQ(FeedRows::pill(a), c.pill);
        EXPECT_EQ(FeedRows::pillIsLavender(a), c.lavender);
        EXPECT_EQ(FeedRows::detail(a), c.detail);
        EXPECT_EQ(FeedRows::length(a), c.text) << c.length;
    }
    EXPECT_EQ(FeedRows::count(0), QStringLiteral("0 dernières activités"));
}

}
