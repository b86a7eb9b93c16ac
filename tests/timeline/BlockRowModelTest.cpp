#include "../classification/Fixtures.h"
#include "timeline/BlockStyle.h"
#include "timeline/BlockRowModel.h"

#include <gtest/gtest.h>

namespace {

Classified make(Activity::Kind kind, double start, double end, const QString& name) {
    Classified c;
    c.activity.kind = kind;
    c.activity.appName = name;
    c.activity.start = start;
    c.activity.end = end;
    return c;
}

Project project(const QString& name, bool billable, const QString& color = QStringLiteral("teal")) {
    Project p;
    p.id = 7;
    p.name = name;
    p.billable = billable;
    p.color = color;
    return p;
}

Category category(const QString& name, const QString& color = QStringLiteral("peach")) {
    Category c;
    c.id = 3;
    c.name = name;
    c.color = color;
    return c;
}

class BlockRowModelTest : public ::testing::Test {
protected:
    PinnedZone zone;
};

TEST_F(BlockRowModelTest, titleAndColourFollowTheFirstItem) {
    struct Case {
        const char* what;
        Activity::Kind kind;
        std::optional<Project> project;
        std::optional<Category> category;
        QString title;
        std::optional<QString> accent;
    };
    const Project acme = project(QStringLiteral("Acme"), false);
    const Category code = category(QStringLiteral("Code"));
    const Case cases[] = {
        {"app with both", Activity::Kind::app, acme, code, QStringLiteral("Acme"), QStringLiteral("teal")},
        {"app with category", Activity::Kind::app, std::nullopt, code, QStringLiteral("Code"), QStringLiteral("peach")},
        {"app alone", Activity::Kind::app, std::nullopt, std::nullopt, QStringLiteral("Non classé"), std::nullopt},
        {"idle with project", Activity::Kind::idle, acme, std::nullopt, QStringLiteral("Inactif"),
         QStringLiteral("lavender")},
        {"manual alone", Activity::Kind::manual, std::nullopt, std::nullopt, QStringLiteral("Appel"), std::nullopt},
        {"manual with category", Activity::Kind::manual, std::nullopt, code, QStringLiteral("Appel"),
         QStringLiteral("peach")},
        {"private with project", Activity::Kind::privateTime, acme, std::nullopt, QStringLiteral("Privé"),
         QStringLiteral("teal")},
    };
    for (const Case& c : cases) {
        Classified first = make(c.kind, tuesday(9), tuesday(10), QStringLiteral("Appel"));
        first.project = c.project;
        first.category = c.category;
        Classified later = make(Activity::Kind::app, tuesday(10), tuesday(11), QStringLiteral("Mail"));
        later.project = project(QStringLiteral("Autre"), true, QStringLiteral("green"));
        const Block b{{first, later}};
        EXPECT_EQ(BlockStyle::title(b), c.title) << c.what;
        EXPECT_EQ(BlockStyle::colourName(b), c.accent) << c.what;
    }
    EXPECT_EQ(BlockStyle::title(Block{}), QStringLiteral("Non classé"));
    EXPECT_EQ(BlockStyle::colourName(Block{}), std::nullopt);
}

TEST_F(BlockRowModelTest, rowContents) {
    // A rule-given category and no project.
    Classified a = make(Activity::Kind::app, tuesday(9, 5), tuesday(10, 20), QStringLiteral("Xcode"));
    a.category = category(QStringLiteral("Code"));
    BlockRowModel m = BlockRowModel::make(Block{{a}});
    EXPECT_EQ(m.title, QStringLiteral("Code"));
    EXPECT_EQ(m.timeRange, QStringLiteral("09:05–10:20"));
    EXPECT_FALSE(m.categoryPill);
    EXPECT_FALSE(m.billable);
    EXPECT_FALSE(m.manual);
    EXPECT_EQ(m.labelsLine, QStringLiteral("Xcode 1 h 15"));

    // The same after a billable project was assigned by hand.
    a.project = project(QStringLiteral("Acme"), true);
    a.manual = true;
    m = BlockRowModel::make(Block{{a}});
    EXPECT_EQ(m.title, QStringLiteral("Acme"));
    EXPECT_EQ(m.categoryPill, QStringLiteral("Code"));
    EXPECT_EQ(m.categoryColor, QStringLiteral("peach"));
    EXPECT_TRUE(m.billable);
    EXPECT_TRUE(m.manual);
    EXPECT_EQ(m.labelsLine, QStringLiteral("Xcode 1 h 15"));

    const BlockRowModel idle = BlockRowModel::make(Block{{make(Activity::Kind::idle, tuesday(9), tuesday(10), {})}});
    EXPECT_TRUE(idle.idle);
    EXPECT_FALSE(idle.labelsLine);
    const BlockRowModel priv =
        BlockRowModel::make(Block{{make(Activity::Kind::privateTime, tuesday(9), tuesday(10), {})}});
    EXPECT_FALSE(priv.labelsLine);
}

TEST_F(BlockRowModelTest, labelsLineAndNote) {
    std::vector<Classified> items;
    const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("E")};
    double at = tuesday(9);
    for (int i = 0; i < names.size(); ++i) {
        const double length = (5 - i) * 120.0;
        items.push_back(make(Activity::Kind::app, at, at + length, names[i]));
        at += length;
    }
    items[1].note = QStringLiteral("ligne 1\nligne 2");
    const BlockRowModel m = BlockRowModel::make(Block{items});
    EXPECT_EQ(m.labelsLine, QStringLiteral("A 10 min · B 8 min · C 6 min · D 4 min"));
    EXPECT_EQ(m.note, QStringLiteral("ligne 1\nligne 2")) << "the second item's note";
    items[0].note = QString();
    EXPECT_EQ(BlockStyle::note(Block{items}), QString()) << "an empty note counts as present";
}

}
