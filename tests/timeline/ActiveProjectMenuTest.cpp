// The active-project menu's entries, as a table of store contents.
#include "LanguageScope.h"
#include "timeline/ActiveProjectMenuModel.h"

#include <gtest/gtest.h>

using namespace ActiveProjectMenuModel;
using Kind = Entry::Kind;

namespace {

Project project(std::int64_t id, const char* name, std::optional<std::int64_t> client, bool archived = false) {
    Project p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.clientID = client;
    p.archived = archived;
    return p;
}

Entry e(Kind kind, const char* title, std::optional<std::int64_t> id = std::nullopt) {
    return {kind, QString::fromUtf8(title), id};
}

TEST(ActiveProjectMenu, entriesFollowTheStore) {
    LanguageScope lang;
    const std::vector<Client> clients = {{1, QStringLiteral("atelier"), {}},
                                         {2, QStringLiteral("Brume"), {}},
                                         {3, QStringLiteral("Cèdre"), {}},
                                         {4, QStringLiteral("Dune"), {}}};
    struct Case {
        const char* name;
        std::vector<Project> projects;
        bool active;
        std::vector<Entry> expected;
    } cases[] = {
        {"one project gives one entry, two a section",
         {project(10, "Refonte", 1), project(11, "Appli", 2), project(12, "Site", 2)},
         false,
         {e(Kind::project, "atelier — Refonte", 10), e(Kind::section, "Brume"), e(Kind::project, "Appli", 11),
          e(Kind::project, "Site", 12)}},
        {"archived projects and clients without any are left out",
         {project(10, "Refonte", 1, true), project(11, "Appli", 2), project(12, "Site", 2, true),
          project(13, "Vieux", 3, true)},
         false,
         {e(Kind::project, "Brume — Appli", 11)}},
        {"without client, or with a client id naming no client: Sans client, after the clients",
         {project(20, "Interne", std::nullopt), project(21, "Orphelin", 99), project(22, "Vieux", std::nullopt, true),
          project(10, "Refonte", 1)},
         false,
         {e(Kind::project, "atelier — Refonte", 10), e(Kind::section, "Sans client"), e(Kind::project, "Interne", 20),
          e(Kind::project, "Orphelin", 21)}},
        {"an active project adds the stop entry",
         {project(10, "Refonte", 1)},
         true,
         {e(Kind::project, "atelier — Refonte", 10), e(Kind::separator, ""),
          e(Kind::stop, "Ne plus rien imposer (classement automatique)")}},
        {"no project at all: only the creation entry", {}, false, {e(Kind::create, "Créer un client et un projet…")}},
        {"every project archived: no entry", {project(10, "Refonte", 1, true)}, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries(clients, c.projects, c.active), c.expected) << c.name;
}

}
