#include "app/AppModel.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/KitLabel.h"
#include "app/ui/LabelledSwitch.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "projects/ProjectEditing.h"
#include "projects/ProjectTotalsTask.h"
#include "projects/views/HowItWorks.h"
#include "projects/views/ProjectEditors.h"
#include "projects/views/ProjectRulesEditor.h"
#include "projects/views/ProjectsView.h"
#include "projects/views/ProjectsViews.h"
#include "selfcheck/views/PreviewRenderer.h"
#include "settings/views/RuleEditor.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include "LanguageScope.h"
#include "SystemLocaleScope.h"
#include "TempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

void key(QWidget* w, int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void type(QWidget* w, const QString& text) {
    for (QChar c : text)
        key(w, 0, QString(c));
}

// Replaces a field's text key by key; QTest types Latin-1 only.
void retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (QChar c : text) {
        if (c.unicode() < 256)
            QTest::keyClick(field, char(c.unicode()));
        else
            key(field, 0, QString(c));
    }
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

class ProjectsViewsTest : public ::testing::Test {
protected:
    struct Zone {
        Zone() { ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris")); }
        ~Zone() { ProgramCalendar::setCurrentZone(std::nullopt); }
    } zone;
    TemporarySettings settings;
    FakeClock clock{ProgramCalendar::french().date(2026, 10, 22, 15, 0, 0)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    Workspace ws{&store, catalog, projects};
    AppModel model;
    QWidget window;

    ProjectsViewsTest() {
        Clock::setShared(&clock);
        window.resize(1100, 900);
    }
    ~ProjectsViewsTest() override {
        // A sheet takes its menus with it: hold every window by a guard.
        QList<QPointer<QDialog>> sheets;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w))
                sheets.append(d);
        for (const QPointer<QDialog>& d : sheets)
            delete d.data();
        Clock::setShared(nullptr);
    }

    ShellServices services() { return {&model, nullptr, nullptr, &projects, &catalog, &ws, nullptr}; }

    std::int64_t addClient(const QString& name, const QString& color = QStringLiteral("teal")) {
        Client c;
        c.name = name;
        c.color = color;
        projects.save(c);
        for (const Client& stored : projects.clients())
            if (stored.name == name)
                return stored.id;
        return 0;
    }
    std::int64_t addProject(const QString& name, std::optional<std::int64_t> client = std::nullopt) {
        Project p;
        p.name = name;
        p.clientID = client;
        return projects.save(p);
    }

    // "Karvel" with a budget of an hour and a title rule "devis", and half an
    // hour of it on Wednesday.
    std::int64_t budgetedHalfHour(std::optional<std::int64_t> client = std::nullopt) {
        Project p;
        p.name = QStringLiteral("Karvel");
        p.clientID = client;
        p.budgetMinutes = 60;
        const std::int64_t id = projects.save(p);
        Rule r;
        r.field = Rule::Field::title;
        r.pattern = QStringLiteral("devis");
        r.projectID = id;
        catalog.save(r);
        Activity a;
        a.bundleID = QStringLiteral("org.gnome.TextEditor");
        a.appName = QStringLiteral("Éditeur de texte");
        a.title = QStringLiteral("Devis");
        a.start = ProgramCalendar::french().date(2026, 10, 21, 9, 0, 0);
        a.end = a.start + 1800;
        store.insert(a);
        return id;
    }
    // The totals task answers from a worker: waits until the first gauge says
    // `tooltip`, at most thirty seconds.
    static bool gaugeSays(ProjectsView* page, const QString& tooltip) {
        for (int i = 0; i < 3000; ++i) {
            auto* gauge = page->findChild<QWidget*>(QStringLiteral("budgetGauge"));
            if (gauge && gauge->toolTip() == tooltip)
                return true;
            QEventLoop pause;
            QTimer::singleShot(10, &pause, &QEventLoop::quit);
            pause.exec();
        }
        return false;
    }

    ProjectEditor* openProject(const Project& p) {
        auto* editor = ProjectEditors::openProject(services(), p, &window);
        settle();
        return editor;
    }
    ClientEditor* openClient(const Client& c) {
        auto* editor = ProjectEditors::openClient(services(), c, &window);
        settle();
        return editor;
    }
};

}

TEST_F(ProjectsViewsTest, headerButtonsOpenTheEditorsOnNewRecords) {
    addClient(QStringLiteral("Beta"));
    const std::int64_t alpha = addClient(QStringLiteral("alpha"), QStringLiteral("green"));
    auto* page = new ProjectsView(services(), &window);
    window.show();
    page->newProjectButton()->click();
    auto* editor = window.findChild<ProjectEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->project().clientID, alpha);
    EXPECT_EQ(editor->project().color, QStringLiteral("lavender"));
    EXPECT_EQ(editor->clientPicker()->currentText(), QStringLiteral("alpha"));
    EXPECT_EQ(editor->frame()->deleteButton(), nullptr);
    EXPECT_TRUE(editor->isModal() || editor->windowModality() == Qt::WindowModal);
    delete editor;

    page->newClientButton()->click();
    auto* client = window.findChild<ClientEditor*>();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->client().color, QStringLiteral("vospel"));
    EXPECT_FALSE(client->frame()->canSave());
}

