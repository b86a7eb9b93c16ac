#include "capture/RichCapture.h"

#include "capture/TextLimits.h"
#include "platform/AppRoles.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace RichCapture {

QString Details::key() const {
    const QChar separator(0x1F);
    return title.value_or(QString()) + separator + domain.value_or(QString()) + separator + path.value_or(QString());
}

const QSet<QString>& titledApps() {
    static const QSet<QString> apps = {
        QStringLiteral("com.openai.chat"),         QStringLiteral("com.anthropic.claudefordesktop"),
        QStringLiteral("com.todesktop.230313mzl4w4u92"), QStringLiteral("ai.perplexity.mac"),
        QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("notion.id"),
        QStringLiteral("com.microsoft.VSCode"),    QStringLiteral("md.obsidian"),
        QStringLiteral("com.hnc.Discord"),         QStringLiteral("com.linear"),
        QStringLiteral("com.figma.Desktop"),
    };
    return apps;
}

const QSet<QString>& consumerDomains() {
    static const QSet<QString> domains = {
        QStringLiteral("gmail.com"),     QStringLiteral("googlemail.com"), QStringLiteral("yahoo.com"),
        QStringLiteral("yahoo.fr"),      QStringLiteral("hotmail.com"),    QStringLiteral("hotmail.fr"),
        QStringLiteral("outlook.com"),   QStringLiteral("outlook.fr"),     QStringLiteral("live.com"),
        QStringLiteral("live.fr"),       QStringLiteral("msn.com"),        QStringLiteral("icloud.com"),
        QStringLiteral("me.com"),        QStringLiteral("mac.com"),        QStringLiteral("aol.com"),
        QStringLiteral("protonmail.com"), QStringLiteral("proton.me"),     QStringLiteral("gmx.com"),
        QStringLiteral("gmx.fr"),        QStringLiteral("orange.fr"),      QStringLiteral("wanadoo.fr"),
        QStringLiteral("free.fr"),       QStringLiteral("sfr.fr"),         QStringLiteral("neuf.fr"),
        QStringLiteral("laposte.net"),   QStringLiteral("bbox.fr"),        QStringLiteral("numericable.fr"),
        QStringLiteral("yandex.com"),    QStringLiteral("mail.com"),
    };
    return domains;
}

bool isTerminal(const std::optional<QString>& bundleID) {
    return bundleID && (AppRoles::is(bundleID, terminalID) || *bundleID == itermID);
}

bool hasContext(const std::optional<QString>& bundleID) {
    if (!bundleID)
        return false;
    Settings& defaults = Settings::standard();
    if (*bundleID == mailID)
        return defaults.boolValue(QStringLiteral("captureMail"), false);
    // A terminal emulator of this desktop counts as the terminal; a mail client
    // never counts as Mail, whose script only Mail itself answers.
    if (isTerminal(bundleID))
        return defaults.boolValue(QStringLiteral("captureTerminal"), false);
    return false;
}

bool replacesTitle(const std::optional<QString>& bundleID) {
    return bundleID && *bundleID == mailID && Settings::standard().boolValue(QStringLiteral("captureMail"), false);
}

bool isGeneric(const std::optional<QString>& title, const QString& appName) {
    if (!title)
        return true;
    const QString trimmed = title->trimmed();
    if (trimmed.isEmpty())
        return true;
    const QString lower = trimmed.toLower();
    const QString name = appName.toLower();
    if (lower == name)
        return true;
    static const QRegularExpression separators(QStringLiteral("[\u2014\u2013\\-|\u00B7]"));
    QStringList parts;
    for (const QString& part : lower.split(separators)) {
        const QString p = TextLimits::trimSpacesAndTabs(part);
        if (!p.isEmpty())
            parts.append(p);
    }
    if (parts.isEmpty())
        return false;
    for (const QString& p : parts)
        if (p != name)
            return false;
    return true;
}

QString mailScript() {
    return QStringList{
        QStringLiteral("tell application id \"com.apple.mail\""),
        QStringLiteral("  if (count of windows) is 0 then return \"\""),
        QStringLiteral("  set wname to name of front window"),
        QStringLiteral("  repeat with om in outgoing messages"),
        QStringLiteral("    if subject of om is wname then"),
        QStringLiteral("      set r to \"\""),
        QStringLiteral("      try"),
        QStringLiteral("        set r to address of item 1 of to recipients of om"),
        QStringLiteral("      end try"),
        QStringLiteral("      return \"COMPOSE\" & tab & (subject of om) & tab & r"),
        QStringLiteral("    end if"),
        QStringLiteral("  end repeat"),
        QStringLiteral("  set sel to selection"),
        QStringLiteral("  if (count of sel) > 0 then"),
        QStringLiteral("    set m to item 1 of sel"),
        QStringLiteral("    return \"READ\" & tab & (subject of m) & tab & (sender of m)"),
        QStringLiteral("  end if"),
        QStringLiteral("  return \"\""),
        QStringLiteral("end tell"),
    }.join(QLatin1Char('\n'));
}

std::optional<Details> parseMail(const QString& answer) {
    const QStringList parts = answer.split(QLatin1Char('\t'));
    if (parts.size() < 2)
        return std::nullopt;
    if (parts[0] != QLatin1String("READ") && parts[0] != QLatin1String("COMPOSE"))
        return std::nullopt;
    const QString subject = parts[1].trimmed();
    Details d;
    if (parts.size() > 2)
        d.domain = emailDomain(parts[2]);
    d.title = subject.isEmpty() ? QCoreApplication::translate("RichCapture", "(sans objet)")
                                : TextLimits::firstCharacters(subject, 300);
    return d;
}

