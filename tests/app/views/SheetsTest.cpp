#include "app/AreaViews.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Sheet.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SoftButton.h"
#include "import/views/ImportButton.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "projects/views/ProjectEditors.h"
#include "projects/views/SearchPage.h"
#include "reports/views/ReportsPage.h"
#include "selfcheck/views/DemoStores.h"
#include "settings/DataErasing.h"
#include "sync/CouchAccount.h"
#include "settings/views/CategoriesSection.h"
#include "settings/views/DataSection.h"
#include "settings/views/RuleEditor.h"
#include "sync/views/SyncServerDialog.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayView.h"
#include "timeline/views/ManualTimeSheet.h"
#include "timeline/views/NoteSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include <gtest/gtest.h>

namespace {

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The tallest sheet a 1366 × 768 screen shows whole under a desktop panel and
// the sheet's own frame.
constexpr int screenWidth = 1366;
constexpr int screenHeight = 768 - 48;

struct Screen {
    QSize window;
    const char* name;
};
// The main window as it opens and at its smallest.
const Screen screens[] = {{{1180, 800}, "default"}, {{960, 620}, "smallest"}};

// The main window over the demonstration data, and a place for sheets of the
// areas that build them on a card or a page.
struct Shown {
    explicit Shown(QSize size) {
        window = std::make_unique<MainWindow>(stores.services());
        window->resize(size);
        window->show();
        settle();
    }
    TemporarySettings settings;
    FakePlatform platform;
    PreviewRenderer::DemoStores stores;
    std::unique_ptr<MainWindow> window;
};

// One sheet: how to open it over the window, and the control that must hold
// the focus when it opens.
struct SheetCase {
    const char* name;
    std::function<QDialog*(Shown&, std::vector<std::unique_ptr<QWidget>>& hosts)> open;
    std::function<QWidget*(QDialog*)> first;
};

QDialog* dialogOf(QWidget* content) { return content ? qobject_cast<QDialog*>(content->window()) : nullptr; }

template <class T> QWidget* childNamed(QDialog* d, const char* name) {
    return d->findChild<T*>(QString::fromLatin1(name));
}

Project storedProject(Shown& s) { return s.stores.projects.projects().front(); }

QList<SheetCase> sheets() {
    using Hosts = std::vector<std::unique_ptr<QWidget>>;
    return {
        {"new client",
         [](Shown& s, Hosts&) { return ProjectEditors::openClient(s.stores.services(), Client(), s.window.get()); },
         [](QDialog* d) { return static_cast<ClientEditor*>(d)->nameField(); }},
        {"client",
         [](Shown& s, Hosts&) {
             return ProjectEditors::openClient(s.stores.services(), s.stores.projects.clients().front(), s.window.get());
         },
         [](QDialog* d) { return static_cast<ClientEditor*>(d)->nameField(); }},
        {"new project",
         [](Shown& s, Hosts&) { return ProjectEditors::openProject(s.stores.services(), Project(), s.window.get()); },
         [](QDialog* d) { return static_cast<ProjectEditor*>(d)->nameField(); }},
        {"project",
         [](Shown& s, Hosts&) {
             return ProjectEditors::openProject(s.stores.services(), storedProject(s), s.window.get());
         },
         [](QDialog* d) { return static_cast<ProjectEditor*>(d)->nameField(); }},
        {"category",
         [](Shown& s, Hosts& hosts) {
             auto card = std::make_unique<CategoriesSection>(s.stores.catalog, s.window.get());
             QDialog* d = card->edit(s.stores.catalog.categories().front());
             hosts.push_back(std::move(card));
             return d;
         },
         [](QDialog* d) { return static_cast<CategoryEditor*>(d)->nameField(); }},
        {"new rule",
         [](Shown& s, Hosts&) {
             return RuleEditor::open(s.window.get(), s.stores.catalog, &s.stores.projects, std::nullopt,
                                     s.stores.workspace.get());
         },
         [](QDialog* d) { return static_cast<RuleEditor*>(d)->patternField(); }},
        // An application rule picks its pattern from a menu: no text field, its first control.
        {"application rule",
         [](Shown& s, Hosts&) {
             Rule rule = s.stores.catalog.rules().front();
             rule.field = Rule::Field::app;
             rule.op.reset();
             return RuleEditor::open(s.window.get(), s.stores.catalog, &s.stores.projects, rule,
                                     s.stores.workspace.get());
         },
         [](QDialog* d) { return childNamed<SegmentedControl>(d, "ruleField"); }},
        {"erase",
         [](Shown& s, Hosts& hosts) {
             auto card = std::make_unique<DataSection>(s.stores.services(), s.window.get());
             QDialog* d = card->openEraseSheet();
             hosts.push_back(std::move(card));
             return d;
         },
         [](QDialog* d) { return static_cast<QWidget*>(static_cast<EraseSheet*>(d)->choices()); }},
        {"note",
         [](Shown& s, Hosts&) -> QDialog* {
             s.stores.model.setPage(Page::timeline);
             settle();
             auto* view = s.window->findChild<DayView*>();
             if (!view || view->rows().empty())
                 return nullptr;
             view->rows().front()->openNoteSheet();
             return dialogOf(view->rows().front()->noteSheet());
         },
         [](QDialog* d) { return static_cast<QWidget*>(d->findChild<NoteSheet*>()->field()); }},
        {"manual time",
         [](Shown& s, Hosts&) -> QDialog* {
             s.stores.model.setPage(Page::timeline);
             settle();
             auto* view = s.window->findChild<DayView*>();
             if (!view)
                 return nullptr;
             view->openTimeSheet();
             return dialogOf(view->timeSheet());
         },
         [](QDialog* d) { return static_cast<QWidget*>(d->findChild<ManualTimeSheet*>()->labelField()); }},
        {"import",
         [](Shown& s, Hosts& hosts) -> QDialog* {
             auto button = std::make_unique<ImportButton>(*s.stores.workspace, s.window.get());
             button->findChild<QAbstractButton*>()->click();
             hosts.push_back(std::move(button));
             return qobject_cast<QDialog*>(QApplication::activeModalWidget());
         },
         [](QDialog* d) { return childNamed<QAbstractButton>(d, "chooseButton"); }},
        {"server",
         [](Shown& s, Hosts&) {
             auto* d = new SyncServerDialog(std::nullopt, s.window.get());
             d->setAttribute(Qt::WA_DeleteOnClose);
             d->open();
             return static_cast<QDialog*>(d);
         },
         [](QDialog* d) { return static_cast<QWidget*>(d->findChildren<QLineEdit*>().front()); }},
    };
}

// Every visible piece of the sheet lies inside it, and no wrapped text is
// shorter than its lines.
QStringList cut(QDialog* d) {
    QStringList out;
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(d) || w->isWindow())
            continue;
        const QRect inSheet(w->mapTo(d, QPoint(0, 0)), w->size());
        if (inSheet.bottom() >= d->height() + 1 || inSheet.right() >= d->width() + 1)
            out << QStringLiteral("%1 %2 ends at %3,%4")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(inSheet.right())
                       .arg(inSheet.bottom());
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap() && label->hasHeightForWidth()
                                                    && label->height() < label->heightForWidth(label->width()))
            out << QStringLiteral("\"%1\" cut").arg(label->text().left(30));
    }
    return out;
}

