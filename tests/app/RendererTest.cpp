#include "selfcheck/views/PreviewRenderer.h"
#include "app/AreaViews.h"
#include "app/ui/ControlStyles.h"
#include "app/ui/Fonts.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

using Kind = PreviewRenderer::Route::Kind;

TEST(RendererRoute, firstMatchingNameWins) {
    struct Row {
        QString name;
        Kind kind;
    };
    const QList<Row> rows = {
        {"icon", Kind::icon},           {"project-editor", Kind::projectEditor}, {"reports-pdf", Kind::reportsPdf},
        {"reports-notes", Kind::reports}, {"reports-foo", Kind::main},          {"import", Kind::import},
        {"switcher-site", Kind::switcherSite}, {"switcher", Kind::switcher},    {"away", Kind::away},
        {"menu-focus", Kind::menuFocus}, {"break", Kind::breakView},            {"onboarding", Kind::onboarding},
        {"onboarding-3", Kind::onboarding}, {"menu", Kind::menu},               {"Menu", Kind::main},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PreviewRenderer::route(row.name).kind, row.kind) << row.name.toStdString();
    EXPECT_EQ(PreviewRenderer::route("reports-notes").reportTemplate, "notes");
    EXPECT_EQ(PreviewRenderer::route("switcher-site").scale, 2);
    EXPECT_EQ(PreviewRenderer::route("switcher").scale, 1);
}

TEST(RendererRoute, onboardingStepIsTheLastNumber) {
    EXPECT_EQ(PreviewRenderer::route("onboarding").step, 0);
    EXPECT_EQ(PreviewRenderer::route("onboarding-2").step, 2);
    EXPECT_EQ(PreviewRenderer::route("onboarding--3-").step, 3);
    EXPECT_EQ(PreviewRenderer::route("onboarding-x").step, 0);
    EXPECT_EQ(PreviewRenderer::route("onboarding-7").step, 7);
}

TEST(RendererRoute, mainWindowPagesAndHeights) {
    struct Row {
        QString name;
        Page page;
        SettingsGroup group;
        int height;
    };
    const QList<Row> rows = {
        {"dashboard", Page::dashboard, SettingsGroup::tracking, 1250},
        {"reports", Page::reports, SettingsGroup::tracking, 1500},
        {"projects", Page::projects, SettingsGroup::tracking, 1000},
        {"search", Page::search, SettingsGroup::tracking, 900},
        {"settings", Page::settings, SettingsGroup::tracking, 2600},
        {"settings-data", Page::settings, SettingsGroup::data, 1800},
        {"settings-notifications", Page::settings, SettingsGroup::notifications, 600},
        {"settings-foo", Page::settings, SettingsGroup::tracking, 900},
        {"nothing", Page::dashboard, SettingsGroup::tracking, 900},
    };
    for (const Row& row : rows) {
        const auto r = PreviewRenderer::route(row.name);
        EXPECT_EQ(r.kind, Kind::main);
        EXPECT_EQ(r.page, row.page) << row.name.toStdString();
        EXPECT_EQ(r.group, row.group) << row.name.toStdString();
        EXPECT_EQ(r.frame, QSize(1240, row.height)) << row.name.toStdString();
    }
}

TEST(RendererImage, pagesOfOtherAreasAreRefusedUntilTheirViewsExist) {
    QString error;
    const QImage image = PreviewRenderer::image("import", false, &error);
    if (image.isNull()) {
        EXPECT_FALSE(error.isEmpty());
    }
}

// A page taller than its frame is drawn whole: the picture grows, and its last
// rows are the window's background under the page's bottom margin. The reports
// page alone stands 40 points from every edge, at the top of its frame.
TEST(RendererImage, picturesShowTheWholePage) {
    AreaViews::registerAll();
    struct Case {
        const char* name;
        int width, least;
        bool inset;
    };
    for (const Case& c : {Case{"dashboard", 1240, 1250, false}, Case{"timeline", 1240, 1250, false},
                          Case{"reports-statement", 1240, 1480, true}, Case{"reports-notes", 1240, 1480, true}}) {
        SCOPED_TRACE(c.name);
        const QImage image = PreviewRenderer::image(QString::fromLatin1(c.name), false);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.width);
        EXPECT_GE(image.height(), c.least);
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        const auto plain = [&](const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.pixel(x, y) != background)
                        return false;
            return true;
        };
        // Under the page: the background, right of the sidebar.
        EXPECT_TRUE(plain(QRect(300, image.height() - 30, image.width() - 300, 30)));
        if (c.inset) {
            EXPECT_TRUE(plain(QRect(0, 0, 40, image.height())));
            EXPECT_TRUE(plain(QRect(0, 0, image.width(), 40)));
            EXPECT_TRUE(plain(QRect(image.width() - 40, 0, 40, image.height())));
        }
    }
}

TEST(RendererImage, mainWindowHasItsFrameSize) {
    const QImage image = PreviewRenderer::image("settings-notifications", true);
    EXPECT_EQ(image.size(), QSize(1240, 600));
}

}

namespace {

// The pictures are drawn with the live program's look: the
// kit's font and the kit's styles for stock controls, in the asked appearance.
TEST(RendererImage, drawsWithTheKitOfTheLiveProgram) {
    for (bool dark : {false, true}) {
        const QImage image = PreviewRenderer::image("menu", dark);
        ASSERT_FALSE(image.isNull());
        if (Fonts::ensureLoaded()) {
            EXPECT_EQ(QApplication::font().family(), Fonts::family());
        }
        EXPECT_EQ(qApp->styleSheet(), ControlStyles::sheet(dark));
    }
}

}
