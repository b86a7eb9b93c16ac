#pragma once
#include <QString>
#include <cstdint>
#include <optional>

struct Client {
    std::int64_t id = 0;  // 0 until stored
    QString name;
    QString color = QStringLiteral("vospel");
    bool operator==(const Client&) const = default;
};

struct Project {
    enum class RateKind { hour, day };
    enum class Rounding { none, quarterHour, halfHour, halfDay, day };

    std::int64_t id = 0;  // 0 until stored
    std::optional<std::int64_t> clientID;
    QString name;
    QString color = QStringLiteral("lavender");
    bool billable = true;
    RateKind rateKind = RateKind::hour;
    std::int64_t rateCents = 0;  // below 1: no rate
    double dayHours = 7;
    Rounding rounding = Rounding::none;
    std::optional<std::int64_t> budgetMinutes;
    bool archived = false;

    // The one pricing rule: the amount of one day's seconds on this project.
    std::int64_t amountCentsForDaySeconds(double seconds) const;
    // The billed days of one day's seconds: the same rounding up, divided by the
    // day's hours; 0 when not billable or without a day length.
    double billedDaysForDaySeconds(double seconds) const;
    // "Sans taux", "TJM 550 €" or "70 € / h".
    QString rateLabel() const;

    static QString rawValue(RateKind kind);
    static std::optional<RateKind> rateKindFromRaw(const QString& raw);
    static QString rawValue(Rounding rounding);
    static std::optional<Rounding> roundingFromRaw(const QString& raw);
    static QString label(Rounding rounding);

    bool operator==(const Project&) const = default;
};
