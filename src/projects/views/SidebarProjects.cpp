#include "projects/views/SidebarProjects.h"

#include "app/AppModel.h"
#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Shapes.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

SidebarProjects::Editor& editorHook() {
    static SidebarProjects::Editor editor;
    return editor;
}

QString say(const char* text) { return QCoreApplication::translate("SidebarProjects", text); }

// A text line painted by hand so its colour follows the appearance at paint time.
class Caption final : public QWidget {
public:
    Caption(const QString& text, double size, QFont::Weight weight, std::function<QColor()> color, QWidget* parent)
        : QWidget(parent), text_(text), font_(Fonts::ui(size, weight)), color_(std::move(color)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font_);
        return {m.horizontalAdvance(text_), m.height()};
    }
    QString text() const { return text_; }
    void setText(const QString& text) {
        if (text == text_)
            return;
        text_ = text;
        updateGeometry();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font_);
        p.setPen(color_());
        const QString shown = QFontMetrics(font_).elidedText(text_, Qt::ElideRight, width());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString text_;
    QFont font_;
    std::function<QColor()> color_;
};

// The hint shown while there is no project: a wrapping text that acts as a button.
class HintButton final : public QLabel {
public:
    HintButton(const QString& text, std::function<void()> action, QWidget* parent)
        : QLabel(text, parent), action_(std::move(action)) {
        setWordWrap(true);
        setFont(Fonts::ui(11.5));
        setCursor(Qt::PointingHandCursor);
        setContentsMargins(10, 0, 10, 0);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, Theme::secondaryText());
        setPalette(pal);
        QLabel::paintEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && action_)
            action_();
    }

private:
    std::function<void()> action_;
};

}

// ---- DropRow -----------------------------------------------------------------

DropRow::DropRow(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

void DropRow::setTargeted(bool targeted) {
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    QWidget::update();
    if (!targeted && onIdle)
        onIdle();
}

void DropRow::dragEnterEvent(QDragEnterEvent* e) {
    if (accepts && accepts(e->mimeData())) {
        e->acceptProposedAction();
        setTargeted(true);
    } else {
        e->ignore();
    }
}

void DropRow::dragMoveEvent(QDragMoveEvent* e) {
    if (targeted_)
        e->acceptProposedAction();
    else
        e->ignore();
}

void DropRow::dragLeaveEvent(QDragLeaveEvent*) { setTargeted(false); }

void DropRow::dropEvent(QDropEvent* e) {
    const SidebarList::Drop result = onDrop ? onDrop(e->mimeData()) : SidebarList::Drop::refused;
    if (result == SidebarList::Drop::refused)
        e->ignore();
    else
        e->acceptProposedAction();
    setTargeted(false);
}

// ---- SidebarProjectRow -------------------------------------------------------

SidebarProjectRow::SidebarProjectRow(const Project& project, QWidget* parent) : DropRow(parent), project_(project) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setState(project, 0, false);
}

void SidebarProjectRow::setState(const Project& project, double seconds, bool active) {
    project_ = project;
    seconds_ = seconds;
    active_ = active;
    setAccessibleName(project.name);
    setToolTip(active ? say("Cliquez pour arrêter de tout noter pour ce projet")
                      : say("Cliquez pour tout noter pour ce projet à partir de maintenant. Déposez ici un bloc de la "
                            "chronologie pour le classer."));
    QWidget::update();
}

QString SidebarProjectRow::trailingText() const { return SidebarList::trailingText(active_, seconds_); }

QSize SidebarProjectRow::sizeHint() const {
    const QFontMetricsF m(Fonts::ui(13, QFont::Medium));
    return {180, int(m.height() + 12 + 0.5)};
}

void SidebarProjectRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Accent& accent = Palette::named(project_.color);
    const QPainterPath shape = Shapes::continuousRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9);
    if (targeted())
        p.fillPath(shape, accent.soft.color());
    else if (active_)
        p.fillPath(shape, Theme::card.color());
    else if (hovering_)
        p.fillPath(shape, Theme::subtle.color());
    if (targeted()) {
        p.strokePath(Shapes::continuousRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 9),
                     QPen(accent.strong.color(), 1.5));
    } else if (active_) {
        p.strokePath(shape, QPen(Theme::border.color(), 1));
    }

    const QRectF dot(10, height() / 2.0 - 4, 8, 8);
    if (active_) {
        QColor ring = accent.strong.color();
        ring.setAlphaF(0.35);
        p.setPen(QPen(ring, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accent.strong.color());
    p.drawEllipse(dot);

    const QString trailing = trailingText();
    double right = width() - 10;
    if (!trailing.isEmpty()) {
        const QFont font = active_ ? Fonts::ui(10, QFont::Bold) : Fonts::ui(11, QFont::Medium);
        const double w = QFontMetricsF(font).horizontalAdvance(trailing);
        p.setFont(font);
        p.setPen(active_ ? accent.strong.color() : Theme::tertiaryText());
        p.drawText(QRectF(right - w, 0, w, height()), Qt::AlignRight | Qt::AlignVCenter, trailing);
        right -= w + 4;
    }
    const QFont nameFont = Fonts::ui(13, active_ ? QFont::DemiBold : QFont::Medium);
    const double x = dot.right() + 9;
    p.setFont(nameFont);
    p.setPen(active_ ? Theme::primaryText() : Theme::secondaryText());
    const QString name = QFontMetricsF(nameFont).elidedText(project_.name, Qt::ElideRight, std::max(0.0, right - x));
    p.drawText(QRectF(x, 0, std::max(0.0, right - x), height()), Qt::AlignLeft | Qt::AlignVCenter, name);
}

void SidebarProjectRow::enterEvent(QEnterEvent* e) {
    hovering_ = true;
    QWidget::update();
    QWidget::enterEvent(e);
}

void SidebarProjectRow::leaveEvent(QEvent* e) {
    hovering_ = false;
    QWidget::update();
    QWidget::leaveEvent(e);
}

void SidebarProjectRow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap)
        onTap();
}

QMenu* SidebarProjectRow::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(active_ ? say("Arrêter (classement automatique)") : say("Je travaille pour ce projet"), this,
                    [this] {
                        if (onTap)
                            onTap();
                    });
    menu->addAction(say("Modifier le projet…"), this, [this] {
        if (onEdit)
            onEdit();
    });
    return menu;
}

void SidebarProjectRow::contextMenuEvent(QContextMenuEvent* e) {
    QPointer<SidebarProjectRow> self(this);
    QMenu* menu = makeMenu(this);
    menuOpen_ = true;
    menu->exec(e->globalPos());
    delete menu;
    if (!self)
        return;
    menuOpen_ = false;
    if (onIdle)
        onIdle();
}

// ---- UnassignDropRow ---------------------------------------------------------

UnassignDropRow::UnassignDropRow(QWidget* parent) : DropRow(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(say("Déposez ici un bloc pour le retirer de son projet"));
    setAccessibleName(say("Sans projet"));
}

QSize UnassignDropRow::sizeHint() const {
    const QFontMetricsF m(Fonts::ui(12, QFont::Medium));
    // 6 points above the row, outside its background.
    return {180, int(6 + m.height() + 12 + 0.5)};
}

void UnassignDropRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 6.5, -0.5, -0.5);
    if (targeted()) {
        const QPainterPath shape = Shapes::continuousRect(box, 9);
        p.fillPath(shape, Theme::subtle.color());
        QPen dashed(Theme::border.color(), 1);
        dashed.setDashPattern({4, 3});
        p.strokePath(shape, dashed);
    }
    const QColor tone = Theme::tertiaryText();
    Symbols::paint(p, QRectF(10, box.center().y() - 6, 12, 12), QStringLiteral("tray"), tone, 10);
    p.setFont(Fonts::ui(12, QFont::Medium));
    p.setPen(tone);
    p.drawText(QRectF(10 + 12 + 9, box.top(), box.width() - 31, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               say("Sans projet"));
}

// ---- SidebarProjects ---------------------------------------------------------

