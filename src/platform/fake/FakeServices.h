#pragma once
// Scriptable stand-ins for the platform services, for tests and self-checks.
#include "platform/Platform.h"

#include <QHash>
#include <QStringList>
#include <map>

class FakeFrontWindow final : public FrontWindow {
    Q_OBJECT
public:
    using FrontWindow::FrontWindow;

    std::optional<FrontApp> frontmost() override { return front; }
    std::optional<QString> focusedWindowTitle(qint64 pid) override {
        if (front && front->pid == pid)
            return front->windowTitle;
        return std::nullopt;
    }
    std::optional<QString> focusedDocumentPath(qint64 pid) override {
        const auto it = documents.find(pid);
        return it == documents.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    Availability availability() const override { return state; }

    // Puts an application in front and tells the listeners, as a window switch does.
    void activate(const FrontApp& app) {
        front = app;
        Q_EMIT activated(app);
    }
    // Closes the front window with nothing taking its place.
    void closeFront() {
        front.reset();
        Q_EMIT frontClosed();
    }
    // Changes the front window's title without an activation, as typing in it does.
    void setTitle(const std::optional<QString>& title) {
        if (front)
            front->windowTitle = title;
    }

    std::optional<FrontApp> front;
    std::map<qint64, QString> documents;
    Availability state;
};

class FakeIdleTime final : public IdleTime {
public:
    double secondsSinceLastInput() override { return seconds; }
    Availability availability() const override { return state; }

    double seconds = 0;
    Availability state;
};

class FakeSystemEvents final : public SystemEvents {
    Q_OBJECT
public:
    using SystemEvents::SystemEvents;
    Availability availability() const override { return state; }
    void post(Event event) { Q_EMIT occurred(event); }

    Availability state;
};

class FakeDisplaySleepHolders final : public DisplaySleepHolders {
public:
    QSet<QString> appsKeepingDisplayAwake() override {
        ++reads;
        return holders;
    }
    Availability availability() const override { return state; }

    QSet<QString> holders;
    int reads = 0;
    Availability state;
};

class FakeProcessInfo final : public ProcessInfo {
public:
    std::vector<ProcessStat> processes() override { return table; }
    std::optional<QString> currentDirectory(qint64 pid) override {
        const auto it = directories.find(pid);
        return it == directories.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    std::optional<quint64> characterDevice(const QString& path) override {
        const auto it = devices.find(path);
        return it == devices.end() ? std::nullopt : std::optional<quint64>(it->second);
    }

    std::vector<ProcessStat> table;  // keep it sorted by pid, as the system gives it
    std::map<qint64, QString> directories;
    std::map<QString, quint64> devices;
};

class FakeAppLocator final : public AppLocator {
public:
    struct App {
        QString name;
        std::optional<QString> icon;
    };
    bool isInstalled(const QString& appId) override { return apps.contains(appId); }
    std::optional<QString> displayName(const QString& appId) override {
        const auto it = apps.find(appId);
        return it == apps.end() ? std::nullopt : std::optional<QString>(it->name);
    }
    std::optional<QString> iconPath(const QString& appId) override {
        ++iconLookups;
        const auto it = apps.find(appId);
        return it == apps.end() ? std::nullopt : it->icon;
    }

    QHash<QString, App> apps;
    int iconLookups = 0;
};

class FakePermissions final : public Permissions {
public:
    PermissionState accessibility() override { return accessibilityState; }
    PermissionState automation(const QString& appId, bool ask) override {
        asked.append(appId);
        askedWithPrompt.append(ask);
        return automationStates.value(appId, PermissionState::unknown);
    }
    bool openPrivacyPane(const QString& anchor) override {
        openedPanes.append(anchor);
        return panesExist;
    }
    QString unavailableReason() const override { return reason; }

    PermissionState accessibilityState = PermissionState::granted;
    QHash<QString, PermissionState> automationStates;
    QStringList asked;
    QList<bool> askedWithPrompt;
    QStringList openedPanes;
    bool panesExist = true;
    QString reason;
};

class FakeRelauncher final : public Relauncher {
public:
    bool relaunch(const QStringList& arguments) override {
        launches.append(arguments);
        return starts;
    }
    QList<QStringList> launches;
    bool starts = true;
};

class FakeDesktopExtension final : public DesktopExtension {
public:
    State state() override { return current; }
    bool install(QString* error) override {
        ++installs;
        if (failure) {
            if (error)
                *error = *failure;
            return false;
        }
        current = State::enabled;
        return true;
    }
    State current = State::notNeeded;
    int installs = 0;
    std::optional<QString> failure;  // the refusal to give back, when set
};

class FakeLoginItem final : public LoginItem {
public:
    bool opensAtLogin() override { return enabled; }
    std::optional<QString> setOpensAtLogin(bool on) override {
        if (failure)
            return failure;
        enabled = on;
        return std::nullopt;
    }
    bool enabled = false;
    std::optional<QString> failure;  // the refusal to give back, when set
};
