#include "reports/CSVExport.h"

#include "reports/Report.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTexts.h"

#include <QCoreApplication>

namespace {
QString quoted(const QString& field, const QString& separator) {
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
        !field.contains(QLatin1Char('\r')))
        return field;
    QString inner = field;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
} // namespace

namespace CSVExport {

QString separator() {
    return ReportFormat::numberLocale().decimalPoint() == QLatin1String(",") ? QStringLiteral(";")
                                                                             : QStringLiteral(",");
}

QString row(const QStringList& fields) {
    const QString sep = separator();
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << quoted(f, sep);
    return out.join(sep);
}

QString text(const QString& field) {
    if (field.isEmpty())
        return field;
    switch (field.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return QLatin1Char('\'') + field;
    default:
        return field;
    }
}

QString summary(const Report& report) {
    using ReportFormat::decimal;
    QStringList records;
    records << row({Reports::tr("Date"), Reports::tr("Client"), Reports::tr("Projet"), Reports::tr("Description"),
                    Reports::tr("Heures"), Reports::tr("Jours"), Reports::tr("Facturable"), Reports::tr("Taux"),
                    Reports::tr("Montant HT")});
    double seconds = 0;
    for (const ReportLine& line : report.lines) {
        seconds += line.seconds;
        const Project& p = line.project;
        QString rate;
        if (p.rateCents >= 1)
            rate = decimal(double(p.rateCents) / 100.0, 2) +
                   (p.rateKind == Project::RateKind::hour ? Reports::tr(" /h") : Reports::tr(" /j"));
        records << row({ReportFormat::date(line.day), text(line.client ? line.client->name : QString()),
                        text(p.name), text(line.notesText()), ReportFormat::hours(line.seconds), decimal(line.days, 2),
                        p.billable ? Reports::tr("Oui") : Reports::tr("Non"), rate,
                        decimal(double(line.amountCents) / 100.0, 2)});
    }
    records << row({Reports::tr("Total"),
                    text(report.client ? report.client->name : QString()),
                    {},
                    {},
                    ReportFormat::hours(seconds),
                    decimal(report.billedDays, 2),
                    {},
                    {},
                    decimal(double(report.amountCents) / 100.0, 2)});
    return QChar(0xFEFF) + records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}
