// The active-project banner, its menu and the menu-bar block with its note
// field, on a store without database, driven by clicks and keys.
#include "LanguageScope.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SoftButton.h"
#include "app/ui/SymbolButton.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ProjectStore.h"
#include "timeline/views/ActiveProjectViews.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

const QString narrow = QStringLiteral("\u202f");

struct Fixture {
    LanguageScope lang;
    TemporarySettings settings;
    ProgramCalendar cal = ProgramCalendar::french();
    FakeClock clock{cal.date(2026, 12, 14, 9, 5)};
    ProjectStore projects{nullptr};
    int cuts = 0;
    int opened = 0;

    Fixture() {
        Clock::setShared(&clock);
        projects.setClients({{1, QStringLiteral("Atelier Karvel"), {}}});
        Project refonte;
        refonte.id = 10;
        refonte.name = QStringLiteral("Refonte");
        refonte.clientID = 1;
        refonte.color = QStringLiteral("teal");
        Project interne;
        interne.id = 11;
        interne.name = QStringLiteral("Interne");
        Project orphan;
        orphan.id = 12;
        orphan.name = QStringLiteral("Orphelin");
        orphan.clientID = 77;  // names no client
        projects.setProjects({interne, orphan, refonte});
        projects.didChangeActive = [this] { ++cuts; };
    }
    ~Fixture() { Clock::setShared(nullptr); }
    std::function<void()> open() {
        return [this] { ++opened; };
    }
    const Project& project(std::int64_t id) {
        for (const Project& p : projects.projects())
            if (p.id == id)
                return p;
        throw std::runtime_error("no project");
    }
};

QStringList titles(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() && a->text().isEmpty() ? QStringLiteral("—") : a->text());
    return out;
}

QAction* action(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text && !a->isSeparator())
            return a;
    return nullptr;
}

TEST(ActiveProjectBanner, automaticThenActiveThenStopped) {
    Fixture f;
    ActiveProjectBanner banner(f.projects, f.open());
    banner.show();
    EXPECT_EQ(banner.title(), QStringLiteral("Sur quoi travaillez-vous") + narrow + QStringLiteral("?"));
    EXPECT_EQ(banner.symbol(), QStringLiteral("wand.and.stars"));
    EXPECT_TRUE(banner.stopButton()->isHidden());
    EXPECT_EQ(banner.menuButton()->text(), QStringLiteral("Choisir un projet"));

    // Choosing through the menu: the client's only project is one entry.
    QMenu* menu = banner.menuButton()->buildMenu();
    EXPECT_EQ(titles(menu), (QStringList{QStringLiteral("Atelier Karvel — Refonte"), QStringLiteral("Sans client"),
                                         QStringLiteral("Interne"), QStringLiteral("Orphelin")}));
    action(menu, QStringLiteral("Atelier Karvel — Refonte"))->trigger();
    EXPECT_EQ(f.projects.activeProjectID(), 10);
    EXPECT_EQ(f.cuts, 1);
    EXPECT_EQ(banner.title(), QStringLiteral("Je travaille pour Atelier Karvel \u203A Refonte"));
    EXPECT_TRUE(banner.explanation().startsWith(QStringLiteral("Depuis 09:05, tout votre temps")));
    EXPECT_EQ(banner.symbol(), QStringLiteral("briefcase.fill"));
    EXPECT_FALSE(banner.stopButton()->isHidden());
    EXPECT_EQ(banner.menuButton()->text(), QStringLiteral("Changer"));

    // The stop entry while active; choosing the active project again keeps its start.
    menu = banner.menuButton()->buildMenu();
    EXPECT_EQ(titles(menu).mid(titles(menu).size() - 2),
              (QStringList{QStringLiteral("—"), QStringLiteral("Ne plus rien imposer (classement automatique)")}));
    f.clock.set(f.clock.now() + 600);
    action(menu, QStringLiteral("Atelier Karvel — Refonte"))->trigger();
    EXPECT_EQ(f.cuts, 1);
    EXPECT_TRUE(banner.explanation().startsWith(QStringLiteral("Depuis 09:05")));

    // A project whose client id names no client can be chosen; its title is its name.
    action(menu, QStringLiteral("Orphelin"))->trigger();
    EXPECT_EQ(banner.title(), QStringLiteral("Je travaille pour Orphelin"));

    QTest::mouseClick(banner.stopButton(), Qt::LeftButton);
    EXPECT_FALSE(f.projects.activeProjectID());
    EXPECT_EQ(banner.symbol(), QStringLiteral("wand.and.stars"));
    EXPECT_TRUE(banner.stopButton()->isHidden());

    // The next day the choice has lapsed though nothing stopped it.
    f.projects.setActive(f.project(11));
    f.clock.set(f.cal.date(2026, 12, 15, 8));
    f.projects.setClients(f.projects.clients());  // any publication redraws
    EXPECT_EQ(banner.symbol(), QStringLiteral("wand.and.stars"));
}

