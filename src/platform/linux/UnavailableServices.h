#pragma once
// The services of a session whose window system cannot be read (Wayland, no
// display): they answer nothing and say why; and the scripts Linux lacks.
#include "platform/FrontWindow.h"
#include "platform/IdleTime.h"
#include "platform/ScriptRunner.h"

class UnavailableFrontWindow final : public FrontWindow {
    Q_OBJECT
public:
    explicit UnavailableFrontWindow(Availability why, QObject* parent = nullptr)
        : FrontWindow(parent), why_(std::move(why)) {}
    std::optional<FrontApp> frontmost() override { return std::nullopt; }
    std::optional<QString> focusedWindowTitle(qint64) override { return std::nullopt; }
    std::optional<QString> focusedDocumentPath(qint64) override { return std::nullopt; }
    Availability availability() const override { return why_; }

private:
    Availability why_;
};

class UnavailableIdleTime final : public IdleTime {
public:
    explicit UnavailableIdleTime(Availability why) : why_(std::move(why)) {}
    double secondsSinceLastInput() override { return 0; }
    Availability availability() const override { return why_; }

private:
    Availability why_;
};

// Linux applications take no AppleScript: every script answers with an error,
// which the callers read as "no answer".
class UnavailableScriptRunner final : public ScriptRunner {
public:
    bool isAvailable() const override { return false; }
    void run(const QString& script, Completion completion) override;
    static QString errorText();
};
