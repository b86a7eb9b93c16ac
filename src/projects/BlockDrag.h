#pragma once
#include "classification/Insights.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QMimeData;

// The text a timeline block carries when dragged onto the sidebar's projects:
// "orvalie-block:" or "orvalie-idle:" followed by the activity ids joined by ",".
namespace BlockDrag {

struct Parsed {
    std::vector<std::int64_t> ids;
    bool idle = false;
    bool operator==(const Parsed&) const = default;
};

// Idle when the block's first activity is idle; ids in item order.
QString payload(const Block& block);
// Absent for a foreign text or one naming no activity; unreadable ids are skipped.
std::optional<Parsed> parse(const QString& text);

// The program's own drag form: the text behind this process's random token,
// so that a text dragged in from another application can never rewrite rows.
inline constexpr auto mimeType = "application/x-orvalie-block";
// Our form plus the plain text for other applications. The caller owns it.
QMimeData* mimeData(const Block& block);
// Whether the data is ours, from this process (for drag enter).
bool carriesOurs(const QMimeData* data);
// The block named by our own form only; plain text or a wrong token gives none.
std::optional<Parsed> accepted(const QMimeData* data);

}  // namespace BlockDrag
