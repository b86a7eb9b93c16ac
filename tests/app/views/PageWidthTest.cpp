#include "app/AppController.h"
#include "app/AreaViews.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/ui/StatCard.h"
#include "focus/FocusStats.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "app/ui/FittedLabel.h"
#include "reports/views/ReportsPage.h"
#include "reports/views/TableText.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "classification/Catalog.h"
#include "projects/views/HowItWorks.h"
#include "projects/views/SearchPage.h"
#include "selfcheck/views/DemoStores.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/SegmentedControl.h"
#include "timeline/views/ActiveProjectViews.h"
#include "timeline/views/DashboardCards.h"
#include "timeline/DashboardModel.h"
#include "timeline/views/DashboardView.h"

#include "LanguageScope.h"
#include "OwnDatabase.h"
#include "TextRecorder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Screen {
    QSize window;
    const char* name;
};

// The window as it opens and at its smallest.
const Screen screens[] = {{{1180, 800}, "default"}, {{960, 620}, "minimum"}};

struct PageCase {
    QString name;
    Page page;
    SettingsGroup group = SettingsGroup::tracking;
    std::optional<ReportTemplate> templ = std::nullopt;
    std::optional<ReportPeriod> period = std::nullopt;
    std::optional<Dashboard::Scope> scope = std::nullopt;
};


QList<PageCase> pageCases() {
    QList<PageCase> cases;
    for (Page page : Pages::all) {
        if (page != Page::settings)
            cases.append({Pages::rawValue(page), page});
    }
    // The week holds more projects and names than the day.
    cases.append({QStringLiteral("dashboard-week"), Page::dashboard, SettingsGroup::tracking, std::nullopt, std::nullopt,
                  Dashboard::Scope::week});
    for (SettingsGroup group : SettingsGroups::all)
        cases.append({QStringLiteral("settings-") + SettingsGroups::rawValue(group), Page::settings, group});
    for (ReportTemplate templ : ReportTemplates::all())
        cases.append({QStringLiteral("reports-") + ReportTemplates::rawValue(templ), Page::reports,
                      SettingsGroup::tracking, templ});
    // The custom period adds its two date fields to the filters.
    cases.append({QStringLiteral("reports-custom"), Page::reports, SettingsGroup::tracking, std::nullopt,
                  ReportPeriod::custom});
    return cases;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The main window showing a page at a size, over the demonstration data.
struct ShownPage {
    ShownPage(Page page, SettingsGroup group, QSize size) {
        stores.model.setPage(page);
        stores.model.setSettingsGroup(group);
        window = std::make_unique<MainWindow>(stores.services());
        window->resize(size);
        window->show();
        settle();
    }
    RootView* root() const { return qobject_cast<RootView*>(window->centralWidget()); }

    TemporarySettings settings;
    FakePlatform platform;
    PreviewRenderer::DemoStores stores;
    std::unique_ptr<MainWindow> window;
};

// The widest descendants that ask for more than `width`, to name the culprit.
QStringList tooWide(QWidget* root, int width) {
    QStringList names;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->minimumSizeHint().width() <= width)
            continue;
        bool childTooWide = false;
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            childTooWide |= child->isVisibleTo(root) && child->minimumSizeHint().width() > width;
        if (!childTooWide)
            names << QStringLiteral("%1 \"%2\" %3")
                         .arg(QString::fromLatin1(w->metaObject()->className()),
                              qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text().left(40) : w->objectName())
                         .arg(w->minimumSizeHint().width());
    }
    return names;
}

class PageWidth : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AreaViews::registerAll(); }
};

TEST_F(PageWidth, everyPageFitsTheWindowWithoutSideScrolling) {
    for (const char* language : {"fr", "en"}) {
        LanguageScope scope(QString::fromLatin1(language));
        L10n::installTranslator();  // English only; French is the source
        for (const Screen& screen : screens) {
            for (const PageCase& c : pageCases()) {
                SCOPED_TRACE(c.name.toStdString() + " in " + language + " at " + screen.name);
                ShownPage shown(c.page, c.group, screen.window);
                MainWindow& window = *shown.window;
                RootView* root = shown.root();
                ASSERT_NE(root, nullptr);
                if (auto* reports = qobject_cast<ReportsPage*>(root->currentPage())) {
                    if (c.templ)
                        reports->model().setTemplate(*c.templ);
                    if (c.period)
                        reports->model().setPeriod(*c.period);
                    const QDeadlineTimer deadline(10000);
                    while (!reports->model().ready() && !deadline.hasExpired())
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    ASSERT_TRUE(reports->model().ready());
                }
                if (c.scope) {
                    auto* dashboard = qobject_cast<DashboardView*>(root->currentPage());
                    ASSERT_NE(dashboard, nullptr);
                    dashboard->setScope(*c.scope);
                }
                settle();
                auto* scroll = root->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
                ASSERT_NE(scroll, nullptr);
                ASSERT_NE(scroll->widget(), nullptr);
                EXPECT_EQ(window.size(), screen.window);
                const int viewport = scroll->viewport()->width();
                const int needed = scroll->widget()->minimumSizeHint().width();
                EXPECT_LE(needed, viewport) << tooWide(root->currentPage(), viewport - 80).join(QStringLiteral(", ")).toStdString();
                EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
            }
        }
    }
}