void checkSheet(QDialog* d, QWidget* first) {
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    QLayout* layout = d->layout();
    ASSERT_NE(layout, nullptr);
    const int content = layout->hasHeightForWidth() ? layout->totalHeightForWidth(d->width())
                                                    : layout->totalSizeHint().height();
    EXPECT_EQ(d->height(), std::max(content, layout->totalMinimumSize().height())) << "as tall as its content";
    EXPECT_LE(d->width(), screenWidth);
    EXPECT_LE(d->height(), screenHeight);
    const QStringList clipped = cut(d);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();

    EXPECT_EQ(d->focusWidget(), first) << (d->focusWidget() ? d->focusWidget()->metaObject()->className() : "none");
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (!Sheet::hasRole(b, Sheet::Role::destructive))
            continue;
        EXPECT_NE(d->focusWidget(), b) << b->text().toStdString();
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            EXPECT_FALSE(push->isDefault()) << b->text().toStdString();
        }
    }
}

class Sheets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AreaViews::registerAll(); }
};

// Every sheet of the program, over the window at its usual and its smallest
// size: as tall as its content for its width, whole on a small laptop screen,
// the focus in its first field and no destructive default.
TEST_F(Sheets, OpenAtTheirContentsHeightWithTheFocusInTheirFirstField) {
    for (const Screen& screen : screens) {
        for (const SheetCase& c : sheets()) {
            SCOPED_TRACE(std::string(c.name) + " at " + screen.name);
            Shown shown(screen.window);
            std::vector<std::unique_ptr<QWidget>> hosts;
            QPointer<QDialog> d = c.open(shown, hosts);
            settle();
            ASSERT_TRUE(d);
            checkSheet(d, c.first(d));
            d->reject();
            settle();
        }
    }
}

