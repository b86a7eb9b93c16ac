#include "settings/RuleEditing.h"

#include "classification/Catalog.h"
#include "settings/Preferences.h"
#include "settings/AppNames.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QTime>
#include <algorithm>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("RuleEditing", text); }

}

namespace RuleEditing {

Rule newRule() {
    Rule rule;
    rule.field = Rule::Field::domain;
    return rule;
}

Rule newProjectRule(std::int64_t projectID) {
    Rule rule;
    rule.field = Rule::Field::title;
    rule.projectID = projectID;
    return rule;
}

QString title(const Rule& rule) { return rule.id == 0 ? tr("Nouvelle règle") : tr("Modifier la règle"); }

bool canSave(const Rule& rule) {
    // The same trimming as saving applies, so what passes here is never stored empty.
    if (Rule::trimSpaces(rule.pattern).isEmpty())
        return false;
    if (!rule.categoryID && !rule.projectID)
        return false;
    return !rule.regexProblem();
}

QString placeholder(Rule::Field field, std::optional<Rule::Operator> op) {
    if (op == Rule::Operator::regex)
        return tr("Ex. ^devis-\\d+");
    switch (field) {
    case Rule::Field::app: return tr("org.gnome.Builder ou Builder");
    case Rule::Field::domain: return tr("%1 (sous-domaines inclus)").arg(Catalog::codeHostingDomain());
    case Rule::Field::title: return tr("Ex. Karvel");
    case Rule::Field::path: return tr("/home/moi/Clients/Karvel/");
    case Rule::Field::url: return tr("Ex. %1/karvel").arg(Catalog::codeHostingDomain());
    }
    return {};
}

bool fieldUnreadHere(Rule::Field field) { return field == Rule::Field::domain || field == Rule::Field::url; }

QStringList appChoices(const QStringList& runningIdentifiers, const QString& pattern,
                       const std::function<QString(const QString&)>& appName) {
    QStringList choices;
    for (const QString& id : runningIdentifiers)
        if (!id.isEmpty())
            choices.append(id.toLower());
    if (!pattern.isEmpty() && !choices.contains(pattern))
        choices.append(pattern);
    choices.removeDuplicates();
    return sortedByName(choices, appName);
}

std::vector<Project> offeredProjects(const std::vector<Project>& projects) {
    std::vector<Project> offered;
    for (const Project& p : projects)
        if (!p.archived)
            offered.push_back(p);
    return offered;
}

const QList<int>& times() {
    static const QList<int> list = [] {
        QList<int> minutes;
        for (int m = 0; m <= 1440; m += 30)
            minutes.append(m);
        return minutes;
    }();
    return list;
}

QString timeLabel(int minutes) {
    if (!L10n::isEnglish()) {
        if (minutes == 1440)
            return QStringLiteral("24 h");
        return QStringLiteral("%1 h %2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    const QTime time(minutes / 60 % 24, minutes % 60);
    return Format::english().toString(time, QLocale::ShortFormat);
}

QList<QPair<int, QString>> days() {
    QList<QPair<int, QString>> list;
    const QLocale locale = Format::locale();
    for (int weekday : Preferences::weekdaysShown())
        list.append({weekday, Preferences::weekdayLetter(weekday, locale)});
    return list;
}

std::set<int> toggled(std::set<int> weekdays, int weekday) {
    if (!weekdays.erase(weekday))
        weekdays.insert(weekday);
    return weekdays;
}

Rule::Condition newCondition() { return {Rule::Field::title, Rule::Operator::contains, QString()}; }

}

namespace RulePreview {

std::pair<double, double> span(double now) { return {Format::calendar().addDays(now, -30), now}; }

Outcome evaluate(const Rule& typed, const std::vector<Classified>& items) {
    if (const std::optional<QString> problem = typed.regexProblem())
        return {Outcome::Kind::regexProblem, *problem, 0, 0};
    if (Rule::trimSpaces(typed.pattern).isEmpty())
        return {Outcome::Kind::needPattern,
                QCoreApplication::translate("RulePreview", "Saisissez un motif pour voir ce que la règle classerait."), 0,
                0};
    const Rule rule = typed.normalized();
    double seconds = 0;
    int count = 0;
    for (const Classified& item : items) {
        if (item.activity.kind == Activity::Kind::idle)
            continue;
        if (!rule.specificity(item.activity))
            continue;
        seconds += item.activity.seconds();
        ++count;
    }
    return {Outcome::Kind::result, sentence(seconds, count), seconds, count};
}

QString sentence(double seconds, int count) {
    const QString duration = Format::duration(seconds);
    const char* text = count >= 2 ? QT_TRANSLATE_NOOP("RulePreview", "Cette règle classe %1 sur les 30 derniers jours (%2 activités).")
                                  : QT_TRANSLATE_NOOP("RulePreview", "Cette règle classe %1 sur les 30 derniers jours (%2 activité).");
    return QCoreApplication::translate("RulePreview", text).arg(duration).arg(count);
}

}
