#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class SystemAppearance;

// The preference `appearance`: follow the desktop, always light, always dark.
enum class AppAppearance { system, light, dark };

namespace AppAppearances {
QString rawValue(AppAppearance appearance);
// Exact raw values only; anything else gives none.
std::optional<AppAppearance> fromRaw(const QString& text);
const QList<AppAppearance>& all();
}

// The effective appearance of the whole application. Qt 6.4 has no colour-scheme
// API, so the program keeps its own: a forced choice, else the desktop's
// preference, and the application palette built from the theme colours.
class Appearance final : public QObject {
    Q_OBJECT
public:
    static Appearance& instance();

    AppAppearance chosen() const { return chosen_; }
    bool isDark() const;

    // Forces light or dark, or follows the desktop again; repaints every window.
    void apply(AppAppearance appearance);

    // The stored preference; an absent key or an unknown text is `system`.
    static AppAppearance stored();
    // Applies the stored preference (at launch).
    void applyStored();
    // Writes the preference and applies it (the settings' appearance control).
    void choose(AppAppearance appearance);

    // Replaces the desktop's preference (tests, the page renderer). Takes ownership.
    void setSystemSource(std::unique_ptr<SystemAppearance> source);

Q_SIGNALS:
    // The effective appearance changed.
    void changed();

private:
    Appearance();
    ~Appearance() override;
    SystemAppearance& system() const;
    void watch(std::unique_ptr<SystemAppearance> source);
    void refresh();
    void applyPalette() const;

    AppAppearance chosen_ = AppAppearance::system;
    bool shownDark_ = false;
    mutable std::unique_ptr<SystemAppearance> system_;
};
