#include "selfcheck/DemoData.h"

#include "classification/Catalog.h"
#include "platform/Clock.h"
#include "storage/BillingStore.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QHash>
#include <array>

namespace PreviewRenderer {

namespace {

const QHash<QString, QString>& demoEnglish() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("Refonte du site"), QStringLiteral("Website redesign")},
        {QStringLiteral("Maquettes appli"), QStringLiteral("App mockups")},
        {QStringLiteral("Prospection"), QStringLiteral("Prospecting")},
        {QStringLiteral("Réunions"), QStringLiteral("Meetings")},
        {QStringLiteral("Rédaction"), QStringLiteral("Writing")},
        {QStringLiteral("Administratif"), QStringLiteral("Admin")},
        {QStringLiteral("Divertissement"), QStringLiteral("Entertainment")},
        {QStringLiteral("Réseaux sociaux"), QStringLiteral("Social media")},
        {QStringLiteral("Karvel — Refonte — HomeView.txt"), QStringLiteral("Karvel — Redesign — HomeView.txt")},
        {QStringLiteral("Karvel — Refonte — Router.txt"), QStringLiteral("Karvel — Redesign — Router.txt")},
        {QStringLiteral("Re: devis maintenance"), QStringLiteral("Re: maintenance quote")},
        {QStringLiteral("Maquettes appli — Studio Brume"), QStringLiteral("App mockups — Studio Brume")},
        {QStringLiteral("Point hebdo Karvel"), QStringLiteral("Karvel weekly sync")},
        {QStringLiteral("Idées prospection"), QStringLiteral("Prospecting ideas")},
        {QStringLiteral("Urssaf"), QStringLiteral("Tax portal")},
    };
    return table;
}

struct Piece {
    const char* app;
    const char* bundle;  // empty: no bundle identifier
    const char* title;   // nullptr: no title
    QString (*domain)();  // nullptr: no domain
    int minutes;
};

const std::array<Piece, 12>& pieces() {
    static const std::array<Piece, 12> table = {{
        {"Xcode", "com.apple.dt.Xcode", "Karvel — Refonte — HomeView.txt", nullptr, 52},
        {"Arc", "company.thebrowser.Browser", "Pull request #42 · karvel/site", &codeHostingDomain, 14},
        {"Mail", "com.apple.mail", "Re: devis maintenance", nullptr, 9},
        {"Inactif", "", nullptr, nullptr, 26},
        {"Figma", "com.figma.Desktop", "Maquettes appli — Studio Brume", nullptr, 41},
        {"Slack", "com.tinyspeck.slackmacgap", "Studio Brume", nullptr, 6},
        {"Arc", "company.thebrowser.Browser", "YouTube", &videoDomain, 11},
        {"Xcode", "com.apple.dt.Xcode", "Karvel — Refonte — Router.txt", nullptr, 63},
        {"Microsoft Teams", "com.microsoft.teams2", "Point hebdo Karvel", nullptr, 30},
        {"Notes", "com.apple.Notes", "Idées prospection", nullptr, 18},
        {"Safari", "com.apple.Safari", "Urssaf", &adminPortalDomain, 12},
        {"Figma", "com.figma.Desktop", "Maquettes appli — Studio Brume", nullptr, 47},
    }};
    return table;
}

}

QString translated(const QString& french) {
    if (!L10n::isEnglish())
        return french;
    return demoEnglish().value(french, french);
}

// A default category by the program's own English name where the demo has none of its own.
QString categoryName(const QString& key) {
    if (!L10n::isEnglish())
        return key;
    return demoEnglish().value(key, Catalog::translatedName(key));
}

QString codeHostingDomain() { return Catalog::codeHostingDomain(); }
QString videoDomain() { return Catalog::videoDomain(); }
QString adminPortalDomain() { return QStringLiteral("urssaf.fr"); }

std::vector<Activity> sampleHistory() { return sampleHistory(Clock::shared().now(), Format::calendar()); }

std::vector<Activity> sampleHistory(double now, const ProgramCalendar& calendar) {
    std::vector<Activity> history;
    const double today = calendar.startOfDay(now);
    std::int64_t nextID = 1;
    for (int d = 13; d >= 0; --d) {
        const double day = calendar.addDays(today, -d);
        const bool weekend = calendar.isWeekend(day);
        if (weekend && d % 3 != 0)
            continue;
        const QDate date = calendar.day(day);
        // A local hour that does not exist moves forward to the next one.
        double cursor = calendar.date(date.year(), date.month(), date.day(), 9, (d % 5) * 7 + 2);
        const int n = weekend ? 3 : (d == 0 ? 8 : d % 4 + 9);
        for (int k = 0; k < n; ++k) {
            const Piece& row = pieces()[(d + k) % 12];
            int minutes = row.minutes + (7 * d + 3 * k) % 13 - 4;
            if (minutes <= 3)
                minutes = 3;
            Activity a;
            a.id = nextID + k;
            a.start = cursor;
            a.end = cursor + minutes * 60 + 17;
            const QString bundle = QString::fromUtf8(row.bundle);
            if (!bundle.isEmpty())
                a.bundleID = bundle;
            a.appName = QString::fromUtf8(row.app);
            if (row.title)
                a.title = translated(QString::fromUtf8(row.title));
            if (row.domain)
                a.domain = row.domain();
            a.kind = a.appName == QLatin1String("Inactif") ? Activity::Kind::idle : Activity::Kind::app;
            history.push_back(a);
            cursor = a.end + (k == 3 ? 3600 : 30);
        }
        nextID += n;
    }
    return history;
}

