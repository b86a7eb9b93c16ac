#include "Fixtures.h"

#include "reports/CSVExport.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTable.h"
#include "reports/TableExport.h"
#include "storage/L10n.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace ReportFixtures;

namespace {
const QLocale enUS(QLocale::English, QLocale::UnitedStates);
const QLocale enGB(QLocale::English, QLocale::UnitedKingdom);
const QLocale enDE(QLocale::English, QLocale::Germany);

// A language and an English locale for the length of one case.
void use(const char* language, const QLocale& english, QLocale::Territory region = QLocale::AnyTerritory) {
    L10n::setLanguage(QString::fromLatin1(language));
    Format::setEnglish(english, region);
}
}

TEST(ReportFormat, DecimalRoundsTiesToEvenWithoutGrouping) {
    LanguageScope scope;
    struct Case {
        double value;
        int digits;
        const char* fr;
        const char* us;
    };
    const Case cases[] = {
        {3, 2, "3,00", "3.00"},           {0.125, 2, "0,12", "0.12"},       {0.375, 2, "0,38", "0.38"},
        {1234.5, 2, "1234,50", "1234.50"}, {1234567.891, 2, "1234567,89", "1234567.89"},
        {2.675, 2, "2,68", "2.68"},        // its shortest form is 2.675: a tie, to even
        {0.5, 0, "0", "0"},                {1.5, 0, "2", "2"},              {9.995, 2, "10,00", "10.00"},
        {-0.001, 2, "0,00", "0.00"},       {-2.5, 1, "-2,5", "-2.5"},       {0.0001, 2, "0,00", "0.00"},
        {1e-7, 2, "0,00", "0.00"},         {99.999, 2, "100,00", "100.00"}, {5e20, 0, "500000000000000000000", "500000000000000000000"},
    };
    for (const Case& c : cases) {
        use("fr", enUS);
        EXPECT_EQ(ReportFormat::decimal(c.value, c.digits), QString::fromLatin1(c.fr)) << c.value;
        use("en", enUS);
        EXPECT_EQ(ReportFormat::decimal(c.value, c.digits), QString::fromLatin1(c.us)) << c.value;
    }
}

TEST(ReportFormat, RegionsKeepTheirDecimalMarkAndDateOrder) {
    LanguageScope scope;
    struct Case {
        const char* language;
        QLocale english;
        QLocale::Territory region;
        const char* separator;
        const char* date;
        const char* number;
    };
    const Case cases[] = {
        {"fr", enUS, QLocale::AnyTerritory, ";", "05/10/2026", "3,00"},
        {"en", enUS, QLocale::AnyTerritory, ",", "10/05/2026", "3.00"},
        {"en", enGB, QLocale::AnyTerritory, ",", "05/10/2026", "3.00"},
        {"en", enDE, QLocale::AnyTerritory, ";", "05/10/2026", "3,00"},
        // English in France: Qt answers with en_US; the French region keeps its comma and day first.
        {"en", QLocale(QLocale::English, QLocale::France), QLocale::France, ";", "05/10/2026", "3,00"},
    };
    for (const Case& c : cases) {
        use(c.language, c.english, c.region);
        EXPECT_EQ(CSVExport::separator(), QString::fromLatin1(c.separator)) << c.language << c.english.name().toStdString();
        EXPECT_EQ(ReportFormat::date(at(2026, 10, 5, 23, 30)), QString::fromLatin1(c.date)) << c.english.name().toStdString();
        EXPECT_EQ(ReportFormat::decimal(3, 2), QString::fromLatin1(c.number));
    }
}

TEST(ReportFormat, WidensShortDatePatterns) {
    const std::pair<const char*, const char*> cases[] = {
        {"M/d/yy", "MM/dd/yyyy"}, {"dd/MM/yyyy", "dd/MM/yyyy"}, {"d.M.yy", "dd.MM.yyyy"},
        {"yyyy-MM-dd", "yyyy-MM-dd"}, {"y/M/d", "yyyy/MM/dd"}, {"d MMM", ""}, {"", ""},
    };
    for (const auto& [pattern, widened] : cases)
        EXPECT_EQ(ReportFormat::widenedDatePattern(QString::fromLatin1(pattern)), QString::fromLatin1(widened)) << pattern;
}

