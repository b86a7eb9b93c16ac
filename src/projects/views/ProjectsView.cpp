#include "projects/views/ProjectsView.h"

#include "app/ui/Card.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/KitLabel.h"
#include "app/ui/PageHeader.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/ProgressBar.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "app/ui/WrapRow.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "projects/ProjectTotalsTask.h"
#include "projects/views/HowItWorks.h"
#include "projects/views/ProjectEditors.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A filled shape in a palette colour: the client's dot, the project's square.
class Swatch final : public QWidget {
public:
    Swatch(const QString& color, double size, double radius, QWidget* parent = nullptr)
        : QWidget(parent), color_(color), radius_(radius) {
        setFixedSize(int(size), int(size));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::named(color_).strong.color());
        const double r = radius_ < 0 ? width() / 2.0 : radius_;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    QString color_;
    double radius_;
};

class Divider final : public QWidget {
public:
    explicit Divider(int inset, QWidget* parent = nullptr) : QWidget(parent), inset_(inset) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect().adjusted(inset_, 0, 0, 0), Theme::border.color());
    }

private:
    int inset_;
};

class BudgetGauge final : public QWidget {
public:
    explicit BudgetGauge(const ProjectsPage::Gauge& gauge, QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("budgetGauge"));
        const Accent accent = gauge.withinBudget() ? Palette::peach : Palette::vospel;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* figure = new KitLabel(gauge.figure(), 11, QFont::DemiBold,
                                    gauge.updating ? KitLabel::Tone::secondary : KitLabel::Tone::primary);
        // While a new figure is computed, the last one shows in the secondary tone.
        if (!gauge.updating)
            figure->setColor(accent.strong);
        column->addWidget(figure);
        column->addWidget(new ProgressBar(gauge.fraction(), accent));
        // 90 points, or the figure's whole width: a large budget widens the gauge,
        // never cuts its figure.
        setFixedWidth(std::max(90, figure->sizeHint().width()));
        setToolTip(gauge.tooltip());
    }
};

class ProjectRow final : public QWidget {
public:
    ProjectRow(const Project& project, double week, std::optional<double> used, bool updating, std::function<void()> onClick,
               QWidget* parent = nullptr)
        : QWidget(parent), onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("projectRow"));
        setProperty("projectID", qlonglong(project.id));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 11, 20, 11);
        row->setSpacing(12);
        row->addWidget(new Swatch(project.color, 12, 3));
        // As the client's name: a long one wraps, then ends in "…".
        auto* name = new ClampedLabel(13.5, QFont::Medium, 2);
        name->setText(project.name);
        row->addWidget(name);
        row->addStretch(1);
        // The pills take a second line rather than widen the page in a narrow window.
        auto* pills = new QWidget;
        auto* pillLines = new WrapRow(pills, 12, 6);
        for (const ProjectsPage::PillText& pill : ProjectsPage::pills(project))
            pillLines->addWidget(new Pill(pill.text, Palette::named(pill.color)));
        row->addWidget(pills, 0, Qt::AlignVCenter);
        if (project.budgetMinutes)
            row->addWidget(new BudgetGauge(ProjectsPage::Gauge::of(project, used, updating)));
        auto* weekBox = new QWidget;
        weekBox->setFixedWidth(80);
        auto* column = new QVBoxLayout(weekBox);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        auto* time = new KitLabel(Format::duration(week), 13, QFont::DemiBold);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* caption = new KitLabel(ProjectsView::tr("cette semaine"), 10.5, QFont::Normal, KitLabel::Tone::secondary);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(time);
        column->addWidget(caption);
        row->addWidget(weekBox);
        auto* chevron = new QLabel;
        chevron->setPixmap(Symbols::pixmap(QStringLiteral("chevron.right"), 11, Theme::tertiaryText(), devicePixelRatioF()));
        row->addWidget(chevron);
    }

    bool hovering() const { return hovering_; }
    void setHovering(bool on) {
        hovering_ = on;
        setProperty("hovering", on);
        update();
    }

protected:
    void enterEvent(QEnterEvent*) override { setHovering(true); }
    void leaveEvent(QEvent*) override { setHovering(false); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick_)
            onClick_();
    }
    void paintEvent(QPaintEvent*) override {
        if (!hovering_)
            return;
        QPainter p(this);
        p.fillRect(rect(), Theme::subtle.color());
    }

private:
    std::function<void()> onClick_;
    bool hovering_ = false;
};