SidebarProjects::SidebarProjects(const ShellServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 18, 10, 4);
    header->addWidget(new Caption(say("CLIENTS"), 10.5, QFont::DemiBold, [] { return Theme::tertiaryText(); }, this), 1);
    auto* add = new SymbolButton(QStringLiteral("plus"), 11, [] { return Theme::secondaryText(); }, this);
    add->setToolTip(say("Gérer les clients et projets"));
    add->setAccessibleName(say("Gérer les clients et projets"));
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (services_.model)
            services_.model->setPage(Page::projects);
    });
    header->addWidget(add);
    column->addLayout(header);

    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(2);
    column->addLayout(body_);
    column->addStretch(1);

    // Every publication in one event-loop turn makes one refresh.
    coalesce_ = new QTimer(this);
    coalesce_->setSingleShot(true);
    coalesce_->setInterval(0);
    connect(coalesce_, &QTimer::timeout, this, &SidebarProjects::refresh);
    if (services_.projects)
        connect(services_.projects, &ProjectStore::changed, this, &SidebarProjects::scheduleRefresh);
    if (services_.workspace)
        connect(services_.workspace, &Workspace::changed, this, &SidebarProjects::scheduleRefresh);
    if (services_.catalog)
        connect(services_.catalog, &Catalog::changed, this, &SidebarProjects::scheduleRefresh);
    if (services_.tracker) {
        connect(services_.tracker, &ActivityTracker::currentChanged, this, &SidebarProjects::trackerChanged);
        connect(services_.tracker, &ActivityTracker::todayActiveChanged, this, &SidebarProjects::trackerChanged);
    }
    refresh();
}

SidebarProjects::~SidebarProjects() = default;

void SidebarProjects::setEditor(Editor editor) { editorHook() = std::move(editor); }

std::vector<SidebarProjectRow*> SidebarProjects::rows() const { return rows_; }

QStringList SidebarProjects::clientCaptions() const {
    QStringList out;
    for (const auto& [id, caption] : captions_)
        out << static_cast<const Caption*>(caption)->text();
    return out;
}

void SidebarProjects::scheduleRefresh() { coalesce_->start(); }

void SidebarProjects::trackerChanged() {
    // The rows show whole minutes, and reading a busy day costs far more than a
    // recording tick: the recorder's publications refresh at most once a minute.
    const double now = Clock::shared().now();
    if (lastRefresh_ && now >= *lastRefresh_ && now - *lastRefresh_ < trackerInterval)
        return;
    scheduleRefresh();
}

bool SidebarProjects::busy() const {
    for (const SidebarProjectRow* row : rows_)
        if (row->menuOpen() || row->targeted())
            return true;
    return unassign_ && unassign_->targeted();
}

std::vector<std::int64_t> SidebarProjects::shape(const SidebarList::Layout& layout) {
    // Client ids (or -1 for the group without client) followed by their project
    // ids, 0 between groups; the hint and the drop row at the end.
    std::vector<std::int64_t> out;
    for (const SidebarList::Group& g : layout.groups) {
        out.push_back(g.client ? g.client->id : -1);
        for (const Project& p : g.projects)
            out.push_back(p.id);
        out.push_back(0);
    }
    out.push_back(layout.emptyHint ? 1 : 0);
    out.push_back(layout.unassignRow ? 1 : 0);
    return out;
}

void SidebarProjects::refresh() {
    ++refreshes_;
    lastRefresh_ = Clock::shared().now();
    if (!services_.projects)
        return;
    const ProjectStore& store = *services_.projects;
    const SidebarList::Layout layout = SidebarList::layout(store.clients(), store.projects());
    const std::vector<std::int64_t> now = shape(layout);
    if (!built_ || now != shape_) {
        // A new shape means new rows: never while a menu is open or a drag is
        // over a row, so neither vanishes under the pointer; it comes after.
        if (built_ && busy()) {
            pending_ = true;
        } else {
            rebuild(layout);
            shape_ = now;
            built_ = true;
        }
    }
    showState();
    readToday();
}

bool SidebarProjects::reading() const { return today_ && today_->reading(); }

void SidebarProjects::readToday() {
    if (!services_.workspace)
        return;
    Workspace& workspace = *services_.workspace;
    const double now = Clock::shared().now();
    const ProgramCalendar calendar = Format::calendar();
    auto read = workspace.spanRead(calendar.startOfDay(now), calendar.endOfDay(now));
    if (!read) {
        // Demonstration data or a database in memory: nothing worth a thread.
        seconds_ = SidebarList::secondsByProject(workspace.day(now));
        ++readings_;
        showState();
        return;
    }
    // A busy day takes far longer to read and classify than a frame: the
    // worker does it, and only the latest reading is shown.
    if (!today_)
        today_ = std::make_unique<LatestRead>();
    struct Answer {
        QHash<std::int64_t, double> seconds;
        std::optional<QString> error;
    };
    today_->start(
        [read = std::move(*read)](const LatestRead::Flag& stop) mutable {
            Answer answer;
            try {
                Database db(read.path, Database::ReadOnly{});
                db.stopWhen(&stop);
                answer.seconds = SidebarList::secondsByProject(read.items(db, &stop));
            } catch (const DatabaseError& e) {
                answer.error = e.description();
            }
            return answer;
        },
        [this](Answer answer) {
            if (answer.error) {
                // The rows keep the last time they could read.
                qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(*answer.error));
                return;
            }
            seconds_ = std::move(answer.seconds);
            ++readings_;
            showState();
        });
}

