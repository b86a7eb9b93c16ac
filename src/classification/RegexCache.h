#pragma once
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <mutex>
#include <optional>

// The compiled regular expressions of the rules, shared by every caller of the
// process: each pattern is compiled once, failures included, under one mutex.
class RegexCache {
public:
    static RegexCache& shared();

    // The compiled, case-insensitive expression of a pattern; none when it does not compile.
    std::optional<QRegularExpression> expression(const QString& pattern);
    // Whether `value` holds a match anywhere; a pattern that does not compile matches nothing.
    bool search(const QString& pattern, const QString& value);

    // How many patterns were compiled so far (each at most once).
    int compilations() const;

    // Compiles without caching. Every user pattern gets a bound on its matching
    // work, so one pathological rule cannot freeze the program; the stored
    // pattern is never changed.
    static QRegularExpression compile(const QString& pattern);
    static constexpr int matchLimit = 100000;

private:
    mutable std::mutex lock_;
    QHash<QString, std::optional<QRegularExpression>> store_;
    int compilations_ = 0;
};
