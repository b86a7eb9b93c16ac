#include "AnimationClock.h"
#include "automation/MCPService.h"
#include "automation/MCPTools.h"
#include "automation/views/AutomationViews.h"
#include "app/ui/Disclosure.h"
#include "app/ui/Theme.h"
#include "automation/views/MCPSettingsSection.h"
#include "app/ui/Appearance.h"
#include "app/ui/Switch.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeSecretStore.h"
#include "settings/views/SettingsCards.h"
#include "storage/ProjectStore.h"

#include "../EndpointFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTcpServer>
#include <QEasingCurve>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

class MCPCardTest : public EndpointFixture {};

TEST_F(MCPCardTest, DefaultsWithoutPreferences) {
    MCPSettingsSection card(service);
    EXPECT_EQ(card.statusText(), QStringLiteral("Arrêté"));
    EXPECT_EQ(card.endpoint(), QStringLiteral("http://127.0.0.1:8473/mcp"));
    EXPECT_EQ(card.tokenText(), QString(24, QChar(0x2022)));
    EXPECT_FALSE(card.tokenShown());
    EXPECT_FALSE(card.configShown());
    EXPECT_EQ(secrets.reads, 0);
}

// "Configurer un agent": the label in the secondary colour; a click turns the
// chevron and unfolds the configurations over 0.15 s easing out, a second
// click folds them back.
TEST_F(MCPCardTest, TheConfigurationsUnfoldOverAShortEaseOut) {
    AnimationClock frames;
    MCPSettingsSection card(service);
    card.resize(640, 900);
    card.show();
    Disclosure* disclosure = card.configButton();
    EXPECT_EQ(disclosure->textColor(), Theme::secondaryText());
    EXPECT_TRUE(card.configs()->isHidden());
    EXPECT_EQ(disclosure->animation()->duration(), 150);
    const QEasingCurve curve = disclosure->animation()->easingCurve();
    EXPECT_GT(curve.valueForProgress(0.25), 0.25 + 0.1) << "fast first, slow at the end";

    QTest::mouseClick(disclosure, Qt::LeftButton);
    EXPECT_TRUE(card.configShown());
    EXPECT_EQ(disclosure->animation()->state(), QAbstractAnimation::Running);
    disclosure->animation()->setCurrentTime(60);
    EXPECT_GT(disclosure->progress(), 0.4) << "eases out: more than 60 / 150 of the way";
    EXPECT_LT(disclosure->progress(), 1.0);
    EXPECT_FALSE(card.configs()->isHidden());
    EXPECT_LT(card.configs()->maximumHeight(), card.configs()->sizeHint().height()) << "unfolding";
    EXPECT_TRUE(frames.playUntil([&] { return disclosure->progress() == 1.0; }));
    EXPECT_EQ(card.configs()->maximumHeight(), QWIDGETSIZE_MAX);

    QTest::keyClick(disclosure, Qt::Key_Space);
    EXPECT_FALSE(card.configShown());
    EXPECT_TRUE(frames.playUntil([&] { return card.configs()->isHidden(); }));
    EXPECT_EQ(disclosure->progress(), 0.0);
}

TEST_F(MCPCardTest, APortOutOfRangeNamesTheDefaultEverywhere) {
    MCPSettingsSection card(service);
    card.setPortText(QStringLiteral("80"));
    EXPECT_EQ(card.endpoint(), QStringLiteral("http://127.0.0.1:8473/mcp"));
    EXPECT_TRUE(card.claudeCodeShown().contains(QStringLiteral("http://127.0.0.1:8473/mcp")));
    EXPECT_TRUE(card.claudeDesktopShown().contains(QStringLiteral("http://127.0.0.1:8473/mcp")));
}

TEST_F(MCPCardTest, CopyingLoadsTheTokenWithoutShowingIt) {
    MCPSettingsSection card(service);
    card.toggleConfig();
    EXPECT_TRUE(card.claudeCodeShown().contains(QStringLiteral("<jeton>")));
    card.copy(MCPSettingsSection::claudeCodeTitle());
    const QString token = service.token();
    ASSERT_EQ(token.size(), 64);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->text().endsWith(QStringLiteral("Bearer ") + token + QLatin1Char('"')));
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_TRUE(card.claudeCodeShown().contains(QStringLiteral("<jeton>")));
    EXPECT_FALSE(card.claudeDesktopShown().contains(token));
    EXPECT_EQ(card.copied(), MCPSettingsSection::claudeCodeTitle());
    card.copy(MCPSettingsSection::claudeDesktopTitle());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\"mcp-remote\"")));
    EXPECT_EQ(card.copied(), MCPSettingsSection::claudeDesktopTitle());
    card.toggleToken();
    EXPECT_EQ(card.tokenText(), token);
    EXPECT_TRUE(card.claudeCodeShown().contains(token));
}

TEST_F(MCPCardTest, RenewingWhileOffShowsTheNewTokenAndStaysOff) {
    service.start(tools());
    MCPSettingsSection card(service);
    card.regenerate();
    EXPECT_TRUE(card.tokenShown());
    EXPECT_EQ(card.tokenText().size(), 64);
    EXPECT_FALSE(service.running());
    // A renewal that cannot be stored keeps the token in use.
    const QString kept = service.token();
    secrets.failWrites = true;
    card.regenerate();
    EXPECT_EQ(card.tokenText(), kept);
}

TEST_F(MCPCardTest, TheSwitchStartsTheEndpointAndAFailureStays) {
    service.start(tools());
    MCPSettingsSection card(service);
    const quint16 port = freePort();
    card.setPortText(QString::number(port));
    // Through the switch itself, as a click would.
    auto* toggle = card.findChild<Switch*>();
    ASSERT_TRUE(toggle);
    toggle->click();
    EXPECT_TRUE(service.running());
    EXPECT_TRUE(Settings::standard().boolValue(QStringLiteral("mcpEnabled"), false));
    EXPECT_EQ(card.statusText(), QStringLiteral("En marche sur http://127.0.0.1:%1/mcp").arg(port));
    toggle->click();
    EXPECT_FALSE(service.running());
    EXPECT_EQ(card.statusText(), QStringLiteral("Arrêté"));

    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    card.setPortText(QString::number(busy.serverPort()));
    card.setEnabledByUser(true);
    EXPECT_TRUE(card.statusText().startsWith(QStringLiteral("Port %1 indisponible").arg(busy.serverPort())));
    card.setEnabledByUser(false);
    EXPECT_TRUE(card.statusText().startsWith(QStringLiteral("Port %1 indisponible").arg(busy.serverPort())));
}

TEST_F(MCPCardTest, RegisteredInTheAgentPlaceAndDrawnInBothAppearances) {
    AutomationViews::registerViews();
    ASSERT_TRUE(SettingsCards::isRegistered(SettingsCards::Slot::agent));
    for (const bool dark : {false, true}) {
        Appearance::instance().apply(dark ? AppAppearance::dark : AppAppearance::light);
        MCPSettingsSection card(service);
        card.toggleConfig();
        card.resize(760, card.heightForWidth(760) > 0 ? card.heightForWidth(760) : card.sizeHint().height());
        card.ensurePolished();
        QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        card.render(&image);
        EXPECT_GT(image.height(), 300);
        const QString out = qEnvironmentVariable("ORVALIE_CARD_PNG");
        if (!out.isEmpty())
            image.save(out + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    }
    Appearance::instance().apply(AppAppearance::light);
}
