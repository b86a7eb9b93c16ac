#include "app/AppModel.h"
#include "app/MainWindow.h"
#include "app/Sidebar.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target) << "something holds the keyboard";
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
}

QString focusedName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->accessibleName() : QString();
}

// The sidebar driven from the keyboard alone: the arrows and Tab move from entry
// to entry, Space and Return open the entry, and the keyboard stays on the entry
// just opened although the entries are made afresh.
TEST(SidebarKeyboard, ArrowsTabSpaceAndReturnDriveTheSidebar) {
    TemporarySettings settings;
    AppModel model;
    Sidebar sidebar(model);
    sidebar.resize(Sidebar::width, 800);
    sidebar.show();
    QApplication::setActiveWindow(&sidebar);
    QApplication::processEvents();

    QWidget* first = sidebar.nextInFocusChain();
    while (first && first->accessibleName() != QStringLiteral("Tableau de bord"))
        first = first->nextInFocusChain();
    ASSERT_TRUE(first);
    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focusedName(), QStringLiteral("Tableau de bord"));

    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("Chronologie"));
    press(Qt::Key_Return);
    EXPECT_EQ(model.page(), Page::timeline);
    EXPECT_EQ(focusedName(), QStringLiteral("Chronologie")) << "the keyboard stays on the opened entry";

    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("Recherche"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("Réglages"));
    press(Qt::Key_Space);
    EXPECT_EQ(model.page(), Page::settings);

    // The settings groups now follow the settings entry.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("Classement"));
    press(Qt::Key_Enter);
    EXPECT_EQ(model.settingsGroup(), SettingsGroup::classification);
    EXPECT_EQ(model.page(), Page::settings);

    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("Rapports"));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("Tableau de bord")) << "stops at the first entry";
}

TEST(MainWindowKeyboard, CtrlQQuitsAndCtrlWClosesToTheTray) {
    TemporarySettings settings;
    AppModel model;
    ShellServices services;
    services.model = &model;
    MainWindow window(services);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    int quits = 0;
    QObject::connect(&window, &MainWindow::quitRequested, [&quits] { ++quits; });
    if (!QApplication::focusWidget())
        window.setFocus();
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(window.isVisible());
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible()) << "closed to the tray";
    EXPECT_EQ(quits, 1);
}

}
