#include "app/Onboarding.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatusDot.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ProjectStore.h"

#include "SystemLocaleScope.h"
#include "TempDatabase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <QLocale>

namespace {

using namespace OnboardingLogic;

TEST(OnboardingNav, buttonsAndIndicatorPerStep) {
    EXPECT_EQ(navButtons(0), (NavButtons{false, "Commencer", false}));
    EXPECT_EQ(navButtons(1), (NavButtons{true, "Continuer", false}));
    EXPECT_EQ(navButtons(2), (NavButtons{true, "Continuer", false}));
    EXPECT_EQ(navButtons(3), (NavButtons{true, "", true}));
    EXPECT_EQ(navButtons(7), (NavButtons{true, "", true}));
    EXPECT_EQ(navButtons(-1), (NavButtons{false, "Continuer", false}));
    EXPECT_EQ(indicator(2), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(indicator(7), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(shownStep(1), 1);
    EXPECT_EQ(shownStep(7), 3);
    EXPECT_EQ(shownStep(-1), 3);
}

TEST(OnboardingNav, blanksAreSpacesAndTabsOnly) {
    EXPECT_EQ(trimBlanks(QStringLiteral("\u00A0\t Atelier \u2003")), "Atelier");
    EXPECT_EQ(trimBlanks("\nAtelier\n"), "\nAtelier\n");
    EXPECT_FALSE(canCreate(QStringLiteral(" \u00A0\t"), "Projet"));
    EXPECT_FALSE(canCreate("Client", ""));
    EXPECT_TRUE(canCreate("Client", "\n"));
    EXPECT_TRUE(canCreate("A", "B"));
}

TEST(OnboardingRate, checkedBeforeConversion) {
    EXPECT_EQ(rateCents(0), 0);
    EXPECT_EQ(rateCents(550), 55000);
    EXPECT_EQ(rateCents(0.5), 50);
    EXPECT_EQ(rateCents(0.125), 13);  // half away from zero
    EXPECT_FALSE(rateCents(std::nan("")));
    EXPECT_FALSE(rateCents(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(rateCents(1e300));
    EXPECT_FALSE(rateCents(-5));
    EXPECT_EQ(parseRate(""), 0.0);
    EXPECT_FALSE(parseRate("abc"));
    EXPECT_EQ(parseRate("550"), 550.0);
}

// The field is read as the French interface writes numbers, whatever the
// system locale is (the C locale of a bare LANG=C.UTF-8 session included).
TEST(OnboardingRate, readsCommaAndPointWhateverTheSystemLocale) {
    const QLocale saved;
    for (const QLocale& system : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(system);
        const struct {
            const char* text;
            std::optional<double> value;
        } cases[] = {
            {"550,5", 550.5},
            {"550.5", 550.5},
            {" 550,50 ", 550.5},
            {"1\u00A0200,5", 1200.5},
            {"1\u202F200", 1200},
            {"1 200", 1200},
            {"0,12", 0.12},
            {"0,125", std::nullopt},  // a fraction of a cent
            {"550", 550},
            {"1,234.5", 1234.5},
            {"1,500", std::nullopt},
            {"5,5,5", std::nullopt},
            {"12 €", std::nullopt},
            {"abc", std::nullopt},
        };
        for (const auto& c : cases)
            EXPECT_EQ(parseRate(QString::fromUtf8(c.text)), c.value) << c.text << " in " << system.name().toStdString();
    }
    QLocale::setDefault(saved);
}

class OnboardingStore : public ::testing::Test {
protected:
    TemporarySettings settings;
    TempDatabase temp;
    ProjectStore store{&temp.db()};

    std::optional<Client> clientNamed(const QString& name) {
        for (const Client& c : store.clients())
            if (c.name == name)
                return c;
        return std::nullopt;
    }
};

TEST_F(OnboardingStore, createsTheClientAndItsDayRateProject) {
    const auto outcome = createProject(store, "  Atelier\t", " Refonte ", 550);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    auto client = clientNamed("Atelier");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->color, "vospel");
    ASSERT_EQ(store.projects().size(), 1u);
    const Project& p = store.projects().front();
    EXPECT_EQ(p.name, "Refonte");
    EXPECT_EQ(p.clientID, client->id);
    EXPECT_EQ(p.rateKind, Project::RateKind::day);
    EXPECT_EQ(p.rateCents, 55000);
    EXPECT_TRUE(p.billable);
    EXPECT_EQ(p.dayHours, 7);
    EXPECT_EQ(p.color, "vospel");
}

TEST_F(OnboardingStore, aClientOfThatExactNameIsReusedNotDuplicated) {
    Client existing;
    existing.name = "Atelier";
    ASSERT_TRUE(store.save(existing));
    Client other;
    other.name = "atelier";
    ASSERT_TRUE(store.save(other));
    ASSERT_TRUE(createProject(store, "Atelier", "Refonte", 0).ok);
    EXPECT_EQ(store.clients().size(), 2u);
    EXPECT_EQ(store.projects().front().clientID, clientNamed("Atelier")->id);
}

TEST_F(OnboardingStore, aRefusedRateWritesNothing) {
    for (double rate : {std::nan(""), 1e300, -5.0}) {
        const auto outcome = createProject(store, "Atelier", "Refonte", rate);
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.error.isEmpty());
    }
    EXPECT_TRUE(store.clients().empty());
    EXPECT_TRUE(store.projects().empty());
}

TEST_F(OnboardingStore, aFailedSaveKeepsTheStepOpen) {
    temp.db().execute("DROP TABLE project");
    int finished = 0;
    OnboardingView view(store, 3, [&] { ++finished; }, [] { return Availability::yes(); });
    view.setFields("Atelier", "Refonte", "550");
    view.createAndStart();
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(view.errorText().isEmpty());
    EXPECT_FALSE(Settings::standard().boolValue("onboardingDone", false));
    // "Plus tard" still finishes, once.
    view.later();
    view.later();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Settings::standard().boolValue("onboardingDone", false));
}

// "1,500" is one and a half to a French reader and fifteen hundred to an
// English one: the step says so and creates nothing until it is written plainly.
TEST_F(OnboardingStore, anAmbiguousRateIsRefusedWithItsReason) {
    int finished = 0;
    OnboardingView view(store, 3, [&] { ++finished; }, [] { return Availability::yes(); });
    view.setFields("Atelier", "Refonte", "1,500");
    view.createAndStart();
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(view.errorText(), QStringLiteral("Nombre ambigu\u202F: écrivez 1500 ou 1,5."));
    EXPECT_TRUE(store.projects().empty());
    view.setFields("Atelier", "Refonte", "1 500");
    view.createAndStart();
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(store.projects().size(), 1u);
    EXPECT_EQ(store.projects().front().rateCents, 150000);
}

// Rounded to the cent, "0,001" would be no rate at all and "0,125" another:
// the step says so and creates nothing until the rate is written to the cent.
TEST_F(OnboardingStore, aRateBeyondTheCentIsRefusedNotRounded) {
    int finished = 0;
    OnboardingView view(store, 3, [&] { ++finished; }, [] { return Availability::yes(); });
    for (const QLocale& system : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::French, QLocale::France)}) {
        SystemLocaleScope scope{system};
        for (const char* rate : {"0,001", "0.001", "0,125", "550,5051", "1 500,999"}) {
            SCOPED_TRACE(system.name().toStdString() + " " + rate);
            view.setFields("Atelier", "Refonte", QString::fromUtf8(rate));
            view.createAndStart();
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(view.errorText().toStdString(), "Le TJM se compte au centime près\u202F: deux décimales au plus.");
            EXPECT_TRUE(store.projects().empty());
        }
    }
    view.setFields("Atelier", "Refonte", "0,13");
    view.createAndStart();
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(store.projects().size(), 1u);
    EXPECT_EQ(store.projects().front().rateCents, 13);
}

