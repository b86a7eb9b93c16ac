#pragma once
#include "platform/Availability.h"

#include <QObject>
#include <QString>
#include <optional>

// The application in front of the user, as the window system reports it.
struct FrontApp {
    // A stable identifier: the built-in lists' identifier when it is the same
    // application as one they name, else its desktop-entry id, else its window
    // class. Absent when the window says nothing about its application.
    std::optional<QString> appId;
    std::optional<QString> displayName;
    qint64 pid = 0;  // 0 when the window does not name its process
    // The focused window's title as the window system gives it (untrimmed).
    std::optional<QString> windowTitle;
    // The window's class as the window system gives it ("instance class"); some
    // browsers mark their private windows there.
    std::optional<QString> windowClass;
    // Tells one window from another for as long as it lives (the X11 window,
    // the compositor's key); absent when the window system gives none.
    std::optional<QString> window = std::nullopt;

    bool operator==(const FrontApp&) const = default;
};

// The front application and its focused window. Lives on the main thread; every
// read is synchronous and short.
class FrontWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FrontWindow() override = default;

    // None when no application window is active (the desktop, the window
    // manager, or a session where the front window cannot be read).
    virtual std::optional<FrontApp> frontmost() = 0;
    // The title of the focused window of that process; none unless it is the
    // front one (other applications' focus is not visible here).
    virtual std::optional<QString> focusedWindowTitle(qint64 pid) = 0;
    // The file behind the focused window, when the window system tells it.
    virtual std::optional<QString> focusedDocumentPath(qint64 pid) = 0;
    virtual Availability availability() const = 0;

Q_SIGNALS:
    // Another window became active; carries the application now in front.
    void activated(const FrontApp& app);
    // The front window was closed and no other window took its place.
    void frontClosed();
    // availability() changed: a desktop's extension answered after the start,
    // or stopped answering.
    void availabilityChanged();
};