// A long name is read whole: the name fields fill their row instead of keeping
// a line edit's natural width of about 140 px.
TEST_F(ProjectsViewsTest, nameFieldsFillTheirRow) {
    Project project;
    project.name = QStringLiteral("Refonte du site vitrine et de la boutique en ligne");
    Client client;
    client.name = QStringLiteral("Atelier Lumière et associés, études et conseil");
    window.show();
    const auto fillsItsRow = [](const QLineEdit* name) {
        SCOPED_TRACE(name->text().toStdString());
        EXPECT_GE(name->width(), name->parentWidget()->width() - SheetField::labelWidth - 14);
    };
    ProjectEditor* projectEditor = openProject(project);
    fillsItsRow(projectEditor->nameField());
    delete projectEditor;
    ClientEditor* clientEditor = openClient(client);
    fillsItsRow(clientEditor->nameField());
    delete clientEditor;
}

TEST_F(ProjectsViewsTest, aRowClickOpensItsProjectAndCardsFollowTheStore) {
    const std::int64_t alpha = addClient(QStringLiteral("alpha"));
    const std::int64_t karvel = addProject(QStringLiteral("Karvel"), alpha);
    auto* page = new ProjectsView(services(), &window);
    window.show();
    settle();
    QWidget* row = nullptr;
    for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("projectRow")))
        if (w->property("projectID").toLongLong() == karvel)
            row = w;
    ASSERT_NE(row, nullptr);
    click(row);
    auto* editor = window.findChild<ProjectEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->project().id, karvel);
    EXPECT_TRUE(editor->frame()->deleteButton());
    delete editor;

    // A new project without client brings the card "Sans client", after the clients.
    addProject(QStringLiteral("Interne"));
    settle();
    const auto cards = page->findChildren<QWidget*>(QStringLiteral("clientCard"));
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards.back()->property("clientID").toLongLong(), 0);
}

// Every recording tick publishes; the rows, which show whole minutes of the
// week, are made again at most once a minute for them, and at once for a store.
TEST_F(ProjectsViewsTest, howItWorksHidesOnlyOnceAProjectExists) {
    auto* page = new ProjectsView(services(), &window);
    ASSERT_NE(page->howItWorks(), nullptr);
    EXPECT_EQ(page->howItWorks()->hideButton(), nullptr);
    addProject(QStringLiteral("Karvel"));
    settle();
    ASSERT_NE(page->howItWorks(), nullptr);
    ASSERT_NE(page->howItWorks()->hideButton(), nullptr);
    page->howItWorks()->hideButton()->click();
    settle();
    EXPECT_EQ(page->howItWorks(), nullptr);
    EXPECT_TRUE(Settings::standard().boolValue(QStringLiteral("projectsHowToHidden"), false));
    // With no project left the card comes back, without "Masquer".
    projects.remove(projects.projects().front());
    settle();
    ASSERT_NE(page->howItWorks(), nullptr);
    EXPECT_EQ(page->howItWorks()->hideButton(), nullptr);
}

