#include "timeline/views/ActiveProjectViews.h"

#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/ui/Appearance.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Shapes.h"
#include "app/ui/SoftButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/ActiveProjectMenuModel.h"
#include "timeline/views/ColourDot.h"
#include "app/ui/MenuText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {
QString menuLabel(bool active) {
    return active ? QCoreApplication::translate("ActiveProject", "Changer")
                  : QCoreApplication::translate("ActiveProject", "Choisir un projet");
}

}

namespace ActiveProjectViews {

std::function<void()> openProjects(const ShellServices& services) {
    AppModel* model = services.model;
    return [model] {
        if (AppController* app = AppController::shared())
            app->showMain(Page::projects);
        else if (model)
            model->setPage(Page::projects);
    };
}

}

// ---- menu ----

ActiveProjectMenu::ActiveProjectMenu(ProjectStore& projects, std::function<void()> openProjects, Look look,
                                     QWidget* parent)
    : QAbstractButton(parent), projects_(projects), openProjects_(std::move(openProjects)), look_(look) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(Fonts::ui(look == Look::banner ? 13 : 12, QFont::DemiBold));
    const auto relabel = [this] {
        setText(menuLabel(projects_.activeProject().has_value()));
        updateGeometry();
        update();
    };
    relabel();
    connect(&projects_, &ProjectStore::changed, this, relabel);
    connect(this, &QAbstractButton::clicked, this, &ActiveProjectMenu::open);
}

QMenu* ActiveProjectMenu::buildMenu() {
    using Kind = ActiveProjectMenuModel::Entry::Kind;
    if (menu_)
        menu_->deleteLater();
    auto* menu = new QMenu(this);
    for (const auto& entry : ActiveProjectMenuModel::entries(projects_)) {
        switch (entry.kind) {
            case Kind::section:
                menu->addSection(MenuText::literal(entry.title));
                break;
            case Kind::separator:
                menu->addSeparator();
                break;
            case Kind::project: {
                const std::int64_t id = *entry.projectID;
                menu->addAction(MenuText::literal(entry.title), this, [this, id] {
                    for (const Project& p : projects_.projects())
                        if (p.id == id)
                            projects_.setActive(p);
                });
                break;
            }
            case Kind::stop:
                menu->addAction(MenuText::literal(entry.title), this, [this] { projects_.setActive(std::nullopt); });
                break;
            case Kind::create:
                menu->addAction(MenuText::literal(entry.title), this, [this] {
                    if (openProjects_)
                        openProjects_();
                });
                break;
        }
    }
    menu_ = menu;
    return menu;
}

void ActiveProjectMenu::open() {
    QMenu* menu = buildMenu();
    if (!menu->isEmpty())
        menu->popup(mapToGlobal(QPoint(0, height())));
}

QSize ActiveProjectMenu::sizeHint() const {
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text());
    if (look_ == Look::banner)
        return {w + 28, fm.height() + 16};
    return {w + 2, fm.height() + 2};
}

void ActiveProjectMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        p.setOpacity(SoftButtonStyle::pressedOpacity);
    QColor textColour = Theme::primaryText();
    if (look_ == Look::banner) {
        const QRectF r(rect());
        p.fillPath(Shapes::continuousRect(r, 10), Theme::vospelGradient(r));
        textColour = Qt::white;
    }
    p.setPen(textColour);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- banner ----

ActiveProjectBanner::ActiveProjectBanner(ProjectStore& projects, std::function<void()> openProjects, QWidget* parent)
    : Card(16, false, parent), projects_(projects) {
    // As tall as its wrapped lines need at its width, not only at its natural one.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    badge_ = new IconBadge(QStringLiteral("wand.and.stars"), Palette::lavender, 38);
    row->addWidget(badge_);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    // A client's and project's names can be long: the title wraps, then ends in "…".
    title_ = new ClampedLabel(15, QFont::DemiBold, 2);
    explanation_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    explanation_->setWordWrap(true);
    column->addWidget(title_);
    column->addWidget(explanation_);
    row->addLayout(column, 1);
    stop_ = new SoftButton(QCoreApplication::translate("ActiveProject", "Arrêter"));
    connect(stop_, &QAbstractButton::clicked, this, [this] { projects_.setActive(std::nullopt); });
    row->addWidget(stop_);
    menu_ = new ActiveProjectMenu(projects_, std::move(openProjects), ActiveProjectMenu::Look::banner);
    row->addWidget(menu_);
    contentLayout()->addLayout(row);
    connect(&projects_, &ProjectStore::changed, this, &ActiveProjectBanner::refresh);
    refresh();
}

