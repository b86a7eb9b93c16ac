#include "automation/URLCommands.h"

#include "automation/TextRules.h"
#include "capture/ActivityTracker.h"
#include "capture/TextLimits.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QUrlQuery>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace URLCommands {
namespace {

// Case and accents ignored, no locale: decomposed, marks dropped, folded.
QString plainKey(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing &&
            c.category() != QChar::Mark_SpacingCombining)
            kept.append(c);
    return kept.toCaseFolded();
}

std::optional<QString> projectText(const QHash<QString, QString>& query) {
    if (auto it = query.constFind(QStringLiteral("projet")); it != query.constEnd())
        return *it;
    if (auto it = query.constFind(QStringLiteral("project")); it != query.constEnd())
        return *it;
    return std::nullopt;
}

}

QString command(const QUrl& url) {
    QString text = (url.host(QUrl::FullyDecoded) + url.path(QUrl::FullyDecoded)).toLower();
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char('/'))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char('/'))
        --to;
    return text.mid(from, to - from);
}

QHash<QString, QString> queryTable(const QUrl& url) {
    QHash<QString, QString> table;
    if (!url.isValid())
        return table;
    // "+" stays a plus sign: only percent-escapes are decoded.
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString key = name.toLower();
        if (!table.contains(key))
            table.insert(key, value);
    }
    return table;
}

std::optional<std::int64_t> focusMinutes(const QString& text) {
    const std::optional<qint64> minutes = TextRules::decimal64(text);
    if (!minutes)
        return std::nullopt;
    return *minutes;
}

std::optional<double> pauseMinutes(const QString& text) {
    if (text.isEmpty() || text.at(0).isSpace())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    // The C locale's reading, whatever locale the process runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    // Infinite or not a number: unreadable, so the pause lasts until resumed.
    // Zero or less is read: an end at or before now, that is no pause.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QString pageNamed(const QString& value) {
    static const QHash<QString, QString> pages{
        {QStringLiteral("tableau"), QStringLiteral("dashboard")},  {QStringLiteral("dashboard"), QStringLiteral("dashboard")},
        {QStringLiteral("chronologie"), QStringLiteral("timeline")}, {QStringLiteral("recherche"), QStringLiteral("search")},
        {QStringLiteral("projets"), QStringLiteral("projects")},    {QStringLiteral("rapports"), QStringLiteral("reports")},
        {QStringLiteral("reglages"), QStringLiteral("settings")}};
    return pages.value(value.toLower(), QStringLiteral("dashboard"));
}

QString label(const Project& project, const ProjectStore& projects) {
    if (project.clientID)
        for (const Client& client : projects.clients())
            if (client.id == *project.clientID)
                return client.name + QStringLiteral(" \u203A ") + project.name;
    return project.name;
}

std::optional<Project> find(const std::optional<QString>& text, const ProjectStore& projects) {
    if (!text)
        return std::nullopt;
    const QString wanted = TextRules::trimBlanks(*text);
    if (wanted.isEmpty())
        return std::nullopt;
    const QString wantedKey = plainKey(wanted);
    for (const Project& project : projects.projects()) {
        if (project.archived)
            continue;
        if (plainKey(project.name) == wantedKey || plainKey(label(project, projects)) == wantedKey)
            return project;
    }
    std::optional<Project> only;
    for (const Project& project : projects.projects()) {
        if (project.archived || !label(project, projects).contains(wanted, Qt::CaseInsensitive))
            continue;
        if (only)
            return std::nullopt;  // ambiguous: never pick one
        only = project;
    }
    return only;
}

QString refusal(const QUrl& url, const ProjectStore& projects) {
    const QString cmd = command(url);
    if (url.scheme().toLower() == QLatin1String("orvalie") &&
        (cmd == QLatin1String("travailler") || cmd == QLatin1String("work"))) {
        const std::optional<QString> text = projectText(queryTable(url));
        if (!text || TextRules::trimBlanks(*text).isEmpty())
            return QCoreApplication::translate("URLCommands", "Aucun projet nommé dans le lien");
        if (!find(text, projects))
            return QCoreApplication::translate("URLCommands", "Projet introuvable\u202f: «\u00a0%1\u00a0»")
                .arg(TextLimits::withoutControls(TextRules::trimBlanks(*text)));
    }
    return QCoreApplication::translate("URLCommands", "Commande inconnue\u202f: «\u00a0%1\u00a0»")
        .arg(TextLimits::withoutControls(cmd));
}

bool handle(const QUrl& url, ProjectStore& projects, FocusController& focus, ActivityTracker* tracker,
            const OpenPage& open) {
    if (url.scheme().toLower() != QLatin1String("orvalie"))
        return false;
    const QString cmd = command(url);
    const QHash<QString, QString> query = queryTable(url);
    // Any web page can open a link: its control characters never reach a
    // terminal, a log or the screen, as a window title's never do.
    qCInfo(logURL, "Commande %s", qUtf8Printable(TextLimits::withoutControls(cmd)));
    const double now = Clock::shared().now();

    if (cmd == QLatin1String("travailler") || cmd == QLatin1String("work")) {
        const std::optional<Project> project = find(projectText(query), projects);
        if (!project)
            return false;
        projects.setActive(project);
        if (auto note = query.constFind(QStringLiteral("note")); note != query.constEnd())
            projects.setActiveNote(TextLimits::withoutControls(*note));
        return true;
    }
    if (cmd == QLatin1String("arreter") || cmd == QLatin1String("stop")) {
        projects.setActive(std::nullopt);
        return true;
    }
    if (cmd == QLatin1String("focus")) {
        std::optional<std::int64_t> minutes = focusMinutes(query.value(QStringLiteral("minutes")));
        // Passed on as given, zero and less included; a length whose end no date
        // holds is unreadable like any other: the session is open-ended.
        if (minutes && !FocusController::plannedEnd(now, *minutes)) {
            qCWarning(logURL, "Durée de focus illisible : %lld min", static_cast<long long>(*minutes));
            minutes.reset();
        }
        const std::optional<Project> project = find(projectText(query), projects);
        focus.startFocus(minutes, project ? std::optional(project->id) : std::nullopt, now);
        return true;
    }
    if (cmd == QLatin1String("focus/arreter") || cmd == QLatin1String("focus/stop")) {
        focus.stopFocus(now);
        return true;
    }
    if (cmd == QLatin1String("pause")) {
        if (tracker) {
            const std::optional<double> minutes = pauseMinutes(query.value(QStringLiteral("minutes")));
            // A pause longer than the distant future is one until resumed.
            const double until = minutes ? std::min(now + *minutes * 60, ActivityTracker::distantFuture())
                                         : ActivityTracker::distantFuture();
            tracker->pause(until);
        }
        return true;
    }
    if (cmd == QLatin1String("reprendre") || cmd == QLatin1String("resume")) {
        if (tracker)
            tracker->resumeTracking();
        return true;
    }
    if (cmd == QLatin1String("ouvrir") || cmd == QLatin1String("open")) {
        if (open)
            open(pageNamed(query.value(QStringLiteral("page"))));
        return true;
    }
    return false;
}

}
