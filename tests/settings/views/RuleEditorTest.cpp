#include "app/ui/KitLabel.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "settings/RuleEditing.h"
#include "settings/views/RuleEditor.h"
#include "settings/views/RulesSection.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include "CardTestHelpers.h"
#include "DeletionWatch.h"
#include "LanguageScope.h"
#include "TempDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

Project named(const QString& name) {
    Project p;
    p.name = name;
    return p;
}

class RuleEditorTest : public ::testing::Test {
protected:
    RuleEditorTest() {
        now = Format::calendar().date(2026, 3, 12, 15, 0);  // a Thursday
        clock.set(now);
        Clock::setShared(&clock);
        platform.running.apps = {{QStringLiteral("org.kde.krita"), QStringLiteral("Krita")},
                                 {QStringLiteral("firefox-esr"), QStringLiteral("Firefox")}};
    }
    ~RuleEditorTest() override { Clock::setShared(nullptr); }

    std::int64_t record(double start, double end, const QString& title, Activity::Kind kind = Activity::Kind::app) {
        Activity a;
        a.start = start;
        a.end = end;
        a.bundleID = QStringLiteral("org.gnome.texteditor");
        a.appName = QStringLiteral("Éditeur de texte");
        a.title = title;
        a.kind = kind;
        return store.insert(a);
    }
    std::int64_t categoryID(int index) { return catalog.categories()[size_t(index)].id; }
    std::unique_ptr<RuleEditor> editor(std::optional<Rule> rule = std::nullopt) {
        return std::make_unique<RuleEditor>(catalog, &projects, rule, &workspace);
    }
    static void type(QLineEdit* field, const QString& text) {
        field->setText(text);
        Q_EMIT field->textEdited(text);
    }

    LanguageScope language;
    TemporarySettings temp;
    FakePlatform platform;
    FakeClock clock;
    double now = 0;
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    Workspace workspace{&store, catalog, projects};
};

}

TEST_F(RuleEditorTest, NewRuleOpensOnSitesWithNothingChosen) {
    auto e = editor();
    EXPECT_EQ(e->rule(), RuleEditing::newRule());
    EXPECT_EQ(e->fieldControl()->value().toInt(), int(Rule::Field::domain));
    EXPECT_EQ(e->operatorMenu()->currentText(), QStringLiteral("est ce site ou un sous-domaine"));
    EXPECT_EQ(e->operatorMenu()->count(), 6);
    EXPECT_EQ(e->categoryMenu()->currentText(), QStringLiteral("Ne pas changer"));
    EXPECT_EQ(e->projectMenu()->currentText(), QStringLiteral("Aucun"));
    EXPECT_EQ(e->frame()->deleteButton(), nullptr);
    EXPECT_FALSE(e->frame()->canSave());
    EXPECT_TRUE(e->unreadNote()->isVisibleTo(e.get()));
    EXPECT_EQ(e->patternRow()->label()->text(), QStringLiteral("Site"));
    EXPECT_EQ(e->previewLabel()->text(), QStringLiteral("Saisissez un motif pour voir ce que la règle classerait."));
    EXPECT_EQ(e->everyDayLabel()->text(), QStringLiteral("tous les jours"));

    type(e->patternField(), QStringLiteral("exemple.fr"));
    EXPECT_FALSE(e->frame()->canSave());
    choose(*e->categoryMenu(), QVariant::fromValue<qlonglong>(categoryID(0)));
    EXPECT_TRUE(e->frame()->canSave());
    // Rows have no site here: the preview finds nothing.
    EXPECT_EQ(e->previewLabel()->text(), QStringLiteral("Cette règle classe 0 min sur les 30 derniers jours (0 activité)."));
}

