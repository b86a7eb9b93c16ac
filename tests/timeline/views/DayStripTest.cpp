#include "../TimelineFixtures.h"
#include "AnimationClock.h"
#include "IconFile.h"
#include "app/ui/AppIcon.h"
#include "app/ui/Pill.h"
#include "platform/fake/FakePlatform.h"
#include "projects/BlockDrag.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/BlockStyle.h"
#include "timeline/StripViewport.h"
#include "timeline/views/BlockDragSource.h"
#include "timeline/views/BlockPeek.h"
#include "timeline/views/DayStrip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace TimelineFixtures;
using Kind = Activity::Kind;

namespace {

double at(int hour, int minute = 0) { return Format::calendar().date(2026, 3, 10, hour, minute); }

// A page as the main window scrolls it: the strip above a tall section, inside
// a scroll area, in a shown window.
class DayStripTest : public testing::Test {
protected:
    void SetUp() override {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        projects.setClients({Client{7, QStringLiteral("Atelier Brun")}});
        services.projects = &projects;
        window.resize(1000, 500);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        area = new QScrollArea(&window);
        area->setWidgetResizable(true);
        layout->addWidget(area);
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        strip = new DayStrip(services, page);
        column->addWidget(strip);
        below = new QLabel(QStringLiteral("Section suivante"), page);
        below->setMinimumHeight(1200);
        column->addWidget(below);
        area->setWidget(page);
        strip->setDay(dayBlocks(), at(0));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        track = strip->findChild<QWidget*>(QStringLiteral("stripTrack"));
        ASSERT_TRUE(track);
    }
    void TearDown() override {
        BlockDragSource::setExecutor({});
        ProgramCalendar::setCurrentZone(std::nullopt);
    }

    std::vector<Block> dayBlocks() {
        Classified a = item(1, at(9), at(10));
        a.project = project(1, QStringLiteral("Site vitrine"), QStringLiteral("teal"), 7);
        a.category = category(1, QStringLiteral("Code"), QStringLiteral("peach"));
        Classified a2 = item(2, at(10), at(10, 30));
        a2.project = a.project;
        return {block({a, a2}), span(3, at(11), at(11, 30), Kind::idle), span(4, at(14), at(16), Kind::manual),
                span(5, at(19), at(19, 59))};
    }
    // The x of an instant on the track at the current zoom and position.
    double xOf(double time) const {
        const auto& r = strip->range();
        const auto& v = strip->viewport();
        return ((time - r.lo) / r.span - v.start()) * v.zoom() * track->width();
    }
    double fractionUnder(double x) const {
        return strip->viewport().start() + x / track->width() / strip->viewport().zoom();
    }
    // On a real display the pointer moves through the server: let its events arrive.
    void moveTo(QPointF p) {
        QTest::mouseMove(track, p.toPoint());
        QTest::qWait(30);
    }
    void send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    QAbstractButton* button(const char* name) { return strip->findChild<QAbstractButton*>(QString::fromLatin1(name)); }
    // Buttons, shortcuts and double-clicks zoom through an animation: its end,
    // played frame by frame whatever the machine's speed.
    bool settled() {
        return clock.playUntil([this] { return !strip->viewport().animating(); });
    }

    AnimationClock clock;
    ProjectStore projects{nullptr};
    ShellServices services;
    QWidget window;
    QScrollArea* area = nullptr;
    QWidget* page = nullptr;
    QLabel* below = nullptr;
    DayStrip* strip = nullptr;
    QWidget* track = nullptr;
};

}

