#include "DayShellFixture.h"
#include "app/RootView.h"
#include "projects/BlockDrag.h"
#include "timeline/DayPage.h"
#include "timeline/views/BlockDragSource.h"
#include "timeline/views/BlockList.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayView.h"
#include "timeline/views/DayViews.h"
#include "timeline/views/DayWidgets.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A busy day on the page, in a scroll area as the main window shows it: the
// list makes widgets only for the rows near the screen.
class BlockListTest : public DayShellTest {
protected:
    std::unique_ptr<QScrollArea> window;
    DayView* view = nullptr;
    std::vector<std::int64_t> ids;  // in time order

    void TearDown() override {
        BlockDragSource::setExecutor({});
        window.reset();
        DayShellTest::TearDown();
    }
    // Three minutes on a site, the code host or the video site in turn: one block each.
    static Activity site(int i, double start, double end, const QString& title) {
        return app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), start, end, title,
                   i % 2 == 0 ? Catalog::codeHostingDomain() : Catalog::videoDomain());
    }
    void busyDay(int minutes) {
        for (int i = 0; i < minutes; ++i)
            ids.push_back(insert(site(i, tuesday(8) + i * 180, tuesday(8) + (i + 1) * 180, QStringLiteral("Page %1").arg(i))));
    }
    void show() {
        window = std::make_unique<QScrollArea>();
        window->setFrameShape(QFrame::NoFrame);
        window->setWidgetResizable(true);
        window->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view = new DayView(services);
        view->setDay(tuesday(12));
        window->setWidget(view);
        window->resize(1120, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QScrollBar* bar() const { return window->verticalScrollBar(); }
    // The timeline as the main window shows it: its day page, or none.
    DayView* showInWindow(RootView& root) {
        DayViews::registerViews();
        model.setPage(Page::timeline);
        root.resize(1400, 900);
        root.show();
        if (!QTest::qWaitForWindowExposed(&root))
            return nullptr;
        settle();
        return qobject_cast<DayView*>(root.currentPage());
    }
    BlockRow* rowAt(QPoint inViewport) const {
        for (QWidget* w = window->viewport()->childAt(inViewport); w; w = w->parentWidget())
            if (auto* row = qobject_cast<BlockRow*>(w))
                return row;
        return nullptr;
    }
    // Every row with a widget sits where the list says, in the list's order.
    void expectRowsInPlace() const {
        const QList<BlockRow*> rows = view->rows();
        BlockList* list = view->blockList();
        int previous = -1;
        for (BlockRow* row : rows) {
            int index = -1;
            for (int i = 0; i < list->count() && index < 0; ++i)
                if (list->rowRect(i).top() == row->geometry().top())
                    index = i;
            ASSERT_GE(index, 0) << row->block().id().toStdString();
            EXPECT_GT(index, previous);
            EXPECT_EQ(row->geometry(), list->rowRect(index));
            EXPECT_TRUE(row->isVisible());
            previous = index;
        }
    }
};

}

TEST_F(BlockListTest, onlyRowsNearTheScreenHaveWidgetsAndTheEndShowsTheLastBlock) {
    busyDay(300);
    show();
    BlockList* list = view->blockList();
    ASSERT_EQ(list->count(), 300);
    const QList<BlockRow*> rows = view->rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_LT(rows.size(), 100) << "a screen of rows and a screen around it";
    // Newest first.
    EXPECT_EQ(rows.front()->block().activityIDs(), std::vector<std::int64_t>{ids.back()});
    EXPECT_EQ(list->height(), list->rowRect(299).bottom() + 1) << "the list is as tall as all its rows";
    expectRowsInPlace();

    bar()->setValue(bar()->maximum());
    settle();
    const BlockRow* last = view->rows().back();
    EXPECT_EQ(last->block().activityIDs(), std::vector<std::int64_t>{ids.front()});
    const QRect seen(last->mapTo(window->viewport(), QPoint()), last->size());
    EXPECT_TRUE(window->viewport()->rect().contains(seen)) << "the oldest block's row is on screen";
    EXPECT_FALSE(last->hasDivider());
    EXPECT_LT(view->rows().size(), 100);
    expectRowsInPlace();

    // Back to the top: the newest block again.
    bar()->setValue(0);
    settle();
    EXPECT_EQ(view->rows().front()->block().activityIDs(), std::vector<std::int64_t>{ids.back()});
    expectRowsInPlace();
}

TEST_F(BlockListTest, aTickKeepsTheScrollPositionAndTheRowUnderThePointer) {
    busyDay(300);
    show();
    bar()->setValue(bar()->maximum() / 2);
    settle();
    const int scrolled = bar()->value();
    const QPoint pointer = window->viewport()->rect().center();
    BlockRow* under = rowAt(pointer);
    ASSERT_TRUE(under);
    const QString id = under->block().id();
    const QPoint at = under->mapTo(window->viewport(), QPoint());
    const int refreshes = view->refreshes();

    // The newest activity grows, as the recorder does every few seconds.
    store.updateEnd(ids.back(), tuesday(8) + 300 * 180 + 5);
    ws.publishChange();
    settle();
    ASSERT_GT(view->refreshes(), refreshes);
    EXPECT_EQ(bar()->value(), scrolled);
    EXPECT_EQ(rowAt(pointer), under);
    EXPECT_EQ(under->block().id(), id);
    EXPECT_EQ(under->mapTo(window->viewport(), QPoint()), at);
    expectRowsInPlace();
}

