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
        return waylandWithoutWindows(false);
    case Kind::none:
        break;
    }
    return Availability::no(QCoreApplication::translate(
        "Platform", "Aucun affichage graphique : la fenêtre au premier plan ne peut pas être lue."));
}

Availability DisplaySession::waylandWithoutWindows(bool givesIdle) const {
    const QString name = desktop.isEmpty() ? QCoreApplication::translate("Platform", "bureau inconnu")
                                           : QString(desktop).replace(QLatin1Char(':'), QLatin1String(", "));
    const QString gives = givesIdle
        ? QCoreApplication::translate("Platform", "ce bureau donne le temps d'inactivité, mais pas la fenêtre au premier plan : "
                                                  "il ne publie pas la liste de ses fenêtres.")
        : QCoreApplication::translate("Platform", "ce bureau ne donne ni la fenêtre au premier plan ni l'inactivité.");
    return Availability::no(
        QCoreApplication::translate("Platform", "Session Wayland (%1) : %2 Le suivi demande un bureau qui publie ses fenêtres "
                                                "(GNOME, KDE Plasma, sway, Hyprland…) ou une session X11 "
                                                "(par exemple « GNOME sur Xorg »).")
            .arg(name, gives));
}