TEST(ReportFormat, TimeDaysAndIsoDays) {
    LanguageScope scope;
    const double t = at(2026, 10, 5, 14, 5) + 9;
    EXPECT_EQ(ReportFormat::time(t), QStringLiteral("14:05:09"));
    EXPECT_EQ(ReportFormat::isoDay(at(2026, 10, 31, 23, 59)), QStringLiteral("2026-10-31"));
    EXPECT_EQ(ReportFormat::days(2), QStringLiteral("2 j"));
    EXPECT_EQ(ReportFormat::days(1.5), QStringLiteral("1,5 j"));
    EXPECT_EQ(ReportFormat::days(1.0 / 3), QStringLiteral("0,33 j"));
    use("en", enUS);
    EXPECT_EQ(ReportFormat::time(t), QStringLiteral("14:05:09"));
    EXPECT_EQ(ReportFormat::days(1234.5), QStringLiteral("1,234.5 j"));
    // The zone is read at each call, not kept from the first one.
    ProgramCalendar::setCurrentZone(QTimeZone("America/New_York"));
    EXPECT_EQ(ReportFormat::isoDay(t), QStringLiteral("2026-10-05"));
    ProgramCalendar::setCurrentZone(QTimeZone("Pacific/Auckland"));
    EXPECT_EQ(ReportFormat::isoDay(t), QStringLiteral("2026-10-06"));
}

