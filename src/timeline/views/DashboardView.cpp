#include "timeline/views/DashboardView.h"

#include "app/AppModel.h"
#include "app/ui/KitLabel.h"
#include "app/ui/PageHeader.h"
#include "app/ui/Palette.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/StatCard.h"
#include "app/ui/WrapRow.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "storage/BillingStore.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/ToBillRefresh.h"
#include "timeline/views/ActiveProjectViews.h"
#include "timeline/views/DashboardCards.h"
#include "timeline/views/HistoryChart.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

DashboardView::DashboardView(const ShellServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    // Never squeezed below its content: a window shorter than the page scrolls it.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    QList<SegmentedControl::Option> options;
    for (Dashboard::Scope s : Dashboard::scopes)
        options.append({QVariant(Dashboard::rawValue(s)), Dashboard::label(s)});
    scopeControl_ = new SegmentedControl(options, QVariant(Dashboard::rawValue(scope_)));
    scopeControl_->setFixedWidth(260);
    connect(scopeControl_, &SegmentedControl::valueChanged, this, [this](const QVariant& value) {
        if (const auto s = Dashboard::scopeFromRaw(value.toString()))
            setScope(*s);
    });
    header_ = new PageHeader(QCoreApplication::translate("Dashboard", "Tableau de bord"), QString(), scopeControl_);
    column->addWidget(header_);

    notice_ = new KitLabel(QString(), 12.5, QFont::Medium);
    notice_->setColor(Palette::peach.strong);
    notice_->setWordWrap(true);
    notice_->hide();
    column->addWidget(notice_);

    if (services_.projects) {
        banner_ = new ActiveProjectBanner(*services_.projects, ActiveProjectViews::openProjects(services_));
        column->addWidget(banner_);
    }

    // Equal cards, two by two when four side by side would cut their captions or figures.
    auto* figuresHolder = new QWidget;
    auto* figures = new WrapRow(figuresHolder, 16, 16);
    figures->setColumns(true);
    struct Figure {
        QString symbol;
        Accent accent;
        const char* label;
    };
    const Figure list[] = {
        {QStringLiteral("clock"), Palette::vospel, QT_TRANSLATE_NOOP("Dashboard", "Temps actif")},
        {Format::currencySignSymbol(Format::currency(), true), Palette::green, QT_TRANSLATE_NOOP("Dashboard", "Facturable")},
        {QStringLiteral("banknote"), Palette::yellow, QT_TRANSLATE_NOOP("Dashboard", "Montant estimé")},
        {QStringLiteral("bolt.slash"), Palette::lavender, QT_TRANSLATE_NOOP("Dashboard", "Distractions")}};
    for (const Figure& f : list) {
        auto* card = new StatCard(f.symbol, f.accent,
                                  QCoreApplication::translate("Dashboard", f.label), QString(), QString());
        figures->addWidget(card, 1, Qt::AlignVCenter);
        figures_.append(card);
    }
    column->addWidget(figuresHolder);

    AppModel* model = services_.model;
    const auto go = [model](Page page) {
        return [model, page] {
            if (model)
                model->setPage(page);
        };
    };
    toBillCard_ = new ToBillCard(go(Page::reports));
    toBillCard_->hide();
    column->addWidget(toBillCard_);

    if (services_.focus && services_.projects) {
        focusStart_ = new FocusStartCard(*services_.focus, *services_.projects);
        column->addWidget(focusStart_);
    }
    focusCard_ = new FocusCard;
    column->addWidget(focusCard_);

    history_ = new HistoryChart([model](double day) {
        if (!model)
            return;
        model->requestTimelineDay(day);
        model->setPage(Page::timeline);
    });
    column->addWidget(history_);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(16);
    projectsCard_ = new ProjectsCard(go(Page::projects));
    labelsCard_ = new LabelsCard(go(Page::timeline));
    lists->addWidget(projectsCard_, 1);
    lists->addWidget(labelsCard_, 1);
    column->addLayout(lists);
    categoriesCard_ = new CategoriesCard;
    column->addWidget(categoriesCard_);
    column->addStretch(1);

    // Every store the figures read; their publications coalesce into one refresh.
    if (services_.tracker) {
        connect(services_.tracker, &ActivityTracker::currentChanged, this, &DashboardView::scheduleRefresh);
        connect(services_.tracker, &ActivityTracker::suspendedChanged, this, &DashboardView::scheduleRefresh);
        connect(services_.tracker, &ActivityTracker::recentChanged, this, &DashboardView::scheduleRefresh);
    }
    if (services_.workspace)
        connect(services_.workspace, &Workspace::changed, this, &DashboardView::scheduleRefresh);
    if (services_.catalog)
        connect(services_.catalog, &Catalog::changed, this, &DashboardView::scheduleRefresh);
    if (services_.projects)
        connect(services_.projects, &ProjectStore::changed, this, &DashboardView::scheduleRefresh);
    if (services_.billing)
        connect(services_.billing, &BillingStore::changed, this, &DashboardView::scheduleRefresh);
    if (services_.focus) {
        connect(services_.focus, &FocusController::sessionChanged, this, &DashboardView::scheduleRefresh);
        connect(services_.focus, &FocusController::activeBreakChanged, this, &DashboardView::scheduleRefresh);
        connect(services_.focus, &FocusController::nowChanged, this, &DashboardView::scheduleRefresh);
    }

    if (services_.workspace) {
        toBill_ = new ToBillRefresh(*services_.workspace, this);
        connect(toBill_, &ToBillRefresh::changed, this, &DashboardView::showToBill);
    }
    refresh();
}