// Sheets keep the width they ask for and grow or shrink with their rows.
TEST_F(Sheets, FollowTheirContent) {
    Shown shown(screens[1].window);
    CategoriesSection card(shown.stores.catalog, shown.window.get());
    QPointer<CategoryEditor> category = card.edit(shown.stores.catalog.categories().front());
    settle();
    EXPECT_EQ(category->width(), SheetFrame::sheetWidth);
    // Its seventeen symbols on three rows, not one per row.
    EXPECT_LT(category->height(), 560);
    category->reject();

    DataSection data(shown.stores.services(), shown.window.get());
    QPointer<EraseSheet> erase = data.openEraseSheet();
    settle();
    EXPECT_EQ(erase->width(), 520);
    const int short_ = erase->height();
    erase->choices()->setValue(int(DataErasing::Choice::everything));
    Q_EMIT erase->choices()->activated(int(DataErasing::Choice::everything));
    settle();
    EXPECT_GT(erase->height(), short_);
    checkSheet(erase, erase->choices());
    erase->reject();

    QPointer<RuleEditor> rule = RuleEditor::open(shown.window.get(), shown.stores.catalog, &shown.stores.projects,
                                                 std::nullopt, shown.stores.workspace.get());
    settle();
    const int before = rule->height();
    rule->findChild<QCheckBox*>(QStringLiteral("ruleWindow"))->click();
    settle();
    EXPECT_GT(rule->height(), before) << "the hour menus' row";
    const int windowShown = rule->height();
    rule->findChild<QAbstractButton*>(QStringLiteral("addCondition"))->click();
    settle();
    EXPECT_GT(rule->height(), windowShown) << "a condition's row";
    checkSheet(rule, rule->patternField());
    // Many conditions: the form scrolls inside the sheet, which stays on the screen
    // with its buttons.
    for (int i = 0; i < 12; ++i)
        rule->findChild<QAbstractButton*>(QStringLiteral("addCondition"))->click();
    settle();
    EXPECT_LE(rule->height(), rule->screen()->availableGeometry().height());
    QAbstractButton* save = rule->findChild<SheetFrame*>()->saveButton();
    EXPECT_LE(save->mapTo(rule, QPoint(0, save->height())).y(), rule->height());
    rule->reject();
    settle();
}

// The invoice sheet runs its own loop: it is looked at from inside it.
TEST_F(Sheets, TheInvoiceSheetFollowsTheSameRules) {
    Shown shown(screens[0].window);
    shown.stores.model.setPage(Page::reports);
    settle();
    auto* page = shown.window->findChild<ReportsPage*>();
    ASSERT_NE(page, nullptr);
    bool looked = false;
    QTimer::singleShot(0, [&] {
        settle();
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        looked = d != nullptr;
        if (!d)
            return;
        checkSheet(d, d->findChild<QLineEdit*>());
        d->reject();
    });
    EXPECT_EQ(page->askInvoice(QStringLiteral("Atelier Karvel"), QStringLiteral("mars 2026")), std::nullopt);
    EXPECT_TRUE(looked);
}

