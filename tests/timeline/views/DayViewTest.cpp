#include "DayShellFixture.h"
#include "app/AppModel.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Pill.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "capture/ActivityTracker.h"
#include "focus/CalendarSource.h"
#include "platform/fake/FakeCalendarStore.h"
#include "projects/BlockDrag.h"
#include "timeline/views/BlockDragSource.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayNavigator.h"
#include "timeline/views/DaySummaryCard.h"
#include "timeline/views/DayView.h"
#include "timeline/views/DayWidgets.h"
#include "timeline/views/DebugFeed.h"
#include "timeline/views/EventsCard.h"
#include "timeline/views/ManualTimeSheet.h"
#include "timeline/views/NoteSheet.h"
#include "ModelServerStub.h"
#include "platform/linux/LocalServerLanguageModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDrag>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class DayViewTest : public DayStoreTest {
protected:
    AppModel model;
    ActivityTracker tracker{nullptr};
    FakeCalendarStore calendarStore;
    std::unique_ptr<CalendarSource> calendar;
    std::unique_ptr<DayView> view;
    std::int64_t acme = 0;

    void SetUp() override {
        DayStoreTest::SetUp();
        acme = project(QStringLiteral("Acme"), true);
        // Today is Thursday 22 October; the tests show Tuesday the 20th.
        calendarStore.setAccess(CalendarStore::Access::fullAccess);
        calendar = std::make_unique<CalendarSource>(&calendarStore);
    }
    void TearDown() override {
        view.reset();
        DayStoreTest::TearDown();
    }
    ShellServices services() {
        ShellServices s;
        s.model = &model;
        s.tracker = &tracker;
        s.projects = &projects;
        s.catalog = &catalog;
        s.workspace = &ws;
        s.calendar = calendar.get();
        return s;
    }
    ShellServices kept;
    void show(double day = tuesday(12)) {
        kept = services();
        view = std::make_unique<DayView>(kept);
        view->setDay(day);
        view->resize(1120, 1400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    std::int64_t xcode(double from, double to, const QString& title = QStringLiteral("Karvel")) {
        return insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), from, to, title));
    }
    // Lets queued refreshes run.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QMenu* openMenu(BlockRow* row) {
        QTest::mouseClick(row->actions(), Qt::LeftButton);
        QMenu* menu = row->actions()->menu();
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 30000));
        return menu;
    }
    QAction* action(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }
};

TEST_F(DayViewTest, anEmptyDay) {
    show();
    EXPECT_TRUE(view->emptyText()->isVisible());
    EXPECT_FALSE(view->tip()->isVisible());
    EXPECT_FALSE(view->summaryCard());
    EXPECT_FALSE(view->eventsCard());
    EXPECT_FALSE(view->classifyButton()->isVisible());
    EXPECT_TRUE(view->rows().isEmpty());
    EXPECT_FALSE(view->readNotice()->isVisible());
}

TEST_F(DayViewTest, theClassificationButtonFollowsTheLocalModelServer) {
    settings.settings().setValue(QStringLiteral("aiClassification"), true);
    Activity a = app(QStringLiteral("org.example.Obscur"), QStringLiteral("Obscur"), tuesday(9), tuesday(10),
                     QStringLiteral("Plan de charge"));
    const std::int64_t id = insert(a);
    ModelServerStub server(ModelServerStub::Protocol::ollama);
    LocalServerLanguageModel::Limits limits;
    limits.probeMilliseconds = limits.answerMilliseconds = ModelServerStub::patientMilliseconds;
    LocalServerLanguageModel local(nullptr, limits, {server.address()});
    LanguageModel* previous = &LanguageModel::shared();
    LanguageModel::setShared(&local);
    const auto restore = qScopeGuard([previous] { LanguageModel::setShared(previous); });
    show();
    // The server is looked for on the first drawing; the button comes when it is found.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->classifyButton()->isVisible(); }, 30000));
    const QString code = catalog.categories().front().name;
    server.say(code);
    QTest::mouseClick(view->classifyButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->classificationResult()->isVisible(); }, 30000));
    EXPECT_EQ(view->classificationResult()->text(), QStringLiteral("1 bloc classé par l'IA locale."));
    ASSERT_EQ(server.chats().size(), 1u);
    EXPECT_TRUE(blockOf(id).items.front().category);
    // The server stopped: the next look takes the button away.
    insert(app(QStringLiteral("org.example.Obscur"), QStringLiteral("Obscur"), tuesday(11), tuesday(12)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->classifyButton()->isVisible(); }, 30000));
    server.stop();
    QSignalSpy looked(&local, &LanguageModel::changed);
    local.refresh();
    ASSERT_TRUE(looked.wait(30000));
    settle();
    EXPECT_FALSE(view->classifyButton()->isVisible());
}

