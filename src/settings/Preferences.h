#pragma once
#include "capture/RecorderPreferences.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// The preference keys the settings cards bind, with the defaults their readers
// give an absent key, and the choices the cards offer. Kept in one place so that
// a card and the component reading its key cannot disagree; the readers the
// recorder needs (idle delay, work days) come from capture/RecorderPreferences.h.
namespace Preferences {

// The cards of one settings group, top to bottom.
enum class Card {
    permissions, tracking, work, calendar, capture, neverTrack,
    categories, rules, ai,
    notifications,
    backups, sync, data, recordedData,
    general, updates,
    agent
};
// By the group's raw name; an unknown name gives no card.
std::vector<Card> cardsFor(const QString& group);

const QList<double>& idleChoices();

// Break proposal: never (0), the usual lengths, and the stored one while it is set.
inline constexpr int defaultBreakMinutes = 60;
QList<int> breakChoices(int current);
inline constexpr int defaultAwayMinutes = 10;
const QList<int>& awayChoices();
const QList<int>& workStartHours();
const QList<int>& workEndHours();
inline constexpr int defaultWorkStart = 8;
inline constexpr int defaultWorkEnd = 19;

// Weekdays are stored 1 = Sunday … 7 = Saturday and shown Monday first.
const QList<int>& weekdaysShown();
int toQtDayOfWeek(int weekday);
int fromQtDayOfWeek(int qtDay);
// The day's one-letter name in the locale ("L" for Monday in French, "M" in English).
QString weekdayLetter(int weekday, const QLocale& locale);

// "EUR (euro)": the code and the locale's name for it, or the code twice.
QString currencyLabel(const QString& code, const QLocale& locale);
// The assisted-classification help: what it does, then the model's state as a
// sentence of its own; a state that already ends a sentence ("…") gets no second stop.
QString aiHelp(const QString& reason);
// Amounts never change unit, nor holidays country, with the interface language:
// at start, a currency or holiday country not chosen yet is stored as the one in
// force, and from then on only the user changes it.
void keepRegionalChoices();

}
