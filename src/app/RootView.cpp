#include "app/RootView.h"

#include "app/Sidebar.h"
#include "app/ui/PageHeader.h"
#include "app/ui/Theme.h"
#include "app/ui/WriteErrorAlert.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/CalendarSource.h"
#include "focus/FocusController.h"
#include "storage/BillingStore.h"
#include "storage/ProjectStore.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QMap>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace PageFactory {

namespace {
QMap<Page, Builder>& builders() {
    static QMap<Page, Builder> map;
    return map;
}
Builder& sidebarBuilder() {
    static Builder builder;
    return builder;
}
}

void registerPage(Page page, Builder builder) { builders()[page] = std::move(builder); }
void registerSidebarProjects(Builder builder) { sidebarBuilder() = std::move(builder); }
QWidget* sidebarProjects(const ShellServices& services) {
    return sidebarBuilder() ? sidebarBuilder()(services) : nullptr;
}
bool isRegistered(Page page) { return builders().contains(page); }

QWidget* placeholder(Page page, SettingsGroup group) {
    if (page == Page::settings)
        return new PageHeader(SettingsGroups::title(group), SettingsGroups::subtitle(group));
    return new PageHeader(Pages::title(page), QString());
}

QWidget* build(Page page, const ShellServices& services) {
    if (auto it = builders().constFind(page); it != builders().constEnd() && *it)
        if (QWidget* view = (*it)(services))
            return view;
    const SettingsGroup group = services.model ? services.model->settingsGroup() : SettingsGroup::tracking;
    return placeholder(page, group);
}

}

namespace RootLayout {

QString scrollIdentity(Page page, SettingsGroup group) {
    if (page == Page::settings)
        return QStringLiteral("settings-") + SettingsGroups::rawValue(group);
    return Pages::rawValue(page);
}

QRect pageBlockGeometry(int columnWidth) {
    const int width = std::max(0, std::min(maxPageWidth, columnWidth - 80));
    return {(columnWidth - width) / 2, 44, width, 0};
}

}

namespace {

// The page block: the page at most 1120 points wide, padded, centred in the column.
class PageColumn final : public QWidget {
public:
    explicit PageColumn(QWidget* parent) : QWidget(parent) {
        layout_ = new QHBoxLayout(this);
        layout_->setContentsMargins(40, 44, 40, 40);
        layout_->setSpacing(0);
    }
    void setPage(QWidget* page) {
        page->setMaximumWidth(RootLayout::maxPageWidth);
        auto* holder = new QVBoxLayout;
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(page);
        holder->addStretch(1);
        // The sides take only what the page cannot: with a stretch of their own
        // they would take a share of every width, narrower than the block.
        layout_->addStretch(0);
        layout_->addLayout(holder, 1);
        layout_->addStretch(0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Theme::window.color());
    }

private:
    QHBoxLayout* layout_;
};

// The one-point line between sidebar and page.
class Separator final : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Theme::border.color());
    }
};

}

RootView::RootView(const ShellServices& services, bool scrollable, QWidget* parent)
    : QWidget(parent), services_(services), scrollable_(scrollable) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebar = new Sidebar(*services_.model, this);
    if (QWidget* projects = PageFactory::sidebarProjects(services_))
        sidebar->projectsArea()->addWidget(projects);
    row->addWidget(sidebar);
    row->addWidget(new Separator(this));
    if (scrollable_) {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        // Pages wrap to the window's width; one that still cannot shrink scrolls
        // sideways rather than being cut.
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        row->addWidget(scroll_, 1);
    } else {
        column_ = new QWidget(this);
        auto* layout = new QVBoxLayout(column_);
        layout->setContentsMargins(0, 0, 0, 0);
        row->addWidget(column_, 1);
    }
    showPage();
    connect(services_.model, &AppModel::changed, this, [this] {
        if (RootLayout::scrollIdentity(services_.model->page(), services_.model->settingsGroup()) != identity_)
            showPage();
    });

    QList<WriteErrorAlert::Source> sources;
    if (Workspace* ws = services_.workspace)
        sources.append({[ws] { return ws->writeError(); }, [ws] { ws->setWriteError(std::nullopt); }});
    if (BillingStore* billing = services_.billing)
        sources.append({[billing] { return billing->writeError(); }, [billing] { billing->setWriteError(std::nullopt); }});
    if (Catalog* catalog = services_.catalog)
        sources.append(alertSource(catalog));
    alert_ = new WriteErrorAlert(this, sources);
    if (services_.workspace)
        connect(services_.workspace, &Workspace::changed, alert_, &WriteErrorAlert::refresh);
    if (services_.billing)
        connect(services_.billing, &BillingStore::writeErrorChanged, alert_, &WriteErrorAlert::refresh);
    if (services_.catalog)
        connect(services_.catalog, &Catalog::writeErrorChanged, alert_, &WriteErrorAlert::refresh);
}

