#include "Support.h"

#include "reports/Report.h"

#include <gtest/gtest.h>

TEST(Report, OneLinePerDayAndProjectWithDistinctNotes) {
    const double t0 = 1'790'000'000;
    Project site = project(1, QStringLiteral("Site"), 7);
    site.rateKind = Project::RateKind::hour;
    site.rateCents = 6000;
    const Project other = project(2, QStringLiteral("Autre"));
    std::vector<Classified> items = {
        item(1, QStringLiteral("A"), t0, t0 + 1800, std::nullopt, std::nullopt, site),
        item(2, QStringLiteral("B"), t0 + 2000, t0 + 3800, std::nullopt, std::nullopt, site),
        item(3, QStringLiteral("C"), t0 + 4000, t0 + 4100, std::nullopt, std::nullopt, site),
        item(4, QStringLiteral("Inactif"), t0, t0 + 600, std::nullopt, std::nullopt, site, Activity::Kind::idle),
        item(5, QStringLiteral("D"), t0, t0 + 600),
        item(6, QStringLiteral("E"), t0 + 86400 * 2, t0 + 86400 * 2 + 60, std::nullopt, std::nullopt, site),
        item(7, QStringLiteral("F"), t0, t0 + 60, std::nullopt, std::nullopt, other),
    };
    items[0].note = QStringLiteral("Routeur");
    items[1].note = QStringLiteral("Accueil");
    items[2].note = QStringLiteral("Routeur");
    const Report r = Report::build(items, t0 - 3600, t0 + 86400 * 3, std::nullopt,
                                   {Client{7, QStringLiteral("Karvel"), QStringLiteral("teal")}});
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].project.id, 2);  // no client sorts before a named one
    const ReportLine& first = r.lines[1];
    EXPECT_EQ(first.project.id, 1);
    EXPECT_EQ(first.client->name, QStringLiteral("Karvel"));
    EXPECT_EQ(first.seconds, 3700);
    EXPECT_EQ(first.notes, (QStringList{QStringLiteral("Routeur"), QStringLiteral("Accueil")}));
    EXPECT_EQ(first.activityIDs, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(first.amountCents, site.amountCentsForDaySeconds(3700));
    EXPECT_TRUE(r.lines[2].notes.isEmpty());
    EXPECT_EQ(r.items.size(), items.size());

    const Report karvel = Report::build(items, t0, t0 + 86400, Client{7, QStringLiteral("Karvel"), {}}, {});
    EXPECT_EQ(karvel.items.size(), 5u);  // only its projects' items, idle one included
    EXPECT_EQ(karvel.lines.size(), 2u);
}

TEST(Report, LineIdentity) {
    ReportLine line;
    line.day = 86400;
    line.project.id = 12;
    EXPECT_EQ(line.id(), QStringLiteral("86400.0-12"));
    line.day = 0.5;
    EXPECT_EQ(line.id(), QStringLiteral("0.5-12"));
}
