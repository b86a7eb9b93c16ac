#include "classification/RuleScorer.h"

#include "capture/BrowserInspector.h"
#include "classification/Catalog.h"

#include <algorithm>

namespace {

// The texts a rule can look at, as one key: activities with equal keys get the
// same verdict from rules that do not look at the time.
QString textKey(const Activity& a) {
    QString key;
    const auto add = [&](const std::optional<QString>& v) {
        if (v) {
            key += QLatin1Char('+');
            key += *v;
        }
        key += QChar(0x1f);
    };
    key.reserve(a.appName.size() + (a.title ? a.title->size() : 0) + 64);
    key += Activity::rawValue(a.kind);
    key += QChar(0x1f);
    key += a.appName;
    key += QChar(0x1f);
    add(a.bundleID);
    add(a.title);
    add(a.domain);
    add(a.path);
    add(a.url);
    return key;
}

}  // namespace

RuleScorer::RuleScorer(const std::vector<Category>& categories, const std::vector<Rule>& rules)
    : categories_(categories), rules_(rules) {
    timed_ = std::any_of(rules_.begin(), rules_.end(), [](const Rule& r) { return r.timed(); });
    for (const Category& c : categories_)
        if (Catalog::defaultKey(c.name) == QLatin1String("Navigation")) {
            navigation_ = &c;
            break;
        }
}

const Category* RuleScorer::category(std::optional<std::int64_t> id) const {
    if (!id)
        return nullptr;
    for (const Category& c : categories_)
        if (c.id == *id)
            return &c;
    return nullptr;
}

RuleScorer::Entry RuleScorer::entry(const Activity& a) const {
    Entry e;
    e.noCategory = a.kind == Activity::Kind::privateTime;
    if (!e.noCategory && BrowserInspector::browser(a.bundleID))
        e.fallback = navigation_;
    // The highest score wins, the first rule in list order (the oldest) on a tie.
    std::int64_t categoryScore = 0, projectScore = 0;
    const Rule* bestCategory = nullptr;
    for (const Rule& rule : rules_) {
        if (!rule.categoryID && !rule.projectID)
            continue;
        const auto score = rule.textSpecificity(a);
        if (!score)
            continue;
        if (timed_) {
            e.candidates.push_back(Candidate{&rule, *score});
            continue;
        }
        if (rule.categoryID && (!bestCategory || *score > categoryScore)) {
            bestCategory = &rule;
            categoryScore = *score;
        }
        if (rule.projectID && (!e.fixed.projectRule || *score > projectScore)) {
            e.fixed.projectRule = &rule;
            projectScore = *score;
        }
    }
    if (!timed_ && !e.noCategory)
        e.fixed.category = bestCategory ? category(bestCategory->categoryID) : e.fallback;
    return e;
}

RuleScorer::Verdict RuleScorer::pick(const Entry& e, double start) const {
    if (!timed_)
        return e.fixed;
    Verdict v;
    const Rule* bestCategory = nullptr;
    std::int64_t categoryScore = 0, projectScore = 0;
    for (const Candidate& c : e.candidates) {
        const auto time = c.rule->timeSpecificity(start);
        if (!time)
            continue;
        const std::int64_t score = c.score + *time;
        if (c.rule->categoryID && (!bestCategory || score > categoryScore)) {
            bestCategory = c.rule;
            categoryScore = score;
        }
        if (c.rule->projectID && (!v.projectRule || score > projectScore)) {
            v.projectRule = c.rule;
            projectScore = score;
        }
    }
    if (!e.noCategory)
        v.category = bestCategory ? category(bestCategory->categoryID) : e.fallback;
    return v;
}

RuleScorer::Verdict RuleScorer::verdict(const Activity& a) {
    QString key = textKey(a);
    auto found = texts_.constFind(key);
    if (found == texts_.constEnd()) {
        if (std::size_t(texts_.size()) >= memoBound)
            texts_.clear();
        found = texts_.insert(std::move(key), entry(a));
    }
    return pick(*found, a.start);
}

void RuleScorer::trim() {
    if (raw_.size() >= memoBound)
        raw_.clear();
}

void RuleScorer::rowKey(std::string& key, std::string_view kind, const std::optional<std::string_view>& appName,
                        const std::optional<std::string_view>& bundleID, const std::optional<std::string_view>& title,
                        const std::optional<std::string_view>& domain, const std::optional<std::string_view>& path,
                        const std::optional<std::string_view>& url) {
    key.clear();
    key.append(kind);
    for (const auto* field : {&appName, &bundleID, &title, &domain, &path, &url}) {
        key.push_back('\x1f');
        if (*field) {
            key.push_back('+');
            key.append(**field);
        }
    }
}