// A client's name of 49 characters, chosen as the project being worked on, wraps
// or ends in "…": no page grows sideways. (The report tables are tables: one too
// wide for its column scrolls sideways, as any page that cannot shrink.)
TEST_F(PageWidth, aLongClientNameNeverWidensAPage) {
    const QString longName = QStringLiteral("Coopérative des Artisans Réunis de la Vallée Bleu");
    ASSERT_EQ(longName.size(), 49);
    for (const Screen& screen : screens) {
        for (Page page : {Page::dashboard, Page::timeline, Page::search, Page::projects}) {
            SCOPED_TRACE(Pages::rawValue(page).toStdString() + " at " + screen.name);
            TemporarySettings settings;
            FakePlatform platform;
            PreviewRenderer::DemoStores stores;
            std::vector<Client> clients = stores.projects.clients();
            ASSERT_FALSE(clients.empty());
            clients.front().name = longName;
            stores.projects.setClients(clients);
            for (const Project& p : stores.projects.projects())
                if (p.clientID == clients.front().id && !p.archived) {
                    stores.projects.setActive(p);
                    break;
                }
            ASSERT_TRUE(stores.projects.activeProject());
            stores.model.setPage(page);
            MainWindow window(stores.services());
            window.resize(screen.window);
            window.show();
            settle();
            auto* root = qobject_cast<RootView*>(window.centralWidget());
            ASSERT_NE(root, nullptr);
            auto* scroll = root->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(scroll, nullptr);
            const int viewport = scroll->viewport()->width();
            EXPECT_LE(scroll->widget()->minimumSizeHint().width(), viewport)
                << tooWide(root->currentPage(), viewport - 80).join(QStringLiteral(", ")).toStdString();
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
            if (auto* banner = root->currentPage()->findChild<ActiveProjectBanner*>()) {
                ClampedLabel* title = banner->titleLabel();
                const QStringList lines = title->shownLines();
                EXPECT_TRUE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("Coopérative")));
                EXPECT_LE(lines.size(), 2);
                // The card is as tall as its lines: none is cut or drawn over another.
                EXPECT_GE(title->height(), title->heightForWidth(title->width()));
                for (QLabel* label : banner->findChildren<QLabel*>()) {
                    if (label->isVisibleTo(banner) && label->wordWrap()) {
                        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
                    }
                }
            }
        }
    }
}

// The captions and figures of `root` drawn narrower than their text.
QStringList cutTexts(QWidget* root) {
    QStringList cut;
    for (StatCard* card : root->findChildren<StatCard*>()) {
        if (card->isVisibleTo(root) && !card->showsWholeText())
            cut << QStringLiteral("card \"%1\" (%2 px)").arg(card->accessibleName()).arg(card->width());
    }
    for (FocusCard* strip : root->findChildren<FocusCard*>()) {
        for (QLabel* label : strip->findChildren<QLabel*>()) {
            if (label->isVisibleTo(root) && label->fontMetrics().horizontalAdvance(label->text()) > label->width())
                cut << QStringLiteral("focus \"%1\" (%2 px)").arg(label->text()).arg(label->width());
        }
    }
    return cut;
}

