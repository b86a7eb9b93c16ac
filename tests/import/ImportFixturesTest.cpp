// Files that other trackers and home-made sheets really write and that were once
// read wrong, or refused, without a word: each fixture in fixtures/ holds one
// such shape.
#include "import/CSVReader.h"
#include "import/ImportMapping.h"
#include "import/ImportParse.h"
#include "import/ImportReader.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

ImportPreview fixture(const char* name) {
    QFile file(QStringLiteral(ORVALIE_IMPORT_FIXTURES "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    auto preview = ImportReader::preview(QString::fromUtf8(file.readAll()));
    EXPECT_TRUE(preview) << name;
    return preview.value_or(ImportPreview{});
}

double local(int year, int month, int day, int hour = 0, int minute = 0) {
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch());
}

double utc(int year, int month, int day, int hour, int minute = 0) {
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

using Spans = std::vector<std::pair<double, double>>;

Spans spans(const ImportPreview& p) {
    Spans out;
    for (const ImportEntry& e : p.entries)
        out.emplace_back(e.start, e.end);
    return out;
}

// A quote that never closes costs its own line, with a warning naming it; the
// lines after it are read.
TEST(ImportFixtures, unclosedQuoteLosesOnlyItsLine) {
    const ImportPreview p = fixture("unclosed-quote.csv");
    EXPECT_EQ(p.entries.size(), 9u);
    EXPECT_EQ(p.warnings, QStringList{QStringLiteral("Ligne 4 ignorée : guillemet ouvert jamais refermé")});
    ASSERT_FALSE(p.entries.empty());
    EXPECT_EQ(p.entries.back().start, local(2026, 10, 14, 9));
    EXPECT_EQ(p.entries.back().note, QStringLiteral("Ligne 10"));
}

// Stray quotes never join lines in silence: one inside a field that its line
// does not close is text; one that closes only lines later, leaving a record
// that does not fit the header, costs its own line with a warning naming both.
TEST(ImportFixtures, strayQuotesNeverJoinLines) {
    const ImportPreview p = fixture("stray-quotes.csv");
    EXPECT_EQ(p.warnings, QStringList{QStringLiteral("Ligne 5 ignorée : guillemet refermé seulement ligne 7")});
    QStringList notes;
    for (const ImportEntry& e : p.entries)
        notes << e.note.value_or(QString());
    EXPECT_EQ(notes, (QStringList{QStringLiteral("Ligne 1"), QStringLiteral("Réunion \"client"),
                                  QStringLiteral("Ligne 3"), QStringLiteral("Ligne 5"),
                                  QStringLiteral("fin\" du point"), QStringLiteral("Ligne 7")}));
    for (const ImportEntry& e : p.entries)
        EXPECT_EQ(e.end - e.start, 3600.0) << e.note.value_or(QString()).toStdString();
}

// An end before its start on a stated end date is refused, not rolled into the
// next day; a stated next day is kept.
TEST(ImportFixtures, endBeforeStartOnItsStatedDateIsRefused) {
    const ImportPreview p = fixture("end-before-start.csv");
    EXPECT_EQ(spans(p), (Spans{{local(2026, 10, 5, 22), local(2026, 10, 6, 1)}}));
    EXPECT_EQ(p.warnings, QStringList{QStringLiteral("Ligne 2 ignorée : fin avant le début")});
}

// Without an end date a row may run past midnight; a usable duration wins over
// an end earlier than the start, and where the two disagree the row is named.
TEST(ImportFixtures, pastMidnightOnlyWithoutEndDateAndTheDurationWins) {
    const ImportPreview p = fixture("end-over-midnight.csv");
    EXPECT_EQ(spans(p), (Spans{{local(2026, 10, 13, 23, 30), local(2026, 10, 14, 0, 30)},
                               {local(2026, 10, 14, 23), local(2026, 10, 15, 1)},
                               {local(2026, 10, 15, 14), local(2026, 10, 15, 14, 30)},
                               {local(2026, 10, 16, 22), local(2026, 10, 16, 23)}}));
    EXPECT_TRUE(p.warnings.isEmpty());
    ASSERT_EQ(p.cautions.size(), 2);
    EXPECT_TRUE(p.cautions[0].startsWith(QStringLiteral("Ligne 4 : la fin")));
    EXPECT_TRUE(p.cautions[1].startsWith(QStringLiteral("Ligne 5 : la fin")));
}

// A column whose second field goes past 12 is month first, whole.
TEST(ImportFixtures, monthFirstColumnIsReadMonthFirst) {
    const ImportPreview p = fixture("us-dates.csv");
    EXPECT_EQ(spans(p), (Spans{{local(2026, 12, 3, 9), local(2026, 12, 3, 10, 30)},
                               {local(2026, 12, 9, 9), local(2026, 12, 9, 10, 30)},
                               {local(2026, 12, 13, 9), local(2026, 12, 13, 10, 30)},
                               {local(2026, 12, 25, 9), local(2026, 12, 25, 10, 30)}}));
    EXPECT_TRUE(p.warnings.isEmpty()) << p.warnings.join(QLatin1Char('\n')).toStdString();
}

// Days and months that never pass 12: nothing is read until the order is chosen.
TEST(ImportFixtures, ambiguousColumnAsksForTheOrder) {
    ImportPreview p = fixture("ambiguous-dates.csv");
    EXPECT_TRUE(p.entries.empty());
    EXPECT_EQ(p.warnings,
              (QStringList{QStringLiteral("Ligne 2 ignorée : ordre des dates à choisir (« 03/04/2026 »)"),
                           QStringLiteral("Ligne 3 ignorée : ordre des dates à choisir (« 11/12/2026 »)")}));
    EXPECT_TRUE(p.asksDateOrder());
    p.mapping.dateOrder = DateOrder::monthFirst;
    ImportReader::interpret(p);
    EXPECT_FALSE(p.asksDateOrder());
    EXPECT_EQ(spans(p), (Spans{{local(2026, 3, 4, 9), local(2026, 3, 4, 10)},
                               {local(2026, 11, 12, 9), local(2026, 11, 12, 10)}}));
    p.mapping.dateOrder = DateOrder::dayFirst;
    ImportReader::interpret(p);
    EXPECT_EQ(spans(p), (Spans{{local(2026, 4, 3, 9), local(2026, 4, 3, 10)},
                               {local(2026, 12, 11, 9), local(2026, 12, 11, 10)}}));
}

// Hours per day without a start time: one refusal for the file that says why,
// not a misleading line per row.
TEST(ImportFixtures, hoursPerDayWithoutStartTimeAreRefusedOnce) {
    const ImportPreview p = fixture("hours-per-day.csv");
    EXPECT_TRUE(p.entries.empty());
    for (const QString& w : p.warnings)
        EXPECT_FALSE(w.contains(QStringLiteral("début illisible"))) << w.toStdString();
    EXPECT_EQ(p.refusal, QStringLiteral("Ce fichier donne des dates sans heure de début : il faut une heure de début "
                                        "pour placer chaque entrée dans la journée."));
}

// An hour that the autumn clock change repeats: the first instant, unless the
// duration says the other one, or only the second one ends after the start.
TEST(ImportParse, repeatedAutumnHourFollowsTheDuration) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.hasTransitions() || zone.id() != "Europe/Paris")
        GTEST_SKIP() << "runs under TZ=Europe/Paris";
    const ImportPreview p = fixture("autumn-hour.csv");
    // 25 October 2026: 02:00 to 03:00 happens twice, first in summer time (UTC+2), then in winter time (UTC+1).
    EXPECT_EQ(spans(p), (Spans{{utc(2026, 10, 25, 1), utc(2026, 10, 25, 2)},
                               {utc(2026, 10, 24, 23, 30), utc(2026, 10, 25, 1, 30)},
                               {utc(2026, 10, 25, 9), utc(2026, 10, 25, 10)},
                               {utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 1, 15)}}));
    EXPECT_TRUE(p.warnings.isEmpty());
}

