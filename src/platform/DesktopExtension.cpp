#include "platform/DesktopExtension.h"

#include <QCoreApplication>

QString DesktopExtension::stateText(State state) {
    switch (state) {
    case State::notNeeded:
        break;
    case State::notInstalled:
        return QCoreApplication::translate("Platform", "Extension GNOME non installée");
    case State::installed:
        return QCoreApplication::translate("Platform", "Extension GNOME installée, non activée");
    case State::enabled:
        return QCoreApplication::translate("Platform", "Extension GNOME activée, chargée à la prochaine connexion");
    case State::active:
        return QCoreApplication::translate("Platform", "Extension GNOME active");
    }
    return {};
}

QString DesktopExtension::loginSentence() {
    return QCoreApplication::translate(
        "Platform", "GNOME ne charge une nouvelle extension qu'à l'ouverture de session : une fois l'extension "
                    "d'Orvalie installée et activée, fermez la session et reconnectez-vous.");
}

QString DesktopExtension::missingText(State state) {
    return QCoreApplication::translate(
               "Platform", "GNOME (Wayland) : la fenêtre au premier plan est lue par l'extension GNOME d'Orvalie. %1. %2")
        .arg(stateText(state), loginSentence());
}
