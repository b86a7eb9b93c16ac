#include "projects/ProjectEditing.h"

#include "classification/Catalog.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "storage/TypedNumber.h"

#include <QCoreApplication>
#include <cmath>

namespace ProjectEditing {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ProjectEditing", text); }

QString noDatabase() { return QCoreApplication::translate("Catalog", "Base de données indisponible."); }

// 2^63: the first double past the signed 64-bit range.
constexpr double int64Limit = 9223372036854775808.0;

std::optional<std::int64_t> toInt64(double rounded) {
    if (!std::isfinite(rounded) || rounded >= int64Limit || rounded < -int64Limit)
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

QString tooLarge() { return tr("Valeur trop grande pour être enregistrée."); }

// The typed number, or why it cannot be one.
Reading<double> typed(const QString& text, double whenEmpty) {
    const TypedNumber::Reading r = TypedNumber::read(text);
    if (r.kind == TypedNumber::Reading::Kind::empty)
        return {whenEmpty};
    return {r.value, TypedNumber::refusal(r.kind)};
}

}

bool canSave(const QString& name) { return !Rule::trimSpaces(name).isEmpty(); }

QString clientTitle(const Client& client) {
    return client.id != 0 ? tr("Modifier le client") : tr("Nouveau client");
}

QString projectTitle(const Project& project) {
    return project.id != 0 ? tr("Modifier le projet") : tr("Nouveau projet");
}

QString showNumber(double value, int decimals, const QLocale& locale) {
    QString text = locale.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

Reading<std::int64_t> readRate(const QString& text) {
    const Reading<double> amount = typed(text, 0);
    if (amount.refused())
        return {0, amount.refusal};
    const std::optional<std::int64_t> cents = toInt64(std::round(amount.value * 100));
    if (!cents)
        return {0, tooLarge()};
    // Reports would price such a project as having no rate at all.
    if (*cents < 0)
        return {0, tr("Un tarif ne peut pas être négatif.")};
    return {*cents};
}

Reading<std::optional<std::int64_t>> readBudget(const QString& text) {
    const Reading<double> hours = typed(text, 0);
    if (hours.refused())
        return {std::nullopt, hours.refusal};
    if (hours.value <= 0)
        return {std::nullopt};
    const std::optional<std::int64_t> minutes = toInt64(std::round(hours.value * 60));
    if (!minutes)
        return {std::nullopt, tooLarge()};
    return {minutes};
}

Reading<double> readDayHours(const QString& text) {
    const Reading<double> hours = typed(text, Project().dayHours);
    if (hours.refused())
        return hours;
    if (!std::isfinite(hours.value))
        return {0, tooLarge()};
    // Day rates and day roundings divide by it.
    if (hours.value <= 0)
        return {0, tr("Une journée doit durer plus de 0 heure.")};
    return hours;
}

// An amount keeps both its cent digits: "650,50", never "650,5".
QString showRate(std::int64_t cents, const QLocale& locale) { return locale.toString(double(cents) / 100, 'f', 2); }

QString showBudget(std::optional<std::int64_t> minutes, const QLocale& locale) {
    return minutes ? showNumber(double(*minutes) / 60, 1, locale) : QString();
}

QString showDayHours(double hours, const QLocale& locale) { return showNumber(hours, 1, locale); }

QString rateSuffix(Project::RateKind kind) {
    return (kind == Project::RateKind::day ? tr("%1 HT / jour") : tr("%1 HT / heure")).arg(Format::currencySymbol());
}

std::vector<Rule> existingRules(const std::vector<Rule>& catalogRules, std::int64_t projectID) {
    std::vector<Rule> out;
    if (projectID == 0)
        return out;
    for (const Rule& r : catalogRules)
        if (r.projectID == projectID)
            out.push_back(r);
    return out;
}

std::vector<Rule> QuickRulesDraft::current(const std::vector<Rule>& existing) const {
    return rules_ ? *rules_ : existing;
}

void QuickRulesDraft::write(std::vector<Rule> rules, const std::vector<Rule>& existing) {
    if (!rules_) {
        baseIDs_.clear();
        for (const Rule& r : existing)
            baseIDs_.insert(r.id);
    }
    rules_ = std::move(rules);
}

QuickRulesDraft::Plan QuickRulesDraft::plan(const std::vector<Rule>& existingNow, std::int64_t projectID) const {
    Plan plan;
    if (!rules_)
        return plan;
    std::set<std::int64_t> keep;
    for (const Rule& r : *rules_)
        keep.insert(r.id);
    for (const Rule& r : existingNow)
        if (baseIDs_.count(r.id) && !keep.count(r.id))
            plan.removals.push_back(r);
    for (Rule r : *rules_)
        if (r.id == 0) {
            r.projectID = projectID;
            plan.insertions.push_back(std::move(r));
        }
    return plan;
}

std::optional<QString> saveProject(ProjectStore& projects, Catalog& catalog, const Project& edited,
                                   const QuickRulesDraft& draft, std::int64_t* savedID) {
    // A copy: the caller's record may live in a list the writes reload.
    const Project project = edited;
    Database* db = catalog.database();
    if (!db)
        return noDatabase();
    std::int64_t id = 0;
    try {
        db->transaction([&] {
            id = projects.save(project);
            if (id == 0)
                throw DatabaseError(projects.lastWriteError().value_or(noDatabase()));
            const QuickRulesDraft::Plan plan = draft.plan(existingRules(catalog.rules(), id), id);
            for (const Rule& r : plan.removals)
                if (const auto error = catalog.remove(r))
                    throw DatabaseError(*error);
            for (const Rule& r : plan.insertions)
                if (const auto error = catalog.save(r))
                    throw DatabaseError(*error);
        });
    } catch (const DatabaseError& e) {
        // The lists were read inside the transaction: read what really stayed.
        projects.reload();
        catalog.reload();
        return e.description();
    }
    if (savedID)
        *savedID = id;
    return std::nullopt;
}

namespace {
std::optional<QString> outcome(bool done, const ProjectStore& projects) {
    if (done)
        return std::nullopt;
    return projects.lastWriteError().value_or(noDatabase());
}
}

std::optional<QString> removeProject(ProjectStore& projects, const Project& project) {
    return outcome(projects.remove(project), projects);
}

std::optional<QString> saveClient(ProjectStore& projects, const Client& client) {
    return outcome(projects.save(client), projects);
}

std::optional<QString> removeClient(ProjectStore& projects, const Client& client) {
    return outcome(projects.remove(client), projects);
}

}