// Rows of figure cards go onto more lines rather than cut a caption or a figure.
TEST_F(PageWidth, figureCardsShowTheirWholeText) {
    for (const Screen& screen : screens) {
        for (Page page : {Page::dashboard, Page::timeline, Page::search}) {
            SCOPED_TRACE(Pages::rawValue(page).toStdString() + " at " + screen.name);
            ShownPage shown(page, SettingsGroup::tracking, screen.window);
            RootView* root = shown.root();
            ASSERT_NE(root, nullptr);
            QWidget* current = root->currentPage();
            if (auto* search = qobject_cast<SearchPage*>(current)) {
                search->queryField()->setText(QStringLiteral("karvel"));
                search->refresh();
                const QDeadlineTimer deadline(10000);
                while (search->searching() && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            // The focus figures at their longest forms.
            if (auto* focus = current->findChild<FocusCard*>()) {
                FocusStats stats;
                stats.focusTime = 12 * 3600 + 59 * 60;
                stats.completed = 12;
                stats.interrupted = 13;
                stats.longestStretch = 10 * 3600 + 59 * 60;
                stats.breaksTaken = 12;
                stats.breaksSkipped = 13;
                focus->setStats(stats);
                focus->show();
            }
            settle();
            ASSERT_FALSE(current->findChildren<StatCard*>().isEmpty());
            const QStringList cut = cutTexts(current);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
            auto* scroll = root->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        }
    }
}

// What the categories card's legend draws wrongly: an item cut at the legend's
// edge, a figure narrower than its text, a name drawn over another text or cut
// without "…".
QStringList legendFaults(CategoriesCard* card) {
    QStringList faults;
    QList<QPair<QString, QRect>> texts;  // what each item draws, in the card's coordinates
    for (int i = 0; i < card->legendCount(); ++i) {
        QWidget* item = card->legendItem(i);
        if (item->isHidden())
            continue;
        auto* name = item->findChild<ClampedLabel*>();
        auto* figure = item->findChild<QLabel*>();
        if (!name || !figure) {
            faults << QStringLiteral("item %1 without its name or figure").arg(i);
            continue;
        }
        if (!item->parentWidget()->rect().contains(item->geometry()))
            faults << QStringLiteral("\"%1\" cut at the legend's edge").arg(name->text());
        if (figure->fontMetrics().horizontalAdvance(figure->text()) > figure->contentsRect().width())
            faults << QStringLiteral("figure \"%1\" in %2 px").arg(figure->text()).arg(figure->width());
        const QString shown = name->shownLines().join(QLatin1Char(' '));
        if (shown != name->text() && !shown.endsWith(QStringLiteral("…")))
            faults << QStringLiteral("\"%1\" shown as \"%2\"").arg(name->text(), shown);
        for (QWidget* text : {static_cast<QWidget*>(name), static_cast<QWidget*>(figure)}) {
            const QRect rect(text->mapTo(card, QPoint()), text->size());
            for (const auto& [other, drawn] : std::as_const(texts))
                if (rect.intersects(drawn))
                    faults << QStringLiteral("\"%1\" over \"%2\"").arg(text == name ? name->text() : figure->text(), other);
            texts.append({text == name ? name->text() : figure->text(), rect});
        }
    }
    return faults;
}

// The dashboard's week with three categories of 40 characters, at the window's
// smallest width and at its opening size, in both languages: the names give way
// and end in "…", the hours stay whole beside them, nothing is drawn over
// anything and no item is cut at the card's edge. With the legend's eight, those
// that cannot fit even with a name of one letter are left out, whole.
TEST_F(PageWidth, categoryLegendNamesGiveWayToTheirFigures) {
    const QStringList names{QStringLiteral("Documentation administrative des mairies"),
                            QStringLiteral("Réunions et appels avec les associations"),
                            QStringLiteral("Préparation des ateliers du samedi matin")};
    const QStringList colours{QStringLiteral("teal"), QStringLiteral("peach"), QStringLiteral("green")};
    std::vector<CategoryTotal> three;
    std::vector<CategoryTotal> eight;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(names[i % 3].size(), 40);
        const CategoryTotal total{Category{i + 1, names[i % 3], colours[i % 3], QStringLiteral("doc.text")},
                                  (16 - 2 * i) * 3600.0 + 25 * 60};
        if (i < 3)
            three.push_back(total);
        eight.push_back(total);
    }
    struct Case {
        const std::vector<CategoryTotal>& totals;
        int leastShown;
    };
    for (const char* language : {"fr", "en"}) {
        LanguageScope scope(QString::fromLatin1(language));
        L10n::installTranslator();  // English only; French is the source
        for (const Screen& screen : screens) {
            for (const Case& c : {Case{three, 3}, Case{eight, 4}}) {
                SCOPED_TRACE(std::string(language) + " at " + screen.name + " with " + std::to_string(c.totals.size()));
                ShownPage shown(Page::dashboard, SettingsGroup::tracking, screen.window);
                ASSERT_EQ(shown.window->size(), screen.window);
                auto* page = qobject_cast<DashboardView*>(shown.root()->currentPage());
                ASSERT_NE(page, nullptr);
                page->setScope(Dashboard::Scope::week);
                settle();
                auto* card = page->findChild<CategoriesCard*>();
                ASSERT_NE(card, nullptr);
                card->setTotals(c.totals, 80 * 3600);
                settle();
                ASSERT_EQ(card->legendCount(), int(c.totals.size()));
                int shownItems = 0;
                for (int i = 0; i < card->legendCount(); ++i)
                    shownItems += card->legendItem(i)->isVisibleTo(card);
                EXPECT_GE(shownItems, c.leastShown);
                const QStringList faults = legendFaults(card);
                EXPECT_TRUE(faults.isEmpty()) << card->width() << " px: " << faults.join(QStringLiteral(", ")).toStdString();
            }
        }
    }
}

// The page takes the whole block its column gives it (40 points inside each
// side, at most 1120 wide, centred): no width is lost beside it.
TEST_F(PageWidth, thePageFillsItsBlock) {
    for (const Screen& screen : {screens[0], screens[1], Screen{{1600, 900}, "wide"}}) {
        SCOPED_TRACE(screen.name);
        ShownPage shown(Page::dashboard, SettingsGroup::tracking, screen.window);
        auto* scroll = shown.root()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(scroll, nullptr);
        QWidget* page = shown.root()->currentPage();
        ASSERT_EQ(page->parentWidget(), scroll->widget());
        const QRect block = RootLayout::pageBlockGeometry(scroll->widget()->width());
        EXPECT_NEAR(page->x(), block.x(), 1);  // the odd pixel of the centring goes either side
        EXPECT_EQ(page->width(), block.width());
    }
}

// At the window's opening size the dashboard's shares read whole in both
// languages, whatever share below 100 % they name ("30 % du temps actif", not
// "30 %"); never a phrase cut midway ("62 % du temps a…").
TEST_F(PageWidth, dashboardSharesReadWholeAtTheOpeningSize) {
    for (const char* language : {"fr", "en"}) {
        SCOPED_TRACE(language);
        LanguageScope scope(QString::fromLatin1(language));
        L10n::installTranslator();  // English only; French is the source
        ShownPage shown(Page::dashboard, SettingsGroup::tracking, screens[0].window);
        ASSERT_EQ(shown.window->size(), QSize(1180, 800));
        auto* page = qobject_cast<DashboardView*>(shown.root()->currentPage());
        ASSERT_NE(page, nullptr);
        const auto& texts = page->figureTexts();
        const auto& cards = page->figures();
        ASSERT_EQ(texts.size(), 4);
        ASSERT_EQ(cards.size(), 4);
        for (int i : {1, 3}) {  // billable time, distractions
            const QString share = texts[i].detail;
            SCOPED_TRACE(share.toStdString());
            ASSERT_TRUE(share.contains(QRegularExpression(QStringLiteral("[1-9]")))) << "the demonstration day has a share";
            TextRecorder recorder(cards[i]->size());
            cards[i]->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
            QStringList drawn;
            for (const TextRecorder::Drawn& d : recorder.drawn())
                drawn << d.text;
            // The caption, the figure, then the share line, drawn last.
            ASSERT_GE(drawn.size(), 3) << drawn.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(drawn.back().toStdString(), share.toStdString()) << cards[i]->width() << " px";
            QStringList shortened;
            for (int percent = 1; percent < 100; ++percent) {
                cards[i]->setDetail(Dashboard::share(percent, 100), {Dashboard::shortShare(percent, 100)});
                if (cards[i]->shownDetail() != Dashboard::share(percent, 100))
                    shortened << cards[i]->shownDetail().value_or(QStringLiteral("(none)"));
            }
            EXPECT_TRUE(shortened.isEmpty()) << cards[i]->width() << " px: " << shortened.join(", ").toStdString();
        }
    }
}

// The dashboard's further lines read whole at the window's opening size in both
// languages: what the tracker is doing ("Inactif en ce moment") is never cut
// ("Inactif en ce mom…") beside three other figures.
TEST_F(PageWidth, dashboardDetailsReadWholeAtTheOpeningSize) {
    Activity idle;
    idle.kind = Activity::Kind::idle;
    for (const char* language : {"fr", "en"}) {
        SCOPED_TRACE(language);
        LanguageScope scope(QString::fromLatin1(language));
        L10n::installTranslator();  // English only; French is the source
        ShownPage shown(Page::dashboard, SettingsGroup::tracking, screens[0].window);
        auto* page = qobject_cast<DashboardView*>(shown.root()->currentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->figures().size(), 4);
        for (const QString& detail : {Dashboard::currentLabel(idle, false), Dashboard::currentLabel(std::nullopt, true)}) {
            for (StatCard* card : page->figures()) {
                card->setDetail(detail);
                EXPECT_EQ(card->shownDetail().value_or(QString()).toStdString(), detail.toStdString())
                    << card->width() << " px";
            }
        }
    }
}

// The how-it-works card's steps are as tall as their wrapped texts at the widths
// they are given, at the window's opening size and at its smallest, in both
// languages: no last line is cut ("…est noté pour" without "lui.").
TEST_F(PageWidth, howItWorksStepsShowTheirWholeText) {
    for (const char* language : {"fr", "en"}) {
        LanguageScope scope(QString::fromLatin1(language));
        L10n::installTranslator();
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(language) + " at " + screen.name);
            ShownPage shown(Page::projects, SettingsGroup::tracking, screen.window);
            auto* card = shown.root()->currentPage()->findChild<HowItWorks*>();
            ASSERT_NE(card, nullptr);
            int wrapped = 0;
            for (QLabel* label : card->findChildren<QLabel*>()) {
                if (!label->isVisibleTo(card) || !label->wordWrap())
                    continue;
                ++wrapped;
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->width() << " px: " << label->text().toStdString();
                EXPECT_LE(label->geometry().bottom(), label->parentWidget()->height() - 1) << label->text().toStdString();
            }
            EXPECT_EQ(wrapped, 7);  // three headings, three texts, the footer
        }
    }
}

