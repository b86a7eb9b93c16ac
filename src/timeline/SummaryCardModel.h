#pragma once
#include "classification/DaySummarizer.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class Catalog;

// The day-summary card apart from its drawing: the proposal, the rows applied
// since, the notes the card wrote for each row, and the copy.
class SummaryCardModel final : public QObject {
    Q_OBJECT
public:
    enum class State { empty, working, proposed };

    explicit SummaryCardModel(Catalog& catalog, QObject* parent = nullptr);

    // The day's items as the page read them last; the state is kept.
    void setItems(std::vector<Classified> items) { items_ = std::move(items); }

    State state() const;
    bool working() const { return summarizer_.working(); }
    const std::vector<ProjectSummary>& summaries() const { return summaries_; }
    // Moves on each time a proposal replaces the rows.
    std::uint64_t proposal() const { return proposal_; }
    bool applied(const QString& id) const { return applied_.contains(id); }
    bool allApplied() const;
    bool copied() const { return copied_; }
    // The activities whose note this card wrote at the last application of that row.
    std::vector<std::int64_t> written(const QString& id) const { return written_.value(id); }

    // "Rédaction…", "Recommencer" or "Proposer un résumé".
    QString headerTitle() const;
    bool headerProminent() const { return summaries_.empty(); }
    // A row can be applied once its text holds more than spaces and tabs.
    static bool canApply(const QString& text);

    // Asks the summarizer for a new proposal; its answer replaces the rows.
    void propose();
    // Writes the row's text as the note of its activities that carried no note,
    // or whose note this card wrote; true when stored, and only then applied.
    bool apply(const QString& id);
    void applyAll();
    // A typed change of a row's text: the row is no longer applied.
    void edit(const QString& id, const QString& text);
    // The lines "<project> (<duration>) : <text>", one per row; marks the card copied.
    QString copy();

Q_SIGNALS:
    void changed();

private:
    ProjectSummary* find(const QString& id);

    Catalog& catalog_;
    DaySummarizer summarizer_;
    std::vector<Classified> items_;
    std::vector<ProjectSummary> summaries_;
    QSet<QString> applied_;
    QHash<QString, std::vector<std::int64_t>> written_;
    bool copied_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t proposal_ = 0;
};