void SidebarProjects::showState() {
    if (!services_.projects)
        return;
    const ProjectStore& store = *services_.projects;
    QHash<std::int64_t, const Project*> byID;
    for (const Project& q : store.projects())
        byID.insert(q.id, &q);
    const auto active = store.activeProject();
    // A renamed client keeps its place (the list is in name order, so a new
    // place means new rows): only its caption changes.
    for (const auto& [id, caption] : captions_)
        if (const std::optional<Client> client = store.client(id))
            static_cast<Caption*>(caption)->setText(client->name);
    // Rows keep their hover and drag state; only what they show changes.
    for (SidebarProjectRow* row : rows_) {
        const Project* stored = byID.value(row->project().id);
        const Project p = stored ? *stored : row->project();
        row->setState(p, seconds_.value(p.id), active && active->id == p.id);
    }
}

void SidebarProjects::rebuild(const SidebarList::Layout& layout) {
    ++rebuilds_;
    pending_ = false;
    rows_.clear();
    captions_.clear();
    unassign_ = nullptr;
    while (QLayoutItem* item = body_->takeAt(0)) {
        // Hidden at once: the deletion waits for the event loop.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto idle = [this] {
        if (pending_ && !busy())
            scheduleRefresh();
    };
    if (layout.emptyHint) {
        body_->addWidget(new HintButton(say("Ajoutez un client pour classer votre temps en un geste."), [this] {
            if (services_.model)
                services_.model->setPage(Page::projects);
        }, this));
    }
    for (const SidebarList::Group& g : layout.groups) {
        // The client's name as stored, never looked up.
        auto* caption = new Caption(g.client ? g.client->name : say("Sans client"), 11.5, QFont::DemiBold,
                                    [] { return Theme::secondaryText(); }, this);
        if (g.client)
            captions_.push_back({g.client->id, caption});
        auto* holder = new QWidget(this);
        holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(10, 6, 10, 0);
        line->addWidget(caption);
        body_->addWidget(holder);
        for (const Project& p : g.projects) {
            auto* row = new SidebarProjectRow(p, this);
            row->onTap = [this, row] { onTap(row->project()); };
            row->onEdit = [this, row] { onEdit(row->project()); };
            row->accepts = [](const QMimeData* data) {
                return SidebarList::accepts(SidebarList::Target::project, data);
            };
            row->onDrop = [this, row](const QMimeData* data) {
                if (!services_.catalog || !services_.workspace)
                    return SidebarList::Drop::refused;
                return SidebarList::drop(SidebarList::Target::project, row->project().id, data, *services_.catalog,
                                         *services_.workspace);
            };
            row->onIdle = idle;
            rows_.push_back(row);
            body_->addWidget(row);
        }
    }
    if (layout.unassignRow) {
        unassign_ = new UnassignDropRow(this);
        unassign_->accepts = [](const QMimeData* data) {
            return SidebarList::accepts(SidebarList::Target::unassign, data);
        };
        unassign_->onDrop = [this](const QMimeData* data) {
            if (!services_.catalog || !services_.workspace)
                return SidebarList::Drop::refused;
            return SidebarList::drop(SidebarList::Target::unassign, std::nullopt, data, *services_.catalog,
                                     *services_.workspace);
        };
        unassign_->onIdle = idle;
        body_->addWidget(unassign_);
    }
}

void SidebarProjects::onTap(const Project& project) {
    if (!services_.projects)
        return;
    ProjectStore& store = *services_.projects;
    const auto active = store.activeProject();
    if (active && active->id == project.id)
        store.setActive(std::nullopt);
    else
        store.setActive(project);
}

void SidebarProjects::onEdit(const Project& project) {
    if (editorHook()) {
        editorHook()(project, services_, window());
        return;
    }
    if (services_.model)
        services_.model->setPage(Page::projects);
}