TEST_F(DayViewTest, rowsNewestFirstWithDividersAndSections) {
    xcode(tuesday(9), tuesday(10));
    insert(idle(tuesday(10), tuesday(10, 30)));
    insert(manual(tuesday(11), tuesday(11, 30), QStringLiteral("Appel")));
    show();
    const QList<BlockRow*> rows = view->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.front()->block().items.front().activity.appName, QStringLiteral("Appel"));
    EXPECT_TRUE(rows[0]->hasDivider());
    EXPECT_TRUE(rows[1]->hasDivider());
    EXPECT_FALSE(rows[2]->hasDivider());
    EXPECT_EQ(rows[1]->actions()->text(), QStringLiteral("Qualifier"));
    EXPECT_TRUE(view->tip()->isVisible());
    EXPECT_FALSE(view->emptyText()->isVisible());
    ASSERT_TRUE(view->summaryCard()) << "an hour of work is material for a summary";
}

TEST_F(DayViewTest, publicationsTogetherGiveOneRefreshThatKeepsTheRows) {
    const std::int64_t first = xcode(tuesday(9), tuesday(10));
    show();
    BlockRow* row = view->rows().front();
    const int before = view->refreshes();
    for (int i = 0; i < 5; ++i) {
        ws.publishChange();
        catalog.publishChange();
    }
    settle();
    EXPECT_EQ(view->refreshes(), before + 1);
    // A later block arrives: the earlier block keeps its row.
    xcode(tuesday(14), tuesday(15), QStringLiteral("Autre"));
    catalog.assign({first}, acme, std::nullopt, QStringLiteral("manual"));
    settle();
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_EQ(view->rows().back(), row);
    EXPECT_EQ(row->block().items.front().project->id, acme) << "the row shows the block's new reading";
}

TEST_F(DayViewTest, anOpenMenuSurvivesATrackerPublicationAndChoosesByKeyboard) {
    const std::int64_t id = xcode(tuesday(9), tuesday(10));
    show();
    BlockRow* row = view->rows().front();
    QMenu* menu = openMenu(row);
    tracker.loadDemo({}, std::nullopt);
    ws.publishChange();
    settle();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(view->rows().front(), row);
    // The first entry is the first project.
    QTest::keyClick(menu, Qt::Key_Down);
    menu->setActiveAction(action(menu, QStringLiteral("Acme")));
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(ws.day(tuesday(12)).front().project);
    EXPECT_EQ(ws.day(tuesday(12)).front().project->id, acme);
    EXPECT_EQ(ws.day(tuesday(12)).front().id(), id);
}

TEST_F(DayViewTest, theDestructiveEntryIsMarkedAndDeletesManualTime) {
    insert(manual(tuesday(11), tuesday(11, 30), QStringLiteral("Appel")));
    show();
    QMenu* menu = openMenu(view->rows().front());
    QAction* remove = action(menu, QStringLiteral("Supprimer ce temps"));
    ASSERT_TRUE(remove);
    EXPECT_TRUE(remove->property("destructive").toBool());
    EXPECT_FALSE(remove->icon().isNull());
    remove->trigger();
    menu->close();
    settle();
    EXPECT_TRUE(view->rows().isEmpty());
    EXPECT_TRUE(view->emptyText()->isVisible());
}

TEST_F(DayViewTest, hoverShowsTheGripAndTheRowHasTheOpenHand) {
    xcode(tuesday(9), tuesday(10));
    show();
    BlockRow* row = view->rows().front();
    EXPECT_EQ(row->cursor().shape(), Qt::OpenHandCursor);
    const int width = row->width();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), row->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->hovering());
    EXPECT_EQ(row->width(), width);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(row->hovering());
}

