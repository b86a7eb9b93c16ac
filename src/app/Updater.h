#pragma once
#include <QObject>
#include <QString>

// The update service. The program cannot update itself here: it comes from a
// package or an application store, which also brings its updates. Nothing is
// downloaded or run, so there is never an update controller, the update command
// stays disabled, and the hidden feed preference is not read.
class Updater final : public QObject {
    Q_OBJECT
public:
    static Updater& shared();

    // Always false: no controller exists to check for updates.
    bool canCheck() const { return false; }
    bool hasController() const { return false; }
    // Logs once that updates come from where the program was installed.
    void start();

    // "<version> (<build>)" of this build, each part "?" when unknown.
    QString version() const;
    static QString version(const QString& shortVersion, const QString& build);
    // The parts, as the build recorded them: the project's version, and a build
    // number set when the build was configured (its commit count, or its date).
    static QString shortVersion();
    static QString buildNumber();

    // What the updates card and the disabled command tell the user instead.
    static QString manualUpdateText();

private:
    Updater() = default;
    bool started_ = false;
};
