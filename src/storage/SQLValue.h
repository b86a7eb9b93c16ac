#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

// One bound parameter: a 64-bit integer, a double, a text or NULL.
class SQLValue {
public:
    SQLValue() = default;  // NULL
    SQLValue(std::int64_t v) : value_(v) {}
    SQLValue(int v) : value_(static_cast<std::int64_t>(v)) {}
    SQLValue(double v) : value_(v) {}
    SQLValue(const QString& v) : value_(v) {}
    SQLValue(const char*) = delete;  // say QStringLiteral, so the encoding is clear

    static SQLValue null() { return {}; }
    template <class T>
    static SQLValue optional(const std::optional<T>& v) {
        return v ? SQLValue(*v) : SQLValue();
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const auto& variant() const { return value_; }

    bool operator==(const SQLValue&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, QString> value_;
};
