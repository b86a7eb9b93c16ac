#pragma once
#include "classification/Insights.h"
#include "storage/Project.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class Workspace;

// What the projects and clients page shows, apart from its widgets.
namespace ProjectsPage {

// One card: a client with its projects still in use, or (no client) the
// projects without a client, last.
struct Card {
    std::optional<Client> client;
    std::vector<Project> projects;
    bool operator==(const Card&) const = default;
};

// Cards in the store's order; archived projects are on none. A project whose
// client no longer exists goes with the projects without client, so it can
// still be opened and given a client.
std::vector<Card> cards(const std::vector<Client>& clients, const std::vector<Project>& projects);

// The records the editors open on for a creation (id 0).
Client newClient();
// From the page header: the first client of the store's order, if any.
Project newProject(const std::vector<Client>& clients);
// From a card: that card's client and colour; without client: none, lavender.
Project newProject(const std::optional<Client>& cardClient);

// The how-it-works card stays until a project exists and the user hid it.
bool showsHowTo(bool hidden, std::size_t projectCount);
bool canHideHowTo(std::size_t projectCount);

// Seconds per project id (0: the time without project).
using Seconds = std::map<std::int64_t, double>;
Seconds byProject(const std::vector<ProjectTotal>& totals);
// The current calendar week, from its first day to now: its whole past days
// from their kept day digests, today read afresh.
double weekStart(double now);
Seconds weekSeconds(Workspace& workspace, double now);

struct Usage {
    Seconds week;
    Seconds total;
    bool updating = false;  // the totals are being recomputed
    double weekOf(std::int64_t project) const;
    std::optional<double> totalOf(std::int64_t project) const;
};

// "%n projet" for 0 and 1, "%n projets" from 2 on.
QString projectCount(std::size_t count);

// A project's billing pills: text and palette colour name.
struct PillText {
    QString text;
    QString color;
    bool operator==(const PillText&) const = default;
};
std::vector<PillText> pills(const Project& project);

// The budget figure of a row: the all-time seconds against the budget.
struct Gauge {
    double used = 0;
    double budget = 0;
    bool updating = false;  // `used` is the last figure while a new one is computed
    static Gauge of(const Project& project, std::optional<double> used, bool updating = false);
    bool withinBudget() const { return used <= budget; }
    double fraction() const;
    // used / max(1, budget) in percent, halves away from zero.
    long long percent() const;
    QString figure() const;
    QString tooltip() const;
    bool operator==(const Gauge&) const = default;
};

}
