#pragma once
#include "classification/Rule.h"
#include "storage/Activity.h"
#include "storage/Category.h"

#include <QHash>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

// What the rules say of an activity before its assignment row is read: the
// category (its best category rule's, else the browsing category for a
// browser) and the best project rule. Each distinct set of texts is scored
// once per scorer, across every day a read covers; rules that look at the time
// keep their candidates per set of texts and are checked per activity. Holds
// pointers into the lists it was made with, which must outlive it. One thread.
class RuleScorer {
public:
    RuleScorer(const std::vector<Category>& categories, const std::vector<Rule>& rules);

    struct Verdict {
        const Category* category = nullptr;
        const Rule* projectRule = nullptr;
    };

    struct Candidate {
        const Rule* rule = nullptr;
        std::int64_t score = 0;  // the texts' part
    };
    // What one set of texts gives.
    struct Entry {
        Verdict fixed;                       // without timed rules
        std::vector<Candidate> candidates;   // with timed rules: every rule the texts match
        const Category* fallback = nullptr;  // the category without a category rule
        bool noCategory = false;             // private time has none
    };

    // The verdict for a non-idle activity.
    Verdict verdict(const Activity& activity);
    // The texts of a row as SQLite holds them (none for NULL): kind,
    // application name, bundle identifier, title, domain, path and url.
    using RowTexts = std::array<std::optional<std::string_view>, 7>;
    // The same for a row read straight from the database, in two steps: the
    // entry of its texts (`decode` makes the activity, only when the texts are
    // new), then the verdict at the start of the piece of it that is
    // classified. The texts are looked up where SQLite holds them, without a
    // copy. Entries stay valid until trim().
    template <class Decode>
    const Entry& entry(const RowTexts& texts, Decode&& decode) {
        const std::size_t hash = hashOf(texts);
        if (const Entry* found = find(texts, hash))
            return *found;
        return remember(texts, hash, entry(decode()));
    }
    Verdict pick(const Entry& entry, double start) const;
    // Forgets the rows' entries when there are too many (a history of unique titles).
    void trim();

    // The category with this id in the scorer's list; null for none.
    const Category* category(std::optional<std::int64_t> id) const;

    // A memo larger than this starts again (a history of unique titles).
    static constexpr std::size_t memoBound = 200000;


private:
    Entry entry(const Activity& activity);

    // Rules on the application or the site without extra conditions look at
    // that field only: what they give a value of it is kept, so a new set of
    // texts scores them only for an application or a site not seen before.
    struct FieldRules {
        std::vector<const Rule*> rules;
        QHash<QString, std::vector<Candidate>> seen;
    };

    const std::vector<Category>& categories_;
    const std::vector<Rule>& rules_;
    std::array<FieldRules, 5> fields_;  // by Rule::Field
    std::vector<const Rule*> general_;  // the other rules, scored for each new set of texts
    bool timed_ = false;
    const Category* navigation_ = nullptr;
    QHash<QString, Entry> activities_;
    // Rows' entries: an open-addressing table of their texts' hashes, the
    // texts themselves kept in one buffer to tell equal hashes apart.
    struct Kept {
        std::size_t hash = 0;
        std::uint32_t entry = 0;
    };
    static std::size_t hashOf(const RowTexts& texts);
    const Entry* find(const RowTexts& texts, std::size_t hash) const;
    const Entry& remember(const RowTexts& texts, std::size_t hash, Entry entry);
    bool same(std::uint32_t index, const RowTexts& texts) const;
    std::vector<Kept> table_;                 // empty slots have entry ~0
    std::deque<Entry> entries_;               // stable: rows hold pointers to them
    std::vector<std::uint32_t> textStarts_;   // where each entry's texts begin in texts_
    std::string texts_;                       // each field: its length (~0 for none), its bytes
};