// Hovered, the grip shows in the tertiary tone; a note shows its bubble and at
// most three lines, its own line breaks counted.
TEST_F(DayViewTest, theGripRecedesAndTheNoteLineHasItsBubble) {
    const std::int64_t id = xcode(tuesday(9), tuesday(10));
    catalog.setNote({id}, QStringLiteral("un\ndeux\ntrois\nquatre\ncinq"));
    show();
    BlockRow* row = view->rows().front();
    const QStringList lines = row->noteLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{QStringLiteral("un"), QStringLiteral("deux")}));
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("trois"))) << lines.back().toStdString();
    auto* bubble = row->findChild<QWidget*>(QStringLiteral("noteSymbol"));
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->isVisibleTo(row));
    const QImage drawn = bubble->grab().toImage();
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            inked += qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_GT(inked, 10) << "the bubble is drawn";

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), row->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(row, &enter);
    auto* grip = row->findChild<QWidget*>(QStringLiteral("grip"));
    ASSERT_TRUE(grip);
    QImage image(grip->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    grip->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    EXPECT_GT(strongest, 20) << "shown while hovered";
    EXPECT_LE(strongest, Theme::tertiaryText().alpha() + 4) << "in the tertiary tone, not the secondary";

    // Without a note, no note line.
    catalog.setNote({id}, std::nullopt);
    settle();
    EXPECT_TRUE(view->rows().front()->noteLines().isEmpty());
}

TEST_F(DayViewTest, pressAndMoveOnARowDragsItsBlock) {
    const std::int64_t a = xcode(tuesday(9), tuesday(9, 30));
    const std::int64_t b = xcode(tuesday(9, 30), tuesday(10));
    show();
    BlockRow* row = view->rows().front();
    std::optional<BlockDrag::Parsed> carried;
    QString plain;
    BlockDragSource::setExecutor([&](QDrag& drag) {
        carried = BlockDrag::accepted(drag.mimeData());
        plain = drag.mimeData()->text();
        return Qt::CopyAction;
    });
    dragRow(row);
    BlockDragSource::setExecutor({});
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->ids, (std::vector<std::int64_t>{a, b}));
    EXPECT_FALSE(carried->idle);
    EXPECT_EQ(plain, QStringLiteral("orvalie-block:%1,%2").arg(a).arg(b));
}

TEST_F(DayViewTest, theManualTimeSheetByKeyboard) {
    show();
    QTest::mouseClick(view->addTimeButton(), Qt::LeftButton);
    auto* sheet = qobject_cast<ManualTimeSheet*>(view->timeSheet());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
    EXPECT_EQ(sheet->startField()->dateTime(), parisCalendar().dateTime(tuesday(11)));
    sheet->labelField()->selectAll();
    QTest::keyClicks(sheet->labelField(), QStringLiteral("Visite"));
    QTest::keyClick(sheet, Qt::Key_Return);
    settle();
    EXPECT_FALSE(view->timeSheet()) << "closed once stored";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE app_name = 'Visite'")), 1);
    ASSERT_EQ(view->rows().size(), 1);
}

// The sheet's project list follows the store while it is open: a new project is
// listed at once, an archived one dropped (its choice going back to "Aucun").
TEST_F(DayViewTest, theManualTimeSheetFollowsTheProjects) {
    show();
    view->openTimeSheet();
    auto* sheet = qobject_cast<ManualTimeSheet*>(view->timeSheet());
    ASSERT_TRUE(sheet);
    QComboBox* field = sheet->projectField();
    const auto entries = [&] {
        QStringList out;
        for (int i = 0; i < field->count(); ++i)
            out << field->itemText(i);
        return out;
    };
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Aucun"), QStringLiteral("Acme")}));
    field->setCurrentIndex(1);
    EXPECT_EQ(sheet->form().project, acme);

    const std::int64_t beta = project(QStringLiteral("Beta"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Aucun"), QStringLiteral("Acme"), QStringLiteral("Beta")}));
    EXPECT_EQ(field->currentText(), QStringLiteral("Acme")) << "the choice stays";
    EXPECT_EQ(sheet->form().project, acme);

    Project archived = projects.projects().front();
    ASSERT_EQ(archived.id, acme);
    archived.archived = true;
    projects.save(archived);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Aucun"), QStringLiteral("Beta")}));
    EXPECT_EQ(field->currentText(), QStringLiteral("Aucun"));
    EXPECT_EQ(sheet->form().project, std::nullopt);

    field->setCurrentIndex(1);
    sheet->labelField()->setText(QStringLiteral("Visite"));
    sheet->add();
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment s JOIN activity a ON a.id = s.activity_id "
                                   "WHERE a.app_name = 'Visite' AND s.project_id = %1").arg(beta)),
              1);
}

