#pragma once
#include "../DayFixtures.h"
#include "app/AppModel.h"
#include "app/ShellServices.h"
#include "capture/ActivityTracker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// A day in a temporary database with the services the day page is built with.
class DayShellTest : public DayStoreTest {
protected:
    AppModel model;
    ActivityTracker tracker{nullptr};
    ShellServices services;

    void SetUp() override {
        DayStoreTest::SetUp();
        services.model = &model;
        services.tracker = &tracker;
        services.projects = &projects;
        services.catalog = &catalog;
        services.workspace = &ws;
    }
};

// Presses on a row and moves far enough to start a drag, as a pointer does.
inline void dragRow(QWidget* row) {
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(200, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(260, 40), row->mapToGlobal(QPointF(260, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(260, 40));
}
