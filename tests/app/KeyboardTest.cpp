#include "app/AppModel.h"
#include "app/MainWindow.h"
#include "app/MenuWidgets.h"
#include "app/Sidebar.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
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

// In a short window the entries keep their height (the list scrolls), and the
// footer's promise stays on one line at the sidebar's width.
TEST(SidebarLayout, EntriesKeepTheirHeightAndTheFooterFitsOnOneLine) {
    TemporarySettings settings;
    AppModel model;
    model.setPage(Page::settings);
    Sidebar sidebar(model);
    for (int height : {900, 620, 420}) {
        sidebar.resize(Sidebar::width, height);
        sidebar.show();
        QApplication::processEvents();
        int entries = 0;
        for (QWidget* w : sidebar.findChildren<QWidget*>()) {
            if (w->accessibleName().isEmpty() || !w->isVisible() || w->focusPolicy() != Qt::StrongFocus)
                continue;
            ++entries;
            EXPECT_GE(w->height(), w->sizeHint().height()) << qPrintable(w->accessibleName()) << " at " << height;
        }
        EXPECT_EQ(entries, 12) << "six pages and six settings groups at " << height;
    }
    QLabel* footer = nullptr;
    for (auto* label : sidebar.findChildren<QLabel*>())
        if (label->text() == SidebarEntries::footerText())
            footer = label;
    ASSERT_TRUE(footer);
    const QFontMetrics metrics(footer->font());
    EXPECT_LE(metrics.horizontalAdvance(footer->text()), footer->width()) << "one line";
    EXPECT_LE(footer->height(), metrics.height() + 4) << "one line";
}

// The menu-bar window's controls are reached with Tab and activated from the keyboard.
TEST(MenuKeyboard, ChipsAndRowsTakeTheFocusAndRowsOpenWithReturnOrSpace) {
    ChipButton chip(QStringLiteral("30 min"));
    EXPECT_EQ(chip.focusPolicy(), Qt::StrongFocus);
    int triggered = 0;
    MenuRow row(QStringLiteral("power"), QStringLiteral("Quitter Orvalie"), [&triggered] { ++triggered; });
    EXPECT_EQ(row.focusPolicy(), Qt::StrongFocus);
    row.show();
    QApplication::setActiveWindow(&row);
    row.setFocus();
    QApplication::processEvents();
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    EXPECT_EQ(triggered, 2);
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