TEST_F(BlockListTest, aDragFromARowFarDownCarriesItsBlock) {
    busyDay(300);
    show();
    bar()->setValue(bar()->maximum());
    settle();
    BlockRow* row = view->rows().back();
    std::optional<BlockDrag::Parsed> carried;
    BlockDragSource::setExecutor([&](QDrag& drag) {
        carried = BlockDrag::accepted(drag.mimeData());
        return Qt::CopyAction;
    });
    dragRow(row);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->ids, std::vector<std::int64_t>{ids.front()});
}

// In the main window the page sits in a column inside the window's scroll area.
TEST_F(BlockListTest, inTheWindowTheEndOfThePageShowsTheFirstBlockOfToday) {
    const double today = parisCalendar().date(2026, 10, 22, 8);
    for (int i = 0; i < 100; ++i)
        ids.push_back(insert(site(i, today + i * 180, today + (i + 1) * 180, QStringLiteral("Page %1").arg(i))));
    RootView root(services, true);
    DayView* page = showInWindow(root);
    ASSERT_TRUE(page);
    QScrollArea* scroll = nullptr;
    for (QScrollArea* area : root.findChildren<QScrollArea*>())
        if (area->widget() && area->widget()->isAncestorOf(page))
            scroll = area;
    ASSERT_TRUE(scroll);
    ASSERT_EQ(page->blockList()->count(), 100);
    EXPECT_LT(page->rows().size(), 100);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    ASSERT_FALSE(page->rows().isEmpty());
    const BlockRow* last = page->rows().back();
    EXPECT_EQ(last->block().activityIDs(), std::vector<std::int64_t>{ids.front()});
    const QRect seen(last->mapTo(scroll->viewport(), QPoint()), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(seen));
}

// A refused assignment from the main window: one alert, and "OK" is the end of it.
TEST_F(BlockListTest, aRefusedClassificationShowsOneAlertThatOkDismisses) {
    project(QStringLiteral("Acme"), true);
    // Today's blocks: the page in the window opens on today.
    const double today = parisCalendar().date(2026, 10, 22, 8);
    for (int i = 0; i < 3; ++i)
        ids.push_back(insert(site(i, today + i * 180, today + (i + 1) * 180, QStringLiteral("Page %1").arg(i))));
    RootView root(services, true);
    DayView* page = showInWindow(root);
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->rows().isEmpty());
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    BlockRow* row = page->rows().front();
    QTest::mouseClick(row->actions(), Qt::LeftButton);
    QMenu* menu = row->actions()->menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 30000));
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Acme"))
            a->trigger();
    menu->close();
    settle();
    const auto shownAlerts = [&] {
        QList<QMessageBox*> shown;
        for (QMessageBox* box : root.findChildren<QMessageBox*>())
            if (box->isVisible())
                shown << box;
        return shown;
    };
    ASSERT_EQ(shownAlerts().size(), 1);
    QMessageBox* alert = shownAlerts().front();
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("disque plein")));
    QAbstractButton* ok = alert->button(QMessageBox::Ok);
    ASSERT_TRUE(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(shownAlerts().isEmpty()) << "the alert came back after OK";
    EXPECT_FALSE(catalog.writeError());
    EXPECT_FALSE(ws.writeError());
}

// The drop changes the day while the drag still runs in its own event loop: the
// refresh that follows must not take the row from under its drag.
TEST_F(BlockListTest, aRowOutlivesItsDragWhenTheDropRemovesItsBlock) {
    busyDay(20);
    const std::int64_t call = insert(manual(tuesday(8) + 21 * 180, tuesday(8) + 30 * 180, QStringLiteral("Appel")));
    show();
    QPointer<BlockRow> row = view->rows().front();
    ASSERT_EQ(row->block().activityIDs(), std::vector<std::int64_t>{call});
    BlockDragSource::setExecutor([&](QDrag&) {
        EXPECT_TRUE(ws.deleteManual({call}));
        // What the drag's event loop does before it returns.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return Qt::MoveAction;
    });
    dragRow(row);
    ASSERT_TRUE(row) << "deleted while its drag ran";
    EXPECT_FALSE(row->dragging());
    for (BlockRow* shown : view->rows())
        EXPECT_NE(shown->block().activityIDs(), std::vector<std::int64_t>{call});
    settle();
    EXPECT_EQ(view->blockList()->count(), 20);
    EXPECT_EQ(view->rows().front()->block().activityIDs(), std::vector<std::int64_t>{ids.back()});
    expectRowsInPlace();
}

