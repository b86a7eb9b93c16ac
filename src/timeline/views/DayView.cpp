#include "timeline/views/DayView.h"

#include "app/AppModel.h"
#include "app/MenuWidgets.h"
#include "app/ui/Card.h"
#include "app/ui/KitLabel.h"
#include "app/ui/PageHeader.h"
#include "app/ui/Palette.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatCard.h"
#include "app/ui/WrapRow.h"
#include "capture/ActivityTracker.h"
#include "classification/AIClassifier.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/LanguageModel.h"
#include "focus/CalendarSource.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/views/BlockList.h"
#include "timeline/views/DayNavigator.h"
#include "timeline/views/DayStrip.h"
#include "timeline/views/DaySummaryCard.h"
#include "timeline/views/DebugFeed.h"
#include "timeline/views/DayWidgets.h"
#include "timeline/views/EventsCard.h"
#include "timeline/views/ManualTimeSheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

DayView::DayView(const ShellServices& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      day_(DayPage::startOfDay(Clock::shared().now())),
      ai_(std::make_unique<AIClassifier>()) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(22);

    navigator_ = new DayNavigator;
    connect(navigator_, &DayNavigator::dayChosen, this, &DayView::setDay);
    header_ = new PageHeader(tr("Chronologie"), Format::longDay(day_), navigator_);
    page->addWidget(header_);

    notice_ = new KitLabel({}, 12.5, QFont::Medium);
    notice_->setColor(Palette::vospel.strong);
    notice_->setWordWrap(true);
    notice_->hide();
    page->addWidget(notice_);

    // Equal cards, on more lines when side by side they would cut their captions or figures.
    auto* figuresHolder = new QWidget;
    auto* figures = new WrapRow(figuresHolder, 16, 16);
    figures->setColumns(true);
    for (const DayPage::Figure& f : DayPage::figures(read_)) {
        auto* card = new StatCard(f.symbol, Palette::named(f.accent), QCoreApplication::translate("Timeline", f.label.toUtf8().constData()), f.value,
                                  std::nullopt);
        figures_.append(card);
        figures->addWidget(card, 1, Qt::AlignVCenter);
    }
    page->addWidget(figuresHolder);

    strip_ = new DayStrip(services_);
    page->addWidget(strip_);

    summarySlot_ = new QVBoxLayout;
    summarySlot_->setContentsMargins(0, 0, 0, 0);
    page->addLayout(summarySlot_);
    eventsSlot_ = new QVBoxLayout;
    eventsSlot_->setContentsMargins(0, 0, 0, 0);
    page->addLayout(eventsSlot_);

    auto* blocks = new Card(0, false);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 14, 20, 14);
    head->setSpacing(10);
    head->addWidget(new KitLabel(tr("Blocs de la journée"), 15, QFont::DemiBold));
    head->addStretch(1);
    result_ = new KitLabel({}, 12, QFont::Normal, KitLabel::Tone::secondary);
    result_->hide();
    head->addWidget(result_);
    classify_ = new SoftButton(tr("Classer avec l'IA locale"));
    classify_->setSymbol(QStringLiteral("sparkles"));
    classify_->setToolTip(tr("Le modèle tourne sur cet ordinateur : rien n'est envoyé en ligne."));
    classify_->hide();
    connect(classify_, &QAbstractButton::clicked, this, [this] {
        if (services_.catalog)
            ai_->classify(read_.blocks, *services_.catalog);
    });
    connect(ai_.get(), &AIClassifier::workingChanged, this, &DayView::updateClassification);
    connect(ai_.get(), &AIClassifier::lastResultChanged, this, &DayView::updateClassification);
    // The local model server may start, stop or lose its model while the page shows.
    connect(&LanguageModel::shared(), &LanguageModel::changed, this, &DayView::updateClassification);
    head->addWidget(classify_);
    addTime_ = new SoftButton(tr("Temps hors ordinateur"));
    addTime_->setSymbol(QStringLiteral("plus"));
    connect(addTime_, &QAbstractButton::clicked, this, &DayView::openTimeSheet);
    head->addWidget(addTime_);
    blocks->contentLayout()->addLayout(head);
    blocks->contentLayout()->addWidget(new MenuDivider);
    empty_ = new KitLabel(tr("Rien d'enregistré ce jour-là."), 13, QFont::Normal, KitLabel::Tone::secondary);
    empty_->setContentsMargins(20, 20, 20, 20);
    blocks->contentLayout()->addWidget(empty_);
    tip_ = new KitLabel(tr("Astuce : glissez un bloc sur un projet de la barre latérale pour le classer."), 12,
                        QFont::Normal, KitLabel::Tone::secondary);
    tip_->setContentsMargins(20, 10, 20, 2);
    tip_->setWordWrap(true);
    blocks->contentLayout()->addWidget(tip_);
    list_ = new BlockList(services_);
    blocks->contentLayout()->addWidget(list_);
    page->addWidget(blocks);

    feed_ = new DebugFeed(services_.tracker);
    page->addWidget(feed_);
    page->addStretch(1);

    // Every publication of what the page shows asks for one refresh.
    const auto follow = [this](auto* sender, auto signal) {
        if (sender)
            connect(sender, signal, this, &DayView::scheduleRefresh);
    };
    follow(services_.tracker, &ActivityTracker::currentChanged);
    follow(services_.tracker, &ActivityTracker::recentChanged);
    follow(services_.workspace, &Workspace::changed);
    follow(services_.workspace, &Workspace::readErrorChanged);
    follow(services_.catalog, &Catalog::changed);
    follow(services_.projects, &ProjectStore::changed);
    follow(services_.calendar, &CalendarSource::authorizedChanged);
    follow(services_.calendar, &CalendarSource::storeChanged);
    refresh();
}