TEST_F(RuleEditorTest, ApplicationMenuAndFieldSwitches) {
    auto e = editor();
    pick(*e->fieldControl(), int(Rule::Field::app));
    e->show();
    EXPECT_TRUE(e->appMenu()->isVisible());
    EXPECT_FALSE(e->patternField()->isVisible());
    EXPECT_FALSE(e->unreadNote()->isVisible());
    ASSERT_EQ(e->appMenu()->count(), 3);
    EXPECT_EQ(e->appMenu()->itemText(0), QStringLiteral("Choisir…"));
    EXPECT_EQ(e->appMenu()->itemData(1).toString(), QStringLiteral("firefox-esr"));
    EXPECT_EQ(e->appMenu()->itemData(2).toString(), QStringLiteral("org.kde.krita"));
    choose(*e->appMenu(), QStringLiteral("org.kde.krita"));
    EXPECT_EQ(e->rule().pattern, QStringLiteral("org.kde.krita"));
    choose(*e->appMenu(), QString());
    EXPECT_TRUE(e->rule().pattern.isEmpty());
    choose(*e->appMenu(), QStringLiteral("org.kde.krita"));
    // Another field keeps the identifier, now in the text field.
    pick(*e->fieldControl(), int(Rule::Field::domain));
    EXPECT_TRUE(e->patternField()->isVisible());
    EXPECT_EQ(e->patternField()->text(), QStringLiteral("org.kde.krita"));
    // An explicit operator on applications gives the text field and its example.
    pick(*e->fieldControl(), int(Rule::Field::app));
    choose(*e->operatorMenu(), int(Rule::Operator::startsWith));
    EXPECT_TRUE(e->patternField()->isVisible());
    EXPECT_EQ(e->patternField()->placeholderText(), QStringLiteral("org.gnome.Builder ou Builder"));
    EXPECT_EQ(e->rule().pattern, QStringLiteral("org.kde.krita"));
}

TEST_F(RuleEditorTest, StoredApplicationNotRunningStaysChosen) {
    Rule r;
    r.id = 0;
    r.field = Rule::Field::app;
    r.pattern = QStringLiteral("org.gnome.gedit");
    r.categoryID = categoryID(1);
    auto e = editor(r);
    EXPECT_EQ(e->appMenu()->count(), 4);
    EXPECT_EQ(e->appMenu()->currentData().toString(), QStringLiteral("org.gnome.gedit"));
    EXPECT_TRUE(e->frame()->canSave());
}

TEST_F(RuleEditorTest, ConditionsWindowAndDaysAreSavedNormalized) {
    auto e = editor(RuleEditing::newProjectRule(projects.save(named(QStringLiteral("Karvel")))));
    EXPECT_EQ(e->fieldControl()->value().toInt(), int(Rule::Field::title));
    EXPECT_EQ(e->projectMenu()->currentText(), QStringLiteral("Karvel"));
    type(e->patternField(), QStringLiteral("  Devis "));
    EXPECT_TRUE(e->frame()->canSave());

    for (int i = 0; i < 3; ++i)
        e->addConditionButton()->click();
    ASSERT_EQ(e->conditionRows(), 3);
    EXPECT_EQ(e->conditionField(0)->currentText(), QStringLiteral("Titre"));
    EXPECT_EQ(e->conditionOperator(0)->currentText(), QStringLiteral("contient"));
    EXPECT_EQ(e->conditionPattern(0)->placeholderText(), QStringLiteral("motif"));
    type(e->conditionPattern(0), QStringLiteral("Un"));
    type(e->conditionPattern(2), QStringLiteral(" Trois "));
    choose(*e->conditionOperator(2), int(Rule::Operator::regex));
    type(e->conditionPattern(1), QStringLiteral("deux"));
    e->conditionRemove(1)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(e->conditionRows(), 2);
    EXPECT_EQ(e->conditionPattern(0)->text(), QStringLiteral("Un"));
    EXPECT_EQ(e->conditionPattern(1)->text(), QStringLiteral(" Trois "));
    e->addConditionButton()->click();  // left empty: dropped on saving

    e->windowCheck()->click();
    EXPECT_EQ(e->startMenu()->currentText(), QStringLiteral("9 h 00"));
    EXPECT_EQ(e->endMenu()->currentText(), QStringLiteral("12 h 00"));
    choose(*e->startMenu(), 1320);
    choose(*e->endMenu(), 360);
    e->windowCheck()->click();
    e->windowCheck()->click();
    EXPECT_EQ(e->rule().startMinute, 540);
    choose(*e->startMenu(), 1320);
    choose(*e->endMenu(), 360);

    e->dayChip(2)->click();
    e->dayChip(1)->click();
    EXPECT_TRUE(e->everyDayLabel()->text().isEmpty());
    e->save();
    EXPECT_EQ(e->result(), QDialog::Accepted);

    const Rule stored = catalog.rules().back();
    EXPECT_EQ(stored.pattern, QStringLiteral("devis"));
    ASSERT_EQ(stored.conditions.size(), 2u);
    EXPECT_EQ(stored.conditions[0].pattern, QStringLiteral("un"));
    EXPECT_EQ(stored.conditions[1].pattern, QStringLiteral("Trois"));
    EXPECT_EQ(stored.conditions[1].op, Rule::Operator::regex);
    EXPECT_EQ(stored.startMinute, 1320);
    EXPECT_EQ(stored.endMinute, 360);
    EXPECT_EQ(stored.weekdays, (std::set<int>{1, 2}));

    // Reopened: equal bounds saved as no window.
    auto again = editor(stored);
    EXPECT_TRUE(again->windowCheck()->isChecked());
    choose(*again->endMenu(), 1320);
    again->save();
    EXPECT_FALSE(catalog.rules().back().startMinute);
    EXPECT_FALSE(editor(catalog.rules().back())->windowCheck()->isChecked());
}

