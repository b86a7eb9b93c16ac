#pragma once
#include <QProcessEnvironment>
#include <QStringList>
#include <vector>

// The Qt platform plugins the application object will try, and whether one of
// them can start. Qt aborts the process when none can ("Could not find the Qt
// platform plugin"); the program says why instead, before making that object.
struct DisplayPlatform {
    // The platforms asked for, in the order Qt tries them: QT_QPA_PLATFORM or a
    // -platform argument when given, else Wayland in a Wayland session, then X11.
    static QStringList wanted(const QProcessEnvironment& env, const QStringList& arguments);
    // The platforms whose plugins Qt can find: its plugin folder, QT_PLUGIN_PATH
    // and QT_QPA_PLATFORM_PLUGIN_PATH (or -platformpluginpath), lower case.
    static QStringList installed(const QProcessEnvironment& env, const QStringList& arguments);

    // Why one wanted platform cannot start.
    struct Refusal {
        enum class Why { notInstalled, noWaylandDisplay, noX11Display };
        QString platform;
        Why why = Why::notInstalled;
        QString where;  // the Wayland socket looked for
        bool operator==(const Refusal&) const = default;
    };
    // Empty when one of the wanted platforms can start (as far as can be told
    // without starting it); else why each cannot, in order.
    static std::vector<Refusal> refusals(const QStringList& wanted, const QStringList& installed,
                                         const QProcessEnvironment& env);
    static std::vector<Refusal> refusals(const QProcessEnvironment& env, const QStringList& arguments);
    // What the user reads, with the package that brings a known plugin.
    static QString explanation(const std::vector<Refusal>& refusals);
};