class ClientCard final : public Card {
public:
    ClientCard(const ProjectsPage::Card& card, const ProjectsPage::Usage& usage, std::function<void()> onEditClient,
               std::function<void(const Project&)> onEditProject, std::function<void()> onAddProject,
               QWidget* parent = nullptr)
        : Card(0, false, parent) {
        setObjectName(QStringLiteral("clientCard"));
        // Its rows grow when their pills wrap.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setProperty("clientID", card.client ? qlonglong(card.client->id) : 0);
        auto* column = contentLayout();
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(20, 14, 20, 14);
        header->setSpacing(12);
        header->addWidget(new Swatch(card.client ? card.client->color : QStringLiteral("lavender"), 10, -1));
        // A long client's name wraps, then ends in "…": the card never widens the page.
        auto* name = new ClampedLabel(16, QFont::DemiBold, 2);
        name->setText(card.client ? card.client->name : ProjectsView::tr("Sans client"));
        header->addWidget(name);
        header->addWidget(new KitLabel(ProjectsPage::projectCount(card.projects.size()), 12, QFont::Normal,
                                       KitLabel::Tone::secondary));
        header->addStretch(1);
        if (card.client) {
            auto* edit = new SoftButton(ProjectsView::tr("Modifier"));
            edit->setObjectName(QStringLiteral("editClient"));
            connect(edit, &QAbstractButton::clicked, this, [onEditClient] { onEditClient(); });
            header->addWidget(edit);
        }
        auto* add = new SoftButton(ProjectsView::tr("Projet"));
        add->setObjectName(QStringLiteral("addProject"));
        add->setSymbol(QStringLiteral("plus"));
        connect(add, &QAbstractButton::clicked, this, [onAddProject] { onAddProject(); });
        header->addWidget(add);
        column->addLayout(header);
        if (!card.projects.empty())
            column->addWidget(new Divider(0));
        for (std::size_t i = 0; i < card.projects.size(); ++i) {
            const Project& p = card.projects[i];
            column->addWidget(new ProjectRow(p, usage.weekOf(p.id), usage.totalOf(p.id), usage.updating,
                                             [onEditProject, p] { onEditProject(p); }));
            if (i + 1 < card.projects.size())
                column->addWidget(new Divider(44));
        }
    }
};

}

ProjectsView::ProjectsView(const ShellServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("projectsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    newClient_ = new SoftButton(tr("Client"));
    newClient_->setSymbol(QStringLiteral("plus"));
    newProject_ = new SoftButton(tr("Projet"), true);
    newProject_->setSymbol(QStringLiteral("plus"));
    row->addWidget(newClient_, 0, Qt::AlignVCenter);
    row->addWidget(newProject_, 0, Qt::AlignVCenter);
    connect(newClient_, &QAbstractButton::clicked, this, [this] { editClient(ProjectsPage::newClient()); });
    connect(newProject_, &QAbstractButton::clicked, this, [this] {
        editProject(ProjectsPage::newProject(services_.projects ? services_.projects->clients() : std::vector<Client>()));
    });
    column->addWidget(new PageHeader(tr("Projets & clients"), tr("Facturable ou non, taux horaire ou TJM, arrondi et budget."),
                                     buttons));

    body_ = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(24);
    column->addWidget(body_);
    column->addStretch(1);

    if (services_.workspace && services_.projects && services_.catalog) {
        task_ = new ProjectTotalsTask(*services_.workspace, *services_.projects, *services_.catalog, this);
        connect(task_, &ProjectTotalsTask::totalsChanged, this, &ProjectsView::scheduleRebuild);
        connect(task_, &ProjectTotalsTask::updatingChanged, this, &ProjectsView::scheduleRebuild);
    }
    if (services_.projects)
        connect(services_.projects, &ProjectStore::changed, this, &ProjectsView::scheduleRebuild);
    if (services_.workspace)
        connect(services_.workspace, &Workspace::changed, this, &ProjectsView::scheduleRebuild);
    if (services_.catalog)
        connect(services_.catalog, &Catalog::changed, this, &ProjectsView::scheduleRebuild);
    if (services_.tracker)
        connect(services_.tracker, &ActivityTracker::currentChanged, this, &ProjectsView::trackerChanged);
    rebuild();
}

ProjectsView::~ProjectsView() = default;

ProjectsPage::Usage ProjectsView::usage() const {
    ProjectsPage::Usage usage;
    if (services_.workspace)
        usage.week = ProjectsPage::weekSeconds(*services_.workspace, Clock::shared().now());
    if (task_) {
        usage.total = task_->totals();
        usage.updating = task_->updating();
    }
    return usage;
}

void ProjectsView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (task_)
        task_->start();
}

void ProjectsView::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (task_)
        task_->stop();
}

void ProjectsView::scheduleRebuild() {
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        rebuild();
    });
}

void ProjectsView::trackerChanged() {
    const double now = Clock::shared().now();
    if (lastRebuild_ && now >= *lastRebuild_ && now - *lastRebuild_ < trackerInterval)
        return;
    scheduleRebuild();
}

void ProjectsView::rebuild() {
    lastRebuild_ = Clock::shared().now();
    auto* layout = static_cast<QVBoxLayout*>(body_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    howTo_ = nullptr;
    const std::vector<Client> clients = services_.projects ? services_.projects->clients() : std::vector<Client>();
    const std::vector<Project> projects = services_.projects ? services_.projects->projects() : std::vector<Project>();
    const bool hidden = Settings::standard().boolValue(QLatin1String(hiddenKey), false);
    if (ProjectsPage::showsHowTo(hidden, projects.size())) {
        howTo_ = new HowItWorks(ProjectsPage::canHideHowTo(projects.size()), [this] {
            Settings::standard().setValue(QLatin1String(hiddenKey), true);
            scheduleRebuild();
        });
        layout->addWidget(howTo_);
    }
    const ProjectsPage::Usage u = usage();
    for (const ProjectsPage::Card& card : ProjectsPage::cards(clients, projects)) {
        const std::optional<Client> client = card.client;
        layout->addWidget(new ClientCard(
            card, u,
            [this, client] {
                if (client)
                    editClient(*client);
            },
            [this](const Project& p) { editProject(p); },
            [this, client] { editProject(ProjectsPage::newProject(client)); }));
    }
}

QDialog* ProjectsView::editClient(const Client& client) {
    return ProjectEditors::openClient(services_, client, this);
}

QDialog* ProjectsView::editProject(const Project& project) {
    return ProjectEditors::openProject(services_, project, this);
}
