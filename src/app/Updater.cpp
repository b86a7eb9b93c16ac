#include "app/Updater.h"

#include "app/AppLog.h"

#include <QCoreApplication>

Updater& Updater::shared() {
    static Updater updater;
    return updater;
}

void Updater::start() {
    if (started_)
        return;
    started_ = true;
    qCInfo(logApp, "Mises à jour : par l'outil qui a installé Orvalie, jamais par le programme lui-même");
}

QString Updater::shortVersion() {
#ifdef ORVALIE_VERSION
    return QStringLiteral(ORVALIE_VERSION);
#else
    return {};
#endif
}

QString Updater::buildNumber() {
#ifdef ORVALIE_BUILD_NUMBER
    return QStringLiteral(ORVALIE_BUILD_NUMBER);
#else
    return {};
#endif
}

QString Updater::version() const { return version(shortVersion(), buildNumber()); }

QString Updater::version(const QString& shortVersion, const QString& build) {
    const QString unknown = QStringLiteral("?");
    return QStringLiteral("%1 (%2)").arg(shortVersion.isEmpty() ? unknown : shortVersion,
                                         build.isEmpty() ? unknown : build);
}

QString Updater::manualUpdateText() {
    return QCoreApplication::translate(
        "Updater", "Orvalie ne se met pas à jour lui-même : mettez-le à jour là où vous l'avez installé "
                   "(gestionnaire de paquets ou boutique d'applications).");
}
