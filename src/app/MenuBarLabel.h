#pragma once
#include <QColor>
#include <QIcon>
#include <QString>
#include <optional>

class FocusController;

// What the tray item says during a focus session: the minutes left, the time
// spent in an open-ended session, or nothing beside the glyph. A tray shows an
// icon only, so the text goes into the tooltip and the minutes into the icon.
namespace MenuBarLabel {

// "%1 min" with the minutes left rounded up; Format::duration of the time spent
// for an open-ended session; empty without a session.
QString text(std::optional<double> remaining, bool sessionRuns, double elapsed);
QString text(const FocusController& focus);

// The number drawn into the icon: the minutes left, none otherwise.
std::optional<int> iconMinutes(std::optional<double> remaining);

QString tooltip(const QString& labelText);

// The tray glyph (readable on any panel), with the minutes drawn over its lower
// half when given.
QIcon icon(std::optional<int> minutes);

}
