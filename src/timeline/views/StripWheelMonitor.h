#pragma once
#include <QObject>
#include <QPointer>

class StripViewport;

// Pans a zoomed day strip on horizontal wheel and touchpad scrolling while the
// pointer is over its track, before any widget sees the event: one event filter
// on the application, installed while the strip is shown. Every event the
// viewport does not take goes on unchanged, so vertical scrolling reaches the
// page's scroll area.
class StripWheelMonitor final : public QObject {
    Q_OBJECT
public:
    explicit StripWheelMonitor(StripViewport* viewport, QObject* parent = nullptr);
    ~StripWheelMonitor() override;

    // Installs the filter once; a second call does nothing.
    void startListening();
    // Removes it; harmless when not installed.
    void stopListening();
    bool listening() const { return listening_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<StripViewport> viewport_;
    bool listening_ = false;
};