// In a sheet that leaves its keys to the kit, Return does the main action and
// Escape cancels; where the main action would destroy, Return does nothing.
TEST_F(Sheets, ReturnDoesTheMainActionAndEscapeCancels) {
    Shown shown(screens[0].window);
    auto* server = new SyncServerDialog(std::nullopt, shown.window.get());
    int saved = 0;
    server->setOnSave([&saved](const CouchAccount&, QString*) { return ++saved > 0; });
    QPointer<QDialog> open = server;
    server->open();
    settle();
    const QList<QLineEdit*> fields = server->findChildren<QLineEdit*>();
    fields[0]->setText(QStringLiteral("https://couch.exemple.fr"));
    fields[3]->setText(QStringLiteral("une phrase de passe"));
    QTest::keyClick(server->focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(server->result(), QDialog::Accepted);

    DataSection data(shown.stores.services(), shown.window.get());
    QPointer<EraseSheet> erase = data.openEraseSheet();
    settle();
    QTest::keyClick(erase->focusWidget(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(erase);
    EXPECT_TRUE(erase->isVisible()) << "Return never erases";
    EXPECT_TRUE(data.messageLabel()->text().isEmpty());
    QTest::keyClick(erase->focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!erase || !erase->isVisible());
}

// The search page opens with the cursor in its field, from the sidebar as from elsewhere.
TEST_F(Sheets, TheSearchPageOpensWithTheCursorInItsField) {
    Shown shown(screens[0].window);
    shown.stores.model.setPage(Page::search);
    settle();
    auto* page = shown.window->findChild<SearchPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown.window->focusWidget(), page->queryField());
}

// Space then Return on a stored project's sheet, as it opens: a space in the
// name and a save, never the deletion's confirmation.
TEST_F(Sheets, KeysAsTheSheetOpensNeverDelete) {
    Shown shown(screens[0].window);
    ProjectEditor* editor = ProjectEditors::openProject(shown.stores.services(), storedProject(shown), shown.window.get());
    settle();
    QWidget* focus = editor->focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_FALSE(editor->frame()->isConfirmingDelete());
    EXPECT_TRUE(editor->nameField()->text().endsWith(QLatin1Char(' ')));

    // Even from the delete button, its confirmation answers Return with "Annuler".
    editor->frame()->deleteButton()->click();
    ASSERT_TRUE(editor->frame()->isConfirmingDelete());
    QMessageBox* box = editor->frame()->confirmation();
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::RejectRole);
    EXPECT_EQ(box->escapeButton(), box->defaultButton());
    box->reject();
    settle();
    editor->reject();
}

// ---- on a real screen ---------------------------------------------------------------
//
// Sheets over the main window on an X screen of 1366 × 768 with openbox and a
// tint2 panel (CTest runs it so; it is skipped on any other platform): wherever
// the user left that window, a sheet keeps its whole frame, title bar and
// bottom edge, inside the work area.

// The window manager frames a window in its own time, much later on a loaded
// machine: waits until it has and the window's frame is inside the work area.
bool framedInside(const QWidget* window, const QRect& area) {
    return QTest::qWaitFor([&] {
        const QRect frame = window->frameGeometry();
        const bool framed = window->windowFlags().testFlag(Qt::FramelessWindowHint) || frame != window->geometry();
        return window->isVisible() && framed && area.contains(frame);
    }, 30000);
}

// A sheet grown by its content is laid out again after its frame is placed, later
// on a loaded machine: waits until the widget's bottom edge is inside the work area.
bool bottomInside(const QWidget* widget, const QRect& area) {
    return QTest::qWaitFor([&] { return area.contains(widget->mapToGlobal(QPoint(0, widget->height()))); }, 30000);
}

std::string shown(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

class SheetsOnScreen : public Sheets {};

TEST_F(SheetsOnScreen, keepTheirWholeFrameInsideTheWorkArea) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X screen (tests/app/selfchecks.cmake runs it under Xvfb)";
    TemporarySettings settings;
    FakePlatform platform;
    PreviewRenderer::DemoStores stores;
    MainWindow window(stores.services());
    window.bringForward();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.screen()->geometry().size(), QSize(1366, 768));
    const QRect area = window.screen()->availableGeometry();
    ASSERT_LT(area.height(), 768) << "no panel";
    EXPECT_TRUE(framedInside(&window, area)) << shown(window.frameGeometry()) << " in " << shown(area);

    // Left at its smallest against the top of the screen: a sheet as tall as the
    // screen, centred on it, would begin above the screen.
    window.resize(960, 620);
    window.move(area.topLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == area.topLeft(); }, 30000));
    auto* form = new SheetFrame(QStringLiteral("Formulaire"), true, [] {});
    for (int i = 0; i < 24; ++i)
        form->form()->addWidget(new SheetField(QStringLiteral("Champ %1").arg(i), new QLineEdit));
    QPointer<QDialog> tall = SheetFrame::present(form, &window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tall));
    EXPECT_TRUE(framedInside(tall, area)) << shown(tall->frameGeometry()) << " in " << shown(area);
    EXPECT_TRUE(bottomInside(form->saveButton(), area))
        << form->saveButton()->mapToGlobal(QPoint(0, form->saveButton()->height())).y();
    tall->reject();
    settle();

    // Left against the bottom right corner: a framed sheet grown past the screen
    // by many conditions keeps its title bar and its buttons in sight.
    window.move(area.right() - window.frameGeometry().width(), area.bottom() - window.frameGeometry().height());
    QPointer<RuleEditor> rule = RuleEditor::open(&window, stores.catalog, &stores.projects, std::nullopt,
                                                 stores.workspace.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rule));
    for (int i = 0; i < 14; ++i)
        rule->findChild<QAbstractButton*>(QStringLiteral("addCondition"))->click();
    settle();
    EXPECT_TRUE(framedInside(rule, area)) << shown(rule->frameGeometry()) << " in " << shown(area);
    QAbstractButton* ruleSave = rule->findChild<SheetFrame*>()->saveButton();
    EXPECT_TRUE(bottomInside(ruleSave, area)) << ruleSave->mapToGlobal(QPoint(0, ruleSave->height())).y();
    rule->reject();
    settle();
}

}
