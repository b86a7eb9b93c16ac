#include "import/ImportMapping.h"

#include <QCoreApplication>
#include <QSet>

namespace ImportSources {

QString rawValue(ImportSource source) {
    switch (source) {
    case ImportSource::toggl:
        return QStringLiteral("Toggl Track");
    case ImportSource::timing:
        return QStringLiteral("Timing");
    case ImportSource::rize:
        return QStringLiteral("Rize");
    case ImportSource::generic:
        break;
    }
    return QStringLiteral("CSV");
}

std::optional<ImportSource> fromRaw(const QString& raw) {
    for (ImportSource s : all())
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

QString appName(ImportSource source) {
    if (source == ImportSource::generic)
        return QCoreApplication::translate("ImportSource", "Importé d'un CSV");
    return QCoreApplication::translate("ImportSource", "Importé de %1").arg(rawValue(source));
}

const std::vector<ImportSource>& all() {
    static const std::vector<ImportSource> list = {ImportSource::toggl, ImportSource::timing, ImportSource::rize,
                                                   ImportSource::generic};
    return list;
}

}

namespace ImportText {

QString fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out.toCaseFolded().toLower();
}

QString headerKey(const QString& header) {
    return fold(header).trimmed().replace(QLatin1Char('_'), QLatin1Char(' '));
}

}

namespace {

std::optional<int> find(const QStringList& keys, std::initializer_list<const char*> aliases) {
    for (const char* alias : aliases) {
        const QString a = QString::fromUtf8(alias);
        const qsizetype i = keys.indexOf(a);
        if (i >= 0)
            return int(i);
    }
    return std::nullopt;
}

QStringList keysOf(const QStringList& headers) {
    QStringList keys;
    for (const QString& h : headers)
        keys << ImportText::headerKey(h);
    return keys;
}

}

std::optional<int>& ImportMapping::column(Role role) {
    switch (role) {
    case Role::startDate:
        return startDate;
    case Role::startTime:
        return startTime;
    case Role::endDate:
        return endDate;
    case Role::endTime:
        return endTime;
    case Role::duration:
        return duration;
    case Role::client:
        return client;
    case Role::project:
        return project;
    case Role::title:
        return title;
    case Role::notes:
        return notes;
    case Role::billable:
        break;
    }
    return billable;
}

std::optional<int> ImportMapping::column(Role role) const { return const_cast<ImportMapping*>(this)->column(role); }

ImportSource ImportMapping::detect(const QStringList& headers) {
    const QStringList list = keysOf(headers);
    const QSet<QString> keys(list.begin(), list.end());
    const auto has = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (!keys.contains(QString::fromUtf8(n)))
                return false;
        return true;
    };
    // A tracker is named only for what its own export carries and a home-made
    // sheet does not: Toggl Track's user e-mail, Timing's billing status or its
    // title and notes beside both dates, Rize's title and duration beside whole
    // start and end times.
    if (has({"start date", "start time", "project", "email"}))
        return ImportSource::toggl;
    if (has({"billing status"}) || has({"title", "notes", "project", "start date", "end date", "duration"}))
        return ImportSource::timing;
    if (has({"start time", "end time", "duration", "title"}) && !has({"start date"}) && !has({"date"}))
        return ImportSource::rize;
    return ImportSource::generic;
}

ImportMapping ImportMapping::guess(const QStringList& headers) {
    const QStringList keys = keysOf(headers);
    const auto a = find(keys, {"start date", "date de debut", "start", "debut", "started at", "start datetime", "begin",
                               "date", "jour", "day"});
    const auto b = find(keys, {"start time", "heure de debut", "heure debut", "from", "time in", "in",
                               "arrivee"});
    const auto c = find(keys, {"end date", "date de fin", "end", "fin", "ended at", "end datetime", "stop"});
    const auto d = find(keys, {"end time", "heure de fin", "heure fin", "to", "time out", "out", "depart"});
    ImportMapping m;
    if (a) {
        m.startDate = a;
        m.startTime = b;
    } else {
        // A start time column alone carries the whole start.
        m.startDate = b;
    }
    if (!c && d && !m.startTime) {
        m.endDate = d;
    } else {
        m.endDate = c;
        m.endTime = d;
    }
    m.duration = find(keys, {"duration", "duree", "hours", "heures", "temps", "duration (h)", "duration (decimal)",
                             "duree (h)", "total"});
    m.client = find(keys, {"client", "customer", "company", "societe"});
    m.project = find(keys, {"project", "projet", "project path", "dossier"});
    m.title = find(keys, {"title", "titre", "description", "task", "tache", "activity", "activite"});
    m.notes = find(keys, {"notes", "note", "comment", "commentaire", "commentaires", "remarque", "remarques"});
    m.billable = find(keys, {"billable", "facturable", "billing status", "statut de facturation"});
    return m;
}