TEST_F(ProjectsViewsTest, clientEditorByKeyboard) {
    ClientEditor* editor = openClient(Client());
    ASSERT_NE(editor, nullptr);
    editor->nameField()->setFocus();
    type(editor->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(editor->frame()->saveButton()->isEnabled());
    key(editor->nameField(), Qt::Key_Return);
    EXPECT_TRUE(projects.clients().empty());
    type(editor->nameField(), QStringLiteral("Atelier"));
    EXPECT_TRUE(editor->frame()->saveButton()->isEnabled());
    QPointer<ClientEditor> alive(editor);
    key(editor->nameField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(projects.clients().size(), 1u);
    EXPECT_EQ(projects.clients().front().name, QStringLiteral("   Atelier"));
    EXPECT_TRUE(!alive || !alive->isVisible());

    ClientEditor* second = openClient(projects.clients().front());
    QPointer<ClientEditor> open(second);
    type(second->nameField(), QStringLiteral(" bis"));
    key(second->nameField(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!open || !open->isVisible());
    EXPECT_EQ(projects.clients().front().name, QStringLiteral("   Atelier"));
}

TEST_F(ProjectsViewsTest, aFailedClientDeletionKeepsTheSheetWithItsReason) {
    addClient(QStringLiteral("Atelier"));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON client "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    ClientEditor* editor = openClient(projects.clients().front());
    ASSERT_NE(editor->frame()->deleteButton(), nullptr);
    editor->frame()->deleteButton()->click();
    ASSERT_TRUE(editor->frame()->isConfirmingDelete());
    for (QAbstractButton* b : editor->frame()->confirmation()->buttons())
        if (editor->frame()->confirmation()->buttonRole(b) == QMessageBox::DestructiveRole)
            b->click();
    settle();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->errorLabel()->isHidden());
    EXPECT_TRUE(editor->errorLabel()->text().contains(QStringLiteral("disque plein")));
    EXPECT_EQ(projects.clients().size(), 1u);
}

TEST_F(ProjectsViewsTest, billableSwitchRemovesTheBillingRows) {
    Project p;
    p.rateCents = 55000;
    p.rounding = Project::Rounding::halfDay;
    ProjectEditor* editor = openProject(p);
    EXPECT_FALSE(editor->rateRow()->isHidden());
    editor->billableSwitch()->click();
    EXPECT_FALSE(editor->project().billable);
    EXPECT_TRUE(editor->rateRow()->isHidden());
    EXPECT_TRUE(editor->dayRow()->isHidden());
    EXPECT_TRUE(editor->roundingRow()->isHidden());
    // The values stay in the record.
    EXPECT_EQ(editor->project().rateCents, 55000);
    EXPECT_EQ(editor->project().rounding, Project::Rounding::halfDay);
    editor->billableSwitch()->click();
    EXPECT_FALSE(editor->rateRow()->isHidden());
}

TEST_F(ProjectsViewsTest, numberFieldsStoreWhatIsTypedAndRefuseWhatCannotBeStored) {
    ProjectEditor* editor = openProject(Project());
    type(editor->nameField(), QStringLiteral("Karvel"));
    editor->rateField()->clear();
    type(editor->rateField(), QStringLiteral("62,5"));
    EXPECT_EQ(editor->project().rateCents, 6250);
    editor->budgetField()->clear();
    type(editor->budgetField(), QStringLiteral("1,5"));
    EXPECT_EQ(editor->project().budgetMinutes, 90);
    EXPECT_TRUE(editor->frame()->canSave());
    // Refused: the rate the sheet opened with comes back, the one typed before goes.
    editor->rateField()->selectAll();
    key(editor->rateField(), 0, QStringLiteral("1e20"));
    EXPECT_FALSE(editor->frame()->canSave());
    EXPECT_TRUE(editor->rateField()->property("refused").toBool());
    EXPECT_EQ(editor->project().rateCents, 0);
    editor->rateField()->clear();
    type(editor->rateField(), QStringLiteral("550"));
    EXPECT_TRUE(editor->frame()->canSave());
    EXPECT_EQ(editor->project().rateCents, 55000);

    editor->rateKind()->setValue(QVariant(int(Project::RateKind::hour)));
    EXPECT_TRUE(editor->rateSuffix()->text().endsWith(QStringLiteral(" HT / heure")));
    editor->rateKind()->setValue(QVariant(int(Project::RateKind::day)));
    EXPECT_TRUE(editor->rateSuffix()->text().endsWith(QStringLiteral(" HT / jour")));

    key(editor->nameField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(projects.projects().size(), 1u);
    EXPECT_EQ(projects.projects().front().rateCents, 55000);
    EXPECT_EQ(projects.projects().front().budgetMinutes, 90);
}

// A negative rate is refused as a value too large is: the field says why, the
// rate before stays and nothing can be saved until it is corrected.
TEST_F(ProjectsViewsTest, aNegativeRateIsRefusedWithItsReason) {
    Project opened;
    opened.rateCents = 45000;
    ProjectEditor* editor = openProject(opened);
    type(editor->nameField(), QStringLiteral("Karvel"));
    editor->rateField()->clear();
    type(editor->rateField(), QStringLiteral("450"));
    ASSERT_EQ(editor->project().rateCents, 45000);
    const struct {
        const char* typed;
        const char* reason;
    } cases[] = {{"-50", "Un tarif ne peut pas être négatif."},
                 {"-0,5", "Un tarif ne peut pas être négatif."},
                 {"100000000000000000000", "Valeur trop grande pour être enregistrée."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        editor->rateField()->selectAll();
        key(editor->rateField(), 0, QString::fromUtf8(c.typed));
        EXPECT_TRUE(editor->rateField()->property("refused").toBool());
        EXPECT_EQ(editor->refusalOf(editor->rateField())->text().toStdString(), c.reason);
        EXPECT_TRUE(editor->refusalOf(editor->rateField())->isVisibleTo(editor));
        EXPECT_FALSE(editor->frame()->canSave());
        EXPECT_EQ(editor->project().rateCents, 45000);
        key(editor->nameField(), Qt::Key_Return);
        settle();
        ASSERT_TRUE(projects.projects().empty());  // and the sheet is still open
    }
    // Corrected, the field says nothing more and the rate is saved.
    editor->rateField()->selectAll();
    key(editor->rateField(), 0, QStringLiteral("50"));
    EXPECT_FALSE(editor->rateField()->property("refused").toBool());
    EXPECT_FALSE(editor->refusalOf(editor->rateField())->isVisibleTo(editor));
    key(editor->nameField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(projects.projects().size(), 1u);
    EXPECT_EQ(projects.projects().front().rateCents, 5000);
}

// Whatever the locale the program runs in, a number typed with a decimal comma
// or point, with or without spaces between thousands, is stored as typed and
// shown back with the interface's comma, and the projects page prices it so.
TEST_F(ProjectsViewsTest, typedNumbersAreStoredAsTypedWhateverTheLocale) {
    LanguageScope french;
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("EUR"));
    const QString group = QStringLiteral("\u202F");  // French groups thousands with a narrow no-break space
    const struct {
        const char* rate;
        const char* day;
        const char* budget;
        std::int64_t cents;
        double hours;
        std::int64_t minutes;
        QString shownRate, shownDay, shownBudget;
    } cases[] = {
        {"512.5", "7,5", "12,5", 51250, 7.5, 750, "512,50", "7,5", "12,5"},
        {"512,5", "7.5", "1 234.5", 51250, 7.5, 74070, "512,50", "7,5", "1" + group + "234,5"},
        {"80,75", "8", "0,5", 8075, 8, 30, "80,75", "8", "0,5"},
        {"450,75", "7", "1\u00A0000", 45075, 7, 60000, "450,75", "7", "1" + group + "000"},
        {"1\u202F234,56", "6.5", "2.5", 123456, 6.5, 150, "1" + group + "234,56", "6,5", "2,5"},
        {"1,234.56", "7,5", "1.000,5", 123456, 7.5, 60030, "1" + group + "234,56", "7,5", "1" + group + "000,5"},
    };
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France)}) {
        SystemLocaleScope system{locale};
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.rate);
            const QString name = locale.name() + QString::fromUtf8(c.rate);
            Project fresh;
            fresh.rateKind = Project::RateKind::day;
            ProjectEditor* editor = openProject(fresh);
            retype(editor->nameField(), name);
            retype(editor->rateField(), QString::fromUtf8(c.rate));
            retype(editor->dayField(), QString::fromUtf8(c.day));
            retype(editor->budgetField(), QString::fromUtf8(c.budget));
            for (QLineEdit* field : {editor->rateField(), editor->dayField(), editor->budgetField()})
                EXPECT_FALSE(editor->refusalOf(field)->isVisibleTo(editor)) << field->objectName().toStdString();
            key(editor->nameField(), Qt::Key_Return);
            settle();
            std::optional<Project> stored;
            for (const Project& p : projects.projects())
                if (p.name == name)
                    stored = p;
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->rateCents, c.cents);
            EXPECT_EQ(stored->dayHours, c.hours);
            EXPECT_EQ(stored->budgetMinutes, c.minutes);
            EXPECT_EQ(stored->rateLabel(), "TJM " + c.shownRate + QStringLiteral("\u00A0€"));

            editor = openProject(*stored);
            EXPECT_EQ(editor->rateField()->text(), c.shownRate);
            EXPECT_EQ(editor->dayField()->text(), c.shownDay);
            EXPECT_EQ(editor->budgetField()->text(), c.shownBudget);
            delete editor;
        }
    }
}

