#include "selfcheck/views/PreviewRenderer.h"
#include "selfcheck/views/DemoStores.h"

#include "app/AwayView.h"
#include "app/BreakView.h"
#include "app/MenuContent.h"
#include "app/Onboarding.h"
#include "app/RootView.h"
#include "app/Updater.h"
#include "app/ui/Appearance.h"
#include "app/ui/VisualKit.h"
#include "app/ui/Logo.h"
#include "app/ui/Theme.h"
#include "platform/fake/FakePlatform.h"
#include "capture/ActivityTracker.h"
#include "classification/AwayPrompt.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "selfcheck/DemoData.h"
#include "storage/BillingStore.h"
#include "selfcheck/views/PngFile.h"
#include "storage/Console.h"
#include "storage/ProjectStore.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

namespace PreviewRenderer {

const QStringList& reportTemplates() {
    static const QStringList names{QStringLiteral("statement"), QStringLiteral("timesheet"), QStringLiteral("detail"),
                                   QStringLiteral("notes")};
    return names;
}

int mainHeight(const QString& name) {
    static const QMap<QString, int> heights{
        {"timeline", 1250}, {"dashboard", 1250}, {"reports", 1500}, {"projects", 1000}, {"settings", 2600},
        {"settings-tracking", 2600}, {"settings-classification", 1700}, {"settings-notifications", 600},
        {"settings-data", 1800}, {"settings-application", 1500}, {"settings-advanced", 1300}};
    return heights.value(name, 900);
}

Route route(const QString& name) {
    using Kind = Route::Kind;
    Route r;
    if (name == QLatin1String("icon")) {
        r.kind = Kind::icon;
    } else if (name == QLatin1String("project-editor")) {
        r.kind = Kind::projectEditor;
    } else if (name == QLatin1String("reports-pdf")) {
        r.kind = Kind::reportsPdf;
        r.frame = {595, 842};
    } else if (name.startsWith(QLatin1String("reports-")) && reportTemplates().contains(name.mid(8))) {
        r.kind = Kind::reports;
        r.reportTemplate = name.mid(8);
        r.inset = 40;
        r.frame = {1160 + 2 * r.inset, 1400 + 2 * r.inset};
    } else if (name == QLatin1String("import")) {
        r.kind = Kind::import;
    } else if (name == QLatin1String("switcher-site")) {
        r.kind = Kind::switcherSite;
        r.scale = 2;
    } else if (name == QLatin1String("switcher")) {
        r.kind = Kind::switcher;
    } else if (name == QLatin1String("away")) {
        r.kind = Kind::away;
    } else if (name == QLatin1String("menu-focus")) {
        r.kind = Kind::menuFocus;
    } else if (name == QLatin1String("break")) {
        r.kind = Kind::breakView;
    } else if (name.startsWith(QLatin1String("onboarding"))) {
        r.kind = Kind::onboarding;
        const QStringList pieces = name.split(QChar('-'), Qt::SkipEmptyParts);
        bool ok = false;
        const int step = pieces.isEmpty() ? 0 : pieces.last().toInt(&ok, 10);
        r.step = ok ? step : 0;
    } else if (name == QLatin1String("menu")) {
        r.kind = Kind::menu;
    } else {
        r.kind = Kind::main;
        if (name.startsWith(QLatin1String("settings"))) {
            r.page = Page::settings;
            r.group = SettingsGroups::fromRaw(name.mid(9)).value_or(SettingsGroup::tracking);
        } else {
            r.page = Pages::fromRaw(name).value_or(Page::dashboard);
        }
        r.frame = {1240, mainHeight(name)};
    }
    return r;
}

namespace {

QMap<Route::Kind, ViewBuilder>& builders() {
    static QMap<Route::Kind, ViewBuilder> map;
    return map;
}

// The logo sheet: the icon at 512, the logo at 128, 34 and 16, and the tray glyph.
QWidget* iconSheet() {
    auto* sheet = new QWidget;
    auto* row = new QHBoxLayout(sheet);
    row->setContentsMargins(40, 40, 40, 40);
    row->setSpacing(40);
    row->addWidget(new LogoView(512, true), 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(30);
    column->addStretch(1);
    for (double size : {128.0, 34.0, 16.0})
        column->addWidget(new LogoView(size, false), 0, Qt::AlignHCenter);
    const QIcon glyph = MenuBarGlyph::trayIcon();
    for (int side : {18, 72}) {
        auto* label = new QLabel;
        label->setFixedSize(side, side);
        label->setPixmap(glyph.pixmap(QSize(side, side), 2.0));
        label->setScaledContents(true);
        column->addWidget(label, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    row->addLayout(column);
    return sheet;
}

// A widget painted in one theme colour behind its child.
class Backdrop final : public QWidget {
public:
    Backdrop(QWidget* child, AdaptiveColor color) : color_(color) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), color_.color());
    }

private:
    AdaptiveColor color_;
};

}

void registerView(Route::Kind kind, ViewBuilder builder) { builders()[kind] = std::move(builder); }

namespace {

// The height a view needs at a width: its layout's, for the width when the
// layout wraps.
int heightFor(QWidget& view, int width) {
    QLayout* layout = view.layout();
    if (!layout)
        return view.sizeHint().height();
    layout->activate();
    const int least = layout->totalMinimumSize().height();
    return std::max(least, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height());
}

}

namespace {

QWidget* build(const Route& r, DemoStores& stores, QString* error) {
    using Kind = Route::Kind;
    const double now = Clock::shared().now();
    switch (r.kind) {
    case Kind::icon:
        return new Backdrop(iconSheet(), Theme::window);
    case Kind::menu:
        return new Backdrop(new MenuContent(stores.services(), {}), Theme::card);
    case Kind::menuFocus: {
        FocusSession session;
        session.start = now - 1060;
        session.plannedEnd = now + 1940;
        session.projectID = stores.projects.projects().empty() ? std::nullopt
                                                               : std::optional(stores.projects.projects().front().id);
        stores.focus.loadDemo(session, std::nullopt, now);
        // The session's project is the one being worked on, with a note.
        if (!stores.projects.projects().empty()) {
            stores.projects.setActive(stores.projects.projects().front());
            stores.projects.setActiveNote(QStringLiteral("Maquettes v2"));
        }
        return new Backdrop(new MenuContent(stores.services(), {}), Theme::card);
    }
    case Kind::breakView: {
        BreakRecord pause;
        pause.start = now - 108;
        pause.plannedEnd = now + 192;
        stores.focus.loadDemo(std::nullopt, pause, now);
        return new BreakView(stores.focus);
    }
    case Kind::away: {
        Activity idle;
        idle.id = 1;
        idle.start = now - 2520;
        idle.end = now;
        idle.appName = QStringLiteral("Inactif");
        idle.kind = Activity::Kind::idle;
        stores.away = std::make_unique<AwayPrompt>(*stores.workspace, stores.projects);
        stores.away->setAway(idle);
        return new AwayView(*stores.away);
    }
    case Kind::onboarding:
        // Drawn as an X11 session shows it, whatever session renders it.
        return new OnboardingView(stores.projects, r.step, {}, [] { return Availability::yes(); });
    case Kind::main: {
        stores.model.setPage(r.page);
        stores.model.setSettingsGroup(r.group);
        return new RootView(stores.services(), false);
    }
    default:
        break;
    }
    if (auto it = builders().constFind(r.kind); it != builders().constEnd())
        if (QWidget* view = (*it)(r, stores.services()))
            return view;
    if (error)
        *error = QStringLiteral("vue pas encore disponible");
    return nullptr;
}

}

QImage image(const QString& name, bool dark, QString* error, const std::function<void(QWidget& view)>& inspect) {
    // Nothing the pages read or write reaches the user's preferences.
    TemporarySettings settings;
    // The same style, font and control styles as the live program, and its version.
    VisualKit::installLook();
    QCoreApplication::setApplicationVersion(Updater::shortVersion());
    Appearance& appearance = Appearance::instance();
    appearance.apply(dark ? AppAppearance::dark : AppAppearance::light);

    const Route r = route(name);
    // The settings cards probe the system (login item, capture): the pictures
    // answer as an X11 session with nothing set up, whatever the desktop.
    std::optional<FakePlatform> platform;
    if (r.kind == Route::Kind::main && r.page == Page::settings)
        platform.emplace();
    DemoStores stores;
    std::unique_ptr<QWidget> view(build(r, stores, error));
    if (!view)
        return {};
    if (r.inset > 0) {
        // The view at the top of its frame, inset on every edge.
        auto* frame = new QWidget;
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(r.inset, r.inset, r.inset, r.inset);
        column->addWidget(view.release());
        column->addStretch(1);
        view.reset(frame);
    }
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->ensurePolished();
    if (QLayout* layout = view->layout())
        layout->activate();
    QSize size = r.frame;
    if (size.isEmpty()) {
        size = view->sizeHint().expandedTo(view->minimumSizeHint()).expandedTo(view->minimumSize());
        // A view of fixed width keeps it; its height follows from that width.
        if (view->minimumWidth() == view->maximumWidth())
            size.setWidth(view->minimumWidth());
        const int forWidth = view->layout() && view->layout()->hasHeightForWidth()
                                 ? view->layout()->totalHeightForWidth(size.width())
                                 : view->heightForWidth(size.width());
        size.setHeight(std::max(size.height(), forWidth));
    }
    if (r.frame.isEmpty()) {
        view->resize(size);
        size = view->size();
    } else {
        view->setFixedSize(size);
    }
    view->show();
    QCoreApplication::sendPostedEvents();
    if (QLayout* layout = view->layout())
        layout->activate();
    // The frame's width is the picture's and its height the least: a page
    // taller than that is drawn whole, as the window scrolls to show it. Some
    // parts know their height only once laid out at their width: measured again.
    for (int pass = 0; !r.frame.isEmpty() && pass < 4; ++pass) {
        const int needed = heightFor(*view, size.width());
        if (needed <= size.height())
            break;
        size.setHeight(needed);
        view->setFixedSize(size);
        QCoreApplication::sendPostedEvents();
        view->layout()->activate();
    }

    QImage picture(size * r.scale, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("image impossible");
        return {};
    }
    picture.setDevicePixelRatio(r.scale);
    if (inspect)
        inspect(*view);
    picture.fill(r.kind == Route::Kind::switcherSite ? QColor(Qt::transparent) : Theme::window.color());
    view->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    view->hide();
    return picture;
}

int run(const QString& name, const QString& appearanceWord, const QString& path) {
    QString error;
    const QImage picture = image(name, appearanceWord == QLatin1String("dark"), &error);
    const QByteArray bytes = picture.isNull() ? QByteArray() : PngFile::encode(picture, &error);
    if (bytes.isEmpty()) {
        Console::err(QStringLiteral("Page non dessinée : %1 : %2").arg(name, error));
        return 1;
    }
    return PngFile::write(path, bytes, QStringLiteral("Page non écrite")) ? 0 : 1;
}

}
