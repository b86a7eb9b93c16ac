#pragma once
// Driving the settings cards' controls the way a user does.
#include "app/ui/SegmentedControl.h"
#include "app/ui/Switch.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

inline void click(QWidget& w, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
}

inline void pick(SegmentedControl& control, const QVariant& value) {
    for (int i = 0; i < control.options().size(); ++i)
        if (control.options()[i].value == value) {
            click(control, control.segmentRect(i).center());
            return;
        }
    FAIL() << "no segment for " << value.toString().toStdString();
}

inline void choose(QComboBox& box, const QVariant& data) {
    const int index = box.findData(data);
    ASSERT_GE(index, 0) << data.toString().toStdString();
    box.setCurrentIndex(index);
    Q_EMIT box.activated(index);
}

template <typename T> T* find(QWidget& root, const char* name) {
    T* child = root.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline Switch* switchOf(QWidget& root, const char* name) {
    auto* toggle = find<DescribedToggle>(root, name);
    return toggle ? toggle->toggle() : nullptr;
}

}
