#include "DayShellFixture.h"
#include "projects/views/SidebarProjects.h"
#include "timeline/views/BlockDragSource.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayView.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTest>

namespace {

// A block dragged from the day's list and dropped on a sidebar project of the
// same window is assigned to it, as the window system would deliver it.
class DragToSidebarTest : public DayShellTest {
protected:
    std::unique_ptr<QWidget> window;

    void TearDown() override {
        BlockDragSource::setExecutor({});
        window.reset();
        DayShellTest::TearDown();
    }
    static bool deliver(QWidget* target, const QMimeData* data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
};

}

TEST_F(DragToSidebarTest, aRowDraggedOntoAProjectAssignsItsBlock) {
    const std::int64_t acme = project(QStringLiteral("Acme"), true);
    const std::int64_t a = insert(app(QStringLiteral("org.gnome.Builder"), QStringLiteral("Builder"), tuesday(9),
                                      tuesday(9, 30), QStringLiteral("Karvel")));
    const std::int64_t b = insert(app(QStringLiteral("org.gnome.Builder"), QStringLiteral("Builder"),
                                      tuesday(9, 30), tuesday(10), QStringLiteral("Karvel")));

    window = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(window.get());
    auto* sidebar = new SidebarProjects(services);
    auto* day = new DayView(services);
    day->setDay(tuesday(12));
    layout->addWidget(sidebar);
    layout->addWidget(day, 1);
    window->resize(1400, 1200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();

    SidebarProjectRow* target = nullptr;
    for (SidebarProjectRow* r : sidebar->rows())
        if (r->project().id == acme)
            target = r;
    ASSERT_TRUE(target);
    ASSERT_FALSE(day->rows().empty());
    BlockRow* row = day->rows().front();

    bool dropped = false;
    BlockDragSource::setExecutor([&](QDrag& drag) {
        dropped = deliver(target, drag.mimeData());
        return Qt::CopyAction;
    });
    dragRow(row);
    BlockDragSource::setExecutor({});

    ASSERT_TRUE(dropped);
    for (const Classified& item : ws.day(tuesday(12)))
        if (item.activity.id == a || item.activity.id == b) {
            ASSERT_TRUE(item.project) << item.activity.id;
            EXPECT_EQ(item.project->id, acme);
        }
}
