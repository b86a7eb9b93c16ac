#pragma once
#include "classification/DayDigest.h"
#include "classification/RuleScorer.h"

#include <QHash>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ActivityStore;
class Row;

// Folds stored days into digests without making their items: a row keeps only
// what the figures need (times, kind, device, id), its texts go to the rules'
// verdict by their raw bytes (each distinct set of texts scored once per
// reader, whatever the day), and its project and category are pointers into the
// lists. The digest is exactly what DayDigest::make gives over the day's items
// as the workspace reads them: merged, clipped, classified, with their marks;
// but its billed time is that of the items starting on the day, each whole, as
// reports bill it. One thread; the lists must outlive the reader.
class DigestReader {
public:
    DigestReader(ActivityStore& store, const std::vector<Category>& categories, const std::vector<Rule>& rules,
                 const std::vector<Project>& projects);

    // The digest of [from, to), labelled with `day`. Throws DatabaseError.
    DayDigest read(double day, double from, double to);
    // Rows its statements stepped through so far: what a read costs, whatever the clock.
    std::uint64_t rowsRead() const { return rowsRead_; }

private:
    struct Row {
        std::int64_t id = 0;
        double start = 0;
        double end = 0;
        Activity::Kind kind = Activity::Kind::app;
        const QString* device = nullptr;
        RuleScorer::Verdict verdict;
    };
    const QString* device(std::string_view bytes);
    // Runs `sql`, whose two parameters bound an id range, over the runs of these ids.
    void forEachOfIds(const QString& sql, std::vector<std::int64_t> ids, const std::function<void(const ::Row&)>& visit);

    ActivityStore& store_;
    RuleScorer scorer_;
    QHash<std::int64_t, const Project*> projects_;
    std::deque<std::pair<std::string, QString>> devices_;  // each device's bytes and text
    std::vector<Row> rows_;
    std::uint64_t rowsRead_ = 0;
};
