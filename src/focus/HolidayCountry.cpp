#include "focus/HolidayCountry.h"

#include <QCoreApplication>

namespace {
struct CountryText {
    const char* raw;
    const char* label;
    const char* scope;
};

// Indexed by HolidayCountry::Value.
const CountryText texts[] = {
    {"fr", QT_TRANSLATE_NOOP("HolidayCountry", "France"),
     QT_TRANSLATE_NOOP("HolidayCountry", "Les 11 jours fériés légaux (Code du travail).")},
    {"be", QT_TRANSLATE_NOOP("HolidayCountry", "Belgique"),
     QT_TRANSLATE_NOOP("HolidayCountry", "Les 10 jours fériés légaux.")},
    {"lu", QT_TRANSLATE_NOOP("HolidayCountry", "Luxembourg"),
     QT_TRANSLATE_NOOP("HolidayCountry", "Les 11 jours fériés légaux, dont la Journée de l'Europe.")},
    {"ch", QT_TRANSLATE_NOOP("HolidayCountry", "Suisse"),
     QT_TRANSLATE_NOOP("HolidayCountry",
                       "Jours fériés communs à tous les cantons seulement : les autres (Vendredi saint, lundis de "
                       "Pâques et de Pentecôte, 26 décembre…) varient d'un canton à l'autre.")},
    {"ca", QT_TRANSLATE_NOOP("HolidayCountry", "Canada"),
     QT_TRANSLATE_NOOP("HolidayCountry",
                       "Jours fériés fédéraux (Code canadien du travail) : les provinces ont leurs propres listes.")},
    {"gb", QT_TRANSLATE_NOOP("HolidayCountry", "Royaume-Uni"),
     QT_TRANSLATE_NOOP("HolidayCountry",
                       "Bank holidays d'Angleterre et du pays de Galles (l'Écosse et l'Irlande du Nord diffèrent).")},
    {"us", QT_TRANSLATE_NOOP("HolidayCountry", "États-Unis"),
     QT_TRANSLATE_NOOP("HolidayCountry", "Jours fériés fédéraux, avec le jour chômé quand ils tombent un week-end.")},
    {"de", QT_TRANSLATE_NOOP("HolidayCountry", "Allemagne"),
     QT_TRANSLATE_NOOP("HolidayCountry", "Jours fériés nationaux seulement : chaque Land en ajoute d'autres.")},
};

const CountryText& textOf(HolidayCountry country) { return texts[static_cast<HolidayCountry::Value>(country)]; }
}

std::optional<HolidayCountry> HolidayCountry::fromRaw(const QString& raw) {
    for (const HolidayCountry country : allCases())
        if (raw == QLatin1String(textOf(country).raw))
            return country;
    return std::nullopt;
}

const QList<HolidayCountry>& HolidayCountry::allCases() {
    static const QList<HolidayCountry> cases = {france, belgium, luxembourg, switzerland,
                                                canada, unitedKingdom, unitedStates, germany};
    return cases;
}

QString HolidayCountry::rawValue() const { return QLatin1String(textOf(*this).raw); }

QString HolidayCountry::label() const {
    return QCoreApplication::translate("HolidayCountry", textOf(*this).label);
}

QString HolidayCountry::scope() const {
    return QCoreApplication::translate("HolidayCountry", textOf(*this).scope);
}

QStringList HolidayCountry::calendarKeywords() const {
    switch (value_) {
    case france:
        return {QStringLiteral("france"), QStringLiteral("francais")};
    case belgium:
        return {QStringLiteral("belgi")};
    case luxembourg:
        return {QStringLiteral("luxemb")};
    case switzerland:
        return {QStringLiteral("suisse"), QStringLiteral("swiss"), QStringLiteral("switzerland"),
                QStringLiteral("schweiz"), QStringLiteral("svizzera")};
    case canada:
        return {QStringLiteral("canad")};
    case unitedKingdom:
        return {QStringLiteral(" uk "), QStringLiteral("united kingdom"), QStringLiteral("royaume-uni"),
                QStringLiteral("britain"), QStringLiteral("england"), QStringLiteral("angleterre")};
    case unitedStates:
        return {QStringLiteral(" us "), QStringLiteral("u.s."), QStringLiteral("united states"),
                QStringLiteral("etats-unis"), QStringLiteral("american")};
    case germany:
        return {QStringLiteral("allemagne"), QStringLiteral("german"), QStringLiteral("deutschland")};
    }
    return {};
}