TEST_F(RuleEditorTest, OffGridWindowAndArchivedProjectAreKept) {
    Project archived = named(QStringLiteral("Ancien"));
    archived.archived = true;
    const std::int64_t archivedID = projects.save(archived);
    Rule r;
    r.field = Rule::Field::title;
    r.pattern = QStringLiteral("ancien");
    r.projectID = archivedID;
    r.startMinute = 545;
    r.endMinute = 600;
    ASSERT_EQ(catalog.save(r), std::nullopt);
    auto e = editor(catalog.rules().back());
    EXPECT_EQ(e->projectMenu()->currentIndex(), -1);
    EXPECT_EQ(e->startMenu()->currentIndex(), -1);
    EXPECT_EQ(e->endMenu()->currentText(), QStringLiteral("10 h 00"));
    EXPECT_TRUE(e->frame()->canSave());
    e->save();
    EXPECT_EQ(catalog.rules().back().projectID, archivedID);
    EXPECT_EQ(catalog.rules().back().startMinute, 545);
}

TEST_F(RuleEditorTest, RegexProblemBlocksSavingAndShowsInThePreview) {
    Rule r;
    r.field = Rule::Field::title;
    r.categoryID = categoryID(0);
    auto e = editor(r);
    e->addConditionButton()->click();
    choose(*e->conditionOperator(0), int(Rule::Operator::regex));
    type(e->conditionPattern(0), QStringLiteral("[a"));
    EXPECT_TRUE(e->previewLabel()->text().startsWith(QStringLiteral("Expression régulière invalide")));
    EXPECT_FALSE(e->previewIcon()->isHidden());
    type(e->patternField(), QStringLiteral("devis"));
    EXPECT_FALSE(e->frame()->canSave());
    type(e->conditionPattern(0), QStringLiteral("[a]"));
    EXPECT_TRUE(e->frame()->canSave());
    EXPECT_TRUE(e->previewIcon()->isHidden());
}

TEST_F(RuleEditorTest, PreviewReadsTheLastThirtyDaysOnceAndFollowsTheWorkspace) {
    const ProgramCalendar cal = Format::calendar();
    record(cal.atTime(now, 9, 0), cal.atTime(now, 10, 0), QStringLiteral("Devis Karvel"));
    record(cal.atTime(now, 10, 0), cal.atTime(now, 10, 30), QStringLiteral("devis"), Activity::Kind::idle);
    record(cal.addDays(now, -40), cal.addDays(now, -40) + 600, QStringLiteral("Devis ancien"));
    const double late = cal.atTime(cal.addDays(now, -3), 23, 30);
    record(late, late + 3600, QStringLiteral("Devis de nuit"));
    Rule r;
    r.field = Rule::Field::title;
    r.categoryID = categoryID(0);
    auto e = editor(r);
    type(e->patternField(), QStringLiteral("devis"));
    EXPECT_EQ(e->previewLabel()->text(),
              QStringLiteral("Cette règle classe 2 h 00 sur les 30 derniers jours (3 activités)."));
    type(e->patternField(), QStringLiteral("karvel"));
    EXPECT_EQ(e->previewLabel()->text(),
              QStringLiteral("Cette règle classe 1 h 00 sur les 30 derniers jours (1 activité)."));
    // Typing only matches again; a published change reads the span again.
    record(cal.atTime(now, 11, 0), cal.atTime(now, 11, 30), QStringLiteral("Karvel, suite"));
    type(e->patternField(), QStringLiteral("karvel"));
    EXPECT_EQ(e->previewLabel()->text(),
              QStringLiteral("Cette règle classe 1 h 00 sur les 30 derniers jours (1 activité)."));
    workspace.publishChange();
    EXPECT_EQ(e->previewLabel()->text(),
              QStringLiteral("Cette règle classe 1 h 30 sur les 30 derniers jours (2 activités)."));
}