TEST_F(DayStripTest, HoverShowsTheCardBelowTheTrackAndOverTheNextSection) {
    const double x = xOf(at(9, 30));
    moveTo(QPointF(x, 10));
    BlockPeek* peek = strip->visiblePeek();
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->heading(), QStringLiteral("Atelier Brun \u203A Site vitrine"));
    EXPECT_EQ(track->cursor().shape(), Qt::OpenHandCursor);
    // Placed in the page, not in the strip's card, so the card cannot clip it.
    EXPECT_EQ(peek->parentWidget(), page);
    const QWidget* card = track->parentWidget();
    const QPoint trackInCard = track->mapTo(card, QPoint(0, 0));
    const QPointF origin = StripGeometry::peekOrigin(trackInCard.x() + x, trackInCard.y(), card->width());
    EXPECT_EQ(peek->pos(), card->mapTo(page, origin.toPoint()));
    EXPECT_EQ(peek->width(), 320);
    EXPECT_GT(peek->geometry().bottom(), strip->mapTo(page, QPoint(0, strip->height())).y());
    EXPECT_TRUE(peek->testAttribute(Qt::WA_TransparentForMouseEvents));

    struct Case {
        const char* name;
        QPointF at;
    };
    for (const Case& c : std::vector<Case>{{"the label row", {x, 40}}, {"a gap", {xOf(at(12)), 10}}}) {
        SCOPED_TRACE(c.name);
        moveTo(QPointF(x, 10));
        ASSERT_TRUE(strip->visiblePeek());
        moveTo(c.at);
        EXPECT_FALSE(strip->visiblePeek());
        EXPECT_EQ(track->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(DayStripTest, CardStaysInsideTheStripCardAtBothEnds) {
    const QWidget* card = track->parentWidget();
    moveTo(QPointF(track->width() - 2, 10));  // the 19 h block, at the right end
    ASSERT_TRUE(strip->visiblePeek());
    EXPECT_EQ(strip->visiblePeek()->pos().x(), card->mapTo(page, QPoint(card->width() - 328, 0)).x());
    strip->setDay({span(9, at(8), at(8, 30))}, at(0));
    moveTo(QPointF(track->width() / 2.0, 40));
    moveTo(QPointF(2, 10));
    ASSERT_TRUE(strip->visiblePeek()) << strip->blocks().size();
    EXPECT_EQ(strip->visiblePeek()->pos().x(), card->mapTo(page, QPoint(8, 0)).x());
}

TEST_F(DayStripTest, DoubleClickKeepsTheMomentUnderThePointer) {
    const QPoint p(int(std::lround(0.6 * track->width())), 10);
    const double before = fractionUnder(p.x());
    // Every frame of the animation keeps that moment where it was.
    std::vector<double> zooms;
    const auto frames = QObject::connect(&strip->viewport(), &StripViewport::changed, [&] {
        zooms.push_back(strip->viewport().zoom());
        EXPECT_NEAR(fractionUnder(p.x()), before, 1e-9);
    });
    // QTest's double-click leaves the button down: the release ends it, or the
    // button stays down for every later test of the binary.
    QTest::mouseDClick(track, Qt::LeftButton, {}, p);
    QTest::mouseRelease(track, Qt::LeftButton, {}, p);
    EXPECT_TRUE(strip->viewport().animating());
    ASSERT_TRUE(settled());
    QObject::disconnect(frames);
    EXPECT_EQ(strip->viewport().zoom(), 2);
    EXPECT_NEAR(fractionUnder(p.x()), before, 1e-9);
    EXPECT_TRUE(std::any_of(zooms.begin(), zooms.end(), [](double z) { return z > 1 && z < 2; }));
    QTest::mouseDClick(track, Qt::LeftButton, {}, p);
    QTest::mouseRelease(track, Qt::LeftButton, {}, p);
    ASSERT_TRUE(settled());
    EXPECT_EQ(strip->viewport().zoom(), 4);
    EXPECT_NEAR(fractionUnder(p.x()), before, 1e-9);
}

TEST_F(DayStripTest, ButtonsFollowTheZoom) {
    QAbstractButton* out = button("stripZoomOut");
    QAbstractButton* in = button("stripZoomIn");
    QAbstractButton* whole = button("stripWholeDay");
    QWidget* overview = strip->findChild<QWidget*>(QStringLiteral("stripOverview"));
    ASSERT_TRUE(out && in && whole && overview);
    EXPECT_FALSE(out->isEnabled());
    EXPECT_TRUE(in->isEnabled());
    EXPECT_FALSE(whole->isVisible());
    EXPECT_FALSE(overview->isVisible());
    EXPECT_EQ(strip->hint(), QStringLiteral("Double-cliquez ou pincez la frise pour zoomer"));
    EXPECT_EQ(out->toolTip(), QStringLiteral("Dézoomer (Ctrl+−)"));
    EXPECT_EQ(in->toolTip(), QStringLiteral("Zoomer (Ctrl++)"));

    QTest::mouseClick(in, Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(strip->viewport().zoom(), 2);
    EXPECT_EQ(strip->viewport().start(), 0.25);
    EXPECT_TRUE(out->isEnabled());
    EXPECT_TRUE(whole->isVisible());
    EXPECT_TRUE(overview->isVisible());
    EXPECT_EQ(strip->hint(), QStringLiteral("Zoom ×2 · balayez à deux doigts pour vous déplacer"));

    strip->viewport().zoom(2.6, 0.5);
    EXPECT_EQ(strip->hint(), QStringLiteral("Zoom ×3 · balayez à deux doigts pour vous déplacer"));
    strip->viewport().zoom(23.99, 0.5);
    EXPECT_TRUE(in->isEnabled());
    QTest::mouseClick(in, Qt::LeftButton);
    EXPECT_FALSE(in->isEnabled());  // already, while the zoom moves towards 24
    ASSERT_TRUE(settled());
    EXPECT_EQ(strip->viewport().zoom(), 24);
    EXPECT_FALSE(in->isEnabled());
    QTest::mouseClick(out, Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(strip->viewport().zoom(), 16);
    QTest::mouseClick(whole, Qt::LeftButton);
    EXPECT_FALSE(out->isEnabled());
    EXPECT_TRUE(overview->isVisible());  // until the whole day is back
    ASSERT_TRUE(settled());
    EXPECT_EQ(strip->viewport().zoom(), 1);
    EXPECT_EQ(strip->viewport().start(), 0);
    EXPECT_FALSE(whole->isVisible());
}

TEST_F(DayStripTest, KeyboardShortcuts) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        Qt::Key key;
        double zoom;
    };
    for (const Case& c : std::vector<Case>{{Qt::Key_Plus, 2}, {Qt::Key_Equal, 4}, {Qt::Key_Minus, 2}, {Qt::Key_Minus, 1},
                                           {Qt::Key_Minus, 1}}) {
        QTest::keyClick(&window, c.key, Qt::ControlModifier);
        ASSERT_TRUE(settled());
        EXPECT_EQ(strip->viewport().zoom(), c.zoom) << c.key;
    }
}

namespace {
// Counts the wheel events that reach a widget.
struct WheelSpy : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        seen += e->type() == QEvent::Wheel;
        return false;
    }
};
}

