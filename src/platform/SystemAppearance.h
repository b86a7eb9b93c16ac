#pragma once
#include <QObject>

// Whether the desktop asks applications for a dark appearance. The interface
// follows the user's desktop setting through it when no appearance is forced.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool prefersDark() const = 0;

Q_SIGNALS:
    // The desktop setting changed while the program runs.
    void changed();
};
