// The default categories and rules written into an empty catalog; the
// demonstration data and the self-checks reuse the same tables.
#include "classification/Catalog.h"

#include "platform/AppIdentity.h"

namespace {
using F = Rule::Field;
}

const std::vector<Catalog::DefaultCategory>& Catalog::defaultCategories() {
    static const std::vector<DefaultCategory> list = {
        {QStringLiteral("Code"), QStringLiteral("teal"), QStringLiteral("chevron.left.forwardslash.chevron.right"), false},
        {QStringLiteral("Design"), QStringLiteral("vospel"), QStringLiteral("paintpalette"), false},
        {QStringLiteral("Communication"), QStringLiteral("yellow"), QStringLiteral("bubble.left.and.bubble.right"), false},
        {QStringLiteral("Réunions"), QStringLiteral("lavender"), QStringLiteral("person.2"), false},
        {QStringLiteral("Rédaction"), QStringLiteral("green"), QStringLiteral("doc.text"), false},
        {QStringLiteral("Administratif"), QStringLiteral("peach"), QStringLiteral("tray.full"), false},
        {QStringLiteral("Navigation"), QStringLiteral("teal"), QStringLiteral("safari"), false},
        {QStringLiteral("Divertissement"), QStringLiteral("vospel"), QStringLiteral("play.rectangle"), true},
        {QStringLiteral("Réseaux sociaux"), QStringLiteral("peach"), QStringLiteral("heart.text.square"), true},
        {QStringLiteral("Orvalie"), QStringLiteral("vospel"), QStringLiteral("timer"), false},
    };
    return list;
}

QString Catalog::codeHostingDomain() { return QStringLiteral("github.com"); }
QString Catalog::videoDomain() { return QStringLiteral("youtube.com"); }
QString Catalog::designToolDomain() { return QStringLiteral("figma.com"); }

const std::vector<Catalog::DefaultRule>& Catalog::defaultRules() {
    static const std::vector<DefaultRule> list = [] {
        std::vector<DefaultRule> r;
        const auto add = [&](F field, const QString& category, std::initializer_list<const char*> patterns) {
            for (const char* p : patterns)
                r.push_back({field, QString::fromUtf8(p), category});
        };
        const QString code = QStringLiteral("Code"), design = QStringLiteral("Design"),
                      communication = QStringLiteral("Communication"), meetings = QStringLiteral("Réunions"),
                      writing = QStringLiteral("Rédaction"), admin = QStringLiteral("Administratif"),
                      entertainment = QStringLiteral("Divertissement"), social = QStringLiteral("Réseaux sociaux");
        r.push_back({F::app, QString::fromLatin1(AppIdentity::ownId).toLower(), QStringLiteral("Orvalie")});
        add(F::app, code,
            {"com.apple.dt.xcode", "com.microsoft.vscode", "com.todesktop.230313mzl4w4u92", "dev.zed.zed",
             "com.apple.terminal", "com.googlecode.iterm2", "com.mitchellh.ghostty", "dev.warp.warp-stable",
             "com.jetbrains.intellij", "com.sublimetext.4"});
        add(F::domain, code, {"github.com", "gitlab.com", "stackoverflow.com", "developer.apple.com", "vercel.com"});
        add(F::app, design,
            {"com.figma.desktop", "com.bohemiancoding.sketch3", "com.adobe.photoshop", "com.adobe.illustrator",
             "com.seriflabs.affinitydesigner2", "com.pixelmatorteam.pixelmator.x"});
        add(F::domain, design, {"figma.com", "canva.com", "dribbble.com"});
        add(F::app, communication,
            {"com.apple.mail", "com.microsoft.outlook", "com.tinyspeck.slackmacgap", "com.apple.mobilesms",
             "net.whatsapp.whatsapp", "ru.keepcoding.telegram"});
        add(F::domain, communication, {"mail.google.com", "outlook.live.com", "app.slack.com"});
        add(F::app, meetings, {"com.microsoft.teams2", "us.zoom.xos", "com.apple.facetime", "com.cisco.webexmeetingsapp"});
        add(F::domain, meetings, {"meet.google.com", "zoom.us", "teams.microsoft.com"});
        add(F::app, writing,
            {"com.apple.notes", "com.apple.iwork.pages", "com.microsoft.word", "notion.id", "md.obsidian",
             "net.shinyfrog.bear"});
        add(F::domain, writing, {"docs.google.com", "notion.so"});
        add(F::app, admin, {"com.apple.iwork.numbers", "com.microsoft.excel", "com.apple.ical", "com.apple.finder"});
        add(F::domain, admin,
            {"impots.gouv.fr", "urssaf.fr", "autoentrepreneur.urssaf.fr", "qonto.com", "pennylane.com", "indy.fr",
             "freebe.me", "tiime.fr"});
        add(F::domain, entertainment, {"youtube.com", "netflix.com", "twitch.tv", "primevideo.com"});
        add(F::app, entertainment, {"com.spotify.client", "com.apple.tv"});
        add(F::domain, social,
            {"twitter.com", "x.com", "bsky.app", "instagram.com", "facebook.com", "linkedin.com", "reddit.com",
             "tiktok.com"});
        return r;
    }();
    return list;
}
