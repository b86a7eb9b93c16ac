#include "focus/Holidays.h"

namespace Holidays {
bool builtInOnly = false;
}
