#include "app/AwayView.h"

#include "app/ui/FlowLayout.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/PanelWindow.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "app/ui/MenuText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {


// A soft button whose label starts with the project's colour dot.
class ProjectButton final : public QAbstractButton {
public:
    ProjectButton(const QString& label, const Accent& accent) : accent_(accent) {
        setText(label);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        const QSizeF label = SoftButtonStyle{}.sizeFor(text());
        // Room for the 8-point dot and the 6 points after it.
        return {int(std::ceil(label.width() + 8 + 6)), int(std::ceil(label.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        SoftButtonStyle{}.paint(p, QRectF(rect()), QString(), isDown());
        const double x = SoftButtonStyle::paddingX;
        p.setBrush(accent_.strong.color());
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(x, (height() - 8) / 2.0, 8, 8));
        p.setFont(Fonts::ui(SoftButtonStyle::fontSize, QFont::DemiBold));
        p.setPen(Theme::primaryText());
        p.drawText(QRectF(x + 14, 0, width() - x - 14, height()), Qt::AlignVCenter | Qt::TextSingleLine, text());
    }

private:
    Accent accent_;
};

}

QString AwayView::prompt(bool call) {
    return call ? QCoreApplication::translate("AwayView", "Un appel client ? Comptez-le pour son projet, sans double comptage.")
                : QCoreApplication::translate("AwayView", "C'était pour un client ? Un clic et ce temps est compté.");
}

QString AwayView::dismissLabel(bool call) { return call ? QCoreApplication::translate("AwayView", "Ne pas compter") : QCoreApplication::translate("AwayView", "C'était une pause"); }

AwayView::AwayView(AwayPrompt& prompt, QWidget* parent) : QWidget(parent), prompt_(prompt) {
    setFixedWidth(width);
    new QVBoxLayout(this);
    rebuild();
    connect(&prompt_, &AwayPrompt::changed, this, &AwayView::rebuild);
}

void AwayView::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);
    const bool call = prompt_.call().has_value();

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(call ? QStringLiteral("video") : QStringLiteral("figure.walk.arrival"), Palette::teal, 40));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new KitLabel(prompt_.title(), 17, QFont::Bold));
    if (auto detail = prompt_.detail())
        texts->addWidget(new KitLabel(*detail, 12.5, QFont::Normal, KitLabel::Tone::secondary));
    row->addLayout(texts, 1);
    column->addWidget(header);

    auto* text = new KitLabel(prompt(call), 13, QFont::Normal);
    text->setWordWrap(true);
    column->addWidget(text);

    auto* choices = new QWidget;
    auto* flow = new FlowLayout(choices, 8);
    for (const Project& project : prompt_.suggestions()) {
        auto* button = new ProjectButton(prompt_.label(project), Palette::named(project.color));
        connect(button, &QAbstractButton::clicked, this, [this, project] { prompt_.assign(project); });
        flow->addWidget(button);
    }
    const std::vector<Project> all = prompt_.allProjects();
    if (!all.empty()) {
        auto* other = new QPushButton(QCoreApplication::translate("AwayView", "Autre projet…"));
        auto* menu = new QMenu(other);
        for (const Project& project : all)
            menu->addAction(MenuText::literal(prompt_.label(project)), this, [this, project] { prompt_.assign(project); });
        other->setMenu(menu);
        flow->addWidget(other);
    }
    column->addWidget(choices);

    auto* actions = new QHBoxLayout;
    if (!call) {
        auto* none = new SoftButton(QCoreApplication::translate("AwayView", "Hors ordinateur, sans projet"));
        connect(none, &QAbstractButton::clicked, this, [this] { prompt_.assign(std::nullopt); });
        actions->addWidget(none);
    }
    actions->addStretch(1);
    auto* dismiss = new SoftButton(dismissLabel(call), true);
    connect(dismiss, &QAbstractButton::clicked, this, [this] { prompt_.close(); });
    actions->addWidget(dismiss);
    column->addLayout(actions);
}

void AwayView::paintEvent(QPaintEvent*) {
    // Inside a panel the frame paints the rounded background.
    if (property("panelFramed").toBool())
        return;
    QPainter p(this);
    p.fillRect(rect(), Theme::window.color());
}

AwayPanelWindow::~AwayPanelWindow() { delete window_.data(); }

void AwayPanelWindow::show(AwayPrompt& prompt) {
    close();
    // Floating over the other windows without activating the program; only its
    // buttons end the question, and a close from the window manager leaves the time as it was.
    auto* panel = new PanelWindow(new AwayView(prompt), QSize(AwayView::width, AwayView::height), [&prompt] { prompt.close(); });
    panel->present();
    window_ = panel;
}

void AwayPanelWindow::close() {
    if (window_) {
        window_->hide();
        window_->deleteLater();
        window_.clear();
    }
}

bool AwayPanelWindow::isShown() const { return window_ && window_->isVisible(); }

void AwayPanelWindow::alert(const QString& message, const QString& informative) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvalie"), message);
    box.setInformativeText(informative);
    box.exec();
}
