#include "focus/BreakPanel.h"

#include "storage/Format.h"

#include <QCoreApplication>
#include <algorithm>

QString BreakPanel::title() { return QCoreApplication::translate("BreakPanel", "C'est l'heure d'une pause"); }

QString BreakPanel::message() {
    return QCoreApplication::translate("BreakPanel", "Levez-vous, regardez au loin, buvez un verre d'eau.");
}

QString BreakPanel::extendLabel() { return QCoreApplication::translate("BreakPanel", "+ 5 min"); }

QString BreakPanel::skipLabel() { return QCoreApplication::translate("BreakPanel", "Passer"); }

QString BreakPanel::countdown(const std::optional<BreakRecord>& activeBreak, double redrawAt, double controllerNow) {
    const double end = activeBreak ? activeBreak->plannedEnd : redrawAt;
    return Format::clock(end - std::max(redrawAt, controllerNow));
}
