#pragma once
#include "platform/LoginItem.h"

// Opening at login through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<identity>.desktop).
class XdgAutostart final : public LoginItem {
public:
    // `program` is the executable to start (the running one by default).
    explicit XdgAutostart(QString program = {});

    bool opensAtLogin() override;
    std::optional<QString> setOpensAtLogin(bool enabled) override;

    QString filePath() const;
    // The entry's text: Exec carries the program path quoted as the desktop
    // entry format wants, so spaces or "$" in the path start the same file.
    static QString entryText(const QString& program);
    static QString quoteExec(const QString& program);

private:
    QString program_;
};