std::optional<QString> emailDomain(const QString& address) {
    QString text = address.trimmed();
    const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = text.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close >= 0 && close > open)
        text = text.mid(open + 1, close - open - 1);
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return std::nullopt;
    QString domain = text.mid(at + 1);
    auto trimmable = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('>') || c == QLatin1Char('.') || c == QLatin1Char('\t'); };
    qsizetype b = 0, e = domain.size();
    while (b < e && trimmable(domain[b]))
        ++b;
    while (e > b && trimmable(domain[e - 1]))
        --e;
    domain = domain.mid(b, e - b).toLower();
    if (!domain.contains(QLatin1Char('.')) || domain.contains(QLatin1Char(' ')))
        return std::nullopt;
    if (consumerDomains().contains(domain))
        return std::nullopt;
    return domain;
}

std::optional<QString> parseTTY(const QString& answer) {
    const QString name = answer.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(' ')))
        return std::nullopt;
    // Only terminal names: an answer such as "../home/x" must never name a file.
    return ProcessInfo::terminalDevicePath(name);
}

std::optional<QString> foregroundDirectory(const QString& ttyPath) {
    return Platform::shared().processInfo().foregroundDirectory(ttyPath);
}

std::optional<QString> currentDirectory(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    const std::optional<QString> dir = Platform::shared().processInfo().currentDirectory(pid);
    if (!dir || dir->isEmpty())
        return std::nullopt;
    return dir;
}

namespace {

// Completions always run after the caller returned, as a script's answer would.
void deliverLater(Completion completion, std::optional<Details> details) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion = std::move(completion), details] { completion(details); },
        Qt::QueuedConnection);
}

}

void context(const QString& bundleID, qint64 pid, Completion completion) {
    context(Platform::shared(), bundleID, pid, std::move(completion));
}

void context(Platform& platform, const QString& bundleID, qint64 pid, Completion completion) {
    context(platform, bundleID, pid, std::nullopt, std::move(completion));
}

std::optional<QString> folderFromTitle(const std::optional<QString>& title, const QString& home,
                                       const std::function<bool(const QString&)>& isFolder) {
    if (!title || !isFolder)
        return std::nullopt;
    // The shell's part of the title, wherever the terminal put its own name
    // ("Terminal - marie@poste: ~/dir", "marie@poste: ~/dir — Konsole").
    static const QRegularExpression prompt(QStringLiteral("(?:^|\\s)[^\\s@:/]+@[^\\s:/]+: ?(\\S.*)$"));
    QString text = title->trimmed();
    if (const QRegularExpressionMatch m = prompt.match(text); m.hasMatch())
        text = m.captured(1).trimmed();
    const auto folder = [&](QString candidate) -> std::optional<QString> {
        if (candidate == QLatin1String("~") || candidate.startsWith(QLatin1String("~/"))) {
            if (home.isEmpty())
                return std::nullopt;
            candidate = home + candidate.mid(1);
        }
        if (!candidate.startsWith(QLatin1Char('/')))
            return std::nullopt;
        candidate = QDir::cleanPath(candidate);
        return isFolder(candidate) ? std::optional<QString>(candidate) : std::nullopt;
    };
    // Without the terminal's name after a dash, when the whole names no folder.
    static const QRegularExpression dash(QStringLiteral("\\s[\u2014\u2013-]\\s"));
    for (int cuts = 0; cuts < 4 && !text.isEmpty(); ++cuts) {
        if (const std::optional<QString> found = folder(text))
            return found;
        qsizetype at = -1;
        for (QRegularExpressionMatchIterator it = dash.globalMatch(text); it.hasNext();)
            at = it.next().capturedStart();
        if (at < 0)
            break;
        text = text.left(at).trimmed();
    }
    return std::nullopt;
}

void context(Platform& platform, const QString& bundleID, qint64 pid, const std::optional<QString>& title,
             Completion completion) {
    if (!hasContext(bundleID)) {
        completion(std::nullopt);
        return;
    }
    if (bundleID == mailID) {
        if (!platform.scriptRunner().isAvailable()) {
            completion(std::nullopt);
            return;
        }
        platform.scriptRunner().run(mailScript(), [bundleID, completion](const ScriptResult& result) {
            if (result.error)
                qCInfo(logCapture, "AppleScript %s : %s", qUtf8Printable(bundleID), qUtf8Printable(*result.error));
            completion(result.text ? parseMail(*result.text) : std::nullopt);
        });
        return;
    }
    // Terminals: the folder of the program in the front terminal, from the
    // process table. When the emulator serves several terminals, which one is
    // in front is not known there: the folder its shell put in the title.
    std::optional<QString> dir = platform.processInfo().terminalDirectory(pid);
    if (!dir || dir->isEmpty())
        dir = folderFromTitle(title, QDir::homePath(), [](const QString& p) { return QFileInfo(p).isDir(); });
    std::optional<Details> details;
    if (dir && !dir->isEmpty())
        details = Details{std::nullopt, std::nullopt, *dir};
    if (!title || title->trimmed().isEmpty()) {
        deliverLater(std::move(completion), details);
        return;
    }
    // The document of the program in front (vim's file) counts before the
    // shell's folder: it may lie in another client's folder.
    platform.windowDetails().document(pid, *title, [details, completion](const std::optional<QString>& document) {
        completion(document ? std::optional<Details>(Details{std::nullopt, std::nullopt, *document}) : details);
    });
}

}
