#include "classification/RegexCache.h"

RegexCache& RegexCache::shared() {
    static RegexCache cache;
    return cache;
}

QRegularExpression RegexCache::compile(const QString& pattern) {
    // Unicode properties make \\b, \\w and \\d know accented letters ("café", "Élodie").
    QRegularExpression re(QStringLiteral("(*LIMIT_MATCH=%1)").arg(matchLimit) + pattern,
                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

std::optional<QRegularExpression> RegexCache::expression(const QString& pattern) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = store_.constFind(pattern);
    if (it != store_.constEnd())
        return *it;
    ++compilations_;
    QRegularExpression re = compile(pattern);
    std::optional<QRegularExpression> entry;
    if (re.isValid()) {
        re.optimize();
        entry = re;
    }
    store_.insert(pattern, entry);
    return entry;
}

bool RegexCache::search(const QString& pattern, const QString& value) {
    const auto re = expression(pattern);
    return re && re->match(value).hasMatch();
}

int RegexCache::compilations() const {
    std::lock_guard<std::mutex> guard(lock_);
    return compilations_;
}
