#include "storage/Activity.h"

#include <QCoreApplication>

QString Activity::label() const {
    switch (kind) {
    case Kind::idle:
        return QCoreApplication::translate("Orvalie", "Inactif");
    case Kind::privateTime:
        return QCoreApplication::translate("Orvalie", "Privé");
    default:
        return domain ? *domain : appName;
    }
}

QString Activity::rawValue(Kind kind) {
    switch (kind) {
    case Kind::app:
        return QStringLiteral("app");
    case Kind::idle:
        return QStringLiteral("idle");
    case Kind::manual:
        return QStringLiteral("manual");
    case Kind::privateTime:
        return QStringLiteral("private");
    }
    return QStringLiteral("app");
}

std::optional<Activity::Kind> Activity::kindFromRaw(const QString& raw) {
    if (raw == QLatin1String("app"))
        return Kind::app;
    if (raw == QLatin1String("idle"))
        return Kind::idle;
    if (raw == QLatin1String("manual"))
        return Kind::manual;
    if (raw == QLatin1String("private"))
        return Kind::privateTime;
    return std::nullopt;
}