void ActiveProjectBanner::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    refresh();
}

void ActiveProjectBanner::refresh() {
    const std::optional<Project> active = projects_.activeProject();
    symbol_ = active ? QStringLiteral("briefcase.fill") : QStringLiteral("wand.and.stars");
    badge_->setSymbol(symbol_);
    badge_->setAccent(active ? Palette::named(active->color) : Palette::lavender);
    if (active) {
        title_->setText(QCoreApplication::translate("ActiveProject", "Je travaille pour %1")
                            .arg(ActiveProjectMenuModel::title(projects_, *active)));
        const auto since = projects_.activeSince();
        explanation_->setText(
            QCoreApplication::translate(
                "ActiveProject",
                "Depuis %1, tout votre temps est noté pour ce projet, sauf les distractions. Jusqu'à ce soir "
                "minuit ou jusqu'à ce que vous changiez.")
                .arg(since ? Format::clockTime(*since) : QStringLiteral("—")));
    } else {
        title_->setText(QCoreApplication::translate("ActiveProject", "Sur quoi travaillez-vous\u202f?"));
        explanation_->setText(QCoreApplication::translate(
            "ActiveProject",
            "Choisissez un projet\u202f: tout ce que vous ferez ensuite sera noté pour lui. "
            "Sinon, Orvalie classe automatiquement avec vos règles."));
    }
    stop_->setVisible(active.has_value());
}

QString ActiveProjectBanner::title() const { return title_->text(); }
QString ActiveProjectBanner::explanation() const { return explanation_->text(); }

// ---- menu-bar section ----

namespace {

// The block's lines hold one line each: a long title ends in "…" at the width
// the row leaves it. The whole text stays in the property "fullText".
class OneLine final : public QObject {
public:
    using QObject::QObject;
    static void set(KitLabel* label, const QString& text) {
        label->setProperty("fullText", text);
        fit(label);
    }
    static QString text(const KitLabel* label) { return label->property("fullText").toString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit(static_cast<KitLabel*>(watched));
        return false;
    }

private:
    static void fit(KitLabel* label) {
        const QString full = text(label);
        const int width = label->width();
        label->setText(width > 0 ? label->fontMetrics().elidedText(full, Qt::ElideRight, width) : full);
    }
};

// The state row's quiet rounded background.
class StateRow final : public QWidget {
public:
    StateRow() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(8);
    }
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(Shapes::continuousRect(QRectF(rect()), 10), Theme::subtle.color());
    }
};

}

