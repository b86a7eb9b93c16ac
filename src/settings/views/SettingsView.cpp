#include "settings/views/SettingsView.h"

#include "app/AppModel.h"
#include "app/RootView.h"
#include "app/ui/PageHeader.h"
#include "settings/Preferences.h"
#include "settings/views/CategoriesSection.h"
#include "settings/views/DataSection.h"
#include "settings/views/NeverTrackSection.h"
#include "settings/views/RulesSection.h"
#include "settings/views/PreferenceCards.h"
#include "settings/views/SettingsCards.h"

#include <QVBoxLayout>

namespace {

QWidget* makeCard(Preferences::Card card, const ShellServices& services) {
    using Preferences::Card;
    switch (card) {
    case Card::permissions: return PreferenceCards::permissions();
    case Card::tracking: return PreferenceCards::tracking();
    case Card::work: return PreferenceCards::work();
    case Card::calendar: return PreferenceCards::calendar(services.calendar);
    case Card::ai: return PreferenceCards::ai();
    case Card::notifications: return PreferenceCards::notifications();
    case Card::recordedData: return PreferenceCards::recordedData();
    case Card::general: return PreferenceCards::general();
    case Card::updates: return PreferenceCards::updates();
    case Card::backups: return SettingsCards::build(SettingsCards::Slot::backups, services);
    case Card::sync: return SettingsCards::build(SettingsCards::Slot::sync, services);
    case Card::agent: return SettingsCards::build(SettingsCards::Slot::agent, services);
    case Card::categories: return services.catalog ? new CategoriesSection(*services.catalog) : nullptr;
    case Card::rules: return services.catalog ? new RulesSection(*services.catalog, services.projects, services.workspace) : nullptr;
    // Not built yet: their places stay empty.
    case Card::capture: return PreferenceCards::capture();
    case Card::neverTrack: return new NeverTrackSection;
    case Card::data: return new DataSection(services);
    }
    return nullptr;
}

}

SettingsView::SettingsView(const ShellServices& services, SettingsGroup group, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(new PageHeader(headerTitle(group), SettingsGroups::subtitle(group)));
    for (Preferences::Card card : Preferences::cardsFor(SettingsGroups::rawValue(group)))
        if (QWidget* widget = makeCard(card, services))
            column->addWidget(widget);
    column->addStretch(1);
}

QString SettingsView::headerTitle(SettingsGroup group) {
    return tr("Réglages · %1").arg(SettingsGroups::title(group));
}

namespace SettingsViews {

void registerViews() {
    PageFactory::registerPage(Page::settings, [](const ShellServices& services) -> QWidget* {
        const SettingsGroup group = services.model ? services.model->settingsGroup() : SettingsGroup::tracking;
        return new SettingsView(services, group);
    });
}

}
