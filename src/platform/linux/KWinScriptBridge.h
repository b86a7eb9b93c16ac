#pragma once
#include "platform/Availability.h"
#include "platform/linux/ReportedFrontWindow.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <vector>

class QDBusServiceWatcher;

// What the KWin script reports, read from its JSON; none when the text is not
// one of its reports or does not carry this run's token.
struct KWinReport {
    enum class Kind { active, closed, windows };
    Kind kind = Kind::active;
    std::optional<WindowReport> window;  // active: none when nothing is in front
    QString closedKey;
    std::vector<WindowReport> windows;

    static std::optional<KWinReport> parse(const QString& json, const QString& token);
};

// The front window under KWin (Plasma on Wayland), where no client may read
// another's windows: Orvalie loads a small KWin script over D-Bus that calls it
// back on the session bus whenever the active window, its caption or the
// window list changes. Only KWin's own connection, with the token written into
// this run's script, is listened to.
class KWinScriptBridge final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.orvalie.KWinWindows")
public:
    static constexpr const char* objectPath = "/app/orvalie/KWinWindows";
    static constexpr const char* pluginName = "orvalie-front-window";

    // `scriptDir`: a folder of this user only, where the script is written.
    KWinScriptBridge(QDBusConnection bus, ReportedFrontWindow& front, QString scriptDir, QObject* parent = nullptr);
    ~KWinScriptBridge() override;

    // Registers the callback object, writes the script and has KWin run it.
    bool start();
    Availability availability() const;
    const std::vector<WindowReport>& windows() const { return windows_; }
    // The script's text for this run (the service to call back and the token).
    static QString scriptText(const QString& service, const QString& token);

public Q_SLOTS:
    // Called by the script. Refused unless it comes from KWin with the token.
    void Report(const QString& json);

private:
    void readKWinOwner();

    QDBusConnection bus_;
    ReportedFrontWindow& front_;
    QString scriptDir_;
    QString token_;
    QString kwinOwner_;
    QDBusServiceWatcher* watcher_ = nullptr;
    std::vector<WindowReport> windows_;
    bool loaded_ = false;
    QString error_;
};
