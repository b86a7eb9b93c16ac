#include "import/ImportReader.h"

#include "import/CSVReader.h"
#include "import/ImportParse.h"

#include <QCoreApplication>

double ImportPreview::totalSeconds() const {
    double total = 0;
    for (const ImportEntry& e : entries)
        total += e.end - e.start;
    return total;
}

namespace ImportReader {

std::optional<ImportPreview> preview(const QString& text) {
    std::vector<QStringList> records = CSVReader::rows(text);
    if (records.empty() || records.front().size() < 2)
        return std::nullopt;
    ImportPreview p;
    p.headers = records.front();
    p.source = ImportMapping::detect(p.headers);
    p.mapping = ImportMapping::guess(p.headers);
    p.rows.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
    interpret(p);
    return p;
}

void interpret(ImportPreview& p) {
    using Role = ImportMapping::Role;
    p.entries.clear();
    p.warnings.clear();
    const ImportMapping& m = p.mapping;
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
        const QStringList& row = p.rows[i];
        const qint64 line = qint64(i) + 2;
        const auto cell = [&](Role role) -> QString {
            const std::optional<int> c = m.column(role);
            return c && *c >= 0 && *c < row.size() ? row[*c] : QString();
        };
        const auto skip = [&](const QString& warning) { p.warnings << warning; };

        std::optional<double> start;
        const std::optional<double> startTime = m.startTime ? ImportParse::time(cell(Role::startTime)) : std::nullopt;
        if (startTime) {
            if (const auto day = ImportParse::date(cell(Role::startDate)))
                start = ImportParse::atTimeOfDay(*day, *startTime);
        } else {
            start = ImportParse::dateTime(cell(Role::startDate));
        }
        if (!start) {
            skip(QCoreApplication::translate("ImportReader", "Ligne %1 ignorée : début illisible (« %2 %3 »)")
                     .arg(line)
                     .arg(cell(Role::startDate), cell(Role::startTime)));
            continue;
        }

        std::optional<Role> endDateColumn;
        if (m.endDate)
            endDateColumn = Role::endDate;
        else if (m.endTime)
            endDateColumn = Role::startDate;
        const QString endDateCell = endDateColumn ? cell(*endDateColumn) : QString();

        std::optional<double> end;
        const std::optional<double> endTime = m.endTime ? ImportParse::time(cell(Role::endTime)) : std::nullopt;
        if (endTime) {
            std::optional<double> day = endDateColumn ? ImportParse::date(endDateCell) : std::nullopt;
            if (!day)
                day = ImportParse::startOfDay(*start);
            end = ImportParse::atTimeOfDay(*day, *endTime);
        } else if (endDateColumn) {
            end = ImportParse::dateTime(endDateCell);
        }

        if (!end || *end <= *start) {
            const auto length = ImportParse::duration(cell(Role::duration));
            if (length && *length > 0)
                end = *start + *length;
        }
        if (end && *end < *start && m.endTime)
            end = ImportParse::nextDay(*end);
        if (!end || *end <= *start) {
            skip(QCoreApplication::translate("ImportReader", "Ligne %1 ignorée : fin ou durée manquante").arg(line));
            continue;
        }
        if (*end - *start > 86400) {
            skip(QCoreApplication::translate("ImportReader", "Ligne %1 ignorée : plus de 24 heures").arg(line));
            continue;
        }

        ImportEntry e;
        e.id = int(i);
        e.start = *start;
        e.end = *end;
        const QString client = cell(Role::client);
        if (!client.isEmpty())
            e.client = client;
        const QString project = cell(Role::project);
        if (!project.isEmpty()) {
            const auto path = ImportParse::splitPath(project);
            if (path && path->client) {
                e.project = path->project;
                if (!e.client)
                    e.client = path->client;
            } else {
                e.project = project;
            }
        }
        QStringList note;
        for (Role r : {Role::title, Role::notes})
            if (!cell(r).isEmpty())
                note << cell(r);
        if (!note.isEmpty())
            e.note = note.join(QStringLiteral(" — "));
        if (m.billable)
            e.billable = ImportParse::billable(cell(Role::billable));
        p.entries.push_back(e);
    }
}

}
