#include "platform/linux/DesktopAppearance.h"

#include <QDBusVariant>
#include <gtest/gtest.h>

namespace {

TEST(DesktopAppearance, ColorSchemeValues) {
    EXPECT_EQ(DesktopAppearance::fromColorScheme(QVariant(1u)), true);
    EXPECT_EQ(DesktopAppearance::fromColorScheme(QVariant(2u)), false);
    EXPECT_EQ(DesktopAppearance::fromColorScheme(QVariant(0u)), std::nullopt) << "no preference";
    EXPECT_EQ(DesktopAppearance::fromColorScheme(QVariant::fromValue(QDBusVariant(QVariant(1u)))), true)
        << "the portal wraps its answer";
    EXPECT_EQ(DesktopAppearance::fromColorScheme(QVariant(QStringLiteral("dark"))), std::nullopt);
}

TEST(DesktopAppearance, GtkThemeNamesAndSettings) {
    EXPECT_EQ(DesktopAppearance::fromGtkThemeName(QStringLiteral("Adwaita-dark")), true);
    EXPECT_EQ(DesktopAppearance::fromGtkThemeName(QStringLiteral("Adwaita:dark")), true);
    EXPECT_EQ(DesktopAppearance::fromGtkThemeName(QStringLiteral("Adwaita")), false);
    EXPECT_EQ(DesktopAppearance::fromGtkThemeName(QString()), std::nullopt);

    EXPECT_EQ(DesktopAppearance::fromGtkSettings(QStringLiteral("[Settings]\ngtk-application-prefer-dark-theme=1\n")),
              true);
    EXPECT_EQ(DesktopAppearance::fromGtkSettings(QStringLiteral("[Settings]\ngtk-theme-name=Arc-Dark\n")), true);
    EXPECT_EQ(DesktopAppearance::fromGtkSettings(
                  QStringLiteral("[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=0\n")),
              false);
    EXPECT_EQ(DesktopAppearance::fromGtkSettings(QStringLiteral("[Settings]\ngtk-font-name=Cantarell 11\n")),
              std::nullopt);
}

}
