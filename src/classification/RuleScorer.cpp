#include "classification/RuleScorer.h"

#include "capture/BrowserInspector.h"
#include "classification/Catalog.h"

#include <algorithm>

namespace {

// One optional text of a key: absent and empty told apart, then a separator.
void add(QString& key, const std::optional<QString>& v) {
    if (v) {
        key += QLatin1Char('+');
        key += *v;
    }
    key += QChar(0x1f);
}

// The texts a rule can look at, as one key: activities with equal keys get the
// same verdict from rules that do not look at the time.
QString textKey(const Activity& a) {
    QString key;
    key.reserve(a.appName.size() + (a.title ? a.title->size() : 0) + 64);
    key += Activity::rawValue(a.kind);
    key += QChar(0x1f);
    key += a.appName;
    key += QChar(0x1f);
    add(key, a.bundleID);
    add(key, a.title);
    add(key, a.domain);
    add(key, a.path);
    add(key, a.url);
    return key;
}

// The values of one field of an activity, as one key (absent and empty told apart).
QString fieldKey(Rule::Field field, const Activity& a) {
    QString key;
    switch (field) {
    case Rule::Field::app:
        add(key, a.bundleID);
        key += a.appName;
        break;
    case Rule::Field::domain:
        add(key, a.domain);
        break;
    case Rule::Field::title:
        add(key, a.title);
        break;
    case Rule::Field::path:
        add(key, a.path);
        break;
    case Rule::Field::url:
        add(key, a.url);
        break;
    }
    return key;
}

}  // namespace

RuleScorer::RuleScorer(const std::vector<Category>& categories, const std::vector<Rule>& rules)
    : categories_(categories), rules_(rules) {
    timed_ = std::any_of(rules_.begin(), rules_.end(), [](const Rule& r) { return r.timed(); });
    for (const Rule& rule : rules_) {
        if (!rule.categoryID && !rule.projectID)
            continue;
        // Applications and sites are few, titles and paths many: only the
        // first are worth remembering apart from the whole set of texts.
        const bool few = rule.field == Rule::Field::app || rule.field == Rule::Field::domain;
        if (few && rule.conditions.empty())
            fields_[std::size_t(rule.field)].rules.push_back(&rule);
        else
            general_.push_back(&rule);
    }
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

RuleScorer::Entry RuleScorer::entry(const Activity& a) {
    Entry e;
    e.noCategory = a.kind == Activity::Kind::privateTime;
    if (!e.noCategory && BrowserInspector::browser(a.bundleID))
        e.fallback = navigation_;
    // Every rule the texts match, in list order: those of one field from what
    // that field's value gave before, the others scored here.
    std::vector<Candidate> matched;
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        FieldRules& field = fields_[f];
        if (field.rules.empty())
            continue;
        QString key = fieldKey(Rule::Field(f), a);
        auto found = field.seen.constFind(key);
        if (found == field.seen.constEnd()) {
            if (std::size_t(field.seen.size()) >= memoBound)
                field.seen.clear();
            std::vector<Candidate> list;
            for (const Rule* rule : field.rules)
                if (const auto score = rule->textSpecificity(a))
                    list.push_back(Candidate{rule, *score});
            found = field.seen.insert(std::move(key), std::move(list));
        }
        matched.insert(matched.end(), found->begin(), found->end());
    }
    for (const Rule* rule : general_)
        if (const auto score = rule->textSpecificity(a))
            matched.push_back(Candidate{rule, *score});
    std::sort(matched.begin(), matched.end(), [](const Candidate& x, const Candidate& y) { return x.rule < y.rule; });
    if (timed_) {
        e.candidates = std::move(matched);
        return e;
    }
    // The highest score wins, the first rule in list order (the oldest) on a tie.
    std::int64_t categoryScore = 0, projectScore = 0;
    const Rule* bestCategory = nullptr;
    for (const Candidate& c : matched) {
        if (c.rule->categoryID && (!bestCategory || c.score > categoryScore)) {
            bestCategory = c.rule;
            categoryScore = c.score;
        }
        if (c.rule->projectID && (!e.fixed.projectRule || c.score > projectScore)) {
            e.fixed.projectRule = c.rule;
            projectScore = c.score;
        }
    }
    if (!e.noCategory)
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
