#include "settings/AppNames.h"

#include "platform/AppIdentity.h"
#include "platform/Platform.h"
#include "platform/linux/KnownApps.h"

#include "storage/Format.h"

#include <QCollator>
#include <QCoreApplication>
#include <algorithm>
#include <QThread>

namespace {

const QHash<QString, QString>& knownNames() {
    static const QHash<QString, QString> table{
        {QString::fromLatin1(AppIdentity::ownId), QStringLiteral("Orvalie")},
        {QStringLiteral("com.apple.dt.xcode"), QStringLiteral("Xcode")},
        {QStringLiteral("com.microsoft.vscode"), QStringLiteral("Visual Studio Code")},
        {QStringLiteral("com.todesktop.230313mzl4w4u92"), QStringLiteral("Cursor")},
        {QStringLiteral("dev.zed.zed"), QStringLiteral("Zed")},
        {QStringLiteral("com.apple.terminal"), QStringLiteral("Terminal")},
        {QStringLiteral("com.googlecode.iterm2"), QStringLiteral("iTerm")},
        {QStringLiteral("com.mitchellh.ghostty"), QStringLiteral("Ghostty")},
        {QStringLiteral("dev.warp.warp-stable"), QStringLiteral("Warp")},
        {QStringLiteral("com.jetbrains.intellij"), QStringLiteral("IntelliJ IDEA")},
        {QStringLiteral("com.sublimetext.4"), QStringLiteral("Sublime Text")},
        {QStringLiteral("com.figma.desktop"), QStringLiteral("Figma")},
        {QStringLiteral("com.bohemiancoding.sketch3"), QStringLiteral("Sketch")},
        {QStringLiteral("com.adobe.photoshop"), QStringLiteral("Photoshop")},
        {QStringLiteral("com.adobe.illustrator"), QStringLiteral("Illustrator")},
        {QStringLiteral("com.seriflabs.affinitydesigner2"), QStringLiteral("Affinity Designer")},
        {QStringLiteral("com.pixelmatorteam.pixelmator.x"), QStringLiteral("Pixelmator Pro")},
        {QStringLiteral("com.apple.mail"), QStringLiteral("Mail")},
        {QStringLiteral("com.microsoft.outlook"), QStringLiteral("Outlook")},
        {QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack")},
        {QStringLiteral("com.apple.mobilesms"), QStringLiteral("Messages")},
        {QStringLiteral("net.whatsapp.whatsapp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("ru.keepcoding.telegram"), QStringLiteral("Telegram")},
        {QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams")},
        {QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom")},
        {QStringLiteral("com.apple.facetime"), QStringLiteral("FaceTime")},
        {QStringLiteral("com.cisco.webexmeetingsapp"), QStringLiteral("Webex")},
        {QStringLiteral("com.apple.notes"), QStringLiteral("Notes")},
        {QStringLiteral("com.apple.iwork.pages"), QStringLiteral("Pages")},
        {QStringLiteral("com.microsoft.word"), QStringLiteral("Word")},
        {QStringLiteral("notion.id"), QStringLiteral("Notion")},
        {QStringLiteral("md.obsidian"), QStringLiteral("Obsidian")},
        {QStringLiteral("net.shinyfrog.bear"), QStringLiteral("Bear")},
        {QStringLiteral("com.apple.iwork.numbers"), QStringLiteral("Numbers")},
        {QStringLiteral("com.microsoft.excel"), QStringLiteral("Excel")},
        {QStringLiteral("com.apple.ical"), QStringLiteral("Calendrier")},
        {QStringLiteral("com.apple.finder"), QStringLiteral("Finder")},
        {QStringLiteral("com.spotify.client"), QStringLiteral("Spotify")},
        {QStringLiteral("com.apple.tv"), QStringLiteral("TV")},
    };
    return table;
}

}

QString AppNames::knownName(const QString& id) {
    const QString lower = id.toLower();
    if (const auto it = knownNames().constFind(lower); it != knownNames().constEnd())
        return *it;
    // A Linux id of an application the table knows under another identifier.
    if (const std::optional<QString> known = KnownApps::knownId(lower))
        if (const auto it = knownNames().constFind(known->toLower()); it != knownNames().constEnd())
            return *it;
    return {};
}

QString AppNames::name(const QString& id) {
    if (const auto it = cache_.constFind(id); it != cache_.constEnd())
        return *it;
    QString name;
    if (const std::optional<QString> installed = locator_.displayName(id); installed && !installed->isEmpty())
        name = QString(*installed).remove(QStringLiteral(".app"));
    if (name.isEmpty())
        name = knownName(id);
    if (name.isEmpty()) {
        const QStringList segments = id.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (!segments.isEmpty())
            name = segments.last().left(1).toUpper() + segments.last().mid(1);
    }
    if (name.isEmpty())
        name = id;
    cache_.insert(id, name);
    return name;
}

QString appName(const QString& id) {
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    // The locator is asked afresh: the shared platform can be replaced (tests, pictures).
    static QHash<QString, QString> cache;
    if (const auto it = cache.constFind(id); it != cache.constEnd())
        return *it;
    const QString name = AppNames(Platform::shared().appLocator()).name(id);
    cache.insert(id, name);
    return name;
}

QStringList sortedByName(const QStringList& ids, const std::function<QString(const QString&)>& name) {
    QCollator collator(Format::locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList names;
    for (const QString& id : ids)
        names.append(name(id));
    std::vector<int> order(size_t(ids.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return collator.compare(names[a], names[b]) < 0; });
    QStringList sorted;
    for (int i : order)
        sorted.append(ids[i]);
    return sorted;
}