// A value its field cannot keep as typed (a negative budget, a budget of 0, a
// fraction of a cent or of a minute) is refused under that field whatever the
// locale, and nothing of it is saved; what the field can keep is saved and
// shown back as typed, and only an emptied budget field means no budget.
TEST_F(ProjectsViewsTest, aRateOrBudgetItCannotKeepIsRefusedUnderItsField) {
    LanguageScope french;
    const QString rateRule = QStringLiteral("Un tarif se compte au centime près\u202F: écrivez ");
    const QString budgetRule = QStringLiteral("Un budget se compte à la minute près\u202F: écrivez ");
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France)}) {
        SystemLocaleScope system{locale};
        Project opened;
        opened.name = QStringLiteral("Karvel ") + locale.name();
        opened.rateCents = 45000;
        opened.budgetMinutes = 36000;  // 600 h
        opened.id = projects.save(opened);
        ASSERT_GT(opened.id, 0);
        auto stored = [&] {
            for (const Project& p : projects.projects())
                if (p.id == opened.id)
                    return p;
            return Project();
        };
        const struct {
            bool budget;
            const char* typed;
            QString refusal;
        } cases[] = {
            {true, "-5", QStringLiteral("Un budget ne peut pas être négatif.")},
            {true, "0", QStringLiteral("Un budget doit dépasser 0 heure\u202F: videz le champ pour n'en fixer aucun.")},
            {true, "0,001", budgetRule + "0,02."},
            {true, "1,01", budgetRule + "1 ou 1,02."},
            {false, "0,001", rateRule + "0,01."},
            {false, "0,125", rateRule + "0,12 ou 0,13."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + (c.budget ? " budget " : " rate ") + c.typed);
            QPointer<ProjectEditor> editor = openProject(opened);
            QLineEdit* field = c.budget ? editor->budgetField() : editor->rateField();
            retype(field, QString::fromUtf8(c.typed));
            EXPECT_TRUE(field->property("refused").toBool());
            EXPECT_EQ(editor->refusalOf(field)->text().toStdString(), c.refusal.toStdString());
            EXPECT_TRUE(editor->refusalOf(field)->isVisibleTo(editor));
            EXPECT_FALSE(editor->frame()->canSave());
            EXPECT_EQ(editor->project().budgetMinutes, 36000);
            EXPECT_EQ(editor->project().rateCents, 45000);
            key(editor->nameField(), Qt::Key_Return);
            settle();
            EXPECT_TRUE(editor && editor->isVisible()) << "the sheet was saved";
            EXPECT_EQ(stored().budgetMinutes, 36000);
            EXPECT_EQ(stored().rateCents, 45000);
            delete editor.data();
            // The next case starts from the project as stored.
            opened.budgetMinutes = 36000;
            opened.rateCents = 45000;
            ASSERT_EQ(projects.save(opened), opened.id);
        }
        ProjectEditor* editor = openProject(opened);
        retype(editor->rateField(), QStringLiteral("0,13"));
        retype(editor->budgetField(), QStringLiteral("1,25"));
        key(editor->nameField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(stored().rateCents, 13);
        EXPECT_EQ(stored().budgetMinutes, 75);
        editor = openProject(stored());
        EXPECT_EQ(editor->rateField()->text().toStdString(), "0,13");
        EXPECT_EQ(editor->budgetField()->text().toStdString(), "1,25");
        retype(editor->budgetField(), QString());
        EXPECT_FALSE(editor->refusalOf(editor->budgetField())->isVisibleTo(editor));
        EXPECT_EQ(editor->budgetField()->placeholderText(), QStringLiteral("Aucun"));
        key(editor->nameField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(stored().budgetMinutes, std::nullopt);
    }
}

// What a field shows reads back as that number in the program's language and
// the system's region: 1 500 h show "1,500" in English, and "1,600" typed over
// it is 1 600 h, as "1 600" is in French.
TEST_F(ProjectsViewsTest, whatANumberFieldShowsReadsBackAsThatNumber) {
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France)}) {
        SystemLocaleScope system{locale};
        const struct {
            const char* language;
            QString budget, rate;
        } cases[] = {
            {"fr", QStringLiteral("1\u202F500"), QStringLiteral("1\u202F500,00")},
            {"en", QStringLiteral("1,500"), QStringLiteral("1,500.00")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.language);
            LanguageScope language{QString::fromLatin1(c.language), QByteArrayLiteral("Europe/Paris"),
                                   QLocale(QLocale::English, QLocale::AnyScript, locale.territory())};
            Project p;
            p.name = locale.name() + QLatin1Char(' ') + QLatin1String(c.language);
            p.rateCents = 150000;
            p.budgetMinutes = 90000;
            p.id = projects.save(p);
            ASSERT_GT(p.id, 0);
            ProjectEditor* editor = openProject(p);
            EXPECT_EQ(editor->budgetField()->text().toStdString(), c.budget.toStdString());
            EXPECT_EQ(editor->rateField()->text().toStdString(), c.rate.toStdString());
            for (QLineEdit* field : {editor->budgetField(), editor->rateField()}) {
                retype(field, field->text().replace(QLatin1Char('5'), QLatin1Char('6')));
                EXPECT_FALSE(editor->refusalOf(field)->isVisibleTo(editor))
                    << field->text().toStdString() << ": " << editor->refusalOf(field)->text().toStdString();
            }
            key(editor->nameField(), Qt::Key_Return);
            settle();
            std::optional<Project> stored;
            for (const Project& s : projects.projects())
                if (s.id == p.id)
                    stored = s;
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->budgetMinutes, 96000);
            EXPECT_EQ(stored->rateCents, 160000);
            editor = openProject(*stored);
            EXPECT_EQ(editor->budgetField()->text().toStdString(),
                      QString(c.budget).replace(QLatin1Char('5'), QLatin1Char('6')).toStdString());
            delete editor;
        }
    }
}

