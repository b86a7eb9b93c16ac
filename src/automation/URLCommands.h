#pragma once
#include <QString>
#include <optional>

class ProjectStore;
struct Project;

// What links of the "orvalie" scheme and assistants share: a project named by
// text is found the same way for both.
namespace URLCommands {
// The project a text names among the projects that are not archived: first an
// exact name or "client › project" label (case and accents ignored), else the
// one label that contains the text (case ignored). An ambiguous text finds nothing.
std::optional<Project> find(const std::optional<QString>& text, const ProjectStore& projects);
// "client › project" when the client exists, the project's name otherwise.
QString label(const Project& project, const ProjectStore& projects);
}