TEST_F(DayViewTest, aRefusedManualTimeKeepsTheSheetOpenWithItsInput) {
    show();
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON activity "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    view->openTimeSheet();
    auto* sheet = qobject_cast<ManualTimeSheet*>(view->timeSheet());
    ASSERT_TRUE(sheet);
    sheet->labelField()->setText(QStringLiteral("Visite"));
    sheet->add();
    settle();
    ASSERT_TRUE(view->timeSheet());
    EXPECT_TRUE(sheet->errorLabel()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->errorLabel()->text().contains(QStringLiteral("disque plein")));
    EXPECT_EQ(sheet->labelField()->text(), QStringLiteral("Visite"));
    EXPECT_EQ(ws.writeError(), std::nullopt);
    // An invalid range disables "Ajouter".
    sheet->endField()->setDateTime(sheet->startField()->dateTime());
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    EXPECT_EQ(sheet->statusLabel()->text(), QStringLiteral("La fin doit suivre le début"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->timeSheet());
}

TEST_F(DayViewTest, theNoteSheetFromTheMenu) {
    const std::int64_t id = xcode(tuesday(9), tuesday(10));
    show();
    BlockRow* row = view->rows().front();
    QMenu* menu = openMenu(row);
    action(menu, QStringLiteral("Ajouter une note…"))->trigger();
    menu->close();
    auto* sheet = qobject_cast<NoteSheet*>(row->noteSheet());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->removeButton());
    QTest::keyClicks(sheet->field(), QStringLiteral("Maquettes"));
    // A publication while typing leaves the sheet and its text alone.
    ws.publishChange();
    settle();
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Maquettes"));
    // One Return, one write of the note.
    t.db().execute(QStringLiteral("CREATE TEMP TABLE writes (n INTEGER)"));
    for (const char* event : {"INSERT", "UPDATE OF note"})
        t.db().execute(QStringLiteral("CREATE TEMP TRIGGER \"count %1\" AFTER %1 ON assignment "
                                      "BEGIN INSERT INTO writes VALUES (1); END")
                           .arg(QLatin1String(event)));
    int published = 0;
    QObject::connect(&catalog, &Catalog::changed, [&] { ++published; });
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM writes")), 1);
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(row->noteSheet());
    EXPECT_EQ(ws.day(tuesday(12)).front().note, QStringLiteral("Maquettes"));
    EXPECT_EQ(ws.day(tuesday(12)).front().id(), id);
}

TEST_F(DayViewTest, aRefusedNoteKeepsTheSheetOpen) {
    xcode(tuesday(9), tuesday(10));
    show();
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    BlockRow* row = view->rows().front();
    row->openNoteSheet();
    auto* sheet = qobject_cast<NoteSheet*>(row->noteSheet());
    ASSERT_TRUE(sheet);
    sheet->field()->setText(QStringLiteral("Maquettes"));
    sheet->save();
    settle();
    ASSERT_TRUE(row->noteSheet());
    EXPECT_TRUE(sheet->errorLabel()->text().contains(QStringLiteral("disque plein")));
    EXPECT_EQ(catalog.writeError(), std::nullopt);
}