// A text that does not read is refused under its field, whatever the locale:
// nothing of it, nor of what it was on its way there ("1,50" before "1,500"),
// is kept, and nothing can be saved until it is corrected or its row hidden.
TEST_F(ProjectsViewsTest, aNumberThatDoesNotReadIsRefusedUnderItsField) {
    LanguageScope french;
    const QString unreadable = QStringLiteral("Nombre illisible\u202F: écrivez par exemple 512,5.");
    const QString ambiguous = QStringLiteral("Nombre ambigu\u202F: écrivez 1500 ou 1,5.");
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France)}) {
        SystemLocaleScope system{locale};
        SCOPED_TRACE(locale.name().toStdString());
        Project opened;
        opened.rateCents = 45000;
        ProjectEditor* editor = openProject(opened);
        retype(editor->nameField(), locale.name());
        const struct {
            QLineEdit* field;
            const char* typed;
            QString refusal;
        } cases[] = {
            {editor->rateField(), "abc", unreadable},
            {editor->rateField(), "12,3,4", unreadable},
            {editor->rateField(), "512 €", unreadable},
            {editor->rateField(), "1,500", ambiguous},
            {editor->dayField(), "7h", unreadable},
            {editor->dayField(), "0", QStringLiteral("Une journée doit durer plus de 0 heure.")},
            {editor->budgetField(), "1.000.0", unreadable},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const QString before = c.field->text();
            retype(c.field, QString::fromUtf8(c.typed));
            EXPECT_TRUE(c.field->property("refused").toBool());
            EXPECT_EQ(editor->refusalOf(c.field)->text(), c.refusal);
            EXPECT_TRUE(editor->refusalOf(c.field)->isVisibleTo(editor));
            EXPECT_FALSE(editor->frame()->canSave());
            key(editor->nameField(), Qt::Key_Return);
            settle();
            ASSERT_TRUE(projects.projects().empty());
            EXPECT_EQ(editor->project().rateCents, 45000);
            EXPECT_EQ(editor->project().dayHours, 7);
            EXPECT_EQ(editor->project().budgetMinutes, std::nullopt);
            retype(c.field, before);
            EXPECT_FALSE(editor->refusalOf(c.field)->isVisibleTo(editor));
        }
        // A refused rate on a project made non-billable stores the rate it had.
        retype(editor->rateField(), QStringLiteral("1,500"));
        EXPECT_FALSE(editor->frame()->canSave());
        editor->billableSwitch()->click();
        EXPECT_TRUE(editor->frame()->canSave());
        key(editor->nameField(), Qt::Key_Return);
        settle();
        ASSERT_EQ(projects.projects().size(), 1u);
        EXPECT_EQ(projects.projects().front().rateCents, 45000);
        EXPECT_TRUE(projects.remove(projects.projects().front()));
    }
}

