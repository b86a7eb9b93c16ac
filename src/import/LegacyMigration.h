#pragma once
#include <QString>
#include <optional>

class Settings;

// The one-time copy of the former product's data folder and preferences into
// the program's own, before the database is first opened.
namespace LegacyMigration {

struct Paths {
    QString source;          // the former product's data folder
    QString sourceSettings;  // its preferences file
    QString target;          // the program's data folder
};

// $XDG_DATA_HOME/Palmeo, $XDG_CONFIG_HOME/Palmeo/palmeo.conf and $XDG_DATA_HOME/Orvalie.
Paths defaultPaths();

// Runs the copy when due: installed identity only, while `migratedFromPalmeo`
// is unset. Never fails; a failure is kept for failureText().
void runIfNeeded();
// The same with everything given (tests).
void runIfNeeded(const Paths& paths, Settings& settings, bool installedIdentity);

// The failure of this launch's copy, once: the alert's title and its text.
struct Failure {
    QString title;
    QString text;
};
std::optional<Failure> takeFailure();

}
