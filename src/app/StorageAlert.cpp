#include "app/StorageAlert.h"

#include "app/AppController.h"
#include "import/Backups.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("StorageAlert", text); }
}

StorageAlert::StorageAlert(AppAlerts& alerts, QString databasePath)
    : alerts_(alerts), databasePath_(std::move(databasePath)) {}

std::pair<QString, QString> StorageAlert::texts(const DatabaseError& error, const QString& folder) {
    QString message;
    QString informative;
    switch (error.fault()) {
    case DatabaseError::Fault::full:
        message = tr("Le disque est plein : Orvalie ne peut plus enregistrer");
        informative = tr("Le suivi continue en mémoire et sera enregistré dès qu'il y aura de la place. Libérez de l'espace sur le disque.");
        break;
    case DatabaseError::Fault::readOnly:
        message = tr("Orvalie ne peut plus écrire dans sa base de données");
        informative = tr("Le fichier ou son dossier refuse désormais l'écriture. Le suivi continue en mémoire et sera enregistré dès que l'écriture sera de nouveau possible.");
        break;
    case DatabaseError::Fault::damaged:
    case DatabaseError::Fault::other:
        message = tr("La base de données de Orvalie est endommagée");
        informative = tr("Une partie de vos données ne peut plus être lue ni écrite.");
        break;
    }
    const QDir backups(folder);
    if (backups.exists() && !backups.entryList(QDir::Files).isEmpty())
        informative += QLatin1Char(' ') +
                       tr("Vos sauvegardes quotidiennes sont dans « %1 » ; Réglages › Données › Sauvegardes en restaure une.")
                           .arg(QDir::toNativeSeparators(folder));
    informative += QLatin1Char(' ') + tr("Détail : %1").arg(error.description());
    return {message, informative};
}

void StorageAlert::fault(const DatabaseError& error) {
    const auto [message, informative] = texts(error, Backups::folderFor(databasePath_));
    shown_ = error.fault();
    alerts_.showNotice(AppAlerts::Style::warning, message, informative);
}

void StorageAlert::recovered() {
    if (!shown_ || *shown_ == DatabaseError::Fault::damaged || *shown_ == DatabaseError::Fault::other)
        return;
    shown_.reset();
    alerts_.closeNotice();
}