// The reports page on each template: every figure shows its whole text (it
// shrinks to 60 % before it could be cut, and the cards wrap before that), every
// table figure too, and the column headers of an empty table stand apart.
TEST_F(PageWidth, reportsFiguresAndHeadersShowWhole) {
    for (const Screen& screen : screens) {
        for (ReportTemplate templ : ReportTemplates::all()) {
            for (bool empty : {false, true}) {
                SCOPED_TRACE(ReportTemplates::rawValue(templ).toStdString() + (empty ? " empty" : "") + " at " +
                             screen.name);
                ShownPage shown(Page::reports, SettingsGroup::tracking, screen.window);
                auto* reports = qobject_cast<ReportsPage*>(shown.root()->currentPage());
                ASSERT_NE(reports, nullptr);
                ReportsFilters f = reports->model().filters();
                f.templ = templ;
                if (empty) {
                    // Years before the demonstration history: nothing recorded.
                    f.period = ReportPeriod::custom;
                    f.customStart = Format::calendar().date(2001, 1, 1);
                    f.customEnd = Format::calendar().date(2001, 1, 31);
                }
                reports->model().setFilters(f);
                const QDeadlineTimer deadline(10000);
                while (!reports->model().ready() && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                settle();
                const QList<FittedLabel*> figures = reports->findChildren<FittedLabel*>(QStringLiteral("figureValue"));
                ASSERT_EQ(figures.size(), 5);
                for (FittedLabel* figure : figures)
                    EXPECT_EQ(figure->shownText(), figure->text()) << figure->width() << " px";
                const QList<QWidget*> tables = reports->findChildren<QWidget*>(QStringLiteral("reportTable"));
                ASSERT_FALSE(tables.isEmpty());
                for (QWidget* table : tables) {
                    QList<TableText*> cells = table->findChildren<TableText*>();
                    for (TableText* cell : cells) {
                        if (cell->columnWidth() > 0) {
                            EXPECT_EQ(cell->shownText(), cell->text()) << cell->width() << " px";
                        }
                    }
                    if (!empty)
                        continue;
                    // The header row: the cells on the first line, left to right, each text apart from the next.
                    const int top = std::min_element(cells.begin(), cells.end(), [](auto* a, auto* b) {
                                        return a->y() < b->y();
                                    })[0]->y();
                    cells.erase(std::remove_if(cells.begin(), cells.end(), [&](auto* c) { return c->y() != top; }),
                                cells.end());
                    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
                    ASSERT_GE(cells.size(), 4);
                    double right = -1e9;
                    for (TableText* cell : cells) {
                        const double advance = TableText::advance(cell->font(), cell->text());
                        const double left = cell->columnWidth() > 0 ? cell->x() + cell->width() - advance : cell->x();
                        EXPECT_GE(left - right, 8) << cell->text().toStdString();
                        right = left + advance;
                    }
                }
            }
        }
    }
}

// A page that cannot shrink any further still shows all of itself: the column scrolls sideways.
TEST_F(PageWidth, aWiderPageScrollsSideways) {
    TemporarySettings settings;
    FakePlatform platform;
    PreviewRenderer::DemoStores stores;
    stores.model.setPage(Page::search);
    MainWindow window(stores.services());
    window.resize(960, 620);
    window.show();
    settle();
    auto* root = qobject_cast<RootView*>(window.centralWidget());
    ASSERT_NE(root, nullptr);
    root->currentPage()->setMinimumWidth(1000);
    settle();
    auto* scroll = root->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_GE(scroll->horizontalScrollBar()->maximum(), 1000 + 80 - scroll->viewport()->width());
}

// ---- long names, on the program's own stores, on a desktop ----

// Names as long as users give them, in words and in one word, on every kind of
// text the pages show: clients, projects, applications, documents, sites, notes,
// categories and rules.
const QString longClient = QStringLiteral("Coopérative des Artisans Réunis de la Vallée Bleue et de ses Environs");
const QString longProject = QStringLiteral("Application de gestion des inscriptions périscolaires");
const QString wordClient = QStringLiteral("CommunautéDeCommunesDuPaysDesTroisRivièresEtDesCollines");
const QString wordProject = QStringLiteral(
    "PortailFamilleInscriptionsCantineGarderieEtudesSurveilléesAccueilDeLoisirsEtTransportsScolairesDeLaCommune");
const QString longApp = QStringLiteral("Gestionnaire des inscriptions périscolaires et extrascolaires");
const QString longBundle = QStringLiteral("org.example.GestionnaireDesInscriptionsPeriscolairesEtExtrascolaires");
const QString longSite = QStringLiteral("inscriptions-periscolaires.mairie-de-saint-remy-sur-la-riviere.example.fr");
const QString longDocument =
    QStringLiteral("/home/claire/Documents/Compte-rendu du conseil d'école et planning des inscriptions 2027-2028.odt");
const QString longNote = QStringLiteral(
    "Relecture du compte-rendu du conseil d'école avec les représentants des parents d'élèves, puis planning");
const QString wordNote = QStringLiteral("RelectureDuCompteRenduDuConseilDEcoleAvecLesRepresentantsDesParents");
const QString longCategory = QStringLiteral(
    "Documentation administrative des inscriptions périscolaires, de la cantine, de la garderie et des transports");

// Fills the program's database: two clients and two projects with long names,
// and on Monday and Wednesday (today) time on them in long-named applications,
// sites and documents, with long notes; the first project is being worked on.
void fillLongNames(AppController& app, double monday) {
    ProjectStore& projects = app.projects();
    Catalog& catalog = app.catalog();
    ASSERT_TRUE(projects.save(Client{0, longClient, QStringLiteral("teal")}));
    ASSERT_TRUE(projects.save(Client{0, wordClient, QStringLiteral("peach")}));
    ASSERT_EQ(projects.clients().size(), 2u);
    Project first;
    first.clientID = projects.clients()[0].name == longClient ? projects.clients()[0].id : projects.clients()[1].id;
    first.name = longProject;
    first.rateCents = 6500;
    first.budgetMinutes = 600;
    first.id = projects.save(first);
    Project second;
    second.clientID = first.clientID == projects.clients()[0].id ? projects.clients()[1].id : projects.clients()[0].id;
    second.name = wordProject;
    second.color = QStringLiteral("green");
    second.rateKind = Project::RateKind::day;
    second.rateCents = 55000;
    second.id = projects.save(second);
    ASSERT_NE(first.id, 0);
    ASSERT_NE(second.id, 0);
    ASSERT_FALSE(catalog.save(Category{0, longCategory, QStringLiteral("yellow"), QStringLiteral("doc.text")}));
    std::optional<std::int64_t> category;
    for (const Category& c : catalog.categories())
        if (c.name == longCategory)
            category = c.id;
    ASSERT_TRUE(category);
    Rule rule;
    rule.field = Rule::Field::domain;
    rule.pattern = longSite;
    rule.categoryID = category;
    rule.projectID = first.id;
    ASSERT_FALSE(catalog.save(rule));
    // A rule of the category alone: its group is named after it.
    Rule words;
    words.field = Rule::Field::title;
    words.pattern = QStringLiteral("conseil d'école");
    words.categoryID = category;
    ASSERT_FALSE(catalog.save(words));

    struct Row {
        double start, hours;
        QString app, bundle;
        std::optional<QString> domain, title, path, note;
        std::int64_t project;
    };
    const double hour = 3600;
    const QString writer = QStringLiteral("LibreOffice Writer");
    const QString browser = QStringLiteral("Firefox");
    const std::vector<Row> rows = {
        {monday + 9 * hour, 2, longApp, longBundle, {}, longApp, {}, longNote, first.id},
        {monday + 14 * hour, 1.5, browser, QStringLiteral("org.mozilla.firefox"), longSite, longNote, {}, wordNote, second.id},
        {monday + 2 * 86400 + 8 * hour, 1.5, longApp, longBundle, {}, longNote, {}, longNote, first.id},
        {monday + 2 * 86400 + 10 * hour, 1, browser, QStringLiteral("org.mozilla.firefox"), longSite, longNote, {}, {}, second.id},
        {monday + 2 * 86400 + 11 * hour, 1.25, writer, QStringLiteral("libreoffice-writer"), {}, longDocument,
         longDocument, wordNote, first.id},
        // Filed by the rule: its category and its project.
        {monday + 2 * 86400 + 13 * hour, 0.5, browser, QStringLiteral("org.mozilla.firefox"), longSite, longApp, {}, {}, 0},
    };
    for (const Row& r : rows) {
        Activity a;
        a.start = r.start;
        a.end = r.start + r.hours * hour;
        a.appName = r.app;
        a.bundleID = r.bundle;
        a.domain = r.domain;
        a.title = r.title;
        a.path = r.path;
        a.id = app.activityStore()->insert(a);
        ASSERT_NE(a.id, 0);
        if (r.project) {
            ASSERT_TRUE(catalog.assign({a.id}, r.project, std::nullopt, QStringLiteral("manual")));
        }
        if (r.note) {
            ASSERT_TRUE(catalog.setNote({a.id}, r.note));
        }
    }
    projects.setActive(first);
    projects.setActiveNote(longNote);
    Settings::standard().setList(QStringLiteral("excludedApps"), {longBundle});
    Settings::standard().setList(QStringLiteral("excludedDomains"), {longSite});
    Settings::standard().setList(QStringLiteral("excludedKeywords"), {wordNote});
}

// The one-line labels of `page` drawn narrower than their text: cut at their
// edge without "…".
QStringList clippedLabels(QWidget* page) {
    QStringList clipped;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(page) || label->wordWrap() || label->text().isEmpty())
            continue;
        const int room = label->contentsRect().width();
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (needed > room)
            clipped << QStringLiteral("\"%1\" %2 < %3").arg(label->text().left(40)).arg(room).arg(needed);
    }
    return clipped;
}

