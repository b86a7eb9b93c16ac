#pragma once
#include <QString>
#include <QtGlobal>

// Who the running program is. The installed program runs under its own identity
// and keeps the user's real data; a build started from its build tree is the
// development identity and never touches them.
namespace AppIdentity {

// The program's own identifier: its desktop-entry id, its desktop file's name
// and the WM_CLASS of its windows.
inline constexpr const char* ownId = "orvalie";
// The former product's identifier, replaced in stored rules.
inline constexpr const char* legacyId = "palmeo";
// The development identity.
inline constexpr const char* developmentId = "orvalie-dev";

// The identity this process runs under: ownId for the installed program,
// developmentId for a binary started from the build tree.
QString running();
bool isOwn();
// Forces an identity (tests, and the self-checks that need the installed form).
void overrideRunning(const QString& id);

// The process whose windows are the program's own: set by the application when it
// starts (0 in tools, probes and tests, which have no windows of Orvalie's).
void setWindowsProcess(qint64 pid);
qint64 windowsProcess();

}
