#include "app/AreaViews.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/WheelGuard.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "selfcheck/views/DemoStores.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// One notch of a real mouse wheel over the middle of `w`, as the window system
// delivers it (spontaneous: Qt may give the focus on it).
void turnWheel(QWidget* w, int notches) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // sendEvent() would mark it synthesized, and Qt hands a synthesized wheel
    // event to its receiver only, never on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

// What a picker shows, to see that the wheel changed nothing.
QVariant valueOf(QWidget* w) {
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentIndex();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->text();
    if (auto* segments = qobject_cast<SegmentedControl*>(w))
        return segments->value();
    return {};
}

QList<QWidget*> pickers(QWidget* root) {
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<SegmentedControl*>(w))
            && w->isVisibleTo(root) && w->isEnabled())
            out << w;
    return out;
}

// The main window on one settings group, over the demonstration data.
struct ShownGroup {
    explicit ShownGroup(SettingsGroup group) {
        stores.model.setPage(Page::settings);
        stores.model.setSettingsGroup(group);
        window = std::make_unique<MainWindow>(stores.services());
        window->resize(1180, 800);
        window->show();
        settle();
    }
    RootView* root() const { return qobject_cast<RootView*>(window->centralWidget()); }
    QWidget* page() const { return root() ? root()->currentPage() : nullptr; }
    QScrollArea* scroll() const {
        return root() ? root()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
    PreviewRenderer::DemoStores stores;
    std::unique_ptr<MainWindow> window;
};

class SettingsPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AreaViews::registerAll();
        WheelGuard::install();
    }
    QByteArray stored() {
        settings.settings().sync();
        QFile file(settings.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    TemporarySettings settings;
    FakePlatform platform;
};

// Scrolling down a settings group with the pointer over each of its pickers in
// turn scrolls the page and writes nothing.
TEST_F(SettingsPage, TheWheelOverItsPickersScrollsThePage) {
    // The working hours' pickers show only while the hours are on.
    settings.settings().setValue(QStringLiteral("workHoursEnabled"), true);
    int seen = 0;
    for (SettingsGroup group : SettingsGroups::all) {
        SCOPED_TRACE(SettingsGroups::rawValue(group).toStdString());
        ShownGroup shown(group);
        QScrollArea* scroll = shown.scroll();
        ASSERT_NE(scroll, nullptr);
        QScrollBar* bar = scroll->verticalScrollBar();
        for (QWidget* picker : pickers(shown.page())) {
            SCOPED_TRACE(picker->objectName().toStdString() + " " + picker->metaObject()->className());
            ++seen;
            scroll->ensureWidgetVisible(picker, 0, 200);
            settle();
            const QByteArray before = stored();
            const QVariant value = valueOf(picker);
            const int position = bar->value();
            // Down, or up when the page is already at its end.
            turnWheel(picker, position < bar->maximum() ? -1 : 1);
            settle();
            EXPECT_EQ(valueOf(picker), value);
            EXPECT_EQ(stored(), before) << "a preference was written";
            if (bar->maximum() > 0) {
                EXPECT_NE(bar->value(), position) << "the page did not scroll";
            }
            EXPECT_FALSE(picker->hasFocus());
        }
    }
    EXPECT_GE(seen, 8) << "the pickers of the tracking and application groups";
}

// Each group's page ends with its last card: no screens of blank page below it.
TEST_F(SettingsPage, EachGroupScrollsNoFurtherThanItsLastCard) {
    for (SettingsGroup group : SettingsGroups::all) {
        SCOPED_TRACE(SettingsGroups::rawValue(group).toStdString());
        ShownGroup shown(group);
        QScrollArea* scroll = shown.scroll();
        ASSERT_NE(scroll, nullptr);
        QWidget* page = shown.page();
        int lastCard = 0;
        for (QWidget* card : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (card->isVisible())
                lastCard = std::max(lastCard, card->mapTo(scroll->widget(), QPoint(0, card->height())).y());
        // Beyond the window's height: the column's bottom margin, and a little
        // room for a card's wrapped text.
        const int end = std::max(lastCard + 40, scroll->viewport()->height());
        EXPECT_LE(scroll->widget()->height() - end, 80);
    }
}

// With the keyboard focus, a picker takes the wheel, as a user who clicked it expects.
TEST_F(SettingsPage, AFocusedPickerTakesTheWheel) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("5 min"), QStringLiteral("10 min"), QStringLiteral("15 min")});
    column->addWidget(field);
    column->addWidget(box);
    window.show();
    window.activateWindow();
    field->setFocus();
    settle();
    turnWheel(box, -1);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_FALSE(box->hasFocus()) << "the wheel gives no focus";
    box->setFocus();
    turnWheel(box, -1);
    EXPECT_EQ(box->currentIndex(), 1);
}

}