TEST_F(DayViewTest, typedSummaryTextSurvivesAPublicationAndIsCopied) {
    xcode(tuesday(9), tuesday(10));
    show();
    DaySummaryCard* card = view->summaryCard();
    ASSERT_TRUE(card);
    QTest::mouseClick(card->headerButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->textField(0) != nullptr && !card->model().working(); }, 30000));
    QPlainTextEdit* field = card->textField(0);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Accueil"));
    field->insertPlainText(QStringLiteral(" · réglé"));
    tracker.loadDemo({}, std::nullopt);
    ws.publishChange();
    settle();
    EXPECT_EQ(view->summaryCard(), card);
    EXPECT_EQ(card->textField(0), field);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Accueil · réglé"));
    QTest::mouseClick(card->copyButton(), Qt::LeftButton);
    EXPECT_EQ(card->copyButton()->text(), QStringLiteral("Copié"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Sans projet (1 h 00)\u202f: Accueil · réglé"));
    QTest::mouseClick(card->applyButton(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(card->applyButton(0)->text(), QStringLiteral("Appliqué"));
    EXPECT_FALSE(card->applyAllButton()->isEnabled());
}

TEST_F(DayViewTest, navigatorAndTheRequestOfAnotherPage) {
    kept = services();
    view = std::make_unique<DayView>(kept);
    model.requestTimelineDay(tuesday(13, 47));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(view->day(), tuesday(0));
    EXPECT_FALSE(model.timelineDay());
    DayNavigator* nav = view->navigator();
    EXPECT_TRUE(nav->forwardButton()->isEnabled());
    EXPECT_TRUE(nav->todayButton()->isProminent());
    QTest::mouseClick(nav->backButton(), Qt::LeftButton);
    EXPECT_EQ(view->day(), parisCalendar().date(2026, 10, 19));
    QTest::mouseClick(nav->todayButton(), Qt::LeftButton);
    EXPECT_EQ(view->day(), parisCalendar().date(2026, 10, 22));
    EXPECT_FALSE(nav->forwardButton()->isEnabled());
    EXPECT_FALSE(nav->todayButton()->isEnabled());
    EXPECT_FALSE(nav->todayButton()->isProminent());
}

TEST_F(DayViewTest, eventsCardWithTheFakeCalendar) {
    CalendarStore::Event e;
    e.id = QStringLiteral("ev");
    e.title = QStringLiteral("Point client");
    e.start = tuesday(10);
    e.end = tuesday(10, 45);
    e.calendarID = QStringLiteral("travail");
    calendarStore.addCalendar({QStringLiteral("travail"), QStringLiteral("Travail")});
    calendarStore.addEvent(e);
    show();
    EXPECT_FALSE(view->eventsCard()) << "the preference is off";
    Settings::standard().setValue(QStringLiteral("showCalendarEvents"), true);
    ws.publishChange();
    settle();
    EventsCard* card = view->eventsCard();
    ASSERT_TRUE(card);
    MenuFace* menu = card->countMenu(0);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isEnabled()) << "a past day's event is over";
    QTest::mouseClick(menu, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->menu()->isVisible(); }, 30000));
    action(menu->menu(), QStringLiteral("Acme"))->trigger();
    menu->menu()->close();
    settle();
    ASSERT_EQ(view->rows().size(), 1);
    EXPECT_EQ(view->rows().front()->block().items.front().project->id, acme);
}

TEST_F(DayViewTest, theFeedFollowsTheRecorder) {
    Activity a = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9), tuesday(9, 1));
    a.id = 41;
    Activity b = app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tuesday(9, 1), tuesday(9, 2));
    b.id = 42;
    tracker.loadDemo({a, b}, b);
    show();
    DebugFeed* feed = view->feed();
    // The header says what the card is for: a yellow "Debug" pill after the title.
    const QList<Pill*> pills = feed->header()->findChildren<Pill*>();
    ASSERT_EQ(pills.size(), 1);
    EXPECT_EQ(pills.front()->text(), QStringLiteral("Debug"));
    EXPECT_TRUE(pills.front()->accent() == Palette::yellow);
    EXPECT_FALSE(feed->expanded());
    EXPECT_EQ(feed->countLabel()->text(), QStringLiteral("2 dernières activités"));
    QTest::mouseClick(feed->header(), Qt::LeftButton);
    EXPECT_TRUE(feed->expanded());
    EXPECT_EQ(feed->rowCount(), 2);
    EXPECT_TRUE(feed->findChild<QWidget*>(QStringLiteral("liveDot")));
}

}
