#pragma once
#include <QString>
#include <cstdint>

struct Category {
    std::int64_t id = 0;  // 0 until stored
    QString name;
    QString color;
    QString symbol;
    bool isDistraction = false;
    // The name is the user's own, shown as written even where it reads like a
    // default category's name (set by the catalog from the stored row).
    bool ownName = false;
    bool operator==(const Category&) const = default;
};
