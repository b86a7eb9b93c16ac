#include "timeline/views/DayStrip.h"

#include "app/ui/AppIconWarmer.h"
#include "app/ui/Card.h"
#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProjectStore.h"
#include "timeline/BlockStyle.h"
#include "timeline/StripViewport.h"
#include "timeline/views/BlockColours.h"
#include "timeline/views/BlockDragSource.h"
#include "timeline/views/BlockPeek.h"
#include "timeline/views/StripWheelMonitor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <algorithm>
#include <cmath>

namespace {
// The label over a block, on the block's colour.
constexpr AdaptiveColor blockLabel = Theme::adaptive(0x1A191C, 0xFFFFFF);
constexpr double blockLabelInset = 7;

}

// The band: the block lane and the label row, laid out at the zoomed width and
// shifted by the viewport, clipped to the visible width. It takes hover, clicks,
// drags and pinches for the strip.
class StripTrack final : public QWidget {
public:
    explicit StripTrack(DayStrip* strip) : QWidget(strip), strip_(strip) {
        setObjectName(QStringLiteral("stripTrack"));
        setFixedHeight(int(StripGeometry::trackHeight));
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override {
        strip_->viewport_->setWidth(width());
        strip_->hoverAt(strip_->hover_);
    }
    void enterEvent(QEnterEvent*) override { strip_->viewport_->setHovering(true); }
    void leaveEvent(QEvent*) override {
        strip_->viewport_->setHovering(false);
        pressed_.reset();
        strip_->hover_.reset();
        strip_->hoverAt(std::nullopt);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (pressed_ && (e->buttons() & Qt::LeftButton) &&
            (e->position() - pressed_->second).manhattanLength() >= QApplication::startDragDistance()) {
            const std::size_t index = pressed_->first;
            pressed_.reset();
            strip_->startDrag(index);
            return;
        }
        strip_->hover_ = e->position();
        strip_->hoverAt(e->position());
    }
    void mousePressEvent(QMouseEvent* e) override {
        pressed_.reset();
        if (e->button() != Qt::LeftButton)
            return;
        const auto hit = StripGeometry::hitTest(strip_->blocks_, e->position().x(), e->position().y(), width(),
                                                strip_->range_, *strip_->viewport_);
        if (hit)
            pressed_ = std::make_pair(*hit, e->position());
    }
    void mouseReleaseEvent(QMouseEvent*) override { pressed_.reset(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        pressed_.reset();
        if (e->button() == Qt::LeftButton && width() > 0)
            strip_->viewport_->animateZoomIn(e->position().x() / width());
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::NativeGesture) {
            pinch(static_cast<QNativeGestureEvent*>(e));
            return true;
        }
        return QWidget::event(e);
    }

private:
    StripGeometry::LabelWidths labelWidths(const StripGeometry::HourRange& range, const QFont& hourFont,
                                           const QFont& minuteFont);

    // A pinch multiplies the zoom it began with by the magnification accumulated
    // since its beginning, about where it began.
    void pinch(QNativeGestureEvent* e) {
        switch (e->gestureType()) {
        case Qt::BeginNativeGesture:
            pinchBase_.reset();
            magnification_ = 1;
            pinchX_ = e->position().x();
            break;
        case Qt::ZoomNativeGesture: {
            if (!pinchBase_) {
                pinchBase_ = strip_->viewport_->zoom();
                if (magnification_ == 1)
                    pinchX_ = e->position().x();
            }
            magnification_ *= 1 + e->value();
            if (width() > 0)
                strip_->viewport_->zoom(*pinchBase_ * magnification_, pinchX_ / width());
            break;
        }
        case Qt::EndNativeGesture:
            pinchBase_.reset();
            magnification_ = 1;
            break;
        default:
            break;
        }
        e->accept();
    }

    DayStrip* strip_;
    std::optional<std::pair<std::size_t, QPointF>> pressed_;  // the block under a press, and where
    std::optional<double> pinchBase_;
    double magnification_ = 1;
    double pinchX_ = 0;
    QString widthsFor_;
    StripGeometry::LabelWidths widths_;
};

// The widest hour and minute labels of the band's hours, every five minutes, in
// the fonts they are drawn with: measured again when the hours, the language or
// the fonts change.
StripGeometry::LabelWidths StripTrack::labelWidths(const StripGeometry::HourRange& range, const QFont& hourFont,
                                                   const QFont& minuteFont) {
    const QString key = QStringList{L10n::language(), Format::locale().name(), hourFont.key(), minuteFont.key(),
                                    QString::number(range.lo, 'f', 0), QString::number(range.span, 'f', 0)}
                            .join(QChar(0x1f));
    if (key == widthsFor_)
        return widths_;
    widthsFor_ = key;
    widths_ = {};
    const QFontMetricsF hours(hourFont);
    const QFontMetricsF minutes(minuteFont);
    for (int m = 0; m * 60.0 <= range.span; m += 5) {
        const QString text = Format::hourMark(range.lo + m * 60.0);
        if (m % 60 == 0)
            widths_.hour = std::max(widths_.hour, hours.horizontalAdvance(text));
        else
            widths_.minute = std::max(widths_.minute, minutes.horizontalAdvance(text));
    }
    return widths_;
}

void StripTrack::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    const StripViewport& v = *strip_->viewport_;
    const auto& range = strip_->range_;
    const double w = width();
    const double band = w * v.zoom();
    const double shift = -v.start() * band;

