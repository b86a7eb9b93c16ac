#include "app/BreakView.h"

#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/PanelWindow.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

BreakView::BreakView(FocusController& focus, QWidget* parent) : QWidget(parent), focus_(focus) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    column->addWidget(new IconBadge(QStringLiteral("cup.and.saucer.fill"), Palette::green, 56), 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* title = new KitLabel(BreakPanel::title(), 18, QFont::Bold);
    title->setAlignment(Qt::AlignHCenter);
    auto* message = new KitLabel(BreakPanel::message(), 13, QFont::Normal, KitLabel::Tone::secondary);
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(message);
    column->addLayout(texts);
    countdown_ = new KitLabel(QString(), 44, QFont::Bold);
    countdown_->setColor(Palette::green.strong);
    countdown_->setAlignment(Qt::AlignCenter);
    // Digits only: the line keeps the digits' height, not the font's ascent and descent,
    // so the whole invitation fits the panel's 300 points.
    countdown_->setFixedHeight(int(std::ceil(QFontMetricsF(countdown_->font()).tightBoundingRect(QStringLiteral("0:00")).height())) + 10);
    column->addWidget(countdown_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto* extend = new SoftButton(BreakPanel::extendLabel());
    auto* skip = new SoftButton(BreakPanel::skipLabel(), true);
    buttons->addWidget(extend);
    buttons->addWidget(skip);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(extend, &QAbstractButton::clicked, this, [this] {
        focus_.extendBreak();
        redraw();
    });
    // Skipping ends the break as not taken; the controller then closes the panel.
    connect(skip, &QAbstractButton::clicked, this, [this] { focus_.endBreak(Clock::shared().now(), true); });
    connect(&focus_, &FocusController::activeBreakChanged, this, &BreakView::redraw);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &BreakView::redraw);
    timer_->start();
    redraw();
}

QString BreakView::countdownText() const { return countdown_->text(); }

void BreakView::redraw() {
    countdown_->setText(BreakPanel::countdown(focus_.activeBreak(), Clock::shared().now(), focus_.now()));
}

void BreakView::paintEvent(QPaintEvent*) {
    // Inside a panel the frame paints the rounded background.
    if (property("panelFramed").toBool())
        return;
    QPainter p(this);
    p.fillRect(rect(), Theme::window.color());
}

BreakPanelWindow::BreakPanelWindow(FocusController& focus) : focus_(focus) {}

BreakPanelWindow::~BreakPanelWindow() { delete window_; }

void BreakPanelWindow::present() {
    if (!window_) {
        FocusController& focus = focus_;
        // Closed by the window manager: skipped, as "Passer" does, so no break runs without its panel.
        window_ = new PanelWindow(new BreakView(focus_), QSize(BreakPanel::width, BreakPanel::height),
                                  [&focus] { focus.endBreak(Clock::shared().now(), true); });
        // The user puts it where it does not hide their work, on whichever workspace they are.
        window_->setMovableByBackground(true);
        window_->setOnAllWorkspaces(true);
    }
    window_->present();
}

void BreakPanelWindow::dismiss() {
    if (window_)
        window_->hide();
}

BreakPanelFactory BreakPanelWindow::factory() {
    return [](FocusController& focus) { return std::make_unique<BreakPanelWindow>(focus); };
}