RootView::~RootView() = default;

WriteErrorAlert::Source RootView::alertSource(Catalog* catalog) {
    return {[catalog] { return catalog->writeError(); }, [catalog] { catalog->setWriteError(std::nullopt); },
            [catalog]() -> std::optional<WriteErrorAlert::Kept> {
                if (const auto& kept = catalog->writeErrorKept())
                    return WriteErrorAlert::Kept{kept->written, kept->total};
                return std::nullopt;
            }};
}

void RootView::showPage() {
    const Page page = services_.model->page();
    identity_ = RootLayout::scrollIdentity(page, services_.model->settingsGroup());
    // Only the current page is shown: the one left goes, with its state.
    auto* block = new PageColumn(nullptr);
    page_ = PageFactory::build(page, services_);
    block->setPage(page_);
    if (scroll_) {
        retire(scroll_->takeWidget());
        scroll_->setWidget(block);
        scroll_->verticalScrollBar()->setValue(0);
    } else {
        auto* layout = static_cast<QVBoxLayout*>(column_->layout());
        while (QLayoutItem* item = layout->takeAt(0)) {
            retire(item->widget());
            delete item;
        }
        block->setParent(column_);
        layout->addWidget(block, 1);
    }
    // A page with a field to type in (its focus proxy) opens with the cursor there.
    if (page_ && page_->focusProxy())
        page_->setFocus(Qt::OtherFocusReason);
}

void RootView::retire(QWidget* block) {
    if (!block)
        return;
    // A drag from the page left (a block on its way to a project) runs the window
    // system's loop: it ends now, cancelled, rather than drop on a page gone.
    if (block->findChild<QDrag*>())
        QDrag::cancel();
    // The switch may come from inside the page left (an entry of its menu, a
    // click on one of its cards): it leaves the window and the stores now.
    block->hide();
    if (!block->parent())
        block->setParent(this);
    QList<QObject*> parts = block->findChildren<QObject*>();
    parts.append(block);
    for (QObject* store : std::initializer_list<QObject*>{services_.model, services_.focus, services_.tracker,
                                                          services_.projects, services_.catalog, services_.workspace,
                                                          services_.billing, services_.calendar})
        if (store)
            for (QObject* part : std::as_const(parts))
                QObject::disconnect(store, nullptr, part, nullptr);
    release(block);
}

// Deleted once the event that switched has returned. A page whose code waits
// on a dialog of its own (a sheet's or a question's exec()) resumes when that
// dialog returns: it goes only once no such dialog is left. A drag from it,
// cancelled on the way out, returns from its exec() the same way: the page goes
// once the drag object has.
void RootView::release(const QPointer<QWidget>& block) {
    if (!block)
        return;
    if (QDrag* drag = block->findChild<QDrag*>()) {
        connect(drag, &QObject::destroyed, this, [this, block] { release(block); }, Qt::QueuedConnection);
        return;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isModal())
            for (QWidget* w = top->parentWidget(); w; w = w->parentWidget())
                if (w == block) {
                    connect(top, &QObject::destroyed, this, [this, block] { release(block); }, Qt::QueuedConnection);
                    return;
                }
    block->deleteLater();
}

void RootView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::window.color());
}
