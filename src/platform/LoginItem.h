#pragma once
#include <QString>
#include <optional>

// Whether the program opens when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual bool opensAtLogin() = 0;
    // None on success, else a message for the user.
    virtual std::optional<QString> setOpensAtLogin(bool enabled) = 0;
};