DashboardView::~DashboardView() = default;

void DashboardView::setScope(Dashboard::Scope scope) {
    if (scope == scope_)
        return;
    scope_ = scope;
    scopeControl_->setValue(QVariant(Dashboard::rawValue(scope)));
    refresh();
}

void DashboardView::scheduleRefresh() {
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void DashboardView::refresh() {
    ++refreshes_;
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    if (banner_)
        banner_->refresh();
    const Dashboard::Span span = Dashboard::span(scope_, now, cal);
    header_->setSubtitle(Dashboard::subtitle(scope_, span, now));

    Summary summary;
    std::vector<DayTotal> days;
    std::vector<DayDigest> digests;
    const double first = Dashboard::historyStart(now, cal);
    bool incomplete = false;
    if (Workspace* ws = services_.workspace) {
        // Time as it fell in the span, money as it is billed in it.
        summary = ws->summary(span.from, span.to);
        incomplete = ws->readError().has_value();
        // The chart's days come from the day digests, kept for whole past days;
        // today's is read at each refresh, and the to-bill card takes it from here.
        digests = ws->billingDigests(first, span.to);
        days = Dashboard::history(SpanTotals::make(digests, first, span.to).daily, first, Dashboard::historyDays, cal);
        incomplete = incomplete || ws->readError().has_value();
    } else {
        days = Dashboard::history({}, Dashboard::historyStart(now, cal), Dashboard::historyDays, cal);
    }
    notice_->setText(incomplete ? Dashboard::incompleteNotice() : QString());
    notice_->setVisible(incomplete);

    const std::optional<Activity> current =
        services_.tracker ? services_.tracker->current() : std::optional<Activity>();
    const bool suspended = services_.tracker && services_.tracker->suspended();
    // A share too long for its card shows its figure alone, never a phrase cut midway.
    figureTexts_ = {
        {Format::duration(summary.active), Dashboard::currentLabel(current, suspended)},
        {Format::duration(summary.billable), Dashboard::share(summary.billable, summary.active),
         Dashboard::shortShare(summary.billable, summary.active)},
        {Format::euros(summary.amountCents), QCoreApplication::translate("Dashboard", "hors taxes")},
        {Format::duration(summary.distraction), Dashboard::share(summary.distraction, summary.active),
         Dashboard::shortShare(summary.distraction, summary.active)},
    };
    for (int i = 0; i < figures_.size(); ++i) {
        figures_[i]->setValue(figureTexts_[i].value);
        const QString& shorter = figureTexts_[i].shortDetail;
        figures_[i]->setDetail(figureTexts_[i].detail, shorter.isEmpty() ? QStringList() : QStringList{shorter});
    }

    const FocusStats stats = services_.focus ? services_.focus->stats(span.from, span.to) : FocusStats{};
    const bool starter = Dashboard::showsFocusStarter(stats) && focusStart_;
    if (focusStart_)
        focusStart_->setVisible(starter);
    focusCard_->setVisible(!starter);
    focusCard_->setStats(stats);

    history_->setDays(days);
    projectsCard_->setTotals(summary.byProject);
    labelsCard_->setSummary(summary);
    categoriesCard_->setTotals(summary.byCategory, summary.active);

    // The to-bill card and the amount beside it come from one reading: the
    // day under way is read now, not at the pass's next minute.
    recentTo_ = span.to;
    if (toBill_) {
        if (toBill_->totals() && toBill_->through() >= first && !incomplete) {
            // The days since the pass are among the chart's: not read a second time.
            recentFrom_ = toBill_->through();
            recentBilling_ = SpanTotals::make(digests, recentFrom_, span.to).billing;
        } else {
            readRecentBilling();
        }
        showToBill();
    }
}

void DashboardView::readRecentBilling() {
    if (!toBill_->totals())
        return;
    recentFrom_ = toBill_->through();
    recentBilling_ = services_.workspace->totals(recentFrom_, std::max(recentFrom_, recentTo_)).billing;
}

void DashboardView::showToBill() {
    std::optional<BillingTotals> totals = toBill_->totals();
    if (totals) {
        // A pass over a later day than the last reading: the days since it are read again.
        if (toBill_->through() != recentFrom_)
            readRecentBilling();
        *totals += recentBilling_;
    }
    toBillCard_->setVisible(Dashboard::showsToBill(totals));
    if (totals)
        toBillCard_->setTotals(*totals, toBill_->updating());
}

QString DashboardView::notice() const { return notice_->isHidden() ? QString() : notice_->text(); }

void DashboardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The to-bill pass runs while the page is shown: at once, then every minute.
    if (toBill_)
        toBill_->start();
}

void DashboardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (toBill_)
        toBill_->stop();
}
