#pragma once
#include "focus/FocusSession.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FocusController;

// The small window that invites the user to step away during a break: always on
// top, never taking the keyboard focus, without a close control. The controller
// shows it when it proposes a break and closes it when the break ends; the
// window itself belongs to the interface layer.
class BreakPanel {
public:
    virtual ~BreakPanel() = default;
    // Centred on the screen and brought to the front without activating the program.
    virtual void present() = 0;
    virtual void dismiss() = 0;

    static constexpr int width = 380;
    static constexpr int height = 300;

    // What the panel shows.
    static QString title();        // "C'est l'heure d'une pause"
    static QString message();      // "Levez-vous, regardez au loin, buvez un verre d'eau."
    static QString extendLabel();  // "+ 5 min"
    static QString skipLabel();    // "Passer"
    // The time left, redrawn every second: the planned end of the break (or the
    // redraw moment itself without one) minus the later of the redraw moment and
    // the controller's clock; "0:00" once the end has passed.
    static QString countdown(const std::optional<BreakRecord>& activeBreak, double redrawAt, double controllerNow);
};

// Makes the panel for a controller; the interface layer provides it.
using BreakPanelFactory = std::function<std::unique_ptr<BreakPanel>(FocusController&)>;