QString joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// ---- headers --------------------------------------------------------------------

// "Date" holding dates is the date; "Début"/"Fin" or "Start"/"End" holding only
// times of day are the times of that date.
TEST(ImportRealFiles, startAndEndHoldingTimesAreTheTimesOfTheDateColumn) {
    struct Case {
        const char* name;
        const char* text;
        Spans spans;
    };
    const std::vector<Case> cases = {
        {"French", "Date,Début,Fin,Projet,Note\n14/10/2026,09:00,10:30,Site,x\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"English", "Date,Start,End,Project\n2026-10-14,09:00,10:30,Site\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"English with AM/PM", "Date,Start,End,Project\n2026-10-14,9:00 AM,1:15 PM,Site\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 13, 15)}}},
        {"day and times in and out", "Day;In;Out;Project\n14/10/2026;09:00;10:30;Site\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"jour, de, à", "Jour;Arrivée;Départ;Projet\n14/10/2026;09:00;10:30;Site\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"date, from, to", "Date,From,To,Duration,Description\n2026-10-14,09:00,10:30,1:30,x\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"start time, end time", "Date,Start Time,End Time,Project,Client,Notes\n2026-10-14,09:00,10:30,S,C,n\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"Heure début, Heure fin", "Date;Heure début;Heure fin;Projet\n14/10/2026;09:00;10:30;Site\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        // Whole dates and times keep their columns.
        {"whole start and end", "Date,Start,End\n2026-10-14,2026-10-14 09:00,2026-10-14 10:30\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"Rize-like", "Start Time,End Time,Duration,Title,Project\n2026-10-14 09:00,2026-10-14 10:30,1:30,t,p\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"Toggl Track", "User,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,"
                        "Duration\nJ,j@x.org,C,P,,d,Yes,2026-10-14,09:00:00,2026-10-14,10:30:00,01:30:00\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
        {"Clockify", "Project,Client,Description,Task,User,Email,Tags,Billable,Start Date,Start Time,End Date,End Time,"
                     "Duration (h),Duration (decimal)\nP,C,d,,J,j@x.org,,Yes,10/14/2026,09:00 AM,10/14/2026,10:30 AM,"
                     "01:30:00,1.50\n",
         {{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)}}},
    };
    for (const Case& c : cases) {
        const auto p = ImportReader::preview(QString::fromUtf8(c.text));
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(spans(*p), c.spans) << c.name << "\n" << joined(p->warnings).toStdString();
        EXPECT_TRUE(p->warnings.isEmpty()) << c.name;
    }
}

TEST(ImportRealFiles, dateDebutFinFixture) {
    const ImportPreview p = fixture("start-end-times.csv");
    EXPECT_EQ(p.mapping.startDate, 0);
    EXPECT_EQ(p.mapping.startTime, 1);
    EXPECT_EQ(p.mapping.endDate, std::nullopt);
    EXPECT_EQ(p.mapping.endTime, 2);
    EXPECT_EQ(spans(p), (Spans{{local(2026, 10, 14, 9), local(2026, 10, 14, 11)},
                               {local(2026, 10, 15, 13, 30), local(2026, 10, 15, 15)}}));
}

// A tracker is named only for what is its own; generic headers are a CSV.
TEST(ImportRealFiles, genericHeadersAreNotATracker) {
    struct Case {
        const char* headers;
        ImportSource source;
    };
    const std::vector<Case> cases = {
        {"Date,Start Time,End Time,Project,Client,Notes", ImportSource::generic},
        {"Start Time,End Time,Project", ImportSource::generic},
        {"Start date,Start time,End date,End time,Project", ImportSource::generic},
        {"Title,Notes,Project,Start", ImportSource::generic},
        {"Date,Title,Notes,Project,Start,End", ImportSource::generic},
        {"User,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,Duration",
         ImportSource::toggl},
        {"Start Date,End Date,Duration,Project,Title,Notes,Billing Status", ImportSource::timing},
        {"Start Date,End Date,Duration,Project,Title,Notes", ImportSource::timing},
        {"Start Time,End Time,Duration,Title,Project,Client,Tags", ImportSource::rize},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportMapping::detect(QString::fromLatin1(c.headers).split(QLatin1Char(','))), c.source)
            << c.headers;
    EXPECT_EQ(fixture("generic-headers.csv").source, ImportSource::generic);
    EXPECT_EQ(fixture("us-dates.csv").source, ImportSource::generic);
}

// ---- separators -----------------------------------------------------------------

TEST(ImportRealFiles, tabSeparatedText) {
    EXPECT_EQ(CSVReader::rows(QStringLiteral("a\tb\tc\n1\t2,5\t\"x\ty\"\n")),
              (std::vector<QStringList>{{"a", "b", "c"}, {"1", "2,5", "x\ty"}}));
    // Commas and semicolons in a tab-separated header do not decide.
    EXPECT_EQ(CSVReader::rows(QStringLiteral("Note, libre\tDate\tHeure; début\n")).front().size(), 3);
    const ImportPreview p = fixture("tab-delimited.txt");
    EXPECT_EQ(p.headers.size(), 5);
    EXPECT_EQ(spans(p), (Spans{{local(2026, 10, 14, 9), local(2026, 10, 14, 10, 30)},
                               {local(2026, 10, 15, 14), local(2026, 10, 15, 15)}}));
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.entries[0].note, QStringLiteral("Maquette, v2"));
}

// ---- guesses said before importing --------------------------------------------

TEST(ImportRealFiles, guessesAreNamedBeforeImporting) {
    const ImportPreview p = fixture("guesses.csv");
    // The reading stays: a night past midnight, start and end over a contradicting
    // duration, and a usable duration over an end earlier than the start.
    EXPECT_EQ(spans(p), (Spans{{local(2026, 10, 14, 9), local(2026, 10, 15, 8)},
                               {local(2026, 10, 15, 9), local(2026, 10, 15, 10)},
                               {local(2026, 10, 15, 14), local(2026, 10, 15, 14, 30)},
                               {local(2026, 10, 16, 22), local(2026, 10, 17, 1, 30)}}));
    EXPECT_TRUE(p.warnings.isEmpty()) << joined(p.warnings).toStdString();
    ASSERT_EQ(p.cautions.size(), 3) << joined(p.cautions).toStdString();
    EXPECT_TRUE(p.cautions[0].startsWith(QStringLiteral("Ligne 2 : fin avant le début, lue le lendemain")))
        << p.cautions[0].toStdString();
    EXPECT_TRUE(p.cautions[1].startsWith(QStringLiteral("Ligne 3 : la durée « 2:00 » contredit le début et la fin")))
        << p.cautions[1].toStdString();
    EXPECT_TRUE(p.cautions[2].startsWith(QStringLiteral("Ligne 4 : la fin « 13:00 » n'est pas après le début")))
        << p.cautions[2].toStdString();
}

// ---- reasons --------------------------------------------------------------------

TEST(ImportRealFiles, refusalsNameTheirCause) {
    const ImportPreview p = fixture("reasons.csv");
    EXPECT_EQ(p.warnings, (QStringList{QStringLiteral("Ligne 2 ignorée : durée nulle"),
                                       QStringLiteral("Ligne 3 ignorée : durée négative « -1 »"),
                                       QStringLiteral("Ligne 4 ignorée : durée illisible « abc »"),
                                       QStringLiteral("Ligne 6 ignorée : fin illisible « midi »")}));
    // 24:00 is the end of the day, and said so.
    EXPECT_EQ(spans(p), (Spans{{local(2026, 10, 14, 22), local(2026, 10, 15)}}));
    EXPECT_EQ(p.cautions, QStringList{QStringLiteral("Ligne 5 : 24:00 lu comme minuit du jour suivant")});
}

TEST(ImportRealFiles, headerOnlySaysItHasNoRows) {
    const ImportPreview p = fixture("header-only.csv");
    EXPECT_TRUE(p.entries.empty());
    EXPECT_TRUE(p.warnings.isEmpty());
    EXPECT_EQ(p.refusal, QStringLiteral("Ce fichier n'a que sa ligne d'en-têtes : aucune ligne à importer."));
}

// The spring clock change skips an hour: a time in it does not exist, and the
// warning says so rather than calling the start unreadable.
TEST(ImportParse, springGapIsNamed) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.hasTransitions() || zone.id() != "Europe/Paris")
        GTEST_SKIP() << "runs under TZ=Europe/Paris";
    const ImportPreview p = fixture("spring-gap.csv");
    EXPECT_TRUE(p.entries.empty());
    EXPECT_EQ(p.warnings, QStringList{QStringLiteral(
                              "Ligne 2 ignorée : heure inexistante (changement d'heure) (« 29/03/2026 02:30 »)")});
    const auto whole = ImportReader::preview(QStringLiteral("Start,End\n2026-03-29 02:30,2026-03-29 03:30\n"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->warnings, QStringList{QStringLiteral(
                                   "Ligne 2 ignorée : heure inexistante (changement d'heure) (« 2026-03-29 02:30 »)")});
    EXPECT_TRUE(ImportParse::inClockGap(QStringLiteral("2026-03-29 02:30"), std::nullopt));
    EXPECT_FALSE(ImportParse::inClockGap(QStringLiteral("2026-03-29 03:30"), std::nullopt));
}

