#pragma once
#include "platform/SystemAppearance.h"

#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <optional>

// The desktop's colour preference: the XDG settings portal's
// org.freedesktop.appearance color-scheme when a portal answers, else the GTK
// theme the user chose (GTK_THEME, then the GTK 4 and GTK 3 settings files).
class DesktopAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    explicit DesktopAppearance(QObject* parent = nullptr);
    bool prefersDark() const override { return dark_; }

    // color-scheme: 1 asks for dark, 2 for light, 0 (or anything else) has no preference.
    static std::optional<bool> fromColorScheme(const QVariant& value);
    // A GTK theme name such as "Adwaita-dark" or "Adwaita:dark".
    static std::optional<bool> fromGtkThemeName(const QString& name);
    // The contents of a GTK settings.ini file.
    static std::optional<bool> fromGtkSettings(const QString& iniText);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    std::optional<bool> readPortal() const;
    static std::optional<bool> readGtk();
    void set(bool dark);

    bool dark_ = false;
};
