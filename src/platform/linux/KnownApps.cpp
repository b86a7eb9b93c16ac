#include "platform/linux/KnownApps.h"

#include <QHash>

namespace KnownApps {
namespace {

struct Mapping {
    const char* knownId;
    std::initializer_list<const char*> linuxIds;
};

// The same product under its Linux names.
const Mapping sameApplications[] = {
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
    // Terminals that exist on both systems.
    {"com.mitchellh.ghostty", {"com.mitchellh.ghostty", "ghostty"}},
    {"dev.warp.warp-stable", {"dev.warp.warp", "warp-terminal"}},
    // Password managers.
    {"org.keepassxc.keepassxc", {"org.keepassxc.keepassxc", "keepassxc"}},
    {"com.bitwarden.desktop", {"bitwarden", "com.bitwarden.desktop"}},
    {"com.1password.1password", {"1password", "com.onepassword.onepassword"}},
    // Applications of the default rules.
    {"com.microsoft.VSCode", {"code", "visual-studio-code", "com.visualstudio.code"}},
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
    {"com.spotify.client", {"spotify", "com.spotify.client"}},
    {"org.mozilla.thunderbird", {"thunderbird", "mozilla-thunderbird", "org.mozilla.thunderbird"}},
};

// Other applications, by the listed application whose role they fill. Only
// roles the built-in lists give a meaning to; document viewers, media players
// and plain text editors have none (their counterparts have no rule either).
const Mapping roles[] = {
    {"com.apple.Terminal",
     {"org.gnome.terminal", "gnome-terminal", "gnome-terminal-server", "org.gnome.console", "kgx",
      "org.gnome.ptyxis", "org.kde.konsole", "konsole", "xterm", "uxterm", "debian-xterm", "debian-uxterm",
      "xfce4-terminal", "org.xfce.terminal", "com.gexperts.tilix", "tilix", "terminator", "alacritty",
      "org.alacritty.alacritty", "kitty", "mate-terminal", "lxterminal", "qterminal", "foot",
      "org.wezfurlong.wezterm", "terminology", "urxvt", "rxvt-unicode", "st-256color"}},
    {"com.apple.finder",
     {"org.gnome.nautilus", "nautilus", "org.kde.dolphin", "dolphin", "thunar", "org.xfce.thunar", "nemo",
      "pcmanfm", "pcmanfm-qt", "caja"}},
    {"com.apple.iCal", {"org.gnome.calendar", "gnome-calendar", "org.kde.korganizer", "korganizer"}},
    {"com.apple.keychainaccess",
     {"org.gnome.seahorse.application", "seahorse", "org.kde.kwalletmanager5", "kwalletmanager5",
      "org.kde.kwalletmanager"}},
    // Mail clients: the mail category only; the Mail subject script never runs
    // for them (their rows keep their own identifiers).
    {"com.apple.mail",
     {"org.mozilla.thunderbird", "eu.betterbird.betterbird", "betterbird", "org.gnome.evolution", "evolution",
      "org.gnome.geary", "geary", "org.kde.kmail2", "kmail", "claws-mail", "sylpheed", "mailspring"}},
    {"com.apple.MobileSMS", {"signal-desktop", "org.signal.signal", "signal", "element-desktop", "im.riot.riot", "element"}},
    {"com.microsoft.Word",
     {"libreoffice-writer", "org.libreoffice.libreoffice.writer", "abiword", "com.abisource.abiword",
      "org.kde.calligrawords", "calligrawords"}},
    {"com.microsoft.Excel",
     {"libreoffice-calc", "org.libreoffice.libreoffice.calc", "gnumeric", "org.gnumeric.gnumeric",
      "org.kde.calligrasheets", "calligrasheets"}},
    {"com.apple.Notes", {"org.gnome.notes", "bijiben", "joplin", "net.cozic.joplin_desktop", "org.kde.knotes", "knotes"}},
    // Vector drawing as the vector editor, painting and photo retouching as the bitmap one.
    {"com.adobe.illustrator", {"org.inkscape.inkscape", "inkscape"}},
    {"com.adobe.Photoshop",
     {"gimp", "org.gimp.gimp", "gimp-2.10", "krita", "org.kde.krita", "pinta", "com.github.pinta_project.pinta",
      "mypaint", "org.mypaint.mypaint"}},
    // Editors made for code as the code editor, integrated environments as the IDE.
    {"com.microsoft.VSCode", {"code-oss", "codium", "vscodium", "com.vscodium.codium"}},
    {"com.sublimetext.4",
     {"org.kde.kate", "kate", "gvim", "vim", "org.vim.vim", "nvim", "nvim-qt", "emacs", "org.gnu.emacs",
      "emacsclient", "geany", "org.geany.geany"}},
    {"com.apple.dt.Xcode",
     {"org.gnome.builder", "gnome-builder", "org.kde.kdevelop", "kdevelop", "org.qt-project.qtcreator",
      "qtcreator", "io.qt.qtcreator"}},
};

QHash<QString, QString> index(const Mapping* begin, const Mapping* end) {
    QHash<QString, QString> m;
    for (const Mapping* mapping = begin; mapping != end; ++mapping)
        for (const char* id : mapping->linuxIds)
            m.insert(QString::fromLatin1(id), QString::fromLatin1(mapping->knownId));
    return m;
}

const QHash<QString, QString>& sameTable() {
    static const QHash<QString, QString> map = index(std::begin(sameApplications), std::end(sameApplications));
    return map;
}

const QHash<QString, QString>& roleTable() {
    static const QHash<QString, QString> map = index(std::begin(roles), std::end(roles));
    return map;
}

std::optional<QString> find(const QHash<QString, QString>& table, const QString& id) {
    const auto it = table.constFind(id.toLower());
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

}

std::optional<QString> knownId(const QString& linuxId) { return find(sameTable(), linuxId); }

QString canonical(const QString& linuxId) { return knownId(linuxId).value_or(linuxId); }

std::optional<QString> role(const QString& appId) { return find(roleTable(), appId); }

QStringList linuxIds(const QString& id) {
    QStringList out;
    for (const QHash<QString, QString>* table : {&sameTable(), &roleTable()})
        for (auto it = table->constBegin(); it != table->constEnd(); ++it)
            if (it.value() == id && !out.contains(it.key()))
                out.append(it.key());
    out.sort();
    return out;
}

}
