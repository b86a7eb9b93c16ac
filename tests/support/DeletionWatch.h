#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

// Tells how an object went: by the event loop's deferred deletion (its own
// deleteLater or an ancestor's), or deleted in place, from inside whatever
// event or signal was being delivered then. A menu, page or card deleted in
// place from inside its own click leaves Qt writing into freed memory.
class DeletionWatch final : public QObject {
public:
    explicit DeletionWatch(QObject* watched) : watched_(watched) {
        QCoreApplication::instance()->installEventFilter(this);
        connect(watched, &QObject::destroyed, this, [this] {
            gone_ = true;
            inPlace_ = !deferred_;
        });
    }
    ~DeletionWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool gone() const { return gone_; }
    bool deletedInPlace() const { return inPlace_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete)
            for (QObject* o = watched_; o; o = o->parent())
                if (o == receiver)
                    deferred_ = true;
        return false;
    }

private:
    QPointer<QObject> watched_;
    bool deferred_ = false;
    bool gone_ = false;
    bool inPlace_ = false;
};

// A click as the window system gives it: to the widget's window at that point,
// through the application to whatever is under it.
inline void clickThroughWindow(QWidget* widget, QPoint at) {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
}
