#include "app/ui/VisualKit.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/WheelGuard.h"

#include <QApplication>
#include <QStyleFactory>

namespace VisualKit {

void installLook() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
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
