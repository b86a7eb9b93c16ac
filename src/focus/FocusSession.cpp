#include "focus/FocusSession.h"

QString FocusSession::rawValue(Outcome outcome) {
    return outcome == Outcome::completed ? QStringLiteral("completed") : QStringLiteral("stopped");
}

std::optional<FocusSession::Outcome> FocusSession::outcomeFromRaw(const QString& raw) {
    if (raw == QLatin1String("completed"))
        return Outcome::completed;
    if (raw == QLatin1String("stopped"))
        return Outcome::stopped;
    return std::nullopt;
}
