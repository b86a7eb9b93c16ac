#pragma once
#include <QString>
#include <cstdint>

struct Category {
    std::int64_t id = 0;  // 0 until stored
    QString name;
    QString color;
    QString symbol;
    bool isDistraction = false;
    bool operator==(const Category&) const = default;
};
