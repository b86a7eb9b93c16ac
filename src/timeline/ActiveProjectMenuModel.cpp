#include "timeline/ActiveProjectMenuModel.h"

#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <algorithm>

namespace ActiveProjectMenuModel {

std::vector<Entry> entries(const std::vector<Client>& clients, const std::vector<Project>& projects, bool hasActive) {
    using Kind = Entry::Kind;
    std::vector<Entry> out;
    const auto knownClient = [&](std::optional<std::int64_t> id) {
        return id && std::any_of(clients.begin(), clients.end(), [&](const Client& c) { return c.id == *id; });
    };
    for (const Client& client : clients) {
        std::vector<const Project*> own;
        for (const Project& p : projects)
            if (!p.archived && p.clientID == client.id)
                own.push_back(&p);
        if (own.size() == 1) {
            out.push_back({Kind::project, client.name + QStringLiteral(" — ") + own.front()->name, own.front()->id});
        } else if (own.size() > 1) {
            out.push_back({Kind::section, client.name, std::nullopt});
            for (const Project* p : own)
                out.push_back({Kind::project, p->name, p->id});
        }
    }
    std::vector<Entry> loose;
    for (const Project& p : projects)
        if (!p.archived && !knownClient(p.clientID))
            loose.push_back({Kind::project, p.name, p.id});
    if (!loose.empty()) {
        out.push_back({Kind::section, QCoreApplication::translate("ActiveProject", "Sans client"), std::nullopt});
        out.insert(out.end(), loose.begin(), loose.end());
    }
    if (hasActive) {
        out.push_back({Kind::separator, {}, std::nullopt});
        out.push_back({Kind::stop,
                       QCoreApplication::translate("ActiveProject", "Ne plus rien imposer (classement automatique)"),
                       std::nullopt});
    }
    if (projects.empty())
        out.push_back({Kind::create, QCoreApplication::translate("ActiveProject", "Créer un client et un projet…"),
                       std::nullopt});
    return out;
}

std::vector<Entry> entries(const ProjectStore& store) {
    return entries(store.clients(), store.projects(), store.activeProject().has_value());
}

QString title(const ProjectStore& store, const Project& project) {
    if (const auto client = store.client(project.clientID))
        return client->name + QStringLiteral(" \u203A ") + project.name;
    return project.name;
}

}
