#include "automation/views/VospelPicker.h"

#include "app/ui/ClampedLabel.h"
#include "app/ui/Fonts.h"
#include "app/ui/Logo.h"
#include "app/ui/Palette.h"
#include "app/ui/Symbols.h"
#include "automation/HoverSpring.h"
#include "automation/SwitcherGeometry.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

// Qt's own blur, exported by QtWidgets.
void qt_blurImage(QImage& blurImage, qreal radius, bool quality, int transposed);

namespace {

constexpr double toRadians = std::numbers::pi / 180;
const QPointF pieOrigin = QuickSwitcherGeometry::pieCenter - RadialPicker::center;
const QPointF leafOrigin = QuickSwitcherGeometry::leafCenter - LeafPicker::center;

QColor rgb(int r, int g, int b, double alpha = 1) {
    QColor c(r, g, b);
    c.setAlphaF(float(alpha));
    return c;
}
QColor white(double alpha) { return rgb(255, 255, 255, alpha); }
QColor black(double alpha) { return rgb(0, 0, 0, alpha); }
const QColor leafTop = rgb(76, 207, 152);
const QColor leafBottom = rgb(26, 128, 88);
const QColor quiet = rgb(138, 127, 134);

// A blurred copy of the shape under it, as a drop shadow.
void shadow(QPainter& p, const QPainterPath& shape, const QColor& color, double radius, QPointF offset) {
    const double scale = std::sqrt(std::abs(p.worldTransform().determinant())) *
                         (p.device() ? p.device()->devicePixelRatioF() : 1.0);
    const QRectF area = shape.boundingRect().adjusted(-radius * 2, -radius * 2, radius * 2, radius * 2);
    QImage layer((area.size() * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.scale(scale, scale);
        lp.translate(-area.topLeft());
        lp.fillPath(shape, color);
    }
    qt_blurImage(layer, radius * scale, true, 0);
    p.drawImage(QRectF(area.topLeft() + offset, area.size()), layer);
}

QPainterPath circle(QPointF center, double radius) {
    QPainterPath path;
    path.addEllipse(center, radius, radius);
    return path;
}

QPainterPath sector(QPointF c, double start, double span, double inner, double outer, double gap) {
    const double a0 = start + gap / 2;
    const double a1 = start + span - gap / 2;
    QPainterPath path;
    // Qt's arcs turn counter-clockwise for positive spans with y up; ours grow clockwise on screen.
    path.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), -a0);
    path.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), -a0, -(a1 - a0));
    path.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), -a1, a1 - a0);
    path.closeSubpath();
    return path;
}

QPainterPath polygon(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

void drawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              int flags = Qt::AlignCenter) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, flags, text);
}

QPainterPath leafOutline() { return polygon(LeafPicker::blade(LeafPicker::center, -145, 145, 0)); }

}

VospelPicker::VospelPicker(ProjectStore& projects, FocusController& focus, std::function<void()> close, QWidget* parent)
    : QWidget(parent), projects_(projects), focus_(focus), close_(std::move(close)) {
    setFixedSize(int(QuickSwitcherGeometry::panelWidth), int(QuickSwitcherGeometry::panelHeight));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    connect(&projects_, &ProjectStore::changed, this, qOverload<>(&QWidget::update));
    connect(&projects_, &ProjectStore::activeChanged, this, qOverload<>(&QWidget::update));
    connect(&focus_, &FocusController::sessionChanged, this, qOverload<>(&QWidget::update));
    connect(&focus_, &FocusController::nowChanged, this, qOverload<>(&QWidget::update));
    // The slice and the quarter under the pointer move on a 0.18 s spring.
    pieHover_ = new HoverSpring(0.18, this);
    leafHover_ = new HoverSpring(0.18, this);
    connect(pieHover_, &HoverSpring::changed, this, qOverload<>(&QWidget::update));
    connect(leafHover_, &HoverSpring::changed, this, qOverload<>(&QWidget::update));
}

void VospelPicker::playOpening() {
    entrance_ = new QVariantAnimation(this);
    entrance_->setStartValue(0.0);
    entrance_->setEndValue(1.0);
    entrance_->setDuration(340);
    entrance_->setEasingCurve(QEasingCurve::OutBack);
    connect(entrance_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toDouble();
        update();
    });
    entrance_->start();
    growth_ = new QVariantAnimation(this);
    growth_->setStartValue(0.0);
    growth_->setEndValue(1.0);
    growth_->setDuration(350);
    growth_->setEasingCurve(QEasingCurve::OutCubic);
    connect(growth_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        grown_ = v.toDouble();
        update();
    });
    QTimer::singleShot(120, growth_, [animation = growth_] { animation->start(); });
}

void VospelPicker::showOpened() {
    shown_ = 1;
    grown_ = 1;
    update();
}

