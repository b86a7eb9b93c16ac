#pragma once
#include "app/ShellServices.h"

#include <QWidget>

enum class SettingsGroup;

// The settings page: the header of the current group, then its cards, created
// afresh each time the page is built (the main window builds it again at every
// change of group, so a card's open sheet or message never outlives its group).
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    SettingsView(const ShellServices& services, SettingsGroup group, QWidget* parent = nullptr);
    // The header's title: "Réglages · <group title>".
    static QString headerTitle(SettingsGroup group);
};

namespace SettingsViews {
// Registers the settings page with the main window.
void registerViews();
}
