#include "projects/views/SearchPage.h"

#include "app/ui/AppIcon.h"
#include "app/ui/Card.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/ComingSoon.h"
#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/PageHeader.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/StatCard.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "app/ui/WrapRow.h"
#include "capture/TextLimits.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "app/ui/MenuText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString say(const char* text) { return QCoreApplication::translate("SearchPage", text); }

// A symbol painted at its size in a colour read at paint time.
class SymbolView final : public QWidget {
public:
    SymbolView(const QString& symbol, double size, QWidget* parent) : QWidget(parent), symbol_(symbol), size_(size) {
        setFixedSize(int(size + 4), int(size + 4));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(p, QRectF(rect()), symbol_, Theme::secondaryText(), size_);
    }

private:
    QString symbol_;
    double size_;
};

// A one-point line in the border colour, inset from the leading edge.
class Divider final : public QWidget {
public:
    Divider(int inset, QWidget* parent) : QWidget(parent), inset_(inset) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(inset_, 0, width() - inset_, 1), Theme::border.color());
    }

private:
    int inset_;
};

// A long title or name ends in "…" at the row's width rather than widen the page.
ClampedLabel* oneLine(const QString& text, double size, QFont::Weight weight, KitLabel::Tone tone) {
    auto* label = new ClampedLabel(size, weight, 1, tone);
    label->setText(text);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}

SearchPage::SearchPage(const ShellServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(new PageHeader(
        say("Recherche"),
        say("Retrouvez le temps passé sur un sujet : appli, titre de fenêtre, site ou document.")));

    auto* queryCard = new Card(16, false);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 16, queryCard));
    query_ = new QLineEdit(queryCard);
    query_->setFrame(false);
    query_->setFont(Fonts::ui(16));
    query_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    query_->setPlaceholderText(say("ex. Karvel, %1, Devis…").arg(Catalog::designToolDomain()));
    query_->setAccessibleName(say("Recherche"));
    row->addWidget(query_, 1);
    // The page opens with the cursor in its field.
    setFocusProxy(query_);
    QList<SegmentedControl::Option> options;
    for (SearchModel::Period p : SearchModel::periods)
        options.append({int(p), SearchModel::label(p)});
    period_ = new SegmentedControl(options, int(SearchModel::Period::month), queryCard);
    period_->setFixedWidth(300);
    row->addWidget(period_);
    queryCard->contentLayout()->addLayout(row);
    column->addWidget(queryCard);

    results_ = new QVBoxLayout;
    results_->setContentsMargins(0, 0, 0, 0);
    results_->setSpacing(22);
    column->addLayout(results_);
    column->addStretch(1);

    coalesce_ = new QTimer(this);
    coalesce_->setSingleShot(true);
    coalesce_->setInterval(0);
    connect(coalesce_, &QTimer::timeout, this, &SearchPage::refresh);
    // A keystroke or a period searches at once; publications are gathered.
    connect(query_, &QLineEdit::textChanged, this, &SearchPage::refresh);
    connect(period_, &SegmentedControl::valueChanged, this, &SearchPage::refresh);
    if (services_.workspace)
        connect(services_.workspace, &Workspace::changed, this, &SearchPage::scheduleRefresh);
    if (services_.catalog)
        connect(services_.catalog, &Catalog::changed, this, &SearchPage::scheduleRefresh);
    if (services_.projects)
        connect(services_.projects, &ProjectStore::changed, this, &SearchPage::scheduleRefresh);
    refresh();
}

void SearchPage::scheduleRefresh() { coalesce_->start(); }

bool SearchPage::menuOpen() const {
    for (const QPushButton* b : {assign_, rule_})
        if (b && b->menu() && b->menu()->isVisible())
            return true;
    return false;
}