ActiveProjectMenuSection::ActiveProjectMenuSection(ProjectStore& projects, std::function<void()> openProjects,
                                                   QWidget* parent)
    : QWidget(parent), projects_(projects) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new KitLabel(QCoreApplication::translate("ActiveProject", "Je travaille pour"), 11.5,
                                   QFont::DemiBold, KitLabel::Tone::secondary));

    auto* state = new StateRow;
    // Automatic: the word and its explanation as a tooltip.
    autoRow_ = new KitLabel(QCoreApplication::translate("ActiveProject", "Automatique"), 13, QFont::Normal,
                            KitLabel::Tone::secondary);
    autoRow_->setToolTip(QCoreApplication::translate(
        "ActiveProject", "Sans client choisi, Orvalie classe votre temps avec vos règles."));
    state->row()->addWidget(autoRow_);
    // Active: dot, title, note line and start line.
    activeRow_ = new QWidget;
    auto* activeLine = new QHBoxLayout(activeRow_);
    activeLine->setContentsMargins(0, 0, 0, 0);
    activeLine->setSpacing(8);
    dot_ = new ColourDot(Palette::lavender, 9);
    activeLine->addWidget(dot_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // The client on a line of its own above the project: the narrow menu keeps
    // the project's name readable instead of cutting "Client › Projet".
    client_ = new KitLabel(QString(), 11, QFont::Medium, KitLabel::Tone::secondary);
    title_ = new KitLabel(QString(), 13, QFont::DemiBold);
    noteLine_ = new KitLabel(QString(), 11.5, QFont::Normal);
    since_ = new KitLabel(QString(), 11, QFont::Normal, KitLabel::Tone::secondary);
    auto* oneLine = new OneLine(this);
    for (KitLabel* l : {client_, title_, noteLine_, since_}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->installEventFilter(oneLine);
        texts->addWidget(l);
    }
    activeLine->addLayout(texts, 1);
    state->row()->addWidget(activeRow_, 1);
    state->row()->addStretch(0);
    menu_ = new ActiveProjectMenu(projects_, std::move(openProjects), ActiveProjectMenu::Look::section);
    state->row()->addWidget(menu_);
    stop_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 14, [] { return Theme::secondaryText(); });
    stop_->setToolTip(QCoreApplication::translate("ActiveProject", "Revenir au classement automatique"));
    connect(stop_, &QAbstractButton::clicked, this, [this] { projects_.setActive(std::nullopt); });
    state->row()->addWidget(stop_);
    column->addWidget(state);

    note_ = new QLineEdit;
    note_->setFont(Fonts::ui(12));
    note_->setPlaceholderText(
        QCoreApplication::translate("ActiveProject", "Sur quoi\u202f? (facultatif, ex. Maquettes v2)"));
    note_->setToolTip(QCoreApplication::translate(
        "ActiveProject",
        "Appuyez sur Entrée\u202f: la note est ajoutée à tout le temps enregistré ensuite pour "
        "ce projet."));
    note_->setClearButtonEnabled(false);
    // Only Return commits; leaving the field keeps the text unsaved.
    connect(note_, &QLineEdit::returnPressed, this, [this] { projects_.setActiveNote(note_->text()); });
    column->addWidget(note_);

    connect(&projects_, &ProjectStore::changed, this, &ActiveProjectMenuSection::refresh);
    refresh();
    refill();
}

void ActiveProjectMenuSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Yesterday's choice has lapsed when the window opens the next morning.
    refresh();
    refill();
}

void ActiveProjectMenuSection::refill() {
    note_->setText(projects_.activeNote().value_or(QString()));
    shownProject_ = projects_.activeProjectID();
}

void ActiveProjectMenuSection::refresh() {
    const std::optional<Project> active = projects_.activeProject();
    autoRow_->setVisible(!active);
    activeRow_->setVisible(active.has_value());
    stop_->setVisible(active.has_value());
    note_->setVisible(active.has_value());
    if (active) {
        const Accent accent = Palette::named(active->color);
        dot_->setAccent(accent);
        const auto client = projects_.client(active->clientID);
        OneLine::set(client_, client ? client->name : QString());
        client_->setVisible(client.has_value());
        OneLine::set(title_, active->name);
        const auto note = projects_.activeNote();
        OneLine::set(noteLine_, note.value_or(QString()));
        noteLine_->setColor(accent.strong);
        noteLine_->setVisible(note.has_value());
        const auto since = projects_.activeSince();
        OneLine::set(since_, since ? QCoreApplication::translate("ActiveProject", "depuis %1")
                                         .arg(Format::clockTime(*since))
                                   : QString());
        since_->setVisible(since.has_value());
    }
    // A change of project empties the field (the store dropped the note); a
    // note changed elsewhere leaves the text being typed alone.
    if (projects_.activeProjectID() != shownProject_)
        refill();
}

QStringList ActiveProjectMenuSection::stateTexts() const {
    if (!autoRow_->isHidden())
        return {static_cast<KitLabel*>(autoRow_)->text()};
    QStringList out;
    for (KitLabel* l : {client_, title_, noteLine_, since_})
        if (!l->isHidden())
            out << OneLine::text(l);
    return out;
}
