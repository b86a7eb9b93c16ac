#include "timeline/views/DashboardViews.h"

#include "app/MenuContent.h"
#include "app/RootView.h"
#include "timeline/views/ActiveProjectViews.h"
#include "timeline/views/DashboardView.h"

namespace DashboardViews {

void registerViews() {
    PageFactory::registerPage(Page::dashboard,
                              [](const ShellServices& services) -> QWidget* { return new DashboardView(services); });
    MenuContent::registerProjectSection([](const ShellServices& services) -> QWidget* {
        if (!services.projects)
            return nullptr;
        return new ActiveProjectMenuSection(*services.projects, ActiveProjectViews::openProjects(services));
    });
}

}
