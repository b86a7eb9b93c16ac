#pragma once
#include "platform/Availability.h"
#include "platform/DesktopExtension.h"
#include "platform/linux/ReportedFrontWindow.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

class QDBusMessage;
class QDBusServiceWatcher;

// The front window under GNOME Shell on Wayland, published on the session bus
// by the extension Orvalie ships (data/gnome-shell-extension): only the Shell's
// own connection can send its signals, since they are matched to the owner of
// org.gnome.Shell. Idle time comes from Mutter's idle monitor.
class GnomeShellBridge final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* uuid = "orvalie-front-window@orvalie.app";

    // What the Shell said of the extension. Its first answer comes after the
    // program started (and later still on a loaded machine): until then
    // nothing is known, which is no reason to call the extension missing.
    enum class Answer { none, loaded, missing };

    GnomeShellBridge(QDBusConnection bus, ReportedFrontWindow& front, QObject* parent = nullptr);

    // The last answer; asks again while there is none, and now and then while
    // the extension is missing.
    Answer answer();
    bool active() { return answer() == Answer::loaded; }
    // The front window can be read unless the Shell said the extension is
    // missing; then why, from the extension's state.
    Availability availability(DesktopExtension& extension);
    std::vector<WindowReport> windows();
    // Milliseconds since the last input, from org.gnome.Mutter.IdleMonitor.
    std::optional<double> idleSeconds();
    bool hasIdleMonitor();

Q_SIGNALS:
    // The answer changed: the front window's availability with it.
    void answerChanged();

private Q_SLOTS:
    void frontChanged(const QString& key, const QString& appId, const QString& title, uint pid);
    void windowClosed(const QString& key);

private:
    void probe();
    void probed(const QDBusMessage& reply);
    void setAnswer(Answer answer);

    QDBusConnection bus_;
    ReportedFrontWindow& front_;
    QDBusServiceWatcher* watcher_;
    Answer answer_ = Answer::none;
    bool probing_ = false;
    QElapsedTimer lastProbe_;
};

// The extension's state and installation for this user.
class GnomeShellExtension final : public DesktopExtension {
public:
    // `dataHome`: $XDG_DATA_HOME; `systemDirs`: the data folders where a
    // package may have put it; `run` runs a program and gives its output (none
    // when it failed), so tests need no gsettings.
    using Runner = std::function<std::optional<QString>(const QString& program, const QStringList& args)>;
    GnomeShellExtension(GnomeShellBridge* bridge, QDBusConnection bus, QString dataHome, QStringList systemDirs,
                        Runner run = {});

    State state() override;
    bool install(QString* error) override;

    // A GSettings string list as gsettings prints it ("@as []", "['a', 'b']").
    static QStringList parseStringList(const QString& text);
    static QString formatStringList(const QStringList& list);
    // Where the extension's files go for this user.
    QString userFolder() const;
    // The files Orvalie ships (relative names).
    static QStringList shippedFiles();

private:
    bool filesPresent() const;
    std::optional<QStringList> enabledList();
    bool enableThroughShell();

    GnomeShellBridge* bridge_;
    QDBusConnection bus_;
    // gsettings's answer, asked again after a minute or an install: the
    // state is read at every tick while the extension is not active.
    std::optional<QStringList> enabled_;
    QElapsedTimer enabledAge_;
    QString dataHome_;
    QStringList systemDirs_;
    Runner run_;
};
