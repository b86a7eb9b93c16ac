#include "platform/linux/KnownApps.h"

#include <QHash>

namespace KnownApps {
namespace {

struct Mapping {
    const char* knownId;
    std::initializer_list<const char*> linuxIds;
};

// Same product first; where Linux has no such product, the application that
// fills the same role (a terminal, the file manager, the key store).
const Mapping mappings[] = {
    // Browsers.
    {"com.google.Chrome", {"google-chrome", "google-chrome-stable", "google-chrome-beta", "com.google.chrome"}},
    {"com.brave.Browser", {"brave-browser", "brave", "com.brave.browser"}},
    {"com.microsoft.edgemac", {"microsoft-edge", "microsoft-edge-stable", "microsoft-edge-beta", "com.microsoft.edge"}},
    {"com.vivaldi.Vivaldi", {"vivaldi", "vivaldi-stable", "com.vivaldi.vivaldi"}},
    {"com.operasoftware.Opera", {"opera", "com.opera.opera"}},
    {"org.mozilla.firefox", {"firefox", "firefox-esr", "org.mozilla.firefox"}},
    {"org.chromium.Chromium", {"chromium", "chromium-browser", "org.chromium.chromium"}},
    // Calls and meetings.
    {"us.zoom.xos", {"zoom", "us.zoom.zoom"}},
    {"com.microsoft.teams2", {"teams", "microsoft-teams", "teams-for-linux", "com.github.ismaelmartinez.teams_for_linux"}},
    {"com.cisco.webexmeetingsapp", {"webex", "com.cisco.webex"}},
    {"com.tinyspeck.slackmacgap", {"slack", "com.slack.slack"}},
    {"com.hnc.Discord", {"discord", "com.discordapp.discord"}},
    {"com.skype.skype", {"skype", "skypeforlinux", "com.skype.client"}},
    // Terminals.
    {"com.apple.Terminal",
     {"org.gnome.terminal", "gnome-terminal", "gnome-terminal-server", "org.gnome.console", "kgx",
      "org.gnome.ptyxis", "org.kde.konsole", "konsole", "xterm", "uxterm", "xfce4-terminal",
      "com.gexperts.tilix", "tilix", "terminator", "alacritty", "org.alacritty.alacritty", "kitty",
      "mate-terminal", "lxterminal", "qterminal", "foot", "org.wezfurlong.wezterm", "terminology",
      "urxvt", "rxvt-unicode", "st-256color", "debian-xterm", "debian-uxterm"}},
    {"com.mitchellh.ghostty", {"com.mitchellh.ghostty", "ghostty"}},
    {"dev.warp.warp-stable", {"dev.warp.warp", "warp-terminal"}},
    // Password managers and key stores.
    {"org.keepassxc.keepassxc", {"org.keepassxc.keepassxc", "keepassxc"}},
    {"com.bitwarden.desktop", {"bitwarden", "com.bitwarden.desktop"}},
    {"com.1password.1password", {"1password", "com.onepassword.onepassword"}},
    {"com.apple.keychainaccess", {"org.gnome.seahorse.application", "seahorse", "org.kde.kwalletmanager5", "kwalletmanager5", "org.kde.kwalletmanager"}},
    // Applications of the default rules.
    {"com.microsoft.VSCode", {"code", "code-oss", "visual-studio-code", "com.visualstudio.code"}},
    {"com.todesktop.230313mzl4w4u92", {"cursor", "co.anysphere.cursor"}},
    {"dev.zed.Zed", {"dev.zed.zed", "zed"}},
    {"com.jetbrains.intellij",
     {"jetbrains-idea", "jetbrains-idea-ce", "intellij-idea-ultimate", "intellij-idea-community",
      "com.jetbrains.intellij-idea-ultimate", "com.jetbrains.intellij-idea-community"}},
    {"com.sublimetext.4", {"sublime_text", "sublime-text", "com.sublimetext.three"}},
    {"com.figma.Desktop", {"figma-linux", "io.github.figma_linux.figma_linux"}},
    {"ru.keepcoding.Telegram", {"org.telegram.desktop", "telegramdesktop", "telegram-desktop"}},
    {"net.whatsapp.WhatsApp", {"whatsapp-for-linux", "com.github.eneshecan.whatsappforlinux", "whatsapp-desktop-linux"}},
    {"notion.id", {"notion-app", "notion-app-enhanced", "notion"}},
    {"md.obsidian", {"obsidian", "md.obsidian.obsidian"}},
    {"com.apple.iCal", {"org.gnome.calendar", "gnome-calendar", "org.kde.korganizer", "korganizer"}},
    {"com.apple.finder", {"org.gnome.nautilus", "nautilus", "org.kde.dolphin", "dolphin", "thunar", "nemo", "pcmanfm", "caja"}},
    {"com.spotify.client", {"spotify", "com.spotify.client"}},
    {"org.mozilla.thunderbird", {"thunderbird", "mozilla-thunderbird", "org.mozilla.thunderbird"}},
};

const QHash<QString, QString>& table() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const Mapping& mapping : mappings)
            for (const char* id : mapping.linuxIds)
                m.insert(QString::fromLatin1(id), QString::fromLatin1(mapping.knownId));
        return m;
    }();
    return map;
}

}

std::optional<QString> knownId(const QString& linuxId) {
    const auto it = table().constFind(linuxId.toLower());
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

QString canonical(const QString& linuxId) { return knownId(linuxId).value_or(linuxId); }

QStringList linuxIds(const QString& id) {
    QStringList out;
    for (auto it = table().constBegin(); it != table().constEnd(); ++it)
        if (it.value() == id)
            out.append(it.key());
    out.sort();
    return out;
}

}
