#include "projects/QuickRules.h"

#include "classification/KnownBrowsers.h"
#include "platform/AppLocator.h"

#include <QCoreApplication>
#include <algorithm>

namespace QuickRules {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("QuickRules", text); }
}

std::vector<Offer> offers() {
    return {{Rule::Field::app, tr("Appli")},
            {Rule::Field::domain, tr("Site")},
            {Rule::Field::title, tr("Mot du titre")},
            {Rule::Field::path, tr("Dossier")}};
}

QString placeholder(Rule::Field field) {
    switch (field) {
    case Rule::Field::domain:
        return tr("ex. atelier-karvel.fr");
    case Rule::Field::title:
        return tr("ex. Karvel");
    default:
        return {};
    }
}

QString normalize(Rule::Field field, const QString& input) {
    QString v = Rule::trimSpaces(input).toLower();
    if (field == Rule::Field::path && !v.endsWith(QLatin1Char('/')))
        v += QLatin1Char('/');
    if (field == Rule::Field::domain) {
        const QString address = v.contains(QLatin1String("://")) ? v : QStringLiteral("https://") + v;
        if (const std::optional<QString> host = BrowserInspector::host(address))
            v = *host;
    }
    return v;
}

bool add(std::vector<Rule>& rules, Rule::Field field, const QString& input) {
    const QString pattern = normalize(field, input);
    if (pattern.isEmpty())
        return false;
    if (std::any_of(rules.begin(), rules.end(),
                    [&](const Rule& r) { return r.field == field && r.pattern == pattern; }))
        return false;
    Rule rule;
    rule.field = field;
    rule.pattern = pattern;
    rules.push_back(std::move(rule));
    return true;
}

void removeAt(std::vector<Rule>& rules, std::size_t index) {
    if (index < rules.size())
        rules.erase(rules.begin() + std::ptrdiff_t(index));
}

bool isSimple(const Rule& rule) {
    return !rule.op && rule.conditions.empty() && !rule.startMinute && rule.weekdays.empty();
}

QString chipSymbol(const Rule& rule) {
    if (!isSimple(rule))
        return QStringLiteral("slider.horizontal.3");
    switch (rule.field) {
    case Rule::Field::app:
        return QStringLiteral("app");
    case Rule::Field::domain:
        return QStringLiteral("globe");
    case Rule::Field::title:
        return QStringLiteral("text.quote");
    case Rule::Field::path:
        return QStringLiteral("folder");
    case Rule::Field::url:
        return QStringLiteral("link");
    }
    return QStringLiteral("slider.horizontal.3");
}

QString chipLabel(const Rule& rule, const QString& language, AppLocator* apps) {
    switch (rule.field) {
    case Rule::Field::app: {
        const std::optional<QString> name = apps ? apps->displayName(rule.pattern) : std::nullopt;
        if (!name || name->isEmpty())
            return rule.pattern;
        return QString(*name).remove(QLatin1String(".app"));
    }
    case Rule::Field::title:
        if (language == QLatin1String("fr"))
            return QStringLiteral("« ") + rule.pattern + QStringLiteral(" »");
        return QStringLiteral("\u201c") + rule.pattern + QStringLiteral("\u201d");
    case Rule::Field::path: {
        QString path = rule.pattern;
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString last = slash >= 0 && path.size() > 1 ? path.mid(slash + 1) : path;
        return QStringLiteral("\U0001F4C1 ") + last;
    }
    case Rule::Field::domain:
    case Rule::Field::url:
        return rule.pattern;
    }
    return rule.pattern;
}

}
