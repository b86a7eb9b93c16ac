#include "platform/linux/DisplayPlatform.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Refusal = DisplayPlatform::Refusal;
using Why = Refusal::Why;

namespace {

QProcessEnvironment environment(const QStringList& assignments) {
    QProcessEnvironment env;
    for (const QString& a : assignments)
        env.insert(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
    return env;
}

}

TEST(DisplayPlatform, AsksForThePlatformsQtTriesInItsOrder) {
    struct Case {
        QStringList env;
        QStringList arguments;
        QStringList wanted;
    };
    const QString orvalie = QStringLiteral("orvalie");
    const Case cases[] = {
        {{}, {orvalie}, {QStringLiteral("xcb")}},
        {{QStringLiteral("DISPLAY=:0")}, {orvalie}, {QStringLiteral("xcb")}},
        {{QStringLiteral("WAYLAND_DISPLAY=wayland-1")}, {orvalie}, {QStringLiteral("wayland"), QStringLiteral("xcb")}},
        {{QStringLiteral("XDG_SESSION_TYPE=wayland"), QStringLiteral("DISPLAY=:1")},
         {orvalie},
         {QStringLiteral("wayland"), QStringLiteral("xcb")}},
        {{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb:nograb"), QStringLiteral("DISPLAY=:0")},
         {orvalie},
         {QStringLiteral("wayland"), QStringLiteral("xcb")}},
        {{QStringLiteral("QT_QPA_PLATFORM=wayland")},
         {orvalie, QStringLiteral("-platform"), QStringLiteral("offscreen")},
         {QStringLiteral("offscreen")}},
        {{}, {orvalie, QStringLiteral("--platform"), QStringLiteral("vnc")}, {QStringLiteral("vnc")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayPlatform::wanted(environment(c.env), c.arguments), c.wanted)
            << c.env.join(QLatin1Char(' ')).toStdString() << " " << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(DisplayPlatform, SaysWhyNoneCanStart) {
    QTemporaryDir runtime;
    QFile socket(runtime.filePath(QStringLiteral("wayland-1")));  // where a compositor listens
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    const QString dir = QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path();
    const QString absent = runtime.filePath(QStringLiteral("wayland-9"));
    const QStringList waylandThenX11{QStringLiteral("wayland"), QStringLiteral("xcb")};
    const QStringList withoutWayland{QStringLiteral("xcb"), QStringLiteral("offscreen")};
    const QStringList both{QStringLiteral("wayland"), QStringLiteral("xcb")};
    struct Case {
        const char* name;
        QStringList wanted;
        QStringList installed;
        QStringList env;
        std::vector<Refusal> refusals;
    };
    const Case cases[] = {
        {"Wayland alone, its plugin missing",
         waylandThenX11,
         withoutWayland,
         {dir, QStringLiteral("WAYLAND_DISPLAY=wayland-1")},
         {{QStringLiteral("wayland"), Why::notInstalled, {}}, {QStringLiteral("xcb"), Why::noX11Display, {}}}},
        {"XWayland beside it", waylandThenX11, withoutWayland,
         {dir, QStringLiteral("WAYLAND_DISPLAY=wayland-1"), QStringLiteral("DISPLAY=:0")}, {}},
        {"the plugin there", waylandThenX11, both, {dir, QStringLiteral("WAYLAND_DISPLAY=wayland-1")}, {}},
        {"no compositor at that name",
         waylandThenX11,
         both,
         {dir, QStringLiteral("WAYLAND_DISPLAY=wayland-9")},
         {{QStringLiteral("wayland"), Why::noWaylandDisplay, absent}, {QStringLiteral("xcb"), Why::noX11Display, {}}}},
        {"an absolute socket", waylandThenX11, both, {QStringLiteral("WAYLAND_DISPLAY=") + socket.fileName()}, {}},
        {"a socket handed over", {QStringLiteral("wayland")}, both,
         {dir, QStringLiteral("WAYLAND_DISPLAY=wayland-9"), QStringLiteral("WAYLAND_SOCKET=5")}, {}},
        {"a plugin's key in another case", {QStringLiteral("Wayland-EGL")}, {QStringLiteral("wayland-egl")},
         {dir, QStringLiteral("WAYLAND_DISPLAY=wayland-1")}, {}},
        {"an unknown platform", {QStringLiteral("nulle-part")}, both, {QStringLiteral("DISPLAY=:0")},
         {{QStringLiteral("nulle-part"), Why::notInstalled, {}}}},
        {"offscreen, no display needed", {QStringLiteral("offscreen")}, withoutWayland, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayPlatform::refusals(c.wanted, c.installed, environment(c.env)), c.refusals) << c.name;

    EXPECT_EQ(DisplayPlatform::explanation({{QStringLiteral("wayland"), Why::notInstalled, {}},
                                            {QStringLiteral("nulle-part"), Why::notInstalled, {}},
                                            {QStringLiteral("wayland"), Why::noWaylandDisplay, absent},
                                            {QStringLiteral("xcb"), Why::noX11Display, {}}}),
              QStringLiteral("Orvalie ne peut pas s'afficher\u202f:\n"
                             "  - le module d'affichage «\u00a0wayland\u00a0» de Qt n'est pas installé (paquet qt6-wayland)\n"
                             "  - le module d'affichage «\u00a0nulle-part\u00a0» de Qt n'est pas installé\n"
                             "  - aucun affichage Wayland en ") +
                  absent + QStringLiteral("\n  - aucun affichage X11 (DISPLAY est vide)"));
}

// Qt's own plugins, read from their files; a folder named in the environment adds its own.
TEST(DisplayPlatform, FindsTheInstalledPlugins) {
    const QStringList installed = DisplayPlatform::installed(QProcessEnvironment(), {});
    EXPECT_TRUE(installed.contains(QStringLiteral("offscreen"))) << installed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(installed.contains(QStringLiteral("xcb")));
    const QStringList again =
        DisplayPlatform::installed(environment({QStringLiteral("QT_PLUGIN_PATH=/nowhere:/neither")}), {});
    EXPECT_EQ(again, installed);
}
