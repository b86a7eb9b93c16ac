#pragma once
#include "storage/Project.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>

class ActivityTracker;
class FocusController;
class ProjectStore;

// The "orvalie:" links that launchers, scripts and other applications open:
// set or clear the project being worked on, start or stop a focus session,
// pause or resume recording, show a page. Also the one matcher that finds a
// project from a text given from outside (links and the agent's arguments).
namespace URLCommands {

// Shows the main window at a page, given by its raw value ("dashboard", "reports" …);
// the settings group shown stays as it is.
using OpenPage = std::function<void(const QString& page)>;

// Carries out one link. True when it is of the scheme and its command was
// carried out; false for another scheme, an unknown command, or "travailler"
// without a project that can be found. Without a tracker, pause and resume do
// nothing and still succeed.
bool handle(const QUrl& url, ProjectStore& projects, FocusController& focus, ActivityTracker* tracker,
            const OpenPage& open);

// What to tell the user when `handle` returned false for this link: the project
// it names was not found, or its command is unknown. The link's own texts come
// without their control characters.
QString refusal(const QUrl& url, const ProjectStore& projects);

// The project a text names: exactly by name or label (ignoring case and accents),
// else the only project whose label contains it. Archived projects are never found.
std::optional<Project> find(const std::optional<QString>& text, const ProjectStore& projects);

// "Client › Projet", or the project's name alone without a known client.
QString label(const Project& project, const ProjectStore& projects);

// The parts of a link, exposed for tests.
QString command(const QUrl& url);
QHash<QString, QString> queryTable(const QUrl& url);
// "minutes" of "focus": a whole number in 64 bits (zero and negative ones too),
// anything else is unreadable.
std::optional<std::int64_t> focusMinutes(const QString& text);
// "minutes" of "pause": a finite C-locale decimal number (zero and negative ones
// give an end at or before now: no pause).
std::optional<double> pauseMinutes(const QString& text);
// The page raw value of the open command's "page" value.
QString pageNamed(const QString& value);
}