std::vector<Activity> sampleDay() {
    const ProgramCalendar calendar = Format::calendar();
    const double now = Clock::shared().now();
    std::vector<Activity> day;
    for (const Activity& a : sampleHistory(now, calendar))
        if (calendar.isSameDay(a.start, now))
            day.push_back(a);
    return day;
}

const std::vector<Category>& demoCategories() {
    // One list per language: a process may draw in French, then in English.
    const auto make = [] {
        std::vector<Category> categories;
        std::int64_t id = 1;
        for (const Catalog::DefaultCategory& c : Catalog::defaultCategories())
            categories.push_back(Category{id++, categoryName(c.key), c.color, c.symbol, c.isDistraction});
        return categories;
    };
    if (L10n::isEnglish()) {
        static const std::vector<Category> english = make();
        return english;
    }
    static const std::vector<Category> french = make();
    return french;
}

const std::vector<Rule>& demoRules() {
    static const std::vector<Rule> list = [] {
        std::vector<Rule> rules;
        std::int64_t id = 1;
        for (const Catalog::DefaultRule& d : Catalog::defaultRules()) {
            Rule r;
            r.id = id++;
            r.field = d.field;
            r.pattern = d.pattern;
            const QString name = categoryName(d.categoryKey);
            for (const Category& c : demoCategories())
                if (c.name == name) {
                    r.categoryID = c.id;
                    break;
                }
            rules.push_back(r);
        }
        const auto projectRule = [&](std::int64_t ruleID, Rule::Field field, const QString& pattern,
                                     std::int64_t project) {
            Rule r;
            r.id = ruleID;
            r.field = field;
            r.pattern = pattern;
            r.projectID = project;
            rules.push_back(r);
        };
        projectRule(900, Rule::Field::title, QStringLiteral("karvel"), 1);
        projectRule(901, Rule::Field::domain, Catalog::designToolDomain(), 3);
        projectRule(902, Rule::Field::app, QStringLiteral("com.figma.desktop"), 3);
        return rules;
    }();
    return list;
}

std::vector<Client> demoClients() {
    return {Client{1, QStringLiteral("Atelier Karvel"), QStringLiteral("vospel")},
            Client{2, QStringLiteral("Studio Brume"), QStringLiteral("teal")}};
}

std::vector<Project> demoProjects() {
    using R = Project::Rounding;
    const auto make = [](std::int64_t id, std::optional<std::int64_t> client, const QString& name, const char* color,
                         bool billable, Project::RateKind kind, std::int64_t rate, R rounding,
                         std::optional<std::int64_t> budget) {
        Project p;
        p.id = id;
        p.clientID = client;
        p.name = name;
        p.color = QString::fromLatin1(color);
        p.billable = billable;
        p.rateKind = kind;
        p.rateCents = rate;
        p.dayHours = 7;
        p.rounding = rounding;
        p.budgetMinutes = budget;
        return p;
    };
    return {make(1, 1, translated(QStringLiteral("Refonte du site")), "vospel", true, Project::RateKind::day, 55000,
                 R::halfDay, std::nullopt),
            make(2, 1, QStringLiteral("Maintenance"), "peach", true, Project::RateKind::hour, 7000, R::quarterHour, 1200),
            make(3, 2, translated(QStringLiteral("Maquettes appli")), "teal", true, Project::RateKind::hour, 6500,
                 R::none, std::nullopt),
            make(4, std::nullopt, translated(QStringLiteral("Prospection")), "lavender", false, Project::RateKind::day,
                 0, R::none, std::nullopt)};
}

BillingMarks demoBillingMarks(const std::vector<Activity>& activities, double now, const ProgramCalendar& calendar) {
    const double limit9 = calendar.addDays(now, -9);
    const double limit12 = calendar.addDays(now, -12);
    BillingMarks marks;
    for (const Activity& a : activities)
        if (a.start < limit9)
            marks[a.id] = BillingMark{a.start < limit12 ? BillingStatus::paid : BillingStatus::billed, demoInvoice};
    return marks;
}

std::unique_ptr<BillingStore> demoBilling(const std::vector<Activity>& activities) {
    auto store = std::make_unique<BillingStore>(nullptr);
    const BillingMarks marks = demoBillingMarks(activities, Clock::shared().now(), Format::calendar());
    for (BillingStatus status : {BillingStatus::billed, BillingStatus::paid}) {
        std::vector<std::int64_t> ids;
        for (const auto& [id, mark] : marks)
            if (mark.status == status)
                ids.push_back(id);
        if (!ids.empty())
            store->mark(ids, status, demoInvoice);
    }
    return store;
}

}
