#pragma once
#include <QString>

// A part of the desktop that Orvalie ships and the desktop must load before
// the front window can be read (the GNOME Shell extension under Wayland).
class DesktopExtension {
public:
    enum class State {
        notNeeded,     // this desktop needs none
        notInstalled,
        installed,     // its files are there, but it is not enabled
        enabled,       // enabled, but the desktop has not loaded it yet
        active,        // loaded and answering
    };
    virtual ~DesktopExtension() = default;
    virtual State state() = 0;
    // Puts its files in the user's folder and enables it; false with the reason
    // when either failed.
    virtual bool install(QString* error) = 0;

    // The state in a few words ("Extension active").
    static QString stateText(State state);
    // GNOME loads a new extension only at the next login under Wayland.
    static QString loginSentence();
    // Why the front window cannot be read yet, in that state.
    static QString missingText(State state);
};

// The extension of a desktop that needs none.
class NoDesktopExtension final : public DesktopExtension {
public:
    State state() override { return State::notNeeded; }
    bool install(QString*) override { return true; }
};
