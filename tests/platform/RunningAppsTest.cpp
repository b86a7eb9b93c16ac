#include "platform/fake/FakePlatform.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(RunningApps, OneEntryPerIdentifierSortedByNameWithoutCase) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const std::vector<RunningApp> apps = RunningApps::ordered({
        {"org.gnome.Nautilus", "fichiers"},
        {"firefox", "Firefox"},
        {"org.gnome.Nautilus", "Fichiers (second window)"},
        {"", "Sans identifiant"},
        {"code", ""},
        {"emacs", "Éditeur"},
        {"app2", "App 10"},
        {"app1", "App 9"},
    });
    std::vector<QString> ids;
    for (const RunningApp& a : apps)
        ids.push_back(a.identifier);
    // Numbers compare as numbers; a missing name falls back to the identifier.
    EXPECT_EQ(ids, (std::vector<QString>{"app1", "app2", "code", "emacs", "org.gnome.Nautilus", "firefox"}));
    EXPECT_EQ(apps[2].name, QStringLiteral("code"));
    EXPECT_EQ(apps[4].name, QStringLiteral("fichiers"));
    QLocale::setDefault(before);
}

TEST(RunningApps, FakeIsTheSharedServiceAndListsNothingWhenUnavailable) {
    FakePlatform platform;
    platform.running.apps = {{"b", "Bêta"}, {"a", "alpha"}};
    ASSERT_EQ(&Platform::shared().runningApps(), &platform.running);
    EXPECT_EQ(Platform::shared().runningApps().list().size(), 2u);
    platform.running.availability_ = Availability::no(QStringLiteral("Pas de liste."));
    EXPECT_TRUE(Platform::shared().runningApps().list().empty());
    EXPECT_EQ(Platform::shared().runningApps().availability().reason, QStringLiteral("Pas de liste."));
}
