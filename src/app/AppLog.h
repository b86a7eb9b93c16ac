#pragma once
#include <QLoggingCategory>

// The shell's own log category (start-up, windows, tray, single instance).
Q_DECLARE_LOGGING_CATEGORY(logApp)
