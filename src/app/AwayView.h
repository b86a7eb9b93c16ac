#pragma once
#include "classification/AwayPrompt.h"

#include <QPointer>
#include <QWidget>

// The away and call panel's content: what the time was, one-click projects, and
// the ways to leave it as it was.
class AwayView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 420;
    static constexpr int height = 260;

    explicit AwayView(AwayPrompt& prompt, QWidget* parent = nullptr);

    static QString prompt(bool call);
    static QString dismissLabel(bool call);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();

    AwayPrompt& prompt_;
};

// The floating panel that shows an AwayView over every window without taking
// the keyboard, and the failure alert.
class AwayPanelWindow final : public AwayPanel {
public:
    ~AwayPanelWindow() override;
    void show(AwayPrompt& prompt) override;
    void close() override;
    bool isShown() const override;
    // The panel's window while one is shown.
    QWidget* window() const { return window_; }
    void alert(const QString& message, const QString& informative) override;

private:
    QPointer<QWidget> window_;
};
