#include "app/Sidebar.h"

#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Logo.h"
#include "app/ui/Palette.h"
#include "app/ui/Shapes.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "sync/CloudSync.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

namespace SidebarEntries {

std::vector<SidebarEntry> of(const AppModel& model) {
    std::vector<SidebarEntry> entries;
    for (Page page : Pages::all) {
        entries.push_back({SidebarEntry::Kind::page, page, SettingsGroup::tracking, model.page() == page});
        if (page == Page::settings && model.page() == Page::settings) {
            for (SettingsGroup group : SettingsGroups::all)
                entries.push_back({SidebarEntry::Kind::group, page, group, model.settingsGroup() == group});
        }
    }
    return entries;
}

QString symbol(Page page) {
    switch (page) {
    case Page::dashboard: return QStringLiteral("square.grid.2x2");
    case Page::timeline: return QStringLiteral("calendar.day.timeline.left");
    case Page::search: return QStringLiteral("magnifyingglass");
    case Page::projects: return QStringLiteral("folder");
    case Page::reports: return QStringLiteral("doc.text");
    case Page::settings: return QStringLiteral("gearshape");
    }
    return {};
}

QString symbol(SettingsGroup group) {
    switch (group) {
    case SettingsGroup::tracking: return QStringLiteral("record.circle");
    case SettingsGroup::classification: return QStringLiteral("tag");
    case SettingsGroup::notifications: return QStringLiteral("bell");
    case SettingsGroup::data: return QStringLiteral("externaldrive");
    case SettingsGroup::application: return QStringLiteral("macwindow");
    case SettingsGroup::advanced: return QStringLiteral("wrench.and.screwdriver");
    }
    return {};
}

// Short enough for one line at the sidebar's width. While sync is on the data
// also stay on the user's own server, and the footer says so.
QString footerText(bool syncOn) {
    return syncOn ? QCoreApplication::translate("Sidebar", "Ici et sur votre serveur")
                  : QCoreApplication::translate("Sidebar", "Vos données restent ici");
}

QString footerToolTip(bool syncOn) {
    return syncOn ? QCoreApplication::translate(
                        "Sidebar", "Vos données restent sur cet ordinateur et sur votre serveur de synchronisation.")
                  : QString();
}

}

namespace {

// A clickable line of the sidebar, painted by hand so its fill follows the theme.
class SidebarItem final : public QWidget {
public:
    SidebarItem(const QString& symbol, const QString& title, bool selected, bool isGroup,
                std::function<void()> onClick, QWidget* parent)
        : QWidget(parent), symbol_(symbol), title_(title), selected_(selected), group_(isGroup),
          onClick_(std::move(onClick)) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(title);
        // Reached with Tab and the arrow keys, activated with Space or Return.
        setFocusPolicy(Qt::StrongFocus);
    }

    // Moves the focus to the entry `delta` places away; set by the sidebar.
    std::function<void(SidebarItem*, int)> onMove;

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {200, group_ ? int(metrics.height() + 11 + 0.5) : int(std::max(20.0, metrics.height()) + 16 + 0.5)};
    }

protected:
    QFont font() const {
        if (group_)
            return Fonts::ui(12.5, selected_ ? QFont::DemiBold : QFont::Normal);
        return Fonts::ui(13.5, selected_ ? QFont::DemiBold : QFont::Normal);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hover = underMouse();
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (group_) {
            QColor fill = Theme::subtle.color();
            if (!selected_)
                fill.setAlphaF(hover ? 0.6 : 0);
            p.fillPath(Shapes::continuousRect(box, 8), fill);
        } else if (selected_) {
            QColor shadow(0, 0, 0, int(0.06 * 255));
            p.fillPath(Shapes::continuousRect(box.translated(0, 1), 10), shadow);
            p.fillPath(Shapes::continuousRect(box, 10), Theme::card.color());
            p.setPen(QPen(Theme::border.color(), 1));
            p.drawPath(Shapes::continuousRect(box, 10));
        } else if (hover) {
            p.fillPath(Shapes::continuousRect(box, 10), Theme::subtle.color());
        }
        if (hasFocus()) {
            // The keyboard's place: a ring in the accent colour inside the entry's edge.
            p.setPen(QPen(Palette::vospel.strong.color(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(Shapes::continuousRect(QRectF(rect()).adjusted(1, 1, -1, -1), group_ ? 8 : 10));
        }
        const QColor text = selected_ ? Theme::primaryText() : (group_ ? Theme::secondaryText() : Theme::primaryText());
        const double leading = group_ ? 31 : 10;
        const double frame = group_ ? 16 : 20;
        const double symbolSize = group_ ? 11.5 : 14;
        const QColor tint = selected_ ? QColor(Palette::vospel.strong) : Theme::secondaryText();
        Symbols::paint(p, QRectF(leading, (height() - frame) / 2, frame, frame), symbol_, tint, symbolSize);
        p.setFont(font());
        p.setPen(text);
        const double x = leading + frame + 10;
        p.drawText(QRectF(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, title_);
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (onClick_)
                onClick_();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (onMove)
                onMove(this, event->key() == Qt::Key_Down ? 1 : -1);
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_)
            onClick_();
    }

private:
    QString symbol_;
    QString title_;
    bool selected_;
    bool group_;
    std::function<void()> onClick_;
};

// The footer's rounded note: a lock and where the data stay, here, and on the
// user's own sync server while sync is on.
class SidebarFooter final : public QWidget {
public:
    explicit SidebarFooter(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("sidebarFooter"));
        auto* row = new QHBoxLayout(this);
        // The lock is painted in the left margin.
        row->setContentsMargins(12 + 14 + 8, 12, 12, 12);
        label_ = new KitLabel(QString(), 11.5, QFont::Medium, KitLabel::Tone::secondary);
        label_->setWordWrap(true);
        row->addWidget(label_, 1);
        refresh();
        if (CloudSync* sync = CloudSync::shared())
            connect(sync, &CloudSync::statusChanged, this, [this] { refresh(); });
    }
    void refresh() {
        const bool on = CloudSync::isOn();
        label_->setText(SidebarEntries::footerText(on));
        setToolTip(SidebarEntries::footerToolTip(on));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(Shapes::continuousRect(QRectF(rect()), 12), Theme::subtle.color());
        Symbols::paint(p, QRectF(12, (height() - 14) / 2.0, 14, 14), QStringLiteral("lock.fill"),
                       Palette::green.strong.color(), 11);
    }

private:
    KitLabel* label_;
};

}

