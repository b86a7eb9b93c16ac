#include "selfcheck/views/ReportsCheck.h"

#include "focus/Holidays.h"
#include "focus/SystemHolidayCalendar.h"
#include "reports/CSVExport.h"
#include "reports/Report.h"
#include "reports/ReportFormat.h"
#include "reports/ReportPeriod.h"
#include "reports/views/PDFExport.h"
#include "selfcheck/SelfCheck.h"
#include "storage/DatabaseError.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QFileInfo>
#include <QPdfDocument>

namespace CommandLineTools {

namespace {

HolidayList yearList(int year, bool alsaceMoselle) {
    if (auto list = SystemHolidayCalendar::shared().holidays(year))
        return *list;
    return Holidays::builtIn(year, Holidays::country(), alsaceMoselle);
}

struct Week {
    double start = 0, end = 0;
    int firstWeekday = 0;
};

Week weekOf(double day) {
    const auto [start, end] = ReportPeriods::interval(ReportPeriod::thisWeek, day, 0, 0);
    return {start, end, Format::calendar().firstWeekday()};
}

int pdfPages(const QString& path) {
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return 0;
    return document.pageCount();
}

}

int testReports() {
    SelfCheck c;
    const ProgramCalendar cal = Format::calendar();
    const auto day = [&](int y, int m, int d) { return cal.date(y, m, d); };
    const auto dayOf = [&](const QDate& date) { return cal.startOfDay(date); };

    // Easter, public holidays and working days.
    c.check(QStringLiteral("Pâques 2026 = 5 avril"), dayOf(Holidays::easter(2026)) == day(2026, 4, 5));
    c.check(QStringLiteral("Pâques 2027 = 28 mars"), dayOf(Holidays::easter(2027)) == day(2027, 3, 28));
    const HolidayList main = yearList(2026, false);
    c.check(QStringLiteral("Ascension 2026 = 14 mai"), std::any_of(main.begin(), main.end(), [&](const Holiday& h) {
                return dayOf(h.date) == day(2026, 5, 14) && h.name == QLatin1String("Ascension");
            }));
    c.check(QStringLiteral("Lundi de Pentecôte 2026 = 25 mai"),
            std::any_of(main.begin(), main.end(), [&](const Holiday& h) { return dayOf(h.date) == day(2026, 5, 25); }));
    c.check(QStringLiteral("11 jours fériés en métropole"), main.size() == 11);
    c.check(QStringLiteral("13 jours fériés en Alsace-Moselle"), yearList(2026, true).size() == 13);
    const int october = Holidays::workingDays(day(2026, 10, 1), day(2026, 11, 1));
    c.check(QStringLiteral("Octobre 2026 : 22 jours ouvrés (%1)").arg(october), october == 22);
    const int november = Holidays::workingDays(day(2026, 11, 1), day(2026, 12, 1));
    c.check(QStringLiteral("Novembre 2026 : 20 jours ouvrés, 11/11 un mercredi (%1)").arg(november), november == 20);

    // The statement of two days and its CSV.
    const Client client{1, QStringLiteral("Atelier Karvel"), QStringLiteral("vospel")};
    Project project;
    project.id = 1;
    project.clientID = 1;
    project.name = QStringLiteral("Refonte; site");
    project.color = QStringLiteral("lavender");
    project.billable = true;
    project.rateKind = Project::RateKind::day;
    project.rateCents = 55000;
    project.dayHours = 7;
    project.rounding = Project::Rounding::halfDay;
    const double first = cal.atTime(day(2026, 10, 5), 9, 0, 0);
    std::vector<Classified> items;
    for (const auto& [id, start, end] : {std::tuple<std::int64_t, double, double>{1, first, first + 10800},
                                         {2, first + 86400, first + 104400}}) {
        Classified item;
        item.activity.id = id;
        item.activity.start = start;
        item.activity.end = end;
        item.activity.appName = QStringLiteral("Xcode");
        item.project = project;
        items.push_back(item);
    }
    const Report report = Report::build(items, day(2026, 10, 1), day(2026, 11, 1), client, {client});
    c.check(QStringLiteral("Relevé : 1 j facturé (½ + 1), 825 € (") + ReportFormat::decimal(report.billedDays, 2) +
                QStringLiteral(" j, ") + Format::euros(report.amountCents) + QLatin1Char(')'),
            report.billedDays == 1.5 && report.amountCents == 82500);
    const QString french = CSVExport::summary(report);
    c.check(QStringLiteral("CSV : BOM UTF-8"), french.toUtf8().left(3) == QByteArray("\xEF\xBB\xBF"));
    c.check(QStringLiteral("CSV : séparateur ; et en-tête"),
            french.contains(QLatin1String("Date;Client;Projet;Description;Heures;Jours;Facturable;Taux;Montant HT")));
    c.check(QStringLiteral("CSV : ligne du 05/10 avec virgule décimale"),
            french.contains(QStringLiteral("05/10/2026;Atelier Karvel;\"Refonte; site\";;3,00;0,50;Oui;550,00 /j;275,00")));
    c.check(QStringLiteral("CSV : total"), french.contains(QLatin1String("Total;Atelier Karvel;;;8,00;1,50;;;825,00")));
    const QString label = report.periodLabel();
    c.check(QStringLiteral("Période : du 1er octobre au 31 octobre 2026 (") + label + QLatin1Char(')'),
            label == QStringLiteral("du 1er octobre au 31 octobre 2026"));

    // English formats of three regions; the settings are written back afterwards.
    const QString savedLanguage = L10n::language();
    const QLocale savedEnglish = Format::english();
    const QLocale::Territory savedRegion = Format::englishRegion();
    L10n::setLanguage(QStringLiteral("en"));
    Format::setEnglish(QLocale(QStringLiteral("en_US")));
    c.check(QStringLiteral("CSV anglais, région US : séparateur , point décimal, date MM/JJ/AAAA"),
            CSVExport::summary(report).contains(QLatin1String("10/05/2026,Atelier Karvel,Refonte; site,,3.00,0.50,")));
    const QString dollars = Format::euros(82500);
    c.check(QStringLiteral("Montant anglais, région US : €825 (") + dollars + QLatin1Char(')'),
            dollars == QStringLiteral("€825"));
    const QString clock = ReportFormat::time(cal.atTime(day(2026, 10, 5), 14, 5, 0));
    c.check(QStringLiteral("Heure CSV sur 24 h, sans AM/PM, même en région US (") + clock + QLatin1Char(')'),
            clock == QLatin1String("14:05:00"));
    {
        const Week w = weekOf(day(2026, 10, 22));
        c.check(QStringLiteral("Semaine anglaise, région US : du dimanche 18 au dimanche 25 octobre"),
                w.start == day(2026, 10, 18) && w.end == day(2026, 10, 25) && w.firstWeekday == 1);
    }
    Format::setEnglish(QLocale(QStringLiteral("en_GB")));
    c.check(QStringLiteral("Semaine anglaise, région UK : du lundi"), Format::calendar().firstWeekday() == 2);
    c.check(QStringLiteral("CSV anglais, région UK : date JJ/MM/AAAA"),
            CSVExport::summary(report).contains(QLatin1String("05/10/2026,Atelier Karvel,")));
    Format::setEnglish(QLocale(QStringLiteral("en_DE")));
    c.check(QStringLiteral("CSV anglais, région Allemagne : séparateur ; et virgule décimale"),
            CSVExport::summary(report).contains(QLatin1String(";3,00;0,50;")));
    Format::setEnglish(savedEnglish, savedRegion);
    L10n::setLanguage(savedLanguage);

    c.check(QStringLiteral("Retour au français : CSV inchangé"), CSVExport::summary(report) == french);
    {
        const Week w = weekOf(day(2026, 10, 22));
        c.check(QStringLiteral("Semaine française : du lundi 19 au lundi 26 octobre, quelle que soit la région"),
                w.start == day(2026, 10, 19) && w.end == day(2026, 10, 26) && w.firstWeekday == 2);
    }

    // The PDF statement, read back by Qt's own PDF reader.
    QString path;
    try {
        path = SelfCheck::temporaryPath(QStringLiteral("test"), QStringLiteral(".pdf"));
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    const bool written = PDFExport::write(report, path);
    const qint64 size = QFileInfo(path).exists() ? QFileInfo(path).size() : 0;
    const int pages = pdfPages(path);
    c.check(QStringLiteral("PDF : écrit, %1 page(s), %2 Ko").arg(pages).arg(size / 1024),
            written && size > 1000 && pages == 1);
    return c.exitStatus();
}

}
