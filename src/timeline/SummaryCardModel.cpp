#include "timeline/SummaryCardModel.h"

#include "classification/Catalog.h"
#include "classification/Rule.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>


SummaryCardModel::SummaryCardModel(Catalog& catalog, QObject* parent) : QObject(parent), catalog_(catalog) {
    connect(&summarizer_, &DaySummarizer::workingChanged, this, &SummaryCardModel::changed);
}

SummaryCardModel::State SummaryCardModel::state() const {
    if (summarizer_.working())
        return State::working;
    return summaries_.empty() ? State::empty : State::proposed;
}

bool SummaryCardModel::allApplied() const {
    return std::all_of(summaries_.begin(), summaries_.end(),
                       [&](const ProjectSummary& s) { return applied_.contains(s.id()); });
}

QString SummaryCardModel::headerTitle() const {
    if (summarizer_.working())
        return QCoreApplication::translate("Timeline", "Rédaction…");
    return summaries_.empty() ? QCoreApplication::translate("Timeline", "Proposer un résumé") : QCoreApplication::translate("Timeline", "Recommencer");
}

bool SummaryCardModel::canApply(const QString& text) { return !Rule::trimSpaces(text).isEmpty(); }

void SummaryCardModel::propose() {
    if (summarizer_.working())
        return;
    applied_.clear();
    written_.clear();
    copied_ = false;
    const std::uint64_t generation = ++generation_;
    QPointer<SummaryCardModel> self(this);
    summarizer_.summarize(items_, [self, generation](std::vector<ProjectSummary> summaries) {
        if (!self || generation != self->generation_)
            return;
        self->summaries_ = std::move(summaries);
        ++self->proposal_;
        Q_EMIT self->changed();
    });
    Q_EMIT changed();
}

ProjectSummary* SummaryCardModel::find(const QString& id) {
    for (ProjectSummary& s : summaries_)
        if (s.id() == id)
            return &s;
    return nullptr;
}

bool SummaryCardModel::apply(const QString& id) {
    const ProjectSummary* summary = find(id);
    if (!summary)
        return false;
    const std::vector<std::int64_t> previous = written_.value(id);
    const QSet<std::int64_t> before(previous.begin(), previous.end());
    QSet<std::int64_t> noted;
    for (const Classified& item : items_)
        if (item.note)
            noted.insert(item.id());
    std::vector<std::int64_t> targets;
    for (std::int64_t a : summary->activityIDs)
        if (before.contains(a) || !noted.contains(a))
            targets.push_back(a);
    const QString text = summary->text;
    // Only a stored note counts: a refused write leaves the row as it was.
    if (!catalog_.setNote(targets, text)) {
        Q_EMIT changed();
        return false;
    }
    written_.insert(id, targets);
    applied_.insert(id);
    Q_EMIT changed();
    return true;
}

void SummaryCardModel::applyAll() {
    QStringList ids;
    for (const ProjectSummary& s : summaries_)
        ids.append(s.id());
    for (const QString& id : ids)
        apply(id);
}

void SummaryCardModel::edit(const QString& id, const QString& text) {
    ProjectSummary* summary = find(id);
    if (!summary || summary->text == text)
        return;
    summary->text = text;
    applied_.remove(id);
    Q_EMIT changed();
}

QString SummaryCardModel::copy() {
    QStringList lines;
    for (const ProjectSummary& s : summaries_)
        lines.append(QCoreApplication::translate("Timeline", "%1 (%2) : %3").arg(s.projectName, Format::duration(s.seconds), s.text));
    copied_ = true;
    Q_EMIT changed();
    return lines.join(QLatin1Char('\n'));
}
