#include "projects/views/ProjectsView.h"

#include "app/ui/Appearance.h"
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
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        figure_ = new KitLabel(QString(), 11, QFont::DemiBold);
        bar_ = new ProgressBar(0, Palette::peach);
        column->addWidget(figure_);
        column->addWidget(bar_);
        setGauge(gauge);
    }

    // In place: a figure that did not change costs nothing.
    void setGauge(const ProjectsPage::Gauge& gauge) {
        if (shown_ == gauge)
            return;
        shown_ = gauge;
        const Accent accent = gauge.withinBudget() ? Palette::peach : Palette::vospel;
        figure_->setText(gauge.figure());
        // While a new figure is computed, the last one shows in the secondary tone.
        figure_->setTone(gauge.updating ? KitLabel::Tone::secondary : KitLabel::Tone::primary);
        if (!gauge.updating)
            figure_->setColor(accent.strong);
        bar_->setAccent(accent);
        bar_->setFraction(gauge.fraction());
        // 90 points, or the figure's whole width: a large budget widens the gauge,
        // never cuts its figure.
        setFixedWidth(std::max(90, figure_->sizeHint().width()));
        setToolTip(gauge.tooltip());
    }

private:
    KitLabel* figure_;
    ProgressBar* bar_;
    std::optional<ProjectsPage::Gauge> shown_;
};

class ProjectRow final : public QWidget {
public:
    ProjectRow(const Project& project, const ProjectsPage::Usage& usage, std::function<void()> onClick,
               QWidget* parent = nullptr)
        : QWidget(parent), project_(project), onClick_(std::move(onClick)) {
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
        if (project.budgetMinutes) {
            gauge_ = new BudgetGauge(gauge(usage));
            row->addWidget(gauge_);
        }
        auto* weekBox = new QWidget;
        weekBox->setFixedWidth(80);
        auto* column = new QVBoxLayout(weekBox);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        time_ = new KitLabel(Format::duration(usage.weekOf(project.id)), 13, QFont::DemiBold);
        time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* caption = new KitLabel(ProjectsView::tr("cette semaine"), 10.5, QFont::Normal, KitLabel::Tone::secondary);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(time_);
        column->addWidget(caption);
        row->addWidget(weekBox);
        auto* chevron = new QLabel;
        const auto drawChevron = [this, chevron] {
            chevron->setPixmap(
                Symbols::pixmap(QStringLiteral("chevron.right"), 11, Theme::tertiaryText(), devicePixelRatioF()));
        };
        drawChevron();
        // The row outlives a change of appearance: its chevron takes the new colour.
        connect(&Appearance::instance(), &Appearance::changed, chevron, drawChevron);
        row->addWidget(chevron);
    }

    // The figures of a tick, in place: the row keeps its widgets.
    void setUsage(const ProjectsPage::Usage& usage) {
        const QString week = Format::duration(usage.weekOf(project_.id));
        if (time_->text() != week)
            time_->setText(week);
        if (gauge_)
            gauge_->setGauge(gauge(usage));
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
    ProjectsPage::Gauge gauge(const ProjectsPage::Usage& usage) const {
        return ProjectsPage::Gauge::of(project_, usage.totalOf(project_.id), usage.updating);
    }

    Project project_;
    std::function<void()> onClick_;
    KitLabel* time_ = nullptr;
    BudgetGauge* gauge_ = nullptr;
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
            rows_.push_back(new ProjectRow(p, usage, [onEditProject, p] { onEditProject(p); }));
            column->addWidget(rows_.back());
            if (i + 1 < card.projects.size())
                column->addWidget(new Divider(44));
        }
    }

    const std::vector<ProjectRow*>& rows() const { return rows_; }

private:
    std::vector<ProjectRow*> rows_;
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
        connect(task_, &ProjectTotalsTask::totalsChanged, this, &ProjectsView::scheduleRefresh);
        connect(task_, &ProjectTotalsTask::updatingChanged, this, &ProjectsView::scheduleRefresh);
    }
    if (services_.projects)
        connect(services_.projects, &ProjectStore::changed, this, &ProjectsView::scheduleRefresh);
    if (services_.workspace)
        connect(services_.workspace, &Workspace::changed, this, &ProjectsView::scheduleRefresh);
    if (services_.catalog)
        connect(services_.catalog, &Catalog::changed, this, &ProjectsView::scheduleRefresh);
    if (services_.tracker)
        connect(services_.tracker, &ActivityTracker::currentChanged, this, &ProjectsView::scheduleRefresh);
    refresh();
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

void ProjectsView::scheduleRefresh() {
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        refresh();
    });
}

void ProjectsView::refresh() {
    const std::vector<Client> clients = services_.projects ? services_.projects->clients() : std::vector<Client>();
    const std::vector<Project> projects = services_.projects ? services_.projects->projects() : std::vector<Project>();
    const bool hidden = Settings::standard().boolValue(QLatin1String(hiddenKey), false);
    Layout layout{ProjectsPage::cards(clients, projects), ProjectsPage::showsHowTo(hidden, projects.size()),
                  ProjectsPage::canHideHowTo(projects.size())};
    const ProjectsPage::Usage u = usage();
    // A recording tick moves figures only: the cards stay, their rows show the new ones.
    if (layout == layout_) {
        showUsage_(u);
        return;
    }
    layout_ = std::move(layout);
    rebuild(u);
}

void ProjectsView::rebuild(const ProjectsPage::Usage& u) {
    auto* layout = static_cast<QVBoxLayout*>(body_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    howTo_ = nullptr;
    if (layout_->howTo) {
        howTo_ = new HowItWorks(layout_->canHide, [this] {
            Settings::standard().setValue(QLatin1String(hiddenKey), true);
            scheduleRefresh();
        });
        layout->addWidget(howTo_);
    }
    std::vector<ProjectRow*> rows;
    for (const ProjectsPage::Card& card : layout_->cards) {
        const std::optional<Client> client = card.client;
        auto* shown = new ClientCard(
            card, u,
            [this, client] {
                if (client)
                    editClient(*client);
            },
            [this](const Project& p) { editProject(p); },
            [this, client] { editProject(ProjectsPage::newProject(client)); });
        rows.insert(rows.end(), shown->rows().begin(), shown->rows().end());
        layout->addWidget(shown);
    }
    showUsage_ = [rows](const ProjectsPage::Usage& usage) {
        for (ProjectRow* row : rows)
            row->setUsage(usage);
    };
}

QDialog* ProjectsView::editClient(const Client& client) {
    return ProjectEditors::openClient(services_, client, this);
}

QDialog* ProjectsView::editProject(const Project& project) {
    return ProjectEditors::openProject(services_, project, this);
}