VospelPicker::Target VospelPicker::targetAt(QPointF point, int choiceCount) {
    // The leaf lies over the pie, but only its drawn outline takes the pointer.
    const QPointF inLeaf = point - leafOrigin;
    if (leafOutline().contains(inLeaf) || std::hypot(inLeaf.x() - LeafPicker::center.x(),
                                                     inLeaf.y() - LeafPicker::center.y()) <= LeafPicker::hubRadius)
        if (auto quarter = LeafPicker::index(inLeaf))
            return {Target::Kind::leaf, quarter};
    const QPointF inPie = point - pieOrigin;
    if (std::hypot(inPie.x() - RadialPicker::center.x(), inPie.y() - RadialPicker::center.y()) <= RadialPicker::outerRadius)
        return {Target::Kind::pie, RadialPicker::sliceIndex(inPie, choiceCount)};
    return {};
}

QRegion VospelPicker::shapeRegion() {
    QPainterPath stem(QPointF(256, 168));
    stem.quadTo(QPointF(296, 18), QuickSwitcherGeometry::leafCenter + (LeafPicker::point(-139, 0) - LeafPicker::center));
    QPainterPathStroker stroker;
    stroker.setWidth(11);
    stroker.setCapStyle(Qt::RoundCap);
    QRegion region;
    for (const QPainterPath& shape :
         {circle(pieOrigin + RadialPicker::center, 200), leafOutline().translated(leafOrigin), stroker.createStroke(stem)})
        region += QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill);
    return region;
}

void VospelPicker::click(QPointF point) {
    const std::vector<Project> choices = RadialPicker::choices(projects_);
    const Target target = targetAt(point, int(choices.size()));
    const double now = Clock::shared().now();
    if (target.kind == Target::Kind::pie && target.index) {
        if (*target.index >= 0)
            projects_.setActive(choices[std::size_t(*target.index)]);
        else if (projects_.activeProject())
            projects_.setActive(std::nullopt);
    } else if (target.kind == Target::Kind::leaf && target.index) {
        if (*target.index >= 0) {
            const auto active = projects_.activeProject();
            focus_.startFocus(LeafPicker::choices()[std::size_t(*target.index)].minutes,
                              active ? std::optional(active->id) : std::nullopt, now);
        } else if (focus_.session()) {
            focus_.stopFocus(now);
        }
    }
    if (close_)
        close_();
}

void VospelPicker::hover(std::optional<QPointF> point) {
    std::optional<std::int64_t> project;
    std::optional<int> quarter;
    if (point) {
        const std::vector<Project> choices = RadialPicker::choices(projects_);
        const Target target = targetAt(*point, int(choices.size()));
        if (target.kind == Target::Kind::pie && target.index && *target.index >= 0)
            project = choices[std::size_t(*target.index)].id;
        if (target.kind == Target::Kind::leaf && target.index && *target.index >= 0)
            quarter = target.index;
    }
    if (project == hoveredProject_ && quarter == hoveredQuarter_)
        return;
    hoveredProject_ = project;
    hoveredQuarter_ = quarter;
    pieHover_->setTarget(project);
    leafHover_->setTarget(quarter);
    update();
}

void VospelPicker::mouseMoveEvent(QMouseEvent* event) { hover(event->position()); }
void VospelPicker::leaveEvent(QEvent*) { hover(std::nullopt); }

void VospelPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        click(event->position());
}

void VospelPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const std::vector<Project> choices = RadialPicker::choices(projects_);
    const std::optional<Project> active = projects_.activeProject();
    const int n = int(choices.size());
    const QPointF c = RadialPicker::center;

    // The stem, drawn from the pie towards the leaf as it grows.
    if (grown_ > 0) {
        const QPointF s(256, 168), k(296, 18);
        const QPointF e = QuickSwitcherGeometry::leafCenter + (LeafPicker::point(-139, 0) - LeafPicker::center);
        const double t = std::clamp(grown_, 0.0, 1.0);
        // The first part of the curve, split at t.
        const QPointF k1 = s + (k - s) * t;
        const QPointF mid = k + (e - k) * t;
        const QPointF end = k1 + (mid - k1) * t;
        QPainterPath stem(s);
        stem.quadTo(k1, end);
        QPainterPathStroker stroker;
        stroker.setWidth(11);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setMiterLimit(10);
        const QPainterPath stroke = stroker.createStroke(stem);
        shadow(p, stroke, black(0.2), 4, {0, 2});
        QLinearGradient gradient(QPointF(0, QuickSwitcherGeometry::panelHeight), QPointF(QuickSwitcherGeometry::panelWidth, 0));
        gradient.setColorAt(0, rgb(110, 155, 60));
        gradient.setColorAt(1, rgb(63, 122, 58));
        p.fillPath(stroke, gradient);
    }

    // The pie, turning into place as it appears.
    p.save();
    p.translate(pieOrigin);
    p.translate(c);
    const double entrance = std::clamp(shown_, 0.0, 1.2);
    p.scale(0.8 + 0.2 * entrance, 0.8 + 0.2 * entrance);
    p.rotate(-12 * (1 - std::min(entrance, 1.0)));
    p.translate(-c);
    p.setOpacity(std::clamp(shown_, 0.0, 1.0));
    const QPainterPath disc = circle(c, 200);
    shadow(p, disc, [] { QColor b = LogoColors::vospelBottom(); b.setAlphaF(0.5f); return b; }(), 26, {0, 12});
    QLinearGradient discFill(c - QPointF(200, 200), c + QPointF(200, 200));
    discFill.setColorAt(0, LogoColors::vospelTop());
    discFill.setColorAt(1, LogoColors::vospelBottom());
    p.fillPath(disc, discFill);
    QRadialGradient sheen(QPointF(c.x() - 200 + 0.3 * 400, c.y() - 200 + 0.2 * 400), 240);
    sheen.setColorAt(0, white(0.16));
    sheen.setColorAt(1, white(0));
    p.fillPath(disc, sheen);

    for (int i = 0; i < n; ++i) {
        const Project& project = choices[std::size_t(i)];
        const double start = RadialPicker::sliceStart(i, n);
        const double span = RadialPicker::sliceSpan(n);
        const double middle = (start + span / 2) * toRadians;
        const bool isActive = active && active->id == project.id;
        // How far the slice is pointed at, on its spring: it moves out, grows and lightens.
        const double hover = pieHover_->amount(project.id);
        p.save();
        if (hover > 0) {
            p.translate(8 * hover * std::cos(middle), 8 * hover * std::sin(middle));
            p.translate(c);
            p.scale(1 + 0.015 * hover, 1 + 0.015 * hover);
            p.translate(-c);
        }
        const double rest = isActive ? 0.12 : 0.001;
        p.fillPath(sector(c, start, span, 76, 200, 0), white(rest + (0.22 - rest) * hover));
        if (isActive)
            p.fillPath(sector(c, start, span, 193, 198, 4), white(0.85));
        const double width = std::clamp(span * 2.2, 70.0, 120.0);
        const QPointF labelCenter(c.x() + 144 * std::cos(middle), c.y() + 144 * std::sin(middle));
        const QFont nameFont = Fonts::ui(12.5, QFont::Bold);
        const QFontMetricsF metrics(nameFont);
        // Two lines at most, the second ending in "…" when the name goes on.
        const QStringList nameLines = ClampedLabel::lines(project.name, nameFont, width - 14, 2);
        double nameWidth = 0;
        for (const QString& line : nameLines)
            nameWidth = std::max(nameWidth, std::ceil(metrics.horizontalAdvance(line)));
        const double nameHeight = metrics.lineSpacing() * double(std::max<qsizetype>(1, nameLines.size()));
        const bool numbered = i + 1 <= 9;
        const double height = nameHeight + (numbered ? 3 + 13 : 0);
        const double top = labelCenter.y() - height / 2;
        const double rowWidth = std::min(width, 9 + 5 + nameWidth);
        const double left = labelCenter.x() - rowWidth / 2;
        const QRectF dot(left, top + nameHeight / 2 - 4.5, 9, 9);
        p.setPen(QPen(white(0.9), 1));
        p.setBrush(Palette::named(project.color).strong.color());
        p.drawEllipse(dot);
        const QRectF textBox(left + 14, top, rowWidth - 14, nameHeight);
        const QString name = nameLines.join(QLatin1Char('\n'));
        drawText(p, textBox.translated(0, 1), name, nameFont, black(0.15));
        drawText(p, textBox, name, nameFont, Qt::white);
        if (numbered)
            drawText(p, QRectF(labelCenter.x() - width / 2, top + nameHeight + 3, width, 13), QString::number(i + 1),
                     Fonts::ui(10, QFont::Bold), white(0.7));
        p.restore();
    }
    if (n >= 2) {
        p.setPen(QPen(white(0.28), 1.5));
        for (int i = 0; i < n; ++i) {
            const double a = RadialPicker::sliceStart(i, n) * toRadians;
            p.drawLine(QPointF(c.x() + 76 * std::cos(a), c.y() + 76 * std::sin(a)),
                       QPointF(c.x() + 200 * std::cos(a), c.y() + 200 * std::sin(a)));
        }
    }

    // The hub: the pointed project, else the one being worked on.
    shadow(p, circle(c, 72), black(0.2), 10, {0, 4});
    p.fillPath(circle(c, 72), Qt::white);
    std::optional<Project> focusProject;
    bool fromHover = false;
    if (hoveredProject_)
        for (const Project& project : choices)
            if (project.id == *hoveredProject_) {
                focusProject = project;
                fromHover = true;
            }
    if (!focusProject)
        focusProject = active;
    const double columnTop = c.y() - 4 - 50;
    VospelMark::paint(p, QPointF(c.x() - 37, columnTop - 10), 74, LogoColors::vospelBottom(), Qt::white, rgb(85, 192, 141));
    const QRectF line1(c.x() - 65, columnTop + 64 + 2, 130, 16);
    if (focusProject) {
        drawText(p, line1, QFontMetricsF(Fonts::ui(11.5, QFont::Bold)).elidedText(focusProject->name, Qt::ElideRight, 130),
                 Fonts::ui(11.5, QFont::Bold), LogoColors::vospelBottom());
        QString second = tr("en cours");
        if (fromHover) {
            const std::optional<Client> client = projects_.client(focusProject->clientID);
            second = client ? client->name : tr("Sans client");
        }
        drawText(p, line1.translated(0, 16), QFontMetricsF(Fonts::ui(9.5, QFont::Medium)).elidedText(second, Qt::ElideRight, 130),
                 Fonts::ui(9.5, QFont::Medium), quiet);
    } else {
        drawText(p, line1, projects_.projects().empty() ? tr("Aucun projet") : tr("Sur quoi ?"),
                 Fonts::ui(11.5, QFont::Bold), LogoColors::vospelBottom());
    }
    p.restore();

    // The leaf, growing from its base.
    if (grown_ <= 0)
        return;
    p.save();
    p.translate(leafOrigin);
    const QPointF base = LeafPicker::point(-145, 0);
    const double scale = grown_ < 1 ? 0.2 + 0.8 * grown_ : 1.0 + 0.02 * leafHover_->strongest();
    p.translate(base);
    p.scale(scale, scale);
    p.translate(-base);
    p.setOpacity(std::clamp(grown_, 0.0, 1.0));
    const QPointF lc = LeafPicker::center;
    const QPainterPath leaf = leafOutline();
    shadow(p, leaf, [] { QColor b = leafBottom; b.setAlphaF(0.45f); return b; }(), 18, {0, 9});
    QLinearGradient leafFill(QPointF(320, 0), QPointF(0, 320));
    leafFill.setColorAt(0, leafTop);
    leafFill.setColorAt(1, leafBottom);
    p.fillPath(leaf, leafFill);
    // The pointed quarter's highlight fades in on the spring, the last one out.
    for (int i = 0; i < 4; ++i) {
        if (const double hover = leafHover_->amount(i); hover > 0)
            p.fillPath(polygon(LeafPicker::blade(lc, i >= 2 ? -145 : 0, i >= 2 ? 0 : 145, (i == 0 || i == 3) ? -1 : 1)),
                       white(0.22 * hover));
    }
    QPen vein(white(0.32), 1.6);
    vein.setCapStyle(Qt::RoundCap);
    p.setPen(vein);
    p.drawLine(LeafPicker::point(-141, 0), LeafPicker::point(135, 0));
    p.drawLine(LeafPicker::point(0, -74), LeafPicker::point(0, 74));
    const QFont labelFont = Fonts::ui(12.5, QFont::Bold);
    for (int i = 0; i < 4; ++i) {
        const QRectF box(LeafPicker::labelCenter(i) - QPointF(40, 10), QSizeF(80, 20));
        drawText(p, box.translated(0, 1), LeafPicker::choices()[std::size_t(i)].label, labelFont, black(0.18));
        drawText(p, box, LeafPicker::choices()[std::size_t(i)].label, labelFont, Qt::white);
    }
    shadow(p, circle(lc, 34), black(0.18), 8, {0, 3});
    p.fillPath(circle(lc, 34), Qt::white);
    if (const std::optional<double> remaining = focus_.remaining()) {
        drawText(p, QRectF(lc.x() - 34, lc.y() - 16, 68, 18), Format::clock(*remaining), Fonts::ui(14, QFont::Bold),
                 leafBottom);
        drawText(p, QRectF(lc.x() - 34, lc.y() + 3, 68, 12), tr("Terminer"), Fonts::ui(8.5, QFont::DemiBold), quiet);
    } else {
        const QPixmap scope =
            Symbols::pixmap(QStringLiteral("scope"), 16, leafBottom, p.device() ? p.device()->devicePixelRatioF() : 1.0);
        p.drawPixmap(QRectF(lc.x() - 8, lc.y() - 17, 16, 16), scope, QRectF(scope.rect()));
        drawText(p, QRectF(lc.x() - 34, lc.y() + 1, 68, 14), focus_.session() ? tr("Terminer") : tr("Focus"),
                 Fonts::ui(9.5, QFont::Bold), leafBottom);
    }
    p.restore();
}
