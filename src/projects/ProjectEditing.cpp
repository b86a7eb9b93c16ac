#include "projects/ProjectEditing.h"

#include "classification/Catalog.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "storage/TypedNumber.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>
#include <functional>

namespace ProjectEditing {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ProjectEditing", text); }

QString noDatabase() { return QCoreApplication::translate("Catalog", "Base de données indisponible."); }

// A double keeps 15 significant digits: below 10^15 cents (or hundredths of
// an hour), the value times 100 rounds back to exactly what was typed.
constexpr double exactLimit = 1e15;

QString tooLarge() { return tr("Valeur trop grande pour être enregistrée."); }

// The typed number in the field's locale: nothing when the field is empty.
std::optional<TypedNumber::Reading> typed(const QString& text, const QLocale& locale, QString* refusal) {
    const TypedNumber::Reading r = TypedNumber::read(text, locale);
    if (r.kind == TypedNumber::Reading::Kind::empty)
        return std::nullopt;
    *refusal = TypedNumber::refusal(r.kind);
    return r;
}

// The values the field would take on either side of one it cannot keep, shown
// as the field shows them; `none` (0) is not one of them.
QStringList around(double units, const std::function<QString(std::int64_t)>& show) {
    QStringList out;
    for (const double side : {std::floor(units), std::ceil(units)})
        if (side >= 1 && !out.contains(show(std::int64_t(side))))
            out.append(show(std::int64_t(side)));
    return out;
}

QString fillIn(const QString& one, const QString& two, const QStringList& values) {
    return values.size() > 1 ? two.arg(values[0], values[1]) : one.arg(values.value(0));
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

Reading<std::int64_t> readRate(const QString& text, const QLocale& locale) {
    QString refusal;
    const std::optional<TypedNumber::Reading> amount = typed(text, locale, &refusal);
    if (!amount)
        return {0};
    if (!refusal.isEmpty())
        return {0, refusal};
    // Reports would price such a project as having no rate at all.
    if (amount->value < 0)
        return {0, tr("Un tarif ne peut pas être négatif.")};
    if (!(amount->value * 100 < exactLimit))
        return {0, tooLarge()};
    // Rounded, "0,125" would be another rate and "0,001" none at all.
    if (amount->decimals > 2)
        return {0, fillIn(tr("Un tarif se compte au centime près\u202F: écrivez %1."),
                          tr("Un tarif se compte au centime près\u202F: écrivez %1 ou %2."),
                          around(amount->value * 100, [&](std::int64_t cents) { return showRate(cents, locale); }))};
    return {std::llround(amount->value * 100)};
}

Reading<std::optional<std::int64_t>> readBudget(const QString& text, const QLocale& locale) {
    QString refusal;
    const std::optional<TypedNumber::Reading> hours = typed(text, locale, &refusal);
    if (!hours)
        return {std::nullopt};
    if (!refusal.isEmpty())
        return {std::nullopt, refusal};
    if (hours->value < 0)
        return {std::nullopt, tr("Un budget ne peut pas être négatif.")};
    if (!(hours->value * 100 < exactLimit))
        return {std::nullopt, tooLarge()};
    // Minutes are stored and the field shows hundredths of an hour: the budget
    // is taken when the field shows its nearest minute as it was typed.
    const std::int64_t minutes = std::llround(hours->value * 60);
    const std::int64_t shownHundredths = (10 * minutes + 3) / 6;  // 100 m / 60 to the nearest, never a half
    if (hours->decimals > 2 || shownHundredths != std::llround(hours->value * 100))
        return {std::nullopt,
                fillIn(tr("Un budget se compte à la minute près\u202F: écrivez %1."),
                       tr("Un budget se compte à la minute près\u202F: écrivez %1 ou %2."),
                       around(hours->value * 60, [&](std::int64_t m) { return showBudget(m, locale); }))};
    // An emptied field is the way to have none.
    if (minutes == 0)
        return {std::nullopt, tr("Un budget doit dépasser 0 heure\u202F: videz le champ pour n'en fixer aucun.")};
    return {minutes};
}

Reading<double> readDayHours(const QString& text, const QLocale& locale) {
    QString refusal;
    const std::optional<TypedNumber::Reading> hours = typed(text, locale, &refusal);
    if (!hours)
        return {Project().dayHours};
    if (!refusal.isEmpty())
        return {0, refusal};
    if (!std::isfinite(hours->value))
        return {0, tooLarge()};
    // Day rates and day roundings divide by it.
    if (hours->value <= 0)
        return {0, tr("Une journée doit durer plus de 0 heure.")};
    return {hours->value};
}

// An amount keeps both its cent digits: "650,50", never "650,5".
QString showRate(std::int64_t cents, const QLocale& locale) { return locale.toString(double(cents) / 100, 'f', 2); }

QString showBudget(std::optional<std::int64_t> minutes, const QLocale& locale) {
    return minutes ? showNumber(double(*minutes) / 60, 2, locale) : QString();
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