TEST(ActiveProjectMenu, creationEntryOpensTheProjectsPage) {
    Fixture f;
    f.projects.setProjects({});
    ActiveProjectBanner banner(f.projects, f.open());
    QMenu* menu = banner.menuButton()->buildMenu();
    ASSERT_EQ(titles(menu), QStringList{QStringLiteral("Créer un client et un projet…")});
    menu->actions().front()->trigger();
    EXPECT_EQ(f.opened, 1);
}

TEST(ActiveProjectMenuSection, statesAndNoteField) {
    Fixture f;
    ActiveProjectMenuSection section(f.projects, f.open());
    section.show();
    EXPECT_EQ(section.stateTexts(), QStringList{QStringLiteral("Automatique")});
    EXPECT_TRUE(section.noteField()->isHidden());
    EXPECT_EQ(section.menuButton()->text(), QStringLiteral("Choisir un projet"));

    f.projects.setActive(f.project(10));
    EXPECT_EQ(section.stateTexts(),
              (QStringList{QStringLiteral("Atelier Karvel"), QStringLiteral("Refonte"), QStringLiteral("depuis 09:05")}));
    EXPECT_FALSE(section.noteField()->isHidden());
    EXPECT_FALSE(section.stopButton()->isHidden());
    EXPECT_EQ(section.menuButton()->text(), QStringLiteral("Changer"));
    const int cutsBefore = f.cuts;

    struct Step {
        const char* typed;
        std::optional<QString> stored;
        int newCuts;
    } steps[] = {
        {"  Maquettes v2 \n", QStringLiteral("Maquettes v2"), 1},
        {"  Maquettes v2 \n", QStringLiteral("Maquettes v2"), 0},  // the same note again: nothing
        {"   ", std::nullopt, 1},                                  // blank removes
        {"", std::nullopt, 0},
    };
    int cuts = cutsBefore;
    for (const Step& s : steps) {
        QLineEdit* field = section.noteField();
        field->setFocus();
        field->setText(QString::fromUtf8(s.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(f.projects.activeNote(), s.stored) << s.typed;
        cuts += s.newCuts;
        EXPECT_EQ(f.cuts, cuts) << s.typed;
        // The field keeps the text as typed.
        EXPECT_EQ(field->text(), QString::fromUtf8(s.typed));
    }
    section.noteField()->setText(QStringLiteral("Recette"));
    QTest::keyClick(section.noteField(), Qt::Key_Return);
    EXPECT_EQ(section.stateTexts().value(2), QStringLiteral("Recette"));

    // Typing without Return stores nothing; shown again, the field holds the stored note.
    section.noteField()->setText(QStringLiteral("brouillon"));
    section.hide();
    section.show();
    EXPECT_EQ(section.noteField()->text(), QStringLiteral("Recette"));
    EXPECT_EQ(f.projects.activeNote(), QStringLiteral("Recette"));

    // A note changed elsewhere leaves the typed text alone; the note line follows.
    section.noteField()->setText(QStringLiteral("en cours de frappe"));
    f.projects.setActiveNote(QStringLiteral("Depuis le menu"));
    EXPECT_EQ(section.noteField()->text(), QStringLiteral("en cours de frappe"));
    EXPECT_EQ(section.stateTexts().value(2), QStringLiteral("Depuis le menu"));

    // Another project empties the field and the note line.
    QMenu* menu = section.menuButton()->buildMenu();
    action(menu, QStringLiteral("Interne"))->trigger();
    EXPECT_EQ(section.noteField()->text(), QString());
    EXPECT_EQ(section.stateTexts().size(), 2);

    QTest::mouseClick(section.stopButton(), Qt::LeftButton);
    EXPECT_EQ(section.stateTexts(), QStringList{QStringLiteral("Automatique")});
    EXPECT_TRUE(section.noteField()->isHidden());
}

// At the tray menu's width (280 less its margins) the project's name stays
// readable: the client has a line of its own instead of sharing one with it.
TEST(ActiveProjectMenuSection, theProjectNameIsReadableInTheNarrowMenu) {
    Fixture f;
    f.projects.setClients({{1, QStringLiteral("Atelier Lumière"), {}}});
    Project refonte = f.project(10);
    refonte.name = QStringLiteral("Refonte du site");
    f.projects.setProjects({refonte});
    f.projects.setActive(refonte);
    ActiveProjectMenuSection section(f.projects, f.open());
    section.setFixedWidth(252);
    section.show();
    QCoreApplication::processEvents();
    QStringList shown;
    for (const KitLabel* label : section.findChildren<KitLabel*>())
        if (label->isVisible())
            shown << label->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Refonte du site"))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Atelier Lumière"))) << shown.join(" | ").toStdString();
}

}
