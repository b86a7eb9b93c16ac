#include "classification/RuleScorer.h"

#include "classification/Catalog.h"
#include "classification/KnownBrowsers.h"

#include <algorithm>
#include <cstring>

namespace {

// One optional text of a key, after its length (all ones for none): no text
// can pass for another, whatever characters it holds.
void add(QString& key, const std::optional<QString>& v) {
    const quint32 length = v ? quint32(v->size()) : ~quint32(0);
    key += QChar(char16_t(length >> 16));
    key += QChar(char16_t(length & 0xffff));
    if (v)
        key += *v;
}

// The texts a rule can look at, as one key: activities with equal keys get the
// same verdict from rules that do not look at the time.
QString textKey(const Activity& a) {
    QString key;
    key.reserve(a.appName.size() + (a.title ? a.title->size() : 0) + 64);
    key += QChar(char16_t(a.kind));
    add(key, a.appName);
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
        add(key, a.appName);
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
    auto found = activities_.constFind(key);
    if (found == activities_.constEnd()) {
        if (std::size_t(activities_.size()) >= memoBound)
            activities_.clear();
        found = activities_.insert(std::move(key), entry(a));
    }
    return pick(*found, a.start);
}

void RuleScorer::trim() {
    if (entries_.size() >= memoBound) {
        table_.clear();
        entries_.clear();
        textStarts_.clear();
        texts_.clear();
    }
}

namespace {

constexpr std::uint32_t none = ~std::uint32_t(0);

// A multiply-and-fold mix: fast on short texts, spread enough for a table whose
// every hit is confirmed by comparing the texts.
std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return std::uint64_t(r) ^ std::uint64_t(r >> 64);
}

}  // namespace

std::size_t RuleScorer::hashOf(const RowTexts& texts) {
    std::uint64_t h = 0x243f6a8885a308d3u;
    for (const auto& field : texts) {
        if (!field) {
            h = mix(h ^ 0x13198a2e03707344u, 0x9e3779b97f4a7c15u);
            continue;
        }
        const char* p = field->data();
        std::size_t n = field->size();
        h = mix(h ^ n, 0xbf58476d1ce4e5b9u);
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t v = 0;
            std::memcpy(&v, p, 8);
            h = mix(h ^ v, 0x94d049bb133111ebu);
        }
        std::uint64_t v = 0;
        std::memcpy(&v, p, n);
        h = mix(h ^ v, 0x9e3779b97f4a7c15u);
    }
    return std::size_t(h);
}

bool RuleScorer::same(std::uint32_t index, const RowTexts& texts) const {
    std::size_t at = textStarts_[index];
    for (const auto& field : texts) {
        std::uint32_t length = 0;
        std::memcpy(&length, texts_.data() + at, sizeof length);
        at += sizeof length;
        if (!field) {
            if (length != none)
                return false;
            continue;
        }
        if (length != field->size() || std::memcmp(texts_.data() + at, field->data(), length) != 0)
            return false;
        at += length;
    }
    return true;
}

const RuleScorer::Entry* RuleScorer::find(const RowTexts& texts, std::size_t hash) const {
    if (table_.empty())
        return nullptr;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Kept& slot = table_[i];
        if (slot.entry == none)
            return nullptr;
        if (slot.hash == hash && same(slot.entry, texts))
            return &entries_[slot.entry];
    }
}

const RuleScorer::Entry& RuleScorer::remember(const RowTexts& texts, std::size_t hash, Entry entry) {
    // At most half full, so that a probe ends soon.
    if ((entries_.size() + 1) * 2 > table_.size()) {
        std::vector<Kept> bigger(std::max<std::size_t>(1024, table_.size() * 2), Kept{0, none});
        const std::size_t mask = bigger.size() - 1;
        for (const Kept& slot : table_) {
            if (slot.entry == none)
                continue;
            std::size_t i = slot.hash & mask;
            while (bigger[i].entry != none)
                i = (i + 1) & mask;
            bigger[i] = slot;
        }
        table_ = std::move(bigger);
    }
    const auto index = std::uint32_t(entries_.size());
    entries_.push_back(std::move(entry));
    textStarts_.push_back(std::uint32_t(texts_.size()));
    for (const auto& field : texts) {
        const std::uint32_t length = field ? std::uint32_t(field->size()) : none;
        texts_.append(reinterpret_cast<const char*>(&length), sizeof length);
        if (field)
            texts_.append(field->data(), field->size());
    }
    const std::size_t mask = table_.size() - 1;
    std::size_t i = hash & mask;
    while (table_[i].entry != none)
        i = (i + 1) & mask;
    table_[i] = Kept{hash, index};
    return entries_.back();
}