// ---- spellings ------------------------------------------------------------------

TEST(ImportRealFiles, frenchTimesMonthNamesAndIsoForms) {
    struct TimeCase {
        const char* text;
        std::optional<double> seconds;
    };
    for (const TimeCase& c : std::vector<TimeCase>{{"9h30", 34200},
                                                  {"14h00", 50400},
                                                  {"12h", 43200},
                                                  {"9h", 32400},
                                                  {"24:00", 86400},
                                                  {"9:30:15", 34215},
                                                  {"9:30:15.250", 34215.25},
                                                  {"13.30", 48600},
                                                  {"13.5", std::nullopt},
                                                  {"25.00", std::nullopt},
                                                  {"25h", std::nullopt},
                                                  {"9h75", std::nullopt}})
        EXPECT_EQ(ImportParse::time(QString::fromUtf8(c.text)), c.seconds) << c.text;

    struct DateCase {
        const char* text;
        std::optional<double> moment;
    };
    for (const DateCase& c : std::vector<DateCase>{{"16 mars 2026", local(2026, 3, 16)},
                                                  {"1 février 2026", local(2026, 2, 1)},
                                                  {"5 févr. 2026", local(2026, 2, 5)},
                                                  {"12 sept. 2026", local(2026, 9, 12)},
                                                  {"2 déc. 2026", local(2026, 12, 2)},
                                                  {"3 janv 2026", local(2026, 1, 3)},
                                                  {"Feb. 5, 2026", local(2026, 2, 5)},
                                                  {"Mar 17 2026", local(2026, 3, 17)},
                                                  {"March 17, 2026", local(2026, 3, 17)},
                                                  {"17 March 2026", local(2026, 3, 17)},
                                                  {"16 mars", std::nullopt},
                                                  {"16 brumaire 2026", std::nullopt}})
        EXPECT_EQ(ImportParse::date(QString::fromUtf8(c.text)), c.moment) << c.text;

    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("2026-02-14T10:00:00.500")), local(2026, 2, 14, 10) + 0.5);
    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("2026-02-14 11:00:00Z")), utc(2026, 2, 14, 11));
    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("2026-02-14 11:00:00+01:00")), utc(2026, 2, 14, 10));

    const ImportPreview p = fixture("spellings.csv");
    EXPECT_TRUE(p.warnings.isEmpty()) << joined(p.warnings).toStdString();
    EXPECT_EQ(spans(p), (Spans{{local(2026, 3, 16, 9, 30), local(2026, 3, 16, 12)},
                               {local(2026, 3, 17, 14), local(2026, 3, 17, 15, 30)},
                               {local(2026, 3, 18, 9), local(2026, 3, 18, 10, 15)}}));
    const ImportPreview iso = fixture("iso-spellings.csv");
    EXPECT_TRUE(iso.warnings.isEmpty()) << joined(iso.warnings).toStdString();
    EXPECT_EQ(spans(iso), (Spans{{local(2026, 2, 14, 10) + 0.5, local(2026, 2, 14, 10, 45) + 0.5},
                                 {utc(2026, 2, 14, 11), utc(2026, 2, 14, 12)}}));
}

}