// The segment controls of `page` given less than their labels ("Aujourd" for "Aujourd'hui").
QStringList squeezedSwitches(QWidget* page) {
    QStringList squeezed;
    for (SegmentedControl* control : page->findChildren<SegmentedControl*>()) {
        if (control->isVisibleTo(page) && control->width() < control->minimumSizeHint().width())
            squeezed << QStringLiteral("switch %1 < %2").arg(control->width()).arg(control->minimumSizeHint().width());
    }
    return squeezed;
}

// One look at a page: what makes it, then what to do on it once shown.
struct LongNamesCase {
    QString name;
    Page page;
    SettingsGroup group = SettingsGroup::tracking;
    std::function<void(QWidget*)> prepare = {};
};

template <class F>
bool waitUntil(F done) {
    const QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QList<LongNamesCase> longNamesCases(std::optional<std::int64_t> client) {
    QList<LongNamesCase> cases;
    for (Dashboard::Scope scope : Dashboard::scopes)
        for (Dashboard::Tab tab : Dashboard::tabs)
            cases.append({QStringLiteral("dashboard-%1-%2").arg(Dashboard::rawValue(scope), Dashboard::rawValue(tab)),
                          Page::dashboard, SettingsGroup::tracking, [scope, tab](QWidget* page) {
                              auto* dashboard = qobject_cast<DashboardView*>(page);
                              ASSERT_NE(dashboard, nullptr);
                              dashboard->setScope(scope);
                              dashboard->labelsCard()->setTab(tab);
                          }});
    cases.append({QStringLiteral("timeline"), Page::timeline});
    cases.append({QStringLiteral("search"), Page::search, SettingsGroup::tracking, [](QWidget* page) {
                      auto* search = qobject_cast<SearchPage*>(page);
                      ASSERT_NE(search, nullptr);
                      search->queryField()->setText(QStringLiteral("inscriptions"));
                      search->refresh();
                      ASSERT_TRUE(waitUntil([search] { return !search->searching(); }));
                  }});
    cases.append({QStringLiteral("projects"), Page::projects});
    for (ReportTemplate templ : ReportTemplates::all())
        for (std::optional<std::int64_t> chosen : {std::optional<std::int64_t>(), client})
            cases.append({QStringLiteral("reports-") + ReportTemplates::rawValue(templ) + (chosen ? "-client" : ""),
                          Page::reports, SettingsGroup::tracking, [templ, chosen](QWidget* page) {
                              auto* reports = qobject_cast<ReportsPage*>(page);
                              ASSERT_NE(reports, nullptr);
                              reports->model().setTemplate(templ);
                              reports->model().setPeriod(ReportPeriod::thisWeek);
                              reports->model().setClientID(chosen);
                              ASSERT_TRUE(waitUntil([reports] { return reports->model().ready(); }));
                          }});
    for (SettingsGroup group : SettingsGroups::all)
        cases.append({QStringLiteral("settings-") + SettingsGroups::rawValue(group), Page::settings, group});
    return cases;
}

// The program's own stores on a database of its own, on a Wednesday afternoon:
// Monday's time is in the week, not in the day.
class PageWidthOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen (tests/app/selfchecks.cmake runs it under Xvfb)";
        AreaViews::registerAll();
        Clock::setShared(&clock);
    }
    void TearDown() override { Clock::setShared(nullptr); }

    OwnDatabase database;
    TemporarySettings settings;
    LanguageScope zone;
    const double monday = Format::calendar().date(2027, 3, 8);
    FakeClock clock{monday + 2 * 86400 + 16 * 3600};
};