TEST_F(ProjectsViewsTest, returnInTheQuickRuleFieldAddsAndClearsWithoutSaving) {
    ProjectEditor* editor = openProject(Project());
    type(editor->nameField(), QStringLiteral("Vardel"));
    ProjectRulesEditor* rules = editor->quickRules();
    EXPECT_EQ(rules->field(), Rule::Field::domain);
    EXPECT_NE(rules->findChild<QWidget*>(QStringLiteral("noRules")), nullptr);
    EXPECT_FALSE(rules->addButton()->isEnabled());
    type(rules->textField(), QStringLiteral("https://www.Vardel.fr/contact"));
    EXPECT_TRUE(rules->addButton()->isEnabled());
    key(rules->textField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(rules->textField()->text().isEmpty());
    ASSERT_EQ(editor->workingRules().size(), 1u);
    EXPECT_EQ(editor->workingRules().front().pattern, QStringLiteral("vardel.fr"));
    EXPECT_TRUE(editor->isVisible()) << "Return in the rule field saved the sheet";
    EXPECT_TRUE(projects.projects().empty());

    // The same text again is refused and stays typed.
    type(rules->textField(), QStringLiteral("vardel.fr"));
    key(rules->textField(), Qt::Key_Return);
    EXPECT_EQ(rules->textField()->text(), QStringLiteral("vardel.fr"));
    EXPECT_EQ(editor->workingRules().size(), 1u);

    // The folder panel is replaced: its folder becomes a rule.
    auto& picker = ProjectRulesEditor::folderPicker();
    const auto former = picker;
    picker = [](QWidget*) { return std::optional<QString>(QStringLiteral("/home/moi/Clients/Vardel")); };
    rules->setField(Rule::Field::path);
    EXPECT_TRUE(rules->textField()->isHidden());
    rules->folderButton()->click();
    picker = former;
    ASSERT_EQ(editor->workingRules().size(), 2u);
    EXPECT_EQ(editor->workingRules().back().pattern, QStringLiteral("/home/moi/clients/vardel/"));

    // "Règle avancée…" waits for the project to be stored.
    EXPECT_FALSE(editor->advancedButton()->isEnabled());
    EXPECT_EQ(editor->advancedButton()->toolTip(), QStringLiteral("Enregistrez d'abord le projet."));

    editor->frame()->saveButton()->click();
    settle();
    ASSERT_EQ(projects.projects().size(), 1u);
    EXPECT_EQ(ProjectEditing::existingRules(catalog.rules(), projects.projects().front().id).size(), 2u);
}

TEST_F(ProjectsViewsTest, aRefusedRuleInsertKeepsTheSheetOpenAndStoresNothing) {
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON rule "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    ProjectEditor* editor = openProject(Project());
    type(editor->nameField(), QStringLiteral("Vardel"));
    type(editor->quickRules()->textField(), QStringLiteral("vardel.fr"));
    key(editor->quickRules()->textField(), Qt::Key_Return);
    editor->frame()->saveButton()->click();
    settle();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->errorLabel()->isHidden());
    EXPECT_TRUE(editor->errorLabel()->text().contains(QStringLiteral("disque plein")));
    EXPECT_TRUE(projects.projects().empty());
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Vardel"));
    EXPECT_EQ(editor->workingRules().size(), 1u);
}