DayView::~DayView() = default;

void DayView::setDay(double day) {
    const double start = DayPage::startOfDay(day);
    if (start == day_)
        return;
    day_ = start;
    refresh();
}

void DayView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Another page's request to show a day is answered once, when the page comes on screen.
    if (services_.model)
        if (const std::optional<double> asked = services_.model->takeTimelineDay())
            setDay(DayPage::requestedDay(*asked));
}

void DayView::scheduleRefresh() {
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (pending_)
                refresh();
        },
        Qt::QueuedConnection);
}

QList<BlockRow*> DayView::rows() const { return list_->rows(); }

BlockRow* DayView::row(const QString& blockID) const { return list_->row(blockID); }

void DayView::openTimeSheet() {
    if (timeSheet_ || !services_.workspace || !services_.projects)
        return;
    auto* sheet = new ManualTimeSheet(*services_.workspace, *services_.projects, day_);
    timeSheet_ = sheet;
    DayWidgets::present(sheet, window());
}

void DayView::refresh() {
    pending_ = false;
    ++refreshes_;
    if (services_.workspace)
        read_ = DayPage::read(*services_.workspace, day_);
    else
        read_ = DayRead{day_, {}, {}, {}, false, std::nullopt};

    header_->setSubtitle(Format::longDay(day_));
    navigator_->setDay(day_);
    notice_->setVisible(bool(read_.readError));
    if (read_.readError)
        notice_->setText(DayPage::readNotice(*read_.readError));
    const std::vector<DayPage::Figure> figures = DayPage::figures(read_);
    for (int i = 0; i < figures_.size() && i < int(figures.size()); ++i)
        figures_[i]->setValue(figures[i].value);
    strip_->setDay(read_.blocks, day_);

    // A new day gives a new summary card; a new reading of the same day keeps it.
    if (summary_ && (!read_.hasMaterial || summary_->day() != day_)) {
        delete summary_;
        summary_ = nullptr;
    }
    if (read_.hasMaterial && services_.catalog) {
        if (!summary_) {
            summary_ = new DaySummaryCard(services_, day_);
            summarySlot_->addWidget(summary_);
        }
        summary_->setItems(read_.items);
    }

    const QList<CalendarSource::Event> events = services_.calendar ? services_.calendar->events(day_)
                                                                  : QList<CalendarSource::Event>();
    if (events.isEmpty() && events_) {
        delete events_;
        events_ = nullptr;
    } else if (!events.isEmpty()) {
        if (!events_) {
            events_ = new EventsCard(services_);
            eventsSlot_->addWidget(events_);
        }
        events_->setEvents(events);
    }

    updateRows();
    updateClassification();
    feed_->refresh();
}

void DayView::updateRows() {
    const bool hasProjects = services_.projects && !services_.projects->projects().empty();
    empty_->setVisible(read_.blocks.empty());
    tip_->setVisible(DayPage::showsTip(read_.blocks, hasProjects));

    list_->setBlocks(read_.blocks);
}

void DayView::updateClassification() {
    const bool preference = Settings::standard().boolValue(QStringLiteral("aiClassification"), false);
    const bool offered =
        DayPage::offersClassification(preference, AIClassifier::availability().available, read_.blocks);
    classify_->setVisible(offered);
    classify_->setEnabled(!ai_->working());
    classify_->setText(ai_->working() ? tr("Classement…") : tr("Classer avec l'IA locale"));
    classify_->updateGeometry();
    result_->setVisible(bool(ai_->lastResult()));
    result_->setText(ai_->lastResult().value_or(QString()));
}
