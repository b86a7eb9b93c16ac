#include "settings/NeverTrack.h"

#include <QHash>

#include <gtest/gtest.h>

TEST(NeverTrack, EntriesKeepTheirOrderAndAppearOnce) {
    QStringList list;
    list = NeverTrack::added(list, QStringLiteral("b"));
    list = NeverTrack::added(list, QStringLiteral("a"));
    list = NeverTrack::added(list, QStringLiteral("b"));
    list = NeverTrack::added(list, QStringLiteral("A"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("A")}));
    const QStringList twice{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")};
    EXPECT_EQ(NeverTrack::removed(twice, QStringLiteral("x")), QStringList{QStringLiteral("y")});
    EXPECT_EQ(NeverTrack::removed(twice, QStringLiteral("X")), twice);
}

TEST(NeverTrack, SitesAreBareLowerCaseHosts) {
    const struct {
        const char* typed;
        std::optional<QString> site;
    } cases[] = {
        {"Example.COM", QStringLiteral("example.com")},
        {"www.example.com", QStringLiteral("example.com")},
        {"https://www.example.com/a?b=1", QStringLiteral("example.com")},
        {"ftp://example.com:21/x", QStringLiteral("example.com")},
        {"banque.example.fr:8443/compte", QStringLiteral("banque.example.fr")},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"https://", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeverTrack::site(QString::fromUtf8(c.typed)), c.site) << c.typed;
}

TEST(NeverTrack, TitleWordsAreTrimmedKeepingCase) {
    const struct {
        const char* typed;
        std::optional<QString> word;
    } cases[] = {
        {"  Médical\t", QStringLiteral("Médical")},
        {"\u00a0banque\u202f", QStringLiteral("banque")},
        {"  ", std::nullopt},
        {"\t", std::nullopt},
        {"deux mots", QStringLiteral("deux mots")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeverTrack::word(QString::fromUtf8(c.typed)), c.word) << c.typed;
}

TEST(NeverTrack, OfferedApplications) {
    const QHash<QString, QString> names{{QStringLiteral("org.kde.krita"), QStringLiteral("krita")},
                                        {QStringLiteral("firefox-esr"), QStringLiteral("Firefox")},
                                        {QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Fichiers")},
                                        {QStringLiteral("orvalie"), QStringLiteral("Orvalie")}};
    const auto name = [&](const QString& id) { return names.value(id, id); };
    const QStringList running{QStringLiteral("org.kde.krita"), QStringLiteral("orvalie"),
                              QStringLiteral("firefox-esr"), QStringLiteral("org.gnome.Nautilus"),
                              QStringLiteral("firefox-esr"), QString()};
    EXPECT_EQ(NeverTrack::offered(running, {QStringLiteral("org.gnome.Nautilus")}, QStringLiteral("orvalie"), name),
              (QStringList{QStringLiteral("firefox-esr"), QStringLiteral("firefox-esr"), QStringLiteral("org.kde.krita")}));
    // Without an own identifier nothing is left out on its account.
    EXPECT_EQ(NeverTrack::offered({QStringLiteral("orvalie")}, {}, QString(), name), QStringList{QStringLiteral("orvalie")});
}
