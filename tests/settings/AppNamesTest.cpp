#include "platform/AppLocator.h"
#include "settings/AppNames.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// A locator that knows a few names and counts the questions.
class CountingLocator final : public AppLocator {
public:
    bool isInstalled(const QString& id) override { return names.contains(id); }
    std::optional<QString> displayName(const QString& id) override {
        ++asked[id];
        if (const auto it = names.constFind(id); it != names.constEnd())
            return *it;
        return std::nullopt;
    }
    std::optional<QString> iconPath(const QString&) override { return std::nullopt; }
    QMap<QString, QString> names;
    QMap<QString, int> asked;
};

}

TEST(AppNames, InstalledThenTableThenLastSegmentThenTheId) {
    CountingLocator locator;
    locator.names = {{QStringLiteral("com.example.foo"), QStringLiteral("Foo.app")},
                     {QStringLiteral("org.gnome.Builder"), QStringLiteral("Builder")}};
    AppNames names(locator);
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"com.example.foo", "Foo"},
        {"org.gnome.Builder", "Builder"},
        {"COM.APPLE.MAIL", "Mail"},
        {"com.apple.ical", "Calendrier"},
        {"orvalie", "Orvalie"},
        {"org.videolan.vlc", "Vlc"},
        {"firefox", "Firefox"},
        {"", ""},
        {"...", "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.name(QString::fromUtf8(c.id)), QString::fromUtf8(c.name)) << c.id;
}

TEST(AppNames, TheLocatorIsAskedOncePerId) {
    CountingLocator locator;
    AppNames names(locator);
    for (int i = 0; i < 3; ++i) {
        names.name(QStringLiteral("com.apple.mail"));
        names.name(QStringLiteral("org.videolan.vlc"));
    }
    EXPECT_EQ(locator.asked.value(QStringLiteral("com.apple.mail")), 1);
    EXPECT_EQ(locator.asked.value(QStringLiteral("org.videolan.vlc")), 1);
}

TEST(AppNames, LinuxIdsOfKnownApplications) {
    // The table's names reach the Linux ids mapped to its identifiers.
    EXPECT_EQ(AppNames::knownName(QStringLiteral("code")), QStringLiteral("Visual Studio Code"));
    EXPECT_EQ(AppNames::knownName(QStringLiteral("com.apple.TV")), QStringLiteral("TV"));
    EXPECT_EQ(AppNames::knownName(QStringLiteral("org.unknown.thing")), QString());
}
