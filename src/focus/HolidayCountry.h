#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One of the eight countries whose public holidays the program knows. Behaves
// like an enumeration (`HolidayCountry::france`, switch, ==) with the stored
// raw value and the display texts attached.
class HolidayCountry {
public:
    // In the order of `allCases()`, which is also the order of the settings' picker.
    enum Value { france, belgium, luxembourg, switzerland, canada, unitedKingdom, unitedStates, germany };

    constexpr HolidayCountry(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The exact two-letter code stored in the preference `holidayCountry`
    // (case-sensitive: "GB" and "uk" give none).
    static std::optional<HolidayCountry> fromRaw(const QString& raw);
    static const QList<HolidayCountry>& allCases();

    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The country's name and which holidays its list covers, in the user's language.
    QString label() const;
    QString scope() const;
    // Folded words that name the country in a holiday calendar's title; " uk "
    // and " us " only match whole words.
    QStringList calendarKeywords() const;

private:
    Value value_;
};
