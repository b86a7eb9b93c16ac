#include "app/AppModel.h"

#include <QCoreApplication>

namespace Pages {

QString rawValue(Page page) {
    switch (page) {
    case Page::dashboard: return QStringLiteral("dashboard");
    case Page::timeline: return QStringLiteral("timeline");
    case Page::search: return QStringLiteral("search");
    case Page::projects: return QStringLiteral("projects");
    case Page::reports: return QStringLiteral("reports");
    case Page::settings: return QStringLiteral("settings");
    }
    return {};
}

std::optional<Page> fromRaw(const QString& raw) {
    for (Page p : all)
        if (rawValue(p) == raw)
            return p;
    return std::nullopt;
}

QString title(Page page) {
    switch (page) {
    case Page::dashboard: return QCoreApplication::translate("Pages", "Tableau de bord");
    case Page::timeline: return QCoreApplication::translate("Pages", "Chronologie");
    case Page::search: return QCoreApplication::translate("Pages", "Recherche");
    case Page::projects: return QCoreApplication::translate("Pages", "Projets & clients");
    case Page::reports: return QCoreApplication::translate("Pages", "Rapports");
    case Page::settings: return QCoreApplication::translate("Pages", "Réglages");
    }
    return {};
}

}  // namespace Pages

namespace SettingsGroups {

QString rawValue(SettingsGroup group) {
    switch (group) {
    case SettingsGroup::tracking: return QStringLiteral("tracking");
    case SettingsGroup::classification: return QStringLiteral("classification");
    case SettingsGroup::notifications: return QStringLiteral("notifications");
    case SettingsGroup::data: return QStringLiteral("data");
    case SettingsGroup::application: return QStringLiteral("application");
    case SettingsGroup::advanced: return QStringLiteral("advanced");
    }
    return {};
}

std::optional<SettingsGroup> fromRaw(const QString& raw) {
    for (SettingsGroup g : all)
        if (rawValue(g) == raw)
            return g;
    return std::nullopt;
}

QString title(SettingsGroup group) {
    switch (group) {
    case SettingsGroup::tracking: return QCoreApplication::translate("SettingsGroups", "Suivi");
    case SettingsGroup::classification: return QCoreApplication::translate("SettingsGroups", "Classement");
    case SettingsGroup::notifications: return QCoreApplication::translate("SettingsGroups", "Notifications");
    case SettingsGroup::data: return QCoreApplication::translate("SettingsGroups", "Données");
    case SettingsGroup::application: return QCoreApplication::translate("SettingsGroups", "Application");
    case SettingsGroup::advanced: return QCoreApplication::translate("SettingsGroups", "Avancé");
    }
    return {};
}

QString subtitle(SettingsGroup group) {
    switch (group) {
    case SettingsGroup::tracking: return QCoreApplication::translate("SettingsGroups", "Ce que Orvalie enregistre, quand, et ce qu'il ignore.");
    case SettingsGroup::classification: return QCoreApplication::translate("SettingsGroups", "Catégories, règles et classement assisté.");
    case SettingsGroup::notifications: return QCoreApplication::translate("SettingsGroups", "Des rappels discrets, désactivables un par un.");
    case SettingsGroup::data: return QCoreApplication::translate("SettingsGroups", "Sauvegardes, synchronisation, export et effacement.");
    case SettingsGroup::application: return QCoreApplication::translate("SettingsGroups", "Apparence, démarrage et mises à jour.");
    // The agent endpoint listens on this computer's loopback address only.
    case SettingsGroup::advanced: return QCoreApplication::translate("SettingsGroups", "Connecter des agents IA à Orvalie, sur cet ordinateur uniquement.");
    }
    return {};
}

}  // namespace SettingsGroups

void AppModel::setPage(Page page) {
    if (page_ == page)
        return;
    page_ = page;
    Q_EMIT changed();
}

void AppModel::setSettingsGroup(SettingsGroup group) {
    if (settingsGroup_ == group)
        return;
    settingsGroup_ = group;
    Q_EMIT changed();
}

void AppModel::requestTimelineDay(double day) {
    timelineDay_ = day;
    Q_EMIT changed();
}

std::optional<double> AppModel::takeTimelineDay() {
    auto day = timelineDay_;
    if (day) {
        timelineDay_.reset();
        Q_EMIT changed();
    }
    return day;
}
