#include "app/AppLog.h"

Q_LOGGING_CATEGORY(logApp, "orvalie.app")
