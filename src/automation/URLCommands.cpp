#include "automation/URLCommands.h"

#include "automation/TextRules.h"
#include "storage/ProjectStore.h"

namespace URLCommands {
namespace {

// Case and accents folded away, without locale rules: "Café" and "cafe" meet.
QString folded(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

}

QString label(const Project& project, const ProjectStore& projects) {
    if (project.clientID)
        for (const Client& c : projects.clients())
            if (c.id == *project.clientID)
                return c.name + QStringLiteral(" \u203A ") + project.name;
    return project.name;
}

std::optional<Project> find(const std::optional<QString>& text, const ProjectStore& projects) {
    if (!text)
        return std::nullopt;
    const QString wanted = TextRules::trimBlanks(*text);
    if (wanted.isEmpty())
        return std::nullopt;
    const QString key = folded(wanted);
    for (const Project& p : projects.projects())
        if (!p.archived && (folded(p.name) == key || folded(label(p, projects)) == key))
            return p;
    std::optional<Project> only;
    for (const Project& p : projects.projects()) {
        if (p.archived || !label(p, projects).contains(wanted, Qt::CaseInsensitive))
            continue;
        if (only)
            return std::nullopt;
        only = p;
    }
    return only;
}

}
