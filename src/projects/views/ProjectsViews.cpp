#include "projects/views/ProjectsViews.h"

#include "app/RootView.h"
#include "projects/views/ProjectEditors.h"
#include "projects/views/ProjectsView.h"
#include "projects/views/SidebarProjects.h"
#include "selfcheck/views/PreviewRenderer.h"
#include "storage/ProjectStore.h"

namespace ProjectsViews {

void registerViews() {
    PageFactory::registerPage(Page::projects,
                              [](const ShellServices& services) -> QWidget* { return new ProjectsView(services); });
    // The sidebar's "Modifier le projet…" opens the project's own sheet.
    SidebarProjects::setEditor([](const Project& project, const ShellServices& services, QWidget* parent) {
        ProjectEditors::openProject(services, project, parent);
    });
    // The editor on the first demonstration project, with its rules.
    PreviewRenderer::registerView(PreviewRenderer::Route::Kind::projectEditor,
                                  [](const PreviewRenderer::Route&, const ShellServices& services) -> QWidget* {
                                      Project project;
                                      if (services.projects && !services.projects->projects().empty())
                                          project = services.projects->projects().front();
                                      return new ProjectEditor(services, project);
                                  });
}

}
