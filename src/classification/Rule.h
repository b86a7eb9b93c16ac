#pragma once
#include "storage/Activity.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// A classification rule: sends an activity to a category, a project or both when
// its main pattern, its extra conditions, its time window and its weekdays hold.
struct Rule {
    enum class Field { app, domain, title, path, url };
    enum class Operator { contains, is, startsWith, endsWith, regex };

    struct Condition {
        Field field = Field::title;
        Operator op = Operator::contains;  // a condition has no automatic comparison
        QString pattern;
        bool operator==(const Condition&) const = default;
    };

    std::int64_t id = 0;  // 0 until stored
    Field field = Field::app;
    QString pattern;
    std::optional<std::int64_t> categoryID;
    std::optional<std::int64_t> projectID;
    std::optional<Operator> op;  // absent: the field's automatic comparison
    std::vector<Condition> conditions;
    std::optional<int> startMinute;  // minutes since local midnight
    std::optional<int> endMinute;    // exclusive; below the start: over midnight
    std::set<int> weekdays;          // 1 = Sunday … 7 = Saturday; empty: every day

    bool operator==(const Rule&) const = default;

    // Patterns trimmed (and lower-cased unless a regular expression), blank
    // conditions dropped, a window without two distinct bounds removed.
    Rule normalized() const;
    // The text of the first regular expression of the rule that does not compile.
    std::optional<QString> regexProblem() const;

    // The rule's score for the activity; none when it does not match.
    std::optional<std::int64_t> specificity(const Activity& activity) const;
    // The part of the score that the texts give (pattern and conditions), and
    // the part the start time gives (window and weekdays); none when it fails.
    std::optional<std::int64_t> textSpecificity(const Activity& activity) const;
    std::optional<std::int64_t> timeSpecificity(double start) const;
    // Whether the verdict depends on the activity's time and not only on its texts.
    bool timed() const;
    std::optional<std::int64_t> baseScore(const Activity& activity) const;
    std::optional<std::int64_t> legacyScore(const Activity& activity) const;

    static QStringList values(Field field, const Activity& activity);
    static bool matches(const QStringList& values, Operator op, const QString& pattern);
    // Whether the local time of day of `date` lies in [start, end), over midnight
    // when end < start.
    static bool isWithin(double date, int start, int end);
    // The weekday of a date in the current calendar, 1 = Sunday … 7 = Saturday.
    static int weekday(double date);

    // Case and diacritics removed, without locale: "Réunion" and "reunion" fold alike.
    static QString fold(const QString& text);
    // Full Unicode case folding ("Straße" and "STRASSE" fold alike), diacritics kept.
    static QString fullCaseFold(const QString& text);
    // Blanks, tabs and other space separators removed at both ends; line breaks stay.
    static QString trimSpaces(const QString& text);
    // User-perceived characters.
    static int characterCount(const QString& text);

    static QString rawValue(Field field);
    static std::optional<Field> fieldFromRaw(const QString& raw);
    static QString rawValue(Operator op);
    static std::optional<Operator> operatorFromRaw(const QString& raw);
    static const QList<Field>& allFields();
    static const QList<Operator>& allOperators();
    static QString noun(Field field);
    static QString automaticLabel(Field field);
    static QString label(Operator op);

    // Conditions as stored: a compact JSON array; none when the text does not decode.
    static QString encodeConditions(const std::vector<Condition>& conditions);
    static std::optional<std::vector<Condition>> decodeConditions(const QByteArray& utf8);
};