TEST_F(OnboardingStore, laterWritesNoRows) {
    int finished = 0;
    OnboardingView view(store, 3, [&] { ++finished; }, [] { return Availability::no("Wayland"); });
    view.setFields("Atelier", "Refonte", "550");
    view.later();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(store.clients().empty());
    EXPECT_TRUE(Settings::standard().boolValue("onboardingDone", false));
}

TEST(OnboardingTexts, noTextNamesTheMac) {
    EXPECT_EQ(titlesStatus(Availability::yes()), "Titres des fenêtres lisibles");
    EXPECT_EQ(titlesStatus(Availability::no("x")), "Non pris en charge dans cette session");
}

// GNOME under Wayland: the titles step says what state Orvalie's extension is
// in, installs it while it is missing, and says that GNOME loads it at the next login.
TEST_F(OnboardingStore, theGnomeExtensionIsInstalledFromTheTitlesStep) {
    using State = DesktopExtension::State;
    EXPECT_EQ(titlesStatus(Availability::no("x"), State::enabled), "Extension GNOME activée, chargée à la prochaine connexion");
    EXPECT_EQ(titlesStatus(Availability::yes(), State::active), "Titres des fenêtres lisibles");
    EXPECT_EQ(titlesStatus(Availability::no("x"), State::active), "Non pris en charge dans cette session");
    EXPECT_TRUE(offersExtensionInstall(State::notInstalled));
    EXPECT_TRUE(offersExtensionInstall(State::installed));
    EXPECT_FALSE(offersExtensionInstall(State::enabled));
    EXPECT_FALSE(offersExtensionInstall(State::notNeeded));

    FakePlatform platform;
    platform.extension.current = State::notInstalled;
    OnboardingView view(store, 1, {}, [&] { return Availability::no(DesktopExtension::missingText(platform.extension.current)); });
    auto* install = view.findChild<SoftButton*>(QStringLiteral("installExtension"));
    ASSERT_TRUE(install);
    view.show();
    EXPECT_TRUE(install->isVisibleTo(&view));
    auto* dot = view.findChild<StatusDot*>();
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->label(), "Extension GNOME non installée");

    platform.extension.failure = QStringLiteral("disque plein");
    install->click();
    EXPECT_EQ(platform.extension.installs, 1);
    EXPECT_TRUE(install->isVisibleTo(&view)) << "still offered after a failure";
    platform.extension.failure.reset();
    install->click();
    EXPECT_FALSE(install->isVisibleTo(&view));
    EXPECT_EQ(dot->label(), "Extension GNOME activée, chargée à la prochaine connexion");
    EXPECT_TRUE(DesktopExtension::missingText(State::enabled).contains(DesktopExtension::loginSentence()));
}

}
