#include "capture/BrowserInspector.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserInspector, knownBrowsersByExactIdentifier) {
    for (const char* id : {"com.apple.Safari", "com.google.Chrome", "company.thebrowser.Browser", "com.brave.Browser",
                           "com.microsoft.edgemac", "com.vivaldi.Vivaldi", "com.operasoftware.Opera"})
        EXPECT_TRUE(BrowserInspector::browser(QString::fromUtf8(id))) << id;
    EXPECT_EQ(BrowserInspector::supported().front().bundleID, QStringLiteral("com.apple.Safari"));
    EXPECT_FALSE(BrowserInspector::supported().front().chromium);
    const auto arc = BrowserInspector::browser(QStringLiteral("company.thebrowser.Browser"));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->name, QStringLiteral("Arc"));
    EXPECT_TRUE(arc->chromium);
    EXPECT_FALSE(BrowserInspector::browser(QStringLiteral("company.thebrowser.browser")));
    EXPECT_FALSE(BrowserInspector::browser(std::nullopt));
}

TEST(BrowserInspector, hostOfAnAddress) {
    const struct {
        const char* address;
        std::optional<QString> host;
    } cases[] = {
        {"HTTPS://WWW.Example.COM/x", QStringLiteral("example.com")},
        {"https://www.www.a.com/", QStringLiteral("www.a.com")},
        {"https://www./", QStringLiteral("")},
        {"https://api.github.com/repos", QStringLiteral("api.github.com")},
        {"not a url", std::nullopt},
        {"", std::nullopt},
        {"file:///Users/me/a.txt", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserInspector::host(QString::fromUtf8(c.address)), c.host) << c.address;
}

}  // namespace