TEST_F(DayStripTest, HorizontalWheelPansOnlyWhenZoomedAndVerticalScrollsThePage) {
    const QPointF p(track->width() / 2.0, 10);
    moveTo(p);
    ASSERT_TRUE(strip->viewport().hovering());
    WheelSpy spy;
    track->installEventFilter(&spy);
    // Returns whether the event came back ignored, to go on to the track's parents.
    const auto wheel = [&](QWidget* to, QPoint pixels, QPoint angle) {
        const QPointF at = to == below ? QPointF(10, 10) : to->mapFromGlobal(track->mapToGlobal(p));
        QWheelEvent e(at, to->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(to, &e);
        return !e.isAccepted();
    };
    EXPECT_TRUE(wheel(track, {}, {-120, 0}));
    EXPECT_EQ(strip->viewport().start(), 0);  // zoom 1: nothing to pan
    EXPECT_EQ(spy.seen, 1);

    strip->viewport().zoom(2, 0.5);
    const double w = track->width();
    EXPECT_FALSE(wheel(track, {-30, 0}, {-120, 0}));  // a touchpad: points, taken before the track sees it
    EXPECT_NEAR(strip->viewport().start(), 0.25 + 30 / (2 * w), 1e-12);
    EXPECT_FALSE(wheel(track, {}, {120, 0}));  // a wheel notch back: ten points
    EXPECT_NEAR(strip->viewport().start(), 0.25 + 20 / (2 * w), 1e-12);
    EXPECT_EQ(spy.seen, 1);

    // A vertical scroll goes on: the track leaves it to its parents, and the
    // page's scroll area scrolls with it.
    const double start = strip->viewport().start();
    EXPECT_TRUE(wheel(track, {}, {0, -120}));
    EXPECT_EQ(spy.seen, 2);
    const int scrolled = area->verticalScrollBar()->value();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    wheel(area->viewport(), {}, {0, -120});
    EXPECT_GT(area->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(strip->viewport().start(), start);

    // Away from the track the strip never takes the wheel.
    QTest::mouseMove(below, QPoint(10, 10));
    EXPECT_FALSE(strip->viewport().hovering());
    EXPECT_TRUE(wheel(below, {-30, 0}, {-120, 0}));
    EXPECT_EQ(strip->viewport().start(), start);
}

TEST_F(DayStripTest, WheelMonitorIsInstalledWhileShown) {
    EXPECT_TRUE(strip->listening());
    window.hide();
    EXPECT_FALSE(strip->listening());
    window.show();
    EXPECT_TRUE(strip->listening());
}

TEST_F(DayStripTest, PinchZoomsAboutWhereItBegan) {
    const QPointF p(0.3 * track->width(), 10);
    const double before = fractionUnder(p.x());
    const auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, p, p, track->mapToGlobal(p), value,
                              QPointF(), 1);
        QApplication::sendEvent(track, &e);
    };
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 0.5);
    gesture(Qt::ZoomNativeGesture, 0.2);
    EXPECT_NEAR(strip->viewport().zoom(), 1.8, 1e-12);
    EXPECT_NEAR(fractionUnder(p.x()), before, 1e-9);
    gesture(Qt::EndNativeGesture, 0);
    // A new pinch starts from the zoom the last one left.
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 1.0);
    EXPECT_NEAR(strip->viewport().zoom(), 3.6, 1e-12);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_EQ(strip->hint(), QStringLiteral("Zoom ×4 · balayez à deux doigts pour vous déplacer"));
}