void SearchPage::refresh() {
    if (menuOpen()) {
        // The menu's choice writes and publishes again; until it closes, keep it.
        keepMenu();
        return;
    }
    coalesce_->stop();
    const bool blank = TextLimits::trimSpacesAndTabs(query_->text()).isEmpty();
    if (blank || !services_.workspace) {
        reads_->cancel();
        showResults(blank, {});
        return;
    }
    Workspace& workspace = *services_.workspace;
    const double now = Clock::shared().now();
    const auto period = SearchModel::Period(period_->value().toInt());
    const double from = SearchModel::periodStart(period, now, Format::calendar());
    auto read = workspace.searchRead(query_->text(), from, now);
    if (!read) {
        reads_->cancel();
        bool cut = false;
        const std::vector<Classified> found = workspace.search(query_->text(), from, now, &cut);
        showResults(false, found, cut);
        return;
    }
    // A rare word can walk the whole history: the worker reads while the
    // field takes the next keystroke, which drops this answer and stops its read.
    struct Answer {
        std::vector<Classified> found;
        bool cut = false;
        std::optional<QString> error;
    };
    reads_->start(
        [read = std::move(*read)](const LatestRead::Flag& stop) {
            Answer answer;
            try {
                Database db(read.path, Database::ReadOnly{});
                db.stopWhen(&stop);
                answer.found = read.items(db, &answer.cut);
            } catch (const DatabaseError& e) {
                answer.error = e.description();
            }
            return answer;
        },
        [this](Answer answer) {
            if (services_.workspace)
                services_.workspace->searched(answer.error);
            if (menuOpen()) {
                // Never pulled from under an open menu: searched again once it closes.
                keepMenu();
                return;
            }
            ++answers_;
            showResults(false, answer.found, answer.cut);
        });
}

bool SearchPage::searching() const { return reads_->reading(); }

void SearchPage::keepMenu() {
    for (QPushButton* b : {assign_, rule_})
        if (b && b->menu())
            connect(b->menu(), &QMenu::aboutToHide, this, &SearchPage::scheduleRefresh, Qt::UniqueConnection);
}

