#pragma once
#include <QSet>
#include <QString>
#include <optional>

// Which samples are recorded as private time.
namespace Privacy {

// Password managers and key stores: always private, whatever the settings.
const QSet<QString>& alwaysExcludedApps();

// True for an excluded application, a site under an excluded domain, or a title
// holding an excluded keyword (without case, also inside a longer word).
bool isExcluded(const std::optional<QString>& bundleID, const std::optional<QString>& domain,
                const std::optional<QString>& title);

}
