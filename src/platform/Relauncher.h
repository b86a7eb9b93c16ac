#pragma once
#include <QStringList>

// Starts a fresh copy of this program; the caller then terminates.
class Relauncher {
public:
    virtual ~Relauncher() = default;
    // False when the new process could not be started.
    virtual bool relaunch(const QStringList& arguments = {}) = 0;
};