TEST_F(ProjectsViewsTest, removingAChipAndCancellingDeletesNothing) {
    const std::int64_t id = addProject(QStringLiteral("Lostec"));
    for (const char* word : {"audit", "lostec", "recette"}) {
        Rule r;
        r.field = Rule::Field::title;
        r.pattern = QString::fromLatin1(word);
        r.projectID = id;
        catalog.save(r);
    }
    ProjectEditor* editor = openProject(projects.projects().front());
    auto chips = editor->quickRules()->findChildren<QWidget*>(QStringLiteral("ruleChip"));
    ASSERT_EQ(chips.size(), 3);
    chips[1]->findChild<QAbstractButton*>(QStringLiteral("removeRule"))->click();
    settle();
    ASSERT_EQ(editor->workingRules().size(), 2u);
    EXPECT_EQ(editor->workingRules()[1].pattern, QStringLiteral("recette"));
    editor->frame()->cancelButton()->click();
    settle();
    EXPECT_EQ(ProjectEditing::existingRules(catalog.rules(), id).size(), 3u);
}

TEST_F(ProjectsViewsTest, advancedRuleOpensTheRuleEditorOnATitleRuleForTheProject) {
    const std::int64_t id = addProject(QStringLiteral("Lostec"));
    ProjectEditor* editor = openProject(projects.projects().front());
    QPushButton* advanced = editor->advancedButton();
    ASSERT_TRUE(advanced->isEnabled());
    EXPECT_EQ(advanced->toolTip(), QStringLiteral("Conditions combinées, expressions régulières, horaires et jours."));
    advanced->click();
    settle();
    RuleEditor* rules = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<RuleEditor*>(w); r && r->isVisible())
            rules = r;
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->rule().id, 0);
    EXPECT_EQ(rules->rule().field, Rule::Field::title);
    EXPECT_EQ(rules->rule().projectID, id);
    EXPECT_TRUE(rules->rule().pattern.isEmpty());
    EXPECT_TRUE(editor->isVisible()) << "the project's sheet stays under it";
}