// The main window at 960 points wide, as a window snapped to half of a 1920
// screen, and at its opening size, on the program's own stores: no page, in
// French or in English, grows wider than its column for a long name; the name
// gives way ("…" or a second line), never the page.
TEST_F(PageWidthOnScreen, longNamesNeverWidenAPage) {
    AppController app(false);
    app.createStores();
    ASSERT_NE(app.database(), nullptr);
    ASSERT_NO_FATAL_FAILURE(fillLongNames(app, monday));
    std::optional<std::int64_t> client;
    for (const Client& c : app.projects().clients())
        if (c.name == longClient)
            client = c.id;
    for (const char* language : {"fr", "en"}) {
        LanguageScope scope(QString::fromLatin1(language));
        L10n::installTranslator();  // English only; French is the source
        MainWindow window(app.services());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const QSize size : {QSize(960, 620), QSize(960, 800), QSize(1180, 800)}) {
            window.resize(size);
            ASSERT_TRUE(waitUntil([&] { return window.size() == size; })) << window.width() << " × " << window.height();
            for (const LongNamesCase& c : longNamesCases(client)) {
                SCOPED_TRACE(c.name.toStdString() + " in " + language + " at " + std::to_string(size.width()) + " × " +
                             std::to_string(size.height()));
                app.model().setPage(c.page);
                app.model().setSettingsGroup(c.group);
                settle();
                auto* root = qobject_cast<RootView*>(window.centralWidget());
                ASSERT_NE(root, nullptr);
                QWidget* page = root->currentPage();
                if (c.prepare)
                    c.prepare(page);
                settle();
                auto* scroll = root->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
                ASSERT_NE(scroll, nullptr);
                const int viewport = scroll->viewport()->width();
                EXPECT_LE(scroll->widget()->minimumSizeHint().width(), viewport)
                    << tooWide(page, viewport - 80).join(QStringLiteral(", ")).toStdString();
                EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
                // The names give way; the figures and the switches keep their whole texts.
                const QStringList cut = clippedLabels(page) + cutTexts(page) + squeezedSwitches(page);
                EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
            }
        }
    }
}

