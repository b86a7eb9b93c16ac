#pragma once
#include "focus/BreakPanel.h"

#include <QWidget>

class FocusController;
class KitLabel;
class QTimer;

// The break panel's content: the invitation to step away, the time left redrawn
// every second, "+ 5 min" and "Passer".
class BreakView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 380;

    explicit BreakView(FocusController& focus, QWidget* parent = nullptr);
    QString countdownText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void redraw();

    FocusController& focus_;
    KitLabel* countdown_;
    QTimer* timer_;
};

// The panel the focus controller shows during a break: a small tool window on
// top of the others that does not take the keyboard and has no close control.
class BreakPanelWindow final : public BreakPanel {
public:
    explicit BreakPanelWindow(FocusController& focus);
    ~BreakPanelWindow() override;
    void present() override;
    void dismiss() override;

    static BreakPanelFactory factory();

private:
    FocusController& focus_;
    QWidget* window_ = nullptr;
};