TEST_F(ProjectsViewsTest, thePagesAreDrawnBelowTheirHeader) {
    ProjectsViews::registerViews();
    for (const char* name : {"projects", "project-editor"}) {
        for (bool dark : {false, true}) {
            QString error;
            const QImage image = PreviewRenderer::image(QString::fromLatin1(name), dark, &error);
            ASSERT_FALSE(image.isNull()) << name << " " << error.toStdString();
            if (QLatin1String(name) == QLatin1String("projects"))
                EXPECT_EQ(image.size(), QSize(1240, 1000));
            else
                EXPECT_EQ(image.width(), 600);
            // Below the title: cards, rows and fields, not an empty window.
            QSet<QRgb> colours;
            for (int y = 160; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    colours.insert(image.pixel(x, y));
            EXPECT_GT(colours.size(), 40) << name << (dark ? " dark" : " light");
        }
    }
}

TEST_F(ProjectsViewsTest, theApplicationsMenuOffersTheRunningApplications) {
    FakePlatform platform;
    platform.running.apps = {{QStringLiteral("org.Mozilla.Firefox"), QStringLiteral("Firefox")},
                             {QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Fichiers")}};
    ProjectEditor* editor = openProject(Project());
    ProjectRulesEditor* rules = editor->quickRules();
    rules->setField(Rule::Field::app);
    EXPECT_TRUE(rules->textField()->isHidden());
    EXPECT_FALSE(rules->appsButton()->isHidden());
    EXPECT_TRUE(rules->appsButton()->isEnabled());
    rules->fillAppsMenu();
    const auto actions = rules->appsMenu()->actions();
    // In the service's order: by name.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Fichiers"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Firefox"));
    actions[1]->trigger();
    actions[1]->trigger();  // already listed: nothing more
    ASSERT_EQ(editor->workingRules().size(), 1u);
    EXPECT_EQ(editor->workingRules().front().field, Rule::Field::app);
    EXPECT_EQ(editor->workingRules().front().pattern, QStringLiteral("org.mozilla.firefox"));

    // Without a way to list windows the menu is off and says why.
    platform.running.availability_ = Availability::no(QStringLiteral("Session Wayland"));
    rules->setField(Rule::Field::app);
    EXPECT_FALSE(rules->appsButton()->isEnabled());
    EXPECT_EQ(rules->appsButton()->toolTip(), QStringLiteral("Session Wayland"));
}

TEST_F(ProjectsViewsTest, theGaugeShowsTheTotalsTaskAnswerAndRowsFollowThePointer) {
    budgetedHalfHour();
    auto* page = new ProjectsView(services(), &window);
    window.show();
    settle();
    ASSERT_TRUE(page->totalsTask()->isRunning());
    EXPECT_TRUE(gaugeSays(page, QStringLiteral("Budget consommé : 50 %"))) << "no answer from the totals task";

    QWidget* row = page->findChild<QWidget*>(QStringLiteral("projectRow"));
    ASSERT_NE(row, nullptr);
    QEnterEvent enter(QPointF(5, 5), row->mapTo(&window, QPointF(5, 5)), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->property("hovering").toBool());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(row->property("hovering").toBool());

    window.hide();
    EXPECT_FALSE(page->totalsTask()->isRunning());
}


// While recording, each tick moves the open row's end: the rows take the new
// week and budget figures in place, none of the cards' widgets is made again.
TEST_F(ProjectsViewsTest, aRecordingTickUpdatesTheFiguresInPlace) {
    const std::int64_t alpha = addClient(QStringLiteral("alpha"));
    const std::int64_t karvel = budgetedHalfHour(alpha);
    addProject(QStringLiteral("Lostec"), alpha);

    // The recorder on a window of the project, its five-second timer on the fake clock.
    FakePlatform platform;
    platform.front.front = FrontApp{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Éditeur de texte"), 10,
                                    QStringLiteral("Devis"), std::nullopt};
    ActivityTracker tracker(&store, platform);
    tracker.start();
    ShellServices shell = services();
    shell.tracker = &tracker;
    auto* page = new ProjectsView(shell, &window);
    window.show();
    settle();
    ASSERT_TRUE(gaugeSays(page, QStringLiteral("Budget consommé : 50 %"))) << "no answer from the totals task";
    const auto weekOf = [&](const QPointer<QWidget>& row) {
        if (!row)
            return QStringLiteral("(row gone)");
        for (auto* label : row->findChildren<KitLabel*>())
            if (label->text().endsWith(QStringLiteral("min")))
                return label->text();
        return QString();
    };
    QList<QPointer<QWidget>> shown;
    QPointer<QWidget> karvelRow;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        shown.append(w);
        if (w->objectName() == QLatin1String("projectRow") && w->property("projectID").toLongLong() == karvel)
            karvelRow = w;
    }
    ASSERT_NE(karvelRow, nullptr);
    EXPECT_EQ(weekOf(karvelRow).toStdString(), Format::duration(1800).toStdString());

    // A minute of ticks: the week's figure, then the next pass of the totals, move.
    for (int t = 0; t < 12; ++t) {
        clock.advance(5);
        settle();
    }
    EXPECT_EQ(weekOf(karvelRow).toStdString(), Format::duration(1860).toStdString());
    EXPECT_TRUE(gaugeSays(page, QStringLiteral("Budget consommé : 52 %")));
    const auto gone = std::count_if(shown.begin(), shown.end(), [](const QPointer<QWidget>& w) { return w.isNull(); });
    EXPECT_EQ(gone, 0) << "of " << shown.size() << " widgets made again by the ticks";
    EXPECT_EQ(page->findChildren<QWidget*>().size(), shown.size());

    // A project renamed changes what the cards show: its row comes with the new name.
    // A copy: saving replaces the store's list.
    const std::vector<Project> before = projects.projects();
    for (Project renamed : before)
        if (renamed.id == karvel) {
            renamed.name = QStringLiteral("Karvel 2");
            projects.save(renamed);
        }
    settle();
    QStringList names;
    for (auto* name : page->findChildren<ClampedLabel*>())
        names << name->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Karvel 2"))) << names.join(QStringLiteral(", ")).toStdString();
}
