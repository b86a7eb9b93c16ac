#include "app/MenuContent.h"
#include "app/MenuWidgets.h"
#include "app/MenuWindow.h"
#include "app/ui/SoftButton.h"
#include "capture/ActivityTracker.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ProjectStore.h"
#include "TempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// A 1280 x 1024 screen with a 30-pixel panel at the top or at the bottom; the
// tray icon sits in the panel. The window must open wholly inside the
// available area, next to the icon, whatever its size.
TEST(MenuPlacement, OpensInsideTheAvailableAreaNextToTheIcon) {
    const QRect topArea(0, 30, 1280, 994), bottomArea(0, 0, 1280, 994);
    const struct {
        const char* name;
        QSize window;
        QRect anchor;
        QRect available;
    } cases[] = {
        {"top panel, icon at the right", {308, 400}, {1240, 3, 24, 24}, topArea},
        {"bottom panel, icon at the right", {308, 400}, {1240, 997, 24, 24}, bottomArea},
        {"bottom panel, icon at the left", {308, 400}, {4, 997, 24, 24}, bottomArea},
        {"no struts: clear of the icon itself", {308, 400}, {600, 1000, 24, 24}, QRect(0, 0, 1280, 1024)},
        {"pointer in the middle of the screen", {308, 400}, {640, 500, 1, 1}, topArea},
        {"taller than the screen keeps its top", {308, 1200}, {1240, 997, 24, 24}, bottomArea},
    };
    for (const auto& c : cases) {
        const QPoint at = MenuPlacement::place(c.window, c.anchor, c.available);
        const QRect frame(at, c.window);
        if (c.window.height() <= c.available.height()) {
            EXPECT_TRUE(c.available.contains(frame)) << c.name;
            EXPECT_FALSE(frame.intersects(c.anchor)) << c.name;
        }
        EXPECT_LE(std::abs(frame.center().x() - std::clamp(c.anchor.center().x(), c.available.left() + c.window.width() / 2,
                                                           c.available.right() - c.window.width() / 2)),
                  1)
            << c.name << ": centred on the icon as far as the screen allows";
    }
}

// A content whose height a test can change, as a focus session started from the window does.
class Growing final : public QWidget {
public:
    Growing() { setFixedSize(280, 300); }
};

TEST(MenuWindowTest, IsPlacedAgainWhenItsHeightChanges) {
    auto* content = new Growing;
    MenuWindow window(content);
    const QRect area(0, 0, 1280, 994);
    window.setAvailableArea([area](QPoint) { return area; });
    const QRect icon(1240, 997, 24, 24);
    window.showAt(icon);
    QApplication::processEvents();
    const auto frame = [&] {
        return window.geometry().adjusted(window.shadowMargin(), window.shadowMargin(), -window.shadowMargin(),
                                          -window.shadowMargin());
    };
    EXPECT_TRUE(area.contains(frame()));
    EXPECT_LE(frame().bottom(), icon.top());
    const int bottom = frame().bottom();

    content->setFixedSize(280, 520);
    QApplication::processEvents();
    EXPECT_EQ(frame().height(), 520) << "the window follows its content";
    EXPECT_TRUE(area.contains(frame())) << "still inside after growing";
    EXPECT_EQ(frame().bottom(), bottom) << "anchored at the same place above the icon";

    content->setFixedSize(280, 200);
    QApplication::processEvents();
    EXPECT_EQ(frame().height(), 200) << "and shrinks with it";
    EXPECT_EQ(frame().bottom(), bottom);
}

TEST(MenuWindowTest, PauseRowLinesUpWithTheRowsAndStopShowsItsSymbol) {
    FakeClock clock(1'000'000);
    Clock::setShared(&clock);
    {
        TemporarySettings settings;
        FakePlatform platform;
        ActivityTracker tracker(nullptr, platform);
        PauseMenuSection pause(tracker);
        MenuRow* row = nullptr;
        for (auto* r : pause.findChildren<MenuRow*>())
            if (r->title() == QStringLiteral("Mettre le suivi en pause"))
                row = r;
        ASSERT_TRUE(row) << "the pause control is a row like the others (same frame, gap and font)";
        EXPECT_EQ(MenuRow::titleX, 8 + 18 + 10);
        ASSERT_TRUE(pause.pauseMenu());
        EXPECT_EQ(pause.pauseMenu()->actions().size(), 4);
        pause.pauseMenu()->actions().at(1)->trigger();
        EXPECT_TRUE(tracker.isPaused());

        ProjectStore projects(nullptr);
        FocusController focus;
        focus.setProjects(&projects);
        focus.startFocus(30, std::nullopt, 1'000'000);
        FocusMenuSection section(focus, projects);
        SoftButton* stop = nullptr;
        for (auto* b : section.findChildren<SoftButton*>())
            if (b->text() == QStringLiteral("Terminer la session"))
                stop = b;
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->symbol(), QStringLiteral("stop.fill"));
        SoftButton plain(stop->text());
        EXPECT_GT(stop->sizeHint().width(), plain.sizeHint().width()) << "room for the symbol";
    }
    Clock::setShared(nullptr);
}

// The focus picker follows the project store: a project deleted after it was
// chosen is no longer the picker's choice, and the session starts (and is
// stored, for the statistics and the next launch) without it.
TEST(FocusMenu, APickedProjectDeletedSinceIsDropped) {
    FakeClock clock(1'000'000);
    Clock::setShared(&clock);
    TemporarySettings settings;
    {
        TempDatabase temp;
        ProjectStore projects(&temp.db());
        Project z;
        z.name = QStringLiteral("Projet Z");
        const std::int64_t id = projects.save(z);
        ASSERT_GT(id, 0);
        FocusController focus(&temp.db(), nullptr, nullptr, &projects);
        FocusMenuSection section(focus, projects);
        const auto picker = [&] { return section.findChild<QComboBox*>(); };
        ASSERT_TRUE(picker());
        const int index = picker()->findText(QStringLiteral("Projet Z"));
        ASSERT_GE(index, 0);
        picker()->setCurrentIndex(index);
        Q_EMIT picker()->activated(index);

        z.id = id;
        ASSERT_TRUE(projects.remove(z));
        // The section built anew: the former controls go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(picker());
        EXPECT_EQ(picker()->currentText(), QStringLiteral("Sans projet"));
        ChipButton* thirty = nullptr;
        for (auto* chip : section.findChildren<ChipButton*>())
            if (chip->text() == QStringLiteral("30 min"))
                thirty = chip;
        ASSERT_TRUE(thirty);
        thirty->click();
        ASSERT_TRUE(focus.session());
        EXPECT_EQ(focus.session()->projectID, std::nullopt);
        EXPECT_GT(focus.session()->id, 0) << "stored, not kept in memory only";
        const auto stored = temp.reopen().query(QStringLiteral("SELECT count(*) FROM focus_session WHERE project_id IS NULL"),
                                                {}, [](const Row& row) { return row.int64(0); });
        EXPECT_EQ(stored, std::vector<std::int64_t>{1});
    }
    Clock::setShared(nullptr);
}

}