TEST_F(BlockListTest, aRowWithItsMenuOpenStaysWhenScrolledAway) {
    const std::int64_t acme = project(QStringLiteral("Acme"), true);
    busyDay(300);
    show();
    BlockRow* row = view->rows().front();
    QTest::mouseClick(row->actions(), Qt::LeftButton);
    QMenu* menu = row->actions()->menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 30000));
    bar()->setValue(bar()->maximum());
    settle();
    ASSERT_TRUE(view->rows().contains(row));
    EXPECT_EQ(view->row(row->block().id()), row);
    EXPECT_EQ(row->block().activityIDs(), std::vector<std::int64_t>{ids.back()});
    EXPECT_TRUE(menu->isVisible());
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Acme"))
            a->trigger();
    menu->close();
    settle();
    const std::vector<Classified> day = ws.day(tuesday(12));
    ASSERT_TRUE(day.back().project);
    EXPECT_EQ(day.back().project->id, acme);
    // Closed and out of reach, it is no longer that block's row.
    const QString id = row->block().id();
    bar()->setValue(bar()->maximum() - 1);
    settle();
    EXPECT_FALSE(view->row(id));
    expectRowsInPlace();
}

TEST_F(BlockListTest, tabGoesFromRowToRowInTheOrderSeen) {
    busyDay(300);
    show();
    for (int value : {0, bar()->maximum() / 3, bar()->maximum()}) {
        bar()->setValue(value);
        settle();
        const QList<BlockRow*> rows = view->rows();
        ASSERT_GT(rows.size(), 2);
        for (int i = 0; i + 1 < rows.size(); ++i) {
            QWidget* next = rows[i]->actions()->nextInFocusChain();
            while (next && next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            EXPECT_EQ(next, rows[i + 1]->actions()) << "row " << i << " at " << value;
        }
    }
}

// The rows' heights are those a column layout gives the same rows, for every kind
// of row and at two widths: notes wrap, and are cut at three lines.
TEST_F(BlockListTest, rowHeightsAreThoseOfAColumnOfRows) {
    const std::int64_t acme = project(QStringLiteral("Acme"), true);
    std::int64_t noted = insert(site(0, tuesday(8), tuesday(8, 10), QStringLiteral("Karvel")));
    catalog.setNote({noted}, QStringLiteral("Une note courte"));
    noted = insert(site(1, tuesday(8, 10), tuesday(8, 20), QStringLiteral("Karvel")));
    catalog.setNote({noted}, QString(QStringLiteral("Une longue note qui passe à la ligne ")).repeated(12));
    noted = insert(site(0, tuesday(8, 20), tuesday(8, 30), QStringLiteral("Karvel")));
    catalog.setNote({noted}, QStringLiteral("un\ndeux\ntrois\nquatre\ncinq"));
    const std::int64_t assigned = insert(site(1, tuesday(8, 30), tuesday(9), QStringLiteral("Karvel")));
    ASSERT_FALSE(catalog.categories().empty());
    catalog.assign({assigned}, acme, catalog.categories().front().id, QStringLiteral("manual"));
    insert(idle(tuesday(9), tuesday(9, 30)));
    insert(manual(tuesday(9, 30), tuesday(10), QStringLiteral("Appel")));
    Activity away;
    away.kind = Activity::Kind::privateTime;
    away.start = tuesday(10, 5);
    away.end = tuesday(10, 30);
    insert(away);
    insert(app(QStringLiteral("jp.example.editor"), QStringLiteral("東京エディタ"), tuesday(10, 35), tuesday(11),
               QStringLiteral("設計")));
    const std::vector<Block> day = blocks();
    ASSERT_EQ(day.size(), 8u);

    QWidget listWindow;
    auto* listLayout = new QVBoxLayout(&listWindow);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* list = new BlockList(services);
    listLayout->addWidget(list);
    listLayout->addStretch(1);
    list->setBlocks(day);
    QWidget column;
    auto* columnLayout = new QVBoxLayout(&column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    QList<BlockRow*> reference;
    for (const Block* block : DayPage::rows(day)) {
        auto* row = new BlockRow(services, *block);
        row->setDivider(DayPage::dividerUnder(*block, day));
        columnLayout->addWidget(row);
        reference.append(row);
    }
    columnLayout->addStretch(1);
    listWindow.show();
    column.show();
    for (int width : {1000, 520}) {
        listWindow.resize(width, 2000);
        column.resize(width, 2000);
        settle();
        ASSERT_EQ(list->width(), width);
        ASSERT_EQ(list->rows().size(), reference.size());
        for (int i = 0; i < reference.size(); ++i) {
            EXPECT_EQ(list->rowRect(i), reference[i]->geometry()) << "row " << i << " at " << width;
            EXPECT_EQ(list->rows()[i]->geometry(), reference[i]->geometry()) << "row " << i << " at " << width;
        }
        EXPECT_EQ(list->height(), reference.back()->geometry().bottom() + 1);
    }
    EXPECT_GT(reference[6]->height(), reference[7]->height()) << "the long note wraps";
}
