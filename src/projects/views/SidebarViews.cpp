#include "projects/views/SidebarViews.h"

#include "app/RootView.h"
#include "projects/views/SearchPage.h"
#include "projects/views/SidebarProjects.h"

namespace SidebarViews {

void registerViews() {
    PageFactory::registerSidebarProjects([](const ShellServices& s) -> QWidget* { return new SidebarProjects(s); });
    PageFactory::registerPage(Page::search, [](const ShellServices& s) -> QWidget* { return new SearchPage(s); });
}

}