// The main window is switched to the dashboard from outside (the tray's "Ouvrir
// le tableau de bord", a link) while the reports page waits on its invoice sheet
// or its payment question: the page leaves at once, but is deleted only once
// that dialog has been answered and its click has returned. Deleted with its
// dialog still waiting, it freed the dialog twice.
TEST(PageLeft, aPageWaitingOnItsOwnDialogGoesOnceTheDialogIsAnswered) {
    AreaViews::registerAll();
    for (const char* button : {"bill", "pay"}) {
        SCOPED_TRACE(button);
        ShownPage shown(Page::reports, SettingsGroup::tracking, {1400, 1000});
        RootView* root = shown.root();
        ASSERT_NE(root, nullptr);
        QPointer<ReportsPage> page = qobject_cast<ReportsPage*>(root->currentPage());
        ASSERT_TRUE(page);
        const QDeadlineTimer deadline(120000);
        while (!page->model().ready() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        auto* action = page->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(action && action->isEnabled());

        // Inside the dialog's own event loop: the switch, then at the next turn the answer.
        bool switched = false;
        bool keptMeanwhile = false;
        QTimer inside;
        inside.setInterval(0);
        QObject::connect(&inside, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!switched) {
                switched = true;
                shown.stores.model.setPage(Page::dashboard);
                return;
            }
            keptMeanwhile = !page.isNull();
            inside.stop();
            dialog->reject();
        });
        inside.start();
        action->click();
        inside.stop();
        EXPECT_TRUE(switched);
        EXPECT_TRUE(keptMeanwhile);
        EXPECT_EQ(root->identity(), QStringLiteral("dashboard"));
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->isVisibleTo(root));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.isNull());
    }
}

}  // namespace