void SearchPage::showResults(bool blank, const std::vector<Classified>& found, bool cut) {
    setUpdatesEnabled(false);
    while (QLayoutItem* item = results_->takeAt(0)) {
        // Hidden at once: the deletion waits for the event loop.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    emptyState_ = nullptr;
    assign_ = rule_ = nullptr;
    cards_.clear();
    shown_.clear();
    figures_ = {};
    noResult_ = false;
    if (blank) {
        emptyState_ = new ComingSoon(
            QStringLiteral("text.magnifyingglass"), say("Cherchez dans tout votre historique"),
            say("Tapez un nom de client, un site ou un mot du titre : Orvalie additionne le temps "
                "correspondant, et vous pouvez tout classer d'un coup ou créer une règle."),
            Palette::teal);
        results_->addWidget(emptyState_);
    } else {
        buildResults(found, cut);
    }
    setUpdatesEnabled(true);
}

void SearchPage::buildResults(const std::vector<Classified>& found, bool cut) {
    figures_ = SearchModel::figures(found, Format::calendar(), cut);
    auto groups = SearchModel::groups(found);
    noResult_ = groups.empty();
    if (groups.size() > SearchModel::shownGroups)
        groups.resize(SearchModel::shownGroups);
    shown_ = std::move(groups);
    results_->addWidget(figuresRow());
    if (!found.empty())
        results_->addWidget(sortingCard(found));
    results_->addWidget(groupsCard());
}

QWidget* SearchPage::figuresRow() {
    auto* holder = new QWidget;
    // On more lines when side by side the cards would cut their captions or figures.
    auto* row = new WrapRow(holder, 16, 16);
    row->setColumns(true);
    cards_ = {
        new StatCard(QStringLiteral("clock"), Palette::vospel, say("Temps trouvé"), Format::duration(figures_.active),
                     SearchModel::countText(figures_), holder),
        new StatCard(Format::currencySignSymbol(Format::currency(), true), Palette::green, say("Déjà facturable"),
                     Format::duration(figures_.billable), std::nullopt, holder),
        new StatCard(QStringLiteral("questionmark.folder"), Palette::yellow, say("Sans projet"),
                     Format::duration(figures_.unassigned), std::nullopt, holder),
    };
    // The three cards share the row's height, detail or not.
    for (StatCard* card : cards_) {
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(card, 1);
    }
    return holder;
}

QWidget* SearchPage::sortingCard(const std::vector<Classified>& found) {
    auto* card = new Card(22, false);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new KitLabel(say("Tout classer dans"), 13, QFont::Medium));
    const std::vector<SearchModel::Entry> entries =
        services_.projects ? SearchModel::projectEntries(*services_.projects) : std::vector<SearchModel::Entry>();
    const bool none = !services_.projects || services_.projects->projects().empty();
    const QString text = query_->text();

    assign_ = new QPushButton(say("un projet…"), card);
    auto* assignMenu = new QMenu(assign_);
    rule_ = new QPushButton(say("Créer une règle « %1 » →").arg(MenuText::literal(text)), card);
    rule_->setToolTip(
        say("Une règle « titre contient » : le temps futur et passé correspondant ira dans ce projet."));
    auto* ruleMenu = new QMenu(rule_);
    // The ids are taken now: every found activity, not only the rows shown.
    auto shared = std::make_shared<std::vector<Classified>>(found);
    for (const SearchModel::Entry& e : entries) {
        const std::int64_t id = e.project.id;
        assignMenu->addAction(MenuText::literal(e.title), this, [this, shared, id] {
            if (services_.catalog)
                SearchModel::assignAll(*services_.catalog, *shared, id);
        });
        ruleMenu->addAction(MenuText::literal(e.title), this, [this, text, id] {
            if (services_.catalog)
                SearchModel::createRule(*services_.catalog, text, id);
        });
    }
    assign_->setMenu(assignMenu);
    rule_->setMenu(ruleMenu);
    assign_->setEnabled(!none);
    rule_->setEnabled(!none);
    row->addWidget(assign_);
    row->addStretch(1);
    row->addWidget(rule_);
    card->contentLayout()->addLayout(row);
    return card;
}

QWidget* SearchPage::groupsCard() {
    auto* card = new Card(0, false);
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    auto* heading = new KitLabel(say("Par appli, site ou document"), 15, QFont::DemiBold);
    heading->setContentsMargins(20, 14, 20, 14);
    column->addWidget(heading);
    column->addWidget(new Divider(0, card));
    if (noResult_) {
        auto* none = new KitLabel(say("Aucun résultat sur cette période."), 13, QFont::Normal,
                                  KitLabel::Tone::secondary);
        none->setContentsMargins(20, 20, 20, 20);
        column->addWidget(none);
    }
    for (const SearchModel::Group& g : shown_) {
        auto* line = new QWidget(card);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(20, 9, 20, 9);
        row->setSpacing(12);
        row->addWidget(new AppIcon(g.bundleID, 20, line));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Window titles are shown isolated, so their direction marks stay inside.
        ClampedLabel* title = oneLine(Format::isolated(g.key), 13, QFont::Medium, KitLabel::Tone::primary);
        // Beside a long project's pill the title keeps room to be read; the pill ends in "…".
        title->setMinimumWidth(200);
        texts->addWidget(title);
        texts->addWidget(oneLine(g.detail, 11.5, QFont::Normal, KitLabel::Tone::secondary));
        row->addLayout(texts, 1);
        if (g.project) {
            auto* pill = new Pill(g.project->name, Palette::named(g.project->color), line);
            pill->setShrinkable(true);
            row->addWidget(pill);
        }
        auto* seconds = new KitLabel(Format::duration(g.seconds), 13, QFont::DemiBold);
        seconds->setFixedWidth(70);
        seconds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(seconds);
        column->addWidget(line);
        column->addWidget(new Divider(20, card));
    }
    return card;
}