    p.setPen(Qt::NoPen);
    p.setBrush(Theme::subtle.color());
    p.drawRoundedRect(QRectF(shift, 0, band, StripGeometry::laneHeight), 8, 8);
    if (v.zoom() > 1)
        for (double x : StripGeometry::hourLines(range, band))
            if (x + shift >= -1 && x + shift <= w)
                p.fillRect(QRectF(x + shift, 0, 1, StripGeometry::laneHeight), Theme::border.color());

    const QFont labelFont = Fonts::ui(11, QFont::DemiBold);
    const QFontMetricsF labelMetrics(labelFont);
    p.setFont(labelFont);
    for (const Block& block : strip_->blocks_) {
        if (block.items.empty())
            continue;
        const QRectF r = StripGeometry::blockRect(block, range, band).translated(shift, 0);
        if (r.right() < 0 || r.left() > w)
            continue;
        // Corners cannot show on a sliver, and a busy day has thousands of them.
        if (r.width() < 3) {
            p.fillRect(r, BlockColours::fill(block));
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(BlockColours::fill(block));
        p.drawRoundedRect(r, 4, 4);
        if (!StripGeometry::showsLabel(r))
            continue;
        const QString text = QCoreApplication::translate("Timeline", "%1 · %2")
                                 .arg(BlockStyle::title(block), Format::duration(block.seconds()));
        const QRectF textRect = r.adjusted(blockLabelInset, 0, -blockLabelInset, 0);
        p.setPen(BlockStyle::isIdle(block) ? Theme::secondaryText() : blockLabel.color());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   labelMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    }

    const QFont hourFont = Fonts::ui(10.5, QFont::DemiBold);
    const QFont minuteFont = Fonts::ui(10.5);
    for (const auto& tick : StripGeometry::ticks(range, band, labelWidths(range, hourFont, minuteFont))) {
        const QFont& font = tick.wholeHour ? hourFont : minuteFont;
        const QString text = Format::hourMark(tick.time);
        const double tw = QFontMetricsF(font).horizontalAdvance(text);
        double x = tick.x + shift;
        if (tick.anchor == StripGeometry::Tick::Anchor::trailing)
            x -= tw;
        else if (tick.anchor == StripGeometry::Tick::Anchor::centre)
            x -= tw / 2;
        if (x > w || x + tw < 0)
            continue;
        p.setFont(font);
        p.setPen(tick.wholeHour ? Theme::secondaryText() : Theme::tertiaryText());
        p.drawText(QRectF(x, StripGeometry::labelRowTop, tw + 1, StripGeometry::labelRowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

// The whole-day map under a zoomed strip: the working blocks as thin bars and
// the visible window as a frame; a click or a drag centres the strip there.
class StripOverview final : public QWidget {
public:
    explicit StripOverview(DayStrip* strip) : QWidget(strip), strip_(strip) {
        setObjectName(QStringLiteral("stripOverview"));
        setFixedHeight(int(StripGeometry::overviewHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setToolTip(QCoreApplication::translate("Timeline", "Toute la journée\u202f: cliquez ou glissez pour vous déplacer"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), h / 2, h / 2);
        p.setClipPath(capsule);
        p.fillPath(capsule, Theme::subtle.color());
        p.setPen(Qt::NoPen);
        for (const auto& bar : StripGeometry::overviewBars(strip_->blocks_, strip_->range_, w)) {
            QColor c = BlockColours::strong(strip_->blocks_[bar.block]);
            c.setAlphaF(c.alphaF() * 0.55);
            p.fillRect(QRectF(bar.x, 0, bar.width, h), c);
        }
        const QRectF frame = StripGeometry::overviewFrame(*strip_->viewport_, w);
        QColor fill = Palette::vospel.strong.color();
        fill.setAlphaF(0.08);
        p.setBrush(fill);
        p.setPen(QPen(Palette::vospel.strong.color(), 1.5));
        p.drawRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    void mousePressEvent(QMouseEvent* e) override { follow(e); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton)
            follow(e);
    }

private:
    void follow(QMouseEvent* e) {
        if (e->buttons() & Qt::LeftButton)
            strip_->viewport_->center(StripGeometry::overviewFraction(e->position().x(), width()));
    }
    DayStrip* strip_;
};

DayStrip::DayStrip(const ShellServices& services, QWidget* parent)
    : QWidget(parent), services_(services), viewport_(std::make_unique<StripViewport>()),
      monitor_(std::make_unique<StripWheelMonitor>(viewport_.get())) {
    setObjectName(QStringLiteral("dayStrip"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new Card(18, false, this);
    outer->addWidget(card_);
    auto* column = card_->contentLayout();
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    hint_ = new KitLabel(QString(), 11.5, QFont::Normal, KitLabel::Tone::secondary, card_);
    hint_->setObjectName(QStringLiteral("stripHint"));
    header->addWidget(hint_);
    header->addStretch(1);
    wholeDay_ = new SoftButton(QCoreApplication::translate("Timeline", "Toute la journée"), false, card_);
    wholeDay_->setSymbol(QStringLiteral("arrow.left.and.right"));
    wholeDay_->setObjectName(QStringLiteral("stripWholeDay"));
    zoomOut_ = new SoftButton(QString(), false, card_);
    zoomOut_->setSymbol(QStringLiteral("minus.magnifyingglass"));
    zoomOut_->setToolTip(QCoreApplication::translate("Timeline", "Dézoomer (Ctrl+−)"));
    zoomOut_->setObjectName(QStringLiteral("stripZoomOut"));
    zoomIn_ = new SoftButton(QString(), false, card_);
    zoomIn_->setSymbol(QStringLiteral("plus.magnifyingglass"));
    zoomIn_->setToolTip(QCoreApplication::translate("Timeline", "Zoomer (Ctrl++)"));
    zoomIn_->setObjectName(QStringLiteral("stripZoomIn"));
    for (SoftButton* b : {wholeDay_, zoomOut_, zoomIn_}) {
        header->addWidget(b);
    }
    column->addLayout(header);

    track_ = new StripTrack(this);
    column->addWidget(track_);
    overview_ = new StripOverview(this);
    column->addWidget(overview_);

    connect(wholeDay_, &QAbstractButton::clicked, this, [this] { viewport_->animateZoom(1, 0.5); });
    connect(zoomOut_, &QAbstractButton::clicked, this, [this] { viewport_->animateZoomOut(0.5); });
    connect(zoomIn_, &QAbstractButton::clicked, this, [this] { viewport_->animateZoomIn(0.5); });
    const auto shortcut = [this](QKeyCombination keys, void (StripViewport::*step)(double)) {
        auto* s = new QShortcut(QKeySequence(keys), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, step] { (viewport_.get()->*step)(0.5); });
    };
    shortcut(Qt::CTRL | Qt::Key_Minus, &StripViewport::animateZoomOut);
    shortcut(Qt::CTRL | Qt::Key_Plus, &StripViewport::animateZoomIn);
    shortcut(Qt::CTRL | Qt::Key_Equal, &StripViewport::animateZoomIn);

    connect(viewport_.get(), &StripViewport::changed, this, &DayStrip::viewportChanged);
    connect(viewport_.get(), &StripViewport::targetChanged, this, &DayStrip::viewportChanged);
    if (services_.projects) {
        connect(services_.projects, &ProjectStore::clientsChanged, this, [this] { hoverAt(hover_); });
        connect(services_.projects, &ProjectStore::projectsChanged, this, [this] { hoverAt(hover_); });
    }
    range_ = StripGeometry::hourRange(blocks_, day_, Format::calendar());
    viewportChanged();

    // Loading an application's icon takes tens of milliseconds the first time;
    // done while the pointer moves, it held back the first hover card.
    icons_ = new AppIconWarmer(this);
    iconScan_.setSingleShot(true);
    iconScan_.setInterval(0);
    connect(&iconScan_, &QTimer::timeout, this, &DayStrip::warmIcons);
}

DayStrip::~DayStrip() {
    monitor_->stopListening();
    delete peek_.data();
}

void DayStrip::setDay(const std::vector<Block>& blocks, double dayStart) {
    blocks_ = blocks;
    day_ = dayStart;
    range_ = StripGeometry::hourRange(blocks_, day_, Format::calendar());
    track_->update();
    overview_->update();
    hoverAt(hover_);
    iconScan_.start();
}

void DayStrip::warmIcons() {
    QStringList ids;
    QSet<QString> seen;
    for (const Block& block : blocks_)
        for (const Classified& item : block.items)
            if (const auto& id = item.activity.bundleID; id && !seen.contains(*id)) {
                seen.insert(*id);
                ids.append(*id);
            }
    icons_->add(ids, QSize(BlockPeek::iconSize, BlockPeek::iconSize) * devicePixelRatioF());
}

QString DayStrip::hint() const { return hint_->text(); }

BlockPeek* DayStrip::visiblePeek() const { return peek_ && peek_->isVisible() ? peek_.data() : nullptr; }

bool DayStrip::listening() const { return monitor_->listening(); }

void DayStrip::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    monitor_->startListening();
}

void DayStrip::hideEvent(QHideEvent* e) {
    monitor_->stopListening();
    hidePeek();
    QWidget::hideEvent(e);
}

void DayStrip::viewportChanged() {
    const double zoom = viewport_->zoom();
    hint_->setText(zoom > 1 ? QCoreApplication::translate("Timeline", "Zoom ×%1 · balayez à deux doigts pour vous déplacer")
                                  .arg(std::lround(zoom))
                            : QCoreApplication::translate("Timeline", "Double-cliquez ou pincez la frise pour zoomer"));
    wholeDay_->setVisible(zoom > 1);
    // While the zoom moves, the buttons already answer for where it is going.
    const double target = viewport_->target().zoom;
    zoomOut_->setEnabled(target > 1);
    zoomIn_->setEnabled(target < StripViewport::maxZoom);
    overview_->setVisible(zoom > 1);
    track_->update();
    overview_->update();
    hoverAt(hover_);
}

std::optional<QString> DayStrip::projectName(const Block& block) const {
    const ProjectStore* store = services_.projects;
    return BlockStyle::projectHeading(block, [store](std::int64_t id) -> std::optional<QString> {
        if (!store)
            return std::nullopt;
        if (const auto client = store->client(id))
            return client->name;
        return std::nullopt;
    });
}

QWidget* DayStrip::peekHost() const {
    // The widget right inside the page's scroll area (or the window): the card
    // may reach over the sections below the strip without being cut by it.
    QWidget* host = const_cast<DayStrip*>(this);
    for (QWidget* w = host; w; w = w->parentWidget()) {
        host = w;
        if (w->isWindow())
            break;
        QWidget* parent = w->parentWidget();
        if (parent) {
            const auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
            if (area && area->viewport() == parent)
                break;
        }
    }
    return host;
}

void DayStrip::hidePeek() {
    if (peek_)
        peek_->hide();
}

void DayStrip::hoverAt(std::optional<QPointF> point) {
    std::optional<std::size_t> hit;
    if (point && isVisible())
        hit = StripGeometry::hitTest(blocks_, point->x(), point->y(), track_->width(), range_, *viewport_);
    BlockColours::setGrabCursor(track_, hit.has_value());
    if (!hit) {
        hidePeek();
        return;
    }
    QWidget* host = peekHost();
    if (!peek_)
        peek_ = new BlockPeek(host);
    else if (peek_->parentWidget() != host)
        peek_->setParent(host);
    const Block& block = blocks_[*hit];
    peek_->setBlock(block, projectName(block));
    const QPointF trackInCard = track_->mapTo(card_, QPoint(0, 0));
    const QPointF origin = StripGeometry::peekOrigin(trackInCard.x() + point->x(), trackInCard.y(), card_->width());
    peek_->move(card_->mapTo(host, origin.toPoint()));
    peek_->show();
    peek_->raise();
}

void DayStrip::startDrag(std::size_t index) {
    if (index >= blocks_.size())
        return;
    const Block block = blocks_[index];
    hidePeek();
    BlockDragSource::start(track_, block);
}