TEST_F(RuleEditorTest, DeleteAndCancel) {
    Rule r;
    r.field = Rule::Field::title;
    r.pattern = QStringLiteral("devis");
    r.categoryID = categoryID(0);
    ASSERT_EQ(catalog.save(r), std::nullopt);
    const Rule stored = catalog.rules().back();
    const size_t count = catalog.rules().size();
    {
        auto e = editor(stored);
        type(e->patternField(), QStringLiteral("autre"));
        e->frame()->cancelButton()->click();
        EXPECT_EQ(catalog.rules().back(), stored);
    }
    auto e = editor(stored);
    ASSERT_NE(e->frame()->deleteButton(), nullptr);
    type(e->patternField(), QStringLiteral("autre"));
    e->removeRule();
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(catalog.rules().size(), count - 1);
}

TEST_F(RuleEditorTest, AFailedWriteKeepsTheEditorOpen) {
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON rule "
                                  "BEGIN SELECT RAISE(ABORT, 'lecture seule'); END"));
    Rule r;
    r.field = Rule::Field::title;
    r.pattern = QStringLiteral("devis");
    r.categoryID = categoryID(0);
    auto e = editor(r);
    e->show();
    e->save();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->result(), 0);
    EXPECT_TRUE(e->errorLabel()->isVisible());
    EXPECT_TRUE(e->errorLabel()->text().contains(QStringLiteral("lecture seule")));
}

TEST_F(RuleEditorTest, RulesCardOpensTheEditor) {
    RulesSection card(catalog, &projects, &workspace);
    auto* add = card.findChild<QAbstractButton*>(QStringLiteral("addRule"));
    ASSERT_NE(add, nullptr);
    add->click();
    auto* fresh = card.findChild<RuleEditor*>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->rule(), RuleEditing::newRule());
    EXPECT_EQ(fresh->windowModality(), Qt::WindowModal);
    fresh->reject();
    QCoreApplication::processEvents();
    const Rule first = catalog.rules().front();
    auto* chip = card.findChild<QAbstractButton*>(QStringLiteral("rule-%1").arg(first.id));
    ASSERT_NE(chip, nullptr);
    chip->click();
    auto* editing = card.findChild<RuleEditor*>();
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->rule(), first);
    EXPECT_NE(editing->frame()->deleteButton(), nullptr);
    editing->reject();
}

// "+ N" shows the rest of its group: the card's lines are made anew from inside
// its click, and the line it was on goes only once that click has returned.
TEST_F(RuleEditorTest, TheMoreButtonGoesOnceItsClickHasReturned) {
    std::vector<Rule> rules = catalog.rules();
    for (int i = 0; i < 9; ++i) {
        Rule r;
        r.id = 1000 + i;
        r.field = Rule::Field::title;
        r.pattern = QStringLiteral("mot%1").arg(i);
        r.categoryID = categoryID(0);
        rules.push_back(r);
    }
    catalog.setRules(rules);
    RulesSection card(catalog, &projects, &workspace);
    card.resize(900, 700);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    auto* more = card.findChild<QPushButton*>(QStringLiteral("more"));
    ASSERT_NE(more, nullptr);
    const int shown = int(card.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^rule-"))).size());
    DeletionWatch watch(more);
    clickThroughWindow(more, more->rect().center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.gone());
    EXPECT_FALSE(watch.deletedInPlace());
    EXPECT_GT(int(card.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^rule-"))).size()), shown);
}