TEST_F(DayStripTest, ResizingGivesTheViewportTheTrackWidth) {
    EXPECT_EQ(strip->viewport().width(), track->width());
    window.resize(700, 500);
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_EQ(strip->viewport().width(), track->width());
    EXPECT_LT(track->width(), 700);
}

TEST_F(DayStripTest, OverviewClickAndDragCentreTheStrip) {
    strip->viewport().zoom(4, 0.5);
    QApplication::processEvents();
    QWidget* overview = strip->findChild<QWidget*>(QStringLiteral("stripOverview"));
    ASSERT_TRUE(overview && overview->isVisible());
    const double w = overview->width();
    send(overview, QEvent::MouseButtonPress, {0.5 * w, 5}, Qt::LeftButton, Qt::LeftButton);
    send(overview, QEvent::MouseButtonRelease, {0.5 * w, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(strip->viewport().start(), 0.375, 1e-12);
    send(overview, QEvent::MouseButtonPress, {0.1 * w, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(strip->viewport().start(), 0);
    send(overview, QEvent::MouseMove, {0.4 * w, 8}, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(strip->viewport().start(), 0.275, 1e-12);
    send(overview, QEvent::MouseMove, {1.5 * w, 2}, Qt::NoButton, Qt::LeftButton);  // past the end
    EXPECT_NEAR(strip->viewport().start(), 0.75, 1e-12);
    send(overview, QEvent::MouseButtonRelease, {1.5 * w, 2}, Qt::LeftButton, Qt::NoButton);
    send(overview, QEvent::MouseMove, {0.5 * w, 2}, Qt::NoButton, Qt::NoButton);  // no button: nothing
    EXPECT_NEAR(strip->viewport().start(), 0.75, 1e-12);
}

TEST_F(DayStripTest, PressAndMoveOnABlockDragsThatBlock) {
    std::optional<BlockDrag::Parsed> carried;
    QString text;
    bool pictured = false;
    BlockDragSource::setExecutor([&](QDrag& drag) {
        carried = BlockDrag::accepted(drag.mimeData());
        text = drag.mimeData()->text();
        pictured = !drag.pixmap().isNull();
        return Qt::CopyAction;
    });
    const QPointF start(xOf(at(14, 30)), 15);
    moveTo(start);
    send(track, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(track, QEvent::MouseMove, start + QPointF(2, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(carried);  // not yet the drag distance
    send(track, QEvent::MouseMove, start + QPointF(30, 4), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->ids, std::vector<std::int64_t>{4});
    EXPECT_FALSE(carried->idle);
    EXPECT_EQ(text, BlockDrag::payload(strip->blocks()[2]));
    EXPECT_TRUE(pictured);
    EXPECT_FALSE(strip->visiblePeek());

    // A press in a gap drags nothing.
    carried.reset();
    const QPointF gap(xOf(at(12, 30)), 15);
    send(track, QEvent::MouseButtonPress, gap, Qt::LeftButton, Qt::LeftButton);
    send(track, QEvent::MouseMove, gap + QPointF(40, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(carried);
}

TEST_F(DayStripTest, NewBlocksUpdateInPlaceKeepingZoomPositionAndCard) {
    strip->viewport().zoom(4, 0);
    strip->viewport().center(StripGeometry::overviewFraction(1.5, 11));  // about 9:30
    const double zoom = strip->viewport().zoom(), start = strip->viewport().start();
    moveTo(QPointF(xOf(at(9, 45)), 10));
    BlockPeek* peek = strip->visiblePeek();
    ASSERT_TRUE(peek);
    const QString before = peek->findChild<QLabel*>(QStringLiteral("peekTime"))->text();

    // The next recording tick: the first block has grown.
    std::vector<Block> next = dayBlocks();
    Classified grown = next[0].items.back();
    grown.activity.id = 6;
    grown.activity.start = at(10, 30);
    grown.activity.end = at(10, 40);
    next[0].items.push_back(grown);
    strip->setDay(next, at(0));
    EXPECT_EQ(strip->viewport().zoom(), zoom);
    EXPECT_EQ(strip->viewport().start(), start);
    ASSERT_EQ(strip->visiblePeek(), peek);
    const QString after = peek->findChild<QLabel*>(QStringLiteral("peekTime"))->text();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.startsWith(Format::clockTime(at(9)) + QStringLiteral("–") + Format::clockTime(at(10, 40))));

    // The block under the pointer is gone: the card goes with it.
    strip->setDay({span(8, at(15), at(16))}, at(0));
    EXPECT_FALSE(strip->visiblePeek());
    EXPECT_EQ(strip->viewport().zoom(), zoom);
}

// The first hover card must not wait for icons to load: the day's application
// icons load after setDay() returns, one per turn of the event loop, each once.
TEST_F(DayStripTest, IconsOfTheDayLoadAfterSetDayAndBeforeTheFirstCard) {
    FakePlatform platform;
    AppIcon::clearCache();
    QTemporaryDir dir;
    const QString png = redIconFile(dir, 32);
    ASSERT_FALSE(png.isEmpty());
    platform.apps.apps.insert(QStringLiteral("org.example.editor"), {QStringLiteral("Éditeur"), png});
    const auto withApp = [](std::int64_t id, double start, double end, const char* app) {
        Classified c = item(id, start, end);
        c.activity.bundleID = QString::fromLatin1(app);
        return c;
    };
    strip->setDay({block({withApp(1, at(9), at(10), "org.example.editor"), withApp(2, at(10), at(10, 20), "org.example.mail")}),
                   block({withApp(3, at(11), at(12), "org.example.editor")}), span(4, at(14), at(15), Kind::manual)},
                  at(0));
    EXPECT_EQ(platform.apps.iconLookups, 0);  // nothing loads inside setDay()
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform.apps.iconLookups == 2; }, 30000));
    QTest::qWait(20);
    EXPECT_EQ(platform.apps.iconLookups, 2);  // each application once, the missing one included
    EXPECT_TRUE(AppIcon::isCached(QStringLiteral("org.example.editor")));
    EXPECT_TRUE(AppIcon::isCached(QStringLiteral("org.example.mail")));

    moveTo(QPointF(xOf(at(9, 30)), 10));
    ASSERT_TRUE(strip->visiblePeek());
    strip->visiblePeek()->grab();  // painted with its icons
    EXPECT_EQ(platform.apps.iconLookups, 2);

    // A refresh with the same applications looks nothing up again.
    strip->setDay(strip->blocks(), at(0));
    QTest::qWait(20);
    EXPECT_EQ(platform.apps.iconLookups, 2);
    AppIcon::clearCache();
}
