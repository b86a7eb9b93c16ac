#include "selfcheck/InterfaceTools.h"

namespace InterfaceTools {

void registerAll() {}

bool needsGui(const QString& option) {
    return option == QLatin1String("--render-icon") || option == QLatin1String("--render-page");
}

}
