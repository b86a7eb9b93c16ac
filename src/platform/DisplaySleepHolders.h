#pragma once
#include "platform/Availability.h"

#include <QSet>
#include <QString>

// The applications currently keeping the display awake (a call, a video).
class DisplaySleepHolders {
public:
    virtual ~DisplaySleepHolders() = default;
    // Application identifiers (as in FrontApp::appId); this program's own
    // holds and holders without an application are left out. Empty when the
    // system offers no list or the list cannot be read.
    virtual QSet<QString> appsKeepingDisplayAwake() = 0;
    virtual Availability availability() const = 0;
};
