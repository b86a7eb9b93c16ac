#include "platform/linux/DisplaySession.h"

#include <QCoreApplication>

DisplaySession DisplaySession::detect(const QProcessEnvironment& env) {
    DisplaySession s;
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || env.value(QStringLiteral("XDG_SESSION_TYPE")).compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    s.desktop = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    if (wayland) {
        s.kind = Kind::wayland;
        s.waylandDisplay = env.value(QStringLiteral("WAYLAND_DISPLAY"));
    } else if (!env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        s.kind = Kind::x11;
        s.display = env.value(QStringLiteral("DISPLAY"));
    }
    return s;
}

Availability DisplaySession::availability() const {
    switch (kind) {
    case Kind::x11:
        return Availability::yes();
    case Kind::wayland:
        return Availability::no(
            QCoreApplication::translate(
                "Platform", "Session Wayland (%1) : ce bureau ne donne ni la fenêtre au premier plan ni l'inactivité. "
                            "Le suivi demande GNOME, KDE Plasma, un bureau wlroots (sway, Hyprland…) "
                            "ou une session X11 (par exemple « GNOME sur Xorg »).")
                .arg(desktop.isEmpty() ? QCoreApplication::translate("Platform", "bureau inconnu")
                                       : QString(desktop).replace(QLatin1Char(':'), QLatin1String(", "))));
    case Kind::none:
        break;
    }
    return Availability::no(QCoreApplication::translate(
        "Platform", "Aucun affichage graphique : la fenêtre au premier plan ne peut pas être lue."));
}
