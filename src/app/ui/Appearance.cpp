#include "app/ui/Appearance.h"

#include "app/ui/ControlStyles.h"

#include "app/ui/Theme.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/SystemAppearance.h"
#include "platform/linux/DesktopAppearance.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QWidget>

namespace {
const QString appearanceKey = QStringLiteral("appearance");
}

namespace AppAppearances {

QString rawValue(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::light:
        return QStringLiteral("light");
    case AppAppearance::dark:
        return QStringLiteral("dark");
    case AppAppearance::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<AppAppearance> fromRaw(const QString& text) {
    for (AppAppearance a : all())
        if (rawValue(a) == text)
            return a;
    return std::nullopt;
}

const QList<AppAppearance>& all() {
    static const QList<AppAppearance> list = {AppAppearance::system, AppAppearance::light, AppAppearance::dark};
    return list;
}

}

Appearance& Appearance::instance() {
    static Appearance* shared = new Appearance;
    return *shared;
}

Appearance::Appearance() = default;
Appearance::~Appearance() = default;

SystemAppearance& Appearance::system() const {
    if (!system_)
        const_cast<Appearance*>(this)->watch(std::make_unique<DesktopAppearance>());
    return *system_;
}

void Appearance::watch(std::unique_ptr<SystemAppearance> source) {
    system_ = std::move(source);
    connect(system_.get(), &SystemAppearance::changed, this, &Appearance::refresh);
}

bool Appearance::isDark() const {
    switch (chosen_) {
    case AppAppearance::light:
        return false;
    case AppAppearance::dark:
        return true;
    case AppAppearance::system:
        break;
    }
    return system().prefersDark();
}

void Appearance::setSystemSource(std::unique_ptr<SystemAppearance> source) {
    watch(std::move(source));
    refresh();
}

void Appearance::apply(AppAppearance appearance) {
    chosen_ = appearance;
    qCInfo(logSettings, "Apparence : %s", qUtf8Printable(AppAppearances::rawValue(appearance)));
    refresh();
    applyPalette();
}

AppAppearance Appearance::stored() {
    return AppAppearances::fromRaw(Settings::standard().stringValue(appearanceKey)).value_or(AppAppearance::system);
}

void Appearance::applyStored() { apply(stored()); }

void Appearance::choose(AppAppearance appearance) {
    Settings::standard().setValue(appearanceKey, AppAppearances::rawValue(appearance));
    apply(appearance);
}

void Appearance::refresh() {
    const bool dark = isDark();
    if (dark == shownDark_)
        return;
    shownDark_ = dark;
    applyPalette();
    Q_EMIT changed();
}

void Appearance::applyPalette() const {
    // Only a widget application has a palette to set and windows to repaint.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Only on a real change: setting the style sheet again repolishes every widget,
    // which hands labels back the colours they had before the appearance changed.
    const QPalette palette = Theme::palette(isDark());
    if (QApplication::palette() != palette)
        QApplication::setPalette(palette);
    // Menus hold the palette themselves (the kit's style gives it to each one it
    // polishes), over any palette the desktop's theme sets for menus.
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<QMenu*>(w) && w->palette() != palette)
            w->setPalette(palette);
    const QString sheet = ControlStyles::sheet(isDark());
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
    for (QWidget* w : QApplication::topLevelWidgets())
        w->update();
}
