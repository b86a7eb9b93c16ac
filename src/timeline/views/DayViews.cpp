#include "timeline/views/DayViews.h"

#include "app/RootView.h"
#include "timeline/views/DayView.h"

namespace DayViews {

void registerViews() {
    // A new page, showing today, each time the page is selected.
    PageFactory::registerPage(Page::timeline,
                              [](const ShellServices& services) -> QWidget* { return new DayView(services); });
}

}