TEST(ReportFormat, NumbersForPrograms) {
    struct Case {
        double value;
        const char* cell;
        const char* plain;
    };
    const Case cases[] = {
        {550, "550.0", "550"},
        {1100, "1100.0", "1100"},
        {2.5, "2.5", "2.5"},
        {9000.0 / 86400, "0.10416666666666667", "0.10416666666666667"},
        {1.0 / 86400, "1.1574074074074073e-05", "0.000011574074074074073"},
        {0.0001, "0.0001", "0.0001"},
        {0, "0.0", "0"},
        {-3.25, "-3.25", "-3.25"},
        {1e16, "1e+16", "10000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "", ""},
        {std::numeric_limits<double>::infinity(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportFormat::cellNumber(c.value), QString::fromLatin1(c.cell)) << c.value;
        EXPECT_EQ(ReportFormat::plainNumber(c.value), QString::fromLatin1(c.plain)) << c.value;
    }
    EXPECT_EQ(ReportFormat::hoursRounded(5400), 1.5);
    EXPECT_EQ(ReportFormat::hoursRounded(1), 0);
    EXPECT_EQ(ReportFormat::hoursRounded(18), 0.01);  // 0.005 h: half away from zero
}

TEST(CSVExport, QuotesOnlyWhatNeedsIt) {
    LanguageScope scope;
    struct Case {
        const char* language;
        QLocale english;
        QString field;
        QString written;
    };
    const Case cases[] = {
        {"fr", enUS, QStringLiteral("Refonte; site"), QStringLiteral("\"Refonte; site\"")},
        {"fr", enUS, QStringLiteral("a,b"), QStringLiteral("a,b")},
        {"en", enUS, QStringLiteral("Refonte; site"), QStringLiteral("Refonte; site")},
        {"en", enUS, QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {"en", enDE, QStringLiteral("a,b"), QStringLiteral("a,b")},
        {"en", enDE, QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {"fr", enUS, QStringLiteral("dit \"oui\""), QStringLiteral("\"dit \"\"oui\"\"\"")},
        {"fr", enUS, QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
        {"fr", enUS, QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")},
        {"fr", enUS, QStringLiteral("a\r\nb"), QStringLiteral("\"a\r\nb\"")},
        {"fr", enUS, QStringLiteral(" =1+1 "), QStringLiteral(" =1+1 ")},
        {"fr", enUS, QString(), QString()},
    };
    for (const Case& c : cases) {
        use(c.language, c.english);
        const QString sep = CSVExport::separator();
        EXPECT_EQ(CSVExport::row({c.field, QStringLiteral("x")}), c.written + sep + QStringLiteral("x"))
            << c.field.toStdString();
    }
}

TEST(CSVExport, StatementCsvByteForByte) {
    LanguageScope scope;
    const Client karvel = client(1, QStringLiteral("Atelier Karvel"));
    const Project site = project(1, QStringLiteral("Refonte; site"), 1, Project::Rounding::halfDay);
    const Report r = Report::build({item(1, at(2026, 10, 5, 9), 3 * 3600, site), item(2, at(2026, 10, 6, 9), 5 * 3600, site)},
                                   day(2026, 10, 1), day(2026, 11, 1), karvel, {karvel});
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Date;Client;Projet;Description;Heures;Jours;Facturable;Taux;Montant HT\r\n"
        "05/10/2026;Atelier Karvel;\"Refonte; site\";;3,00;0,50;Oui;550,00 /j;275,00\r\n"
        "06/10/2026;Atelier Karvel;\"Refonte; site\";;5,00;1,00;Oui;550,00 /j;550,00\r\n"
        "Total;Atelier Karvel;;;8,00;1,50;;;825,00\r\n";
    const QString french = CSVExport::summary(r);
    EXPECT_EQ(french.toUtf8(), expected);
    use("en", enUS);
    EXPECT_TRUE(CSVExport::summary(r).contains(QStringLiteral("\r\n10/05/2026,Atelier Karvel,Refonte; site,,3.00,0.50,")));
    use("fr", enUS);
    EXPECT_EQ(CSVExport::summary(r), french);
}

// Titles, names and notes come from outside (web pages, imported files, agents):
// in a CSV file none may start what a spreadsheet reads as a formula or a number.
TEST(CSVExport, TextCellsNeverStartAFormula) {
    LanguageScope scope;
    struct Case {
        QString field;
        QString written;
    };
    const Case cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x.test\")"), QStringLiteral("'=HYPERLINK(\"http://x.test\")")},
        {QStringLiteral("+33 6 12"), QStringLiteral("'+33 6 12")},
        {QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\t=1+1"), QStringLiteral("'\t=1+1")},
        {QStringLiteral("\r=1+1"), QStringLiteral("'\r=1+1")},
        {QStringLiteral(" =1+1"), QStringLiteral(" =1+1")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {QStringLiteral("'déjà"), QStringLiteral("'déjà")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVExport::text(c.field), c.written) << c.field.toStdString();

    const Client hostile = client(1, QStringLiteral("@Client"));
    const Project page = project(1, QStringLiteral("=HYPERLINK(\"http://x.test\")"), 1, Project::Rounding::none, 0);
    const Report r = Report::build({item(1, at(2026, 10, 5, 9), 3600, page, QStringLiteral("-1+2"))}, day(2026, 10, 5),
                                   day(2026, 10, 6), hostile, {hostile});
    const QString summary = CSVExport::summary(r);
    EXPECT_TRUE(summary.contains(QStringLiteral("05/10/2026;'@Client;\"'=HYPERLINK(\"\"http://x.test\"\")\";'-1+2;1,00;")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("\r\nTotal;'@Client;"))) << summary.toStdString();

    // The table writer: the same for text cells; figures stay figures.
    for (ReportTemplate t : {ReportTemplate::statement, ReportTemplate::notes, ReportTemplate::timesheet}) {
        const ReportTable table = ReportTable::make(t, r, {}, nullptr);
        const QString csv = TableExport::csv(table, DurationStyle::decimal);
        SCOPED_TRACE(csv.toStdString());
        EXPECT_FALSE(csv.contains(QStringLiteral(";=")));
        EXPECT_FALSE(csv.contains(QStringLiteral(";\"=")));
        EXPECT_FALSE(csv.contains(QStringLiteral("\n=")));
        EXPECT_FALSE(csv.contains(QStringLiteral(";@")));
    }
    const QString statement = TableExport::csv(ReportTable::make(ReportTemplate::statement, r, {}, nullptr),
                                               DurationStyle::decimal);
    EXPECT_TRUE(statement.contains(QStringLiteral(";'-1+2;"))) << statement.toStdString();
}

TEST(CSVExport, StatementCsvEdgeCases) {
    LanguageScope scope;
    Project noRate = project(1, QStringLiteral("Sans taux"), std::nullopt, Project::Rounding::none, 0);
    Project hourly = project(2, QStringLiteral("Horaire"), std::nullopt, Project::Rounding::none, 7000,
                             Project::RateKind::hour);
    hourly.billable = false;
    const double t = at(2026, 10, 5, 9);
    const Report empty = Report::build({}, day(2026, 10, 5), day(2026, 10, 6), std::nullopt, {});
    EXPECT_EQ(CSVExport::summary(empty).count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(CSVExport::summary(empty).endsWith(QStringLiteral("Total;;;;0,00;0,00;;;0,00\r\n")));
    const Report r = Report::build({item(1, t, 1800, noRate, QStringLiteral("relecture")),
                                    item(2, t + 1800, 1800, noRate, QStringLiteral("envoi \"v2\"\r\nfin")),
                                    item(3, t, 3600, hourly)},
                                   day(2026, 10, 5), day(2026, 10, 6), std::nullopt, {});
    const QString csv = CSVExport::summary(r);
    EXPECT_TRUE(csv.contains(QStringLiteral("05/10/2026;;Horaire;;1,00;0,00;Non;70,00 /h;0,00\r\n"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(
        "05/10/2026;;Sans taux;\"relecture ; envoi \"\"v2\"\"\r\nfin\";1,00;0,14;Oui;;0,00\r\n")))
        << csv.toStdString();
}
