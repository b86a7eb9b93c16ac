#pragma once
#include <QList>
#include <QString>
#include <optional>

// The web browsers the program knows: which applications are browsers (the rule
// matcher's "Navigation" fallback, the timeline) and how an address becomes a site.
// Asking a browser for its front tab is the recorder's (capture/BrowserInspector.h).
namespace BrowserInspector {

struct Browser {
    QString bundleID;
    QString name;
    bool chromium = false;  // selects the Chromium form of the tab script
    bool operator==(const Browser&) const = default;
};

// The known browsers, in a fixed order.
const QList<Browser>& supported();

// The entry with exactly that identifier; none for an absent or unknown one.
std::optional<Browser> browser(const std::optional<QString>& bundleID);

// The site of an address: its lower-case host without one leading "www.";
// none when the text is no address with a host.
std::optional<QString> host(const QString& address);

}
