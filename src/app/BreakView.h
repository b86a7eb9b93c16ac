#pragma once
#include "focus/BreakPanel.h"

#include <QWidget>

class FocusController;
class KitLabel;
class PanelWindow;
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

// The panel the focus controller shows during a break: a frameless panel window
// of 380 x 300 on top of the others that does not take the keyboard.
class BreakPanelWindow final : public BreakPanel {
public:
    explicit BreakPanelWindow(FocusController& focus);
    ~BreakPanelWindow() override;
    void present() override;
    void dismiss() override;

    static BreakPanelFactory factory();
    // The window, once presented.
    PanelWindow* window() const { return window_; }

private:
    FocusController& focus_;
    PanelWindow* window_ = nullptr;
};
