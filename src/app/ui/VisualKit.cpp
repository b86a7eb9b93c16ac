#include "app/ui/VisualKit.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/WheelGuard.h"

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {
// A menu gets the application's palette when first polished, over a class
// palette the desktop's theme may have set for menus; the appearance gives
// menus its new palette when it changes.
class KitStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    using QProxyStyle::polish;
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (qobject_cast<QMenu*>(widget))
            widget->setPalette(QApplication::palette());
    }
};
}

namespace VisualKit {

QStyle* createStyle() { return new KitStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

void installLook() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QApplication::setStyle(createStyle());
    Fonts::installApplicationFont();
    WheelGuard::install();
}

void install() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installLook();
    Appearance::instance().applyStored();
}

}
