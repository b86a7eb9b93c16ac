#include "app/ui/WheelGuard.h"

#include "app/ui/SegmentedControl.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

bool guarded(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
        || qobject_cast<const SegmentedControl*>(o);
}

class Filter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Polish:
            // Qt gives these the focus on a wheel turn over them: only a click or Tab does here.
            if (guarded(o)) {
                auto* w = static_cast<QWidget*>(o);
                if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                    w->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        case QEvent::Wheel:
            // Refused here, the event goes on to the parents, up to the scrolling area.
            if (guarded(o) && !static_cast<QWidget*>(o)->hasFocus()) {
                e->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

}

namespace WheelGuard {

void install() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    static Filter* filter = nullptr;
    if (filter)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

}