Sidebar::Sidebar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 0, 14, 18);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 52, 10, 22);
    header->setSpacing(10);
    header->addWidget(new LogoView(34, false, this));
    header->addWidget(new KitLabel(QStringLiteral("Orvalie"), 17, QFont::Bold));
    header->addStretch(1);
    column->addLayout(header);

    // Between the header and the footer, the entries and the project list scroll
    // when the window is too short for them, so no entry is ever squeezed.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);

    items_ = new QVBoxLayout;
    items_->setSpacing(4);
    items_->setContentsMargins(0, 0, 0, 0);
    listColumn->addLayout(items_);

    projects_ = new QVBoxLayout;
    projects_->setContentsMargins(0, 12, 0, 0);
    listColumn->addLayout(projects_);
    listColumn->addStretch(1);
    scroll_->setWidget(list);
    // setWidget fills the list's background; the sidebar's own colour shows through instead.
    list->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    column->addSpacing(12);
    column->addWidget(new SidebarFooter(this));

    rebuild();
    connect(&model_, &AppModel::changed, this, &Sidebar::rebuild);
}

void Sidebar::rebuild() {
    // The entries are made afresh; the keyboard's place moves to the new entry of the same line.
    int focused = -1;
    for (int i = 0; i < items_->count(); ++i)
        if (QWidget* w = items_->itemAt(i)->widget(); w && w->hasFocus())
            focused = i;
    std::optional<SidebarEntry> focusedEntry;
    const std::vector<SidebarEntry> entries = SidebarEntries::of(model_);
    if (focused >= 0 && focused < int(shown_.size()))
        focusedEntry = shown_[size_t(focused)];
    while (QLayoutItem* item = items_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    shown_.clear();
    QWidget* toFocus = nullptr;
    for (const SidebarEntry& entry : entries) {
        SidebarItem* item = nullptr;
        if (entry.kind == SidebarEntry::Kind::page) {
            const Page page = entry.page;
            item = new SidebarItem(SidebarEntries::symbol(page), Pages::title(page), entry.selected, false,
                                   [this, page] { model_.setPage(page); }, this);
        } else {
            const SettingsGroup group = entry.group;
            item = new SidebarItem(SidebarEntries::symbol(group), SettingsGroups::title(group), entry.selected, true,
                                   [this, group] { model_.setSettingsGroup(group); }, this);
        }
        item->onMove = [this](SidebarItem* from, int delta) {
            const int at = items_->indexOf(from) + delta;
            if (at >= 0 && at < items_->count())
                if (QWidget* w = items_->itemAt(at)->widget()) {
                    w->setFocus(Qt::TabFocusReason);
                    scroll_->ensureWidgetVisible(w, 0, 4);
                }
        };
        if (focusedEntry && sameLine(*focusedEntry, entry))
            toFocus = item;
        items_->addWidget(item);
        shown_.push_back(entry);
    }
    // Tab walks the entries from top to bottom.
    for (int i = 1; i < items_->count(); ++i)
        setTabOrder(items_->itemAt(i - 1)->widget(), items_->itemAt(i)->widget());
    if (toFocus) {
        // A hidden widget cannot take the focus: show it now rather than at the layout's next pass.
        toFocus->show();
        toFocus->setFocus(Qt::OtherFocusReason);
    }
}

bool Sidebar::sameLine(const SidebarEntry& a, const SidebarEntry& b) {
    if (a.kind != b.kind)
        return false;
    return a.kind == SidebarEntry::Kind::page ? a.page == b.page : a.group == b.group;
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::sidebar.color());
}
