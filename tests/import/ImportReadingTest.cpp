#include "import/CSVReader.h"
#include "import/ImportMapping.h"
#include "import/ImportParse.h"
#include "import/ImportReader.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>


namespace {

using Rows = std::vector<QStringList>;

double local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch());
}

// ---- records ------------------------------------------------------------------

TEST(CSVReader, recordsAndFields) {
    struct Case {
        const char* name;
        QString text;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {"empty", QString(), {}},
        {"blank lines only", QStringLiteral("\n  \n\t\r\n"), {}},
        {"byte-order mark dropped", QStringLiteral("\uFEFFa,b\n1,2"), {{"a", "b"}, {"1", "2"}}},
        {"two semicolons, one comma", QStringLiteral("a;b,c;d"), {{"a", "b,c", "d"}}},
        {"two commas, one semicolon", QStringLiteral("a,b;c,d"), {{"a", "b;c", "d"}}},
        {"one of each", QStringLiteral("a,b;c"), {{"a", "b;c"}}},
        {"separator from the first line only", QStringLiteral("a,b\r\nc;d;e\r\n"), {{"a", "b"}, {"c;d;e"}}},
        {"quoted separator", QStringLiteral("a;b\n\"Intégration; responsive\";x"),
         {{"a", "b"}, {"Intégration; responsive", "x"}}},
        {"doubled quote", QStringLiteral("a,\"dit \"\"oui\"\"\""), {{"a", "dit \"oui\""}}},
        {"quoted line break", QStringLiteral("a,\"l1\nl2\"\nb,c"), {{"a", "l1\nl2"}, {"b", "c"}}},
        {"CR, LF and CRLF alike", QStringLiteral("a,b\rc,d\ne,f\r\ng,h"), {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}},
        {"spaces and empty quotes dropped", QStringLiteral("a,b\n   \n\"\"\nc,d"), {{"a", "b"}, {"c", "d"}}},
        {"two separators stay", QStringLiteral("a,b\n,,"), {{"a", "b"}, {"", "", ""}}},
        {"open quote loses its own record only", QStringLiteral("a,b\nc,d\ne,\"f\ng"), {{"a", "b"}, {"c", "d"}, {"g"}}},
        {"fields trimmed, quoted or not", QStringLiteral("a,b\n  09:00 ,\" 10:00\t\""), {{"a", "b"}, {"09:00", "10:00"}}},
        {"quote in the middle of a field", QStringLiteral("x,\"ab\"cd"), {{"x", "abcd"}}},
        {"unequal lengths kept", QStringLiteral("a,b,c\n1\n1,2,3,4"), {{"a", "b", "c"}, {"1"}, {"1", "2", "3", "4"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVReader::rows(c.text), c.expected) << c.name;
}

// ---- detection and proposal ----------------------------------------------------

QStringList split(const char* line, char sep = ',') { return QString::fromUtf8(line).split(QLatin1Char(sep)); }

TEST(ImportMapping, detection) {
    struct Case {
        QStringList headers;
        ImportSource expected;
    };
    const std::vector<Case> cases = {
        {split("User,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,Duration,"
               "Tags,Amount (EUR)"),
         ImportSource::toggl},
        {split("Start Date,End Date,Duration,Project,Title,Notes,Billing Status"), ImportSource::timing},
        {split("Title,Notes,Project,Start"), ImportSource::generic},  // nothing of Timing's own
        {split("Start Time,End Time,Duration,Title,Project,Client,Tags"), ImportSource::rize},
        {split("Date;Heure de début;Heure de fin;Durée;Client;Projet;Description", ';'), ImportSource::generic},
        {split("Start date,Start time,End time"), ImportSource::generic},
        {split("foo,bar"), ImportSource::generic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportMapping::detect(c.headers), c.expected) << c.headers.join(',').toStdString();
}

TEST(ImportMapping, proposals) {
    ImportMapping french;
    french.startDate = 0;
    french.startTime = 1;
    french.endTime = 2;
    french.duration = 3;
    french.client = 4;
    french.project = 5;
    french.title = 6;
    EXPECT_EQ(ImportMapping::guess(split("Date;Heure de début;Heure de fin;Durée;Client;Projet;Description", ';')),
              french);

    const ImportMapping rize = ImportMapping::guess(split("Start Time,End Time,Duration,Title,Project,Client,Tags"));
    EXPECT_EQ(rize.startDate, 0);
    EXPECT_EQ(rize.startTime, std::nullopt);
    EXPECT_EQ(rize.endDate, 1);
    EXPECT_EQ(rize.endTime, std::nullopt);

    EXPECT_EQ(ImportMapping::guess(split("Date,Start")).startDate, 1);  // earlier alias beats earlier column
    EXPECT_EQ(ImportMapping::guess(split("Project,x,Project")).project, 0);
    EXPECT_EQ(ImportMapping::guess(QStringList{"START_DATE", "x"}).startDate, 0);
    EXPECT_EQ(ImportMapping::guess(QStringList{" Start Date ", "x"}).startDate, 0);
}

TEST(ImportSource, namesAndRawValues) {
    EXPECT_EQ(ImportSources::appName(ImportSource::toggl), QStringLiteral("Importé de Toggl Track"));
    EXPECT_EQ(ImportSources::appName(ImportSource::rize), QStringLiteral("Importé de Rize"));
    EXPECT_EQ(ImportSources::appName(ImportSource::generic), QStringLiteral("Importé d'un CSV"));
    for (ImportSource s : ImportSources::all())
        EXPECT_EQ(ImportSources::fromRaw(ImportSources::rawValue(s)), s);
    EXPECT_EQ(ImportSources::fromRaw(QStringLiteral("Excel")), std::nullopt);
}

// ---- cells --------------------------------------------------------------------

TEST(ImportParse, durations) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const std::vector<Case> cases = {
        {"01:30:00", 5400}, {"1:30", 5400},  {"1h30", 5400},     {"90m", 5400},       {"1,5", 5400},
        {"45 min", 2700},   {"2h 30", 9000}, {"2m 30", 150},     {"45", 162000},      {"0:00", 0},
        {"0h", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"1:30:00:99", 5400},
        {"::1:30", 5400},   {"1h 15m", 4500}, {"30s", 30},       {"-2", -7200},       {"1.5h", 5400},
        {"1 H 30 M", 5400}, {"1:3x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportParse::duration(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

TEST(ImportParse, datesAndTimes) {
    struct Case {
        const char* text;
        std::optional<double> moment;
    };
    const std::vector<Case> dateTimes = {
        {"2026-10-05T09:00:00", local(2026, 10, 5, 9)},
        {"2026-10-05T09:00", local(2026, 10, 5, 9)},
        {"2026-10-05 09:00:00", local(2026, 10, 5, 9)},
        {"2026/10/05 09:00", local(2026, 10, 5, 9)},
        {"05/10/2026 09:00", local(2026, 10, 5, 9)},
        {"05.10.2026 09:00:30", local(2026, 10, 5, 9, 0, 30)},
        {"10/05/2026 09:00 AM", local(2026, 10, 5, 9)},
        {"10/05/2026 09:30:00 PM", local(2026, 10, 5, 21, 30)},
        {"10/05/2026 09:00", local(2026, 5, 10, 9)},
        {"2026-10-05T09:00:00Z", double(QDateTime(QDate(2026, 10, 5), QTime(9, 0), Qt::UTC).toSecsSinceEpoch())},
        {"2026-10-05T09:00:00.250+02:00",
         double(QDateTime(QDate(2026, 10, 5), QTime(7, 0), Qt::UTC).toSecsSinceEpoch()) + 0.25},
        {"  2026-10-05 09:00\t", local(2026, 10, 5, 9)},
        {"26-10-05 09:00", std::nullopt},
        {"02026-10-05 09:00", std::nullopt},
        {"2026-13-05 09:00", std::nullopt},
        {"2026-10-05 09:00 extra", std::nullopt},
        {"pas une date", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : dateTimes)
        EXPECT_EQ(ImportParse::dateTime(QString::fromUtf8(c.text)), c.moment) << c.text;

    const std::vector<Case> dates = {
        {"2026-10-08", local(2026, 10, 8)},
        {"2026/10/08", local(2026, 10, 8)},
        {"08/10/2026", local(2026, 10, 8)},
        {"08.10.2026", local(2026, 10, 8)},
        {"08/10/26", local(2026, 10, 8)},  // two digits: the window around today, not year 26
        {"08/10/026", std::nullopt},
        {"2026-10-08 17:45", local(2026, 10, 8)},
        {"31/02/2026", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : dates)
        EXPECT_EQ(ImportParse::date(QString::fromUtf8(c.text)), c.moment) << c.text;

    struct TimeCase {
        const char* text;
        std::optional<double> seconds;
    };
    for (const TimeCase& c : std::vector<TimeCase>{{"09:00:30", 32430},
                                                  {"09:00", 32400},
                                                  {"9:05", 32700},
                                                  {"09:30 PM", 77400},
                                                  {"9:30 PM", 77400},
                                                  {"12:15 AM", 900},
                                                  {"25:00", std::nullopt},
                                                  {"", std::nullopt},
                                                  {"midi", std::nullopt}})
        EXPECT_EQ(ImportParse::time(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

// Every day of a year in each common shape, clock changes included, reads as
// the same local moment, however the reader gets there.
TEST(ImportParse, everyDayOfAYearInEachShape) {
    for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1)) {
        for (const QTime& t : {QTime(0, 0), QTime(9, 30, 15), QTime(23, 59)}) {
            const double expected = double(QDateTime(d, t).toSecsSinceEpoch());
            const QString withSeconds = t.toString(QStringLiteral("HH:mm:ss"));
            for (const QString& text : {d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + withSeconds,
                                        d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + withSeconds,
                                        d.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + withSeconds,
                                        d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + withSeconds,
                                        d.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + withSeconds})
                ASSERT_EQ(ImportParse::dateTime(text, DateOrder::dayFirst), expected) << text.toStdString();
            ASSERT_EQ(ImportParse::dateTime(d.toString(QStringLiteral("MM/dd/yyyy ")) + withSeconds, DateOrder::monthFirst),
                      expected);
        }
        ASSERT_EQ(ImportParse::date(d.toString(QStringLiteral("yyyy-MM-dd"))), double(QDateTime(d, QTime(0, 0)).toSecsSinceEpoch()));
        ASSERT_EQ(ImportParse::atTimeOfDay(*ImportParse::date(d.toString(QStringLiteral("dd/MM/yyyy"))), 13 * 3600 + 5),
                  double(QDateTime(d, QTime(13, 0, 5)).toSecsSinceEpoch()));
    }
    for (const char* text : {"2026-02-29 09:00", "2026-02-30", "31/04/2026 10:00", "2026-10-05 24:00", "2026-10-05 09:60",
                             "2026-00-05 09:00", "00/10/2026 09:00", "2026-10-05 09:00:60"})
        EXPECT_EQ(ImportParse::dateTime(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(ImportParse, dayAndMonthOrder) {
    using S = ImportParse::DateSign;
    const std::vector<std::pair<const char*, S>> signs = {
        {"13/03/2026", S::dayFirst},   {"03/13/2026", S::monthFirst}, {"03/04/2026", S::ambiguous},
        {"04/04/2026", S::either},     {"3/4/26", S::ambiguous},      {"13/03/26 09:00", S::dayFirst},
        {"12/25/2026 9:00 AM", S::monthFirst}, {"2026/03/04", S::none}, {"13/13/2026", S::none},
        {"00/03/2026", S::none},       {"03.04.2026", S::none},       {"03/04/026", S::none},
        {"03/04/2026x", S::none},      {"", S::none},
    };
    for (const auto& [text, sign] : signs)
        EXPECT_EQ(ImportParse::dateSign(QString::fromUtf8(text)), sign) << text;

    EXPECT_EQ(ImportParse::date(QStringLiteral("03/04/2026"), DateOrder::dayFirst), local(2026, 4, 3));
    EXPECT_EQ(ImportParse::date(QStringLiteral("03/04/2026"), DateOrder::monthFirst), local(2026, 3, 4));
    EXPECT_EQ(ImportParse::date(QStringLiteral("03/13/26"), DateOrder::monthFirst), local(2026, 3, 13));
    EXPECT_EQ(ImportParse::date(QStringLiteral("03/13/2026"), DateOrder::dayFirst), std::nullopt);
    EXPECT_EQ(ImportParse::date(QStringLiteral("2026-03-04"), DateOrder::monthFirst), local(2026, 3, 4));
    EXPECT_EQ(ImportParse::date(QStringLiteral("03.04.2026"), DateOrder::monthFirst), local(2026, 4, 3));
    // With an order, the 12-hour marker no longer decides: it only gives the hour.
    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("10/05/2026 09:00 PM"), DateOrder::dayFirst),
              local(2026, 5, 10, 21));
    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("10/05/2026 21:00"), DateOrder::monthFirst),
              local(2026, 10, 5, 21));
    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("12/25/2026 9:00 AM"), DateOrder::monthFirst),
              local(2026, 12, 25, 9));
}

TEST(ImportParse, pathsAndBillable) {
    using P = ImportParse::Path;
    EXPECT_EQ(ImportParse::splitPath(QStringLiteral("Studio Brume ▸ Maquettes appli")),
              (P{QStringLiteral("Studio Brume"), QStringLiteral("Maquettes appli")}));
    EXPECT_EQ(ImportParse::splitPath(QStringLiteral("A ▸ B ▸ C")), (P{QStringLiteral("A"), QStringLiteral("B › C")}));
    EXPECT_EQ(ImportParse::splitPath(QStringLiteral("A > B")), (P{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ImportParse::splitPath(QStringLiteral("A/B")), (P{std::nullopt, QStringLiteral("A/B")}));
    EXPECT_EQ(ImportParse::splitPath(QStringLiteral("A ▸ ")), (P{std::nullopt, QStringLiteral("A ▸")}));
    EXPECT_EQ(ImportParse::splitPath(QStringLiteral("  ")), std::nullopt);

    for (const char* t : {"Billed", "yes", "Oui", "1", "unbilled", "À facturer", "payé"})
        EXPECT_EQ(ImportParse::billable(QString::fromUtf8(t)), true) << t;
    for (const char* t : {"Non facturable", "No", "false", "0", "not_billable"})
        EXPECT_EQ(ImportParse::billable(QString::fromUtf8(t)), false) << t;
    for (const char* t : {"", "maybe"})
        EXPECT_EQ(ImportParse::billable(QString::fromUtf8(t)), std::nullopt) << t;
}

TEST(ImportParse, clockChangesInParis) {
    // The formatters keep the zone of their first use: CTest runs this once more under TZ=Europe/Paris.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.hasTransitions() || zone.id() != "Europe/Paris")
        GTEST_SKIP() << "runs under TZ=Europe/Paris";
    // 25 October 2026, 02:30 happens twice: the first instant (summer time).
    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("2026-10-25 02:30")),
              double(QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toSecsSinceEpoch()));
    // 29 March 2026, 02:30 does not exist.
    EXPECT_EQ(ImportParse::dateTime(QStringLiteral("2026-03-29 02:30")), std::nullopt);
}

// ---- rows ---------------------------------------------------------------------

ImportPreview previewOf(const QString& text) {
    auto p = ImportReader::preview(text);
    EXPECT_TRUE(p);
    return p.value_or(ImportPreview{});
}

TEST(ImportReader, rowsBecomeEntries) {
    struct Case {
        const char* name;
        QString text;
        std::vector<std::pair<double, double>> spans;
        QStringList warnings;
        std::optional<DateOrder> order = std::nullopt;  // the user's answer for dates that do not tell
    };
    const std::vector<Case> cases = {
        {"date and time columns",
         QStringLiteral("Start date,Start time,End date,End time\n2026-10-05,09:00:00,2026-10-05,10:30:00"),
         {{local(2026, 10, 5, 9), local(2026, 10, 5, 10, 30)}},
         {}},
        {"date-time columns", QStringLiteral("Start,End\n2026-10-06 09:00,2026-10-06 11:15"),
         {{local(2026, 10, 6, 9), local(2026, 10, 6, 11, 15)}}, {}},
        {"duration without end", QStringLiteral("Start,End,Duration\n2026-10-06 13:00,,1:00:00"),
         {{local(2026, 10, 6, 13), local(2026, 10, 6, 14)}}, {}},
        {"start time holding the whole start",
         QStringLiteral("Start Time,Duration\n2026-10-07T08:30:00,1h 15m"),
         {{local(2026, 10, 7, 8, 30), local(2026, 10, 7, 9, 45)}}, {}},
        {"date with start and end times",
         QStringLiteral("Date;Heure de début;Heure de fin;Durée\n08/10/2026;09:00;10:30;\n08/10/2026;14:00;;1,5\n"
                        "08/10/2026;23:30;00:30;"),
         {{local(2026, 10, 8, 9), local(2026, 10, 8, 10, 30)},
          {local(2026, 10, 8, 14), local(2026, 10, 8, 15, 30)},
          {local(2026, 10, 8, 23, 30), local(2026, 10, 9, 0, 30)}},
         {},
         DateOrder::dayFirst},
        {"an earlier end time with a duration ends after the duration",
         QStringLiteral("Date;Heure de début;Heure de fin;Durée\n08/10/2026;14:00;13:00;0:30"),
         {{local(2026, 10, 8, 14), local(2026, 10, 8, 14, 30)}}, {}, DateOrder::dayFirst},
        {"end equal to start", QStringLiteral("Start,End\n2026-10-06 09:00,2026-10-06 09:00"), {},
         {QStringLiteral("Ligne 2 ignorée : durée nulle")}},
        {"unreadable start in the third row",
         QStringLiteral("Start,End\n2026-10-06 09:00,2026-10-06 10:00\n2026-10-06 11:00,2026-10-06 12:00\n"
                        "pas une date,2026-10-06 15:00"),
         {{local(2026, 10, 6, 9), local(2026, 10, 6, 10)}, {local(2026, 10, 6, 11), local(2026, 10, 6, 12)}},
         {QStringLiteral("Ligne 4 ignorée : début illisible (« pas une date »)")}},
        {"exactly 24 hours, then one second more",
         QStringLiteral("Start,End\n2026-10-06 09:00:00,2026-10-07 09:00:00\n2026-10-06 09:00:00,2026-10-07 09:00:01"),
         {{local(2026, 10, 6, 9), local(2026, 10, 7, 9)}}, {QStringLiteral("Ligne 3 ignorée : plus de 24 heures")}},
        {"zero duration does not extend", QStringLiteral("Start,Duration\n2026-10-06 09:00,0:00\n2026-10-06 09:00,0h"),
         {},
         {QStringLiteral("Ligne 2 ignorée : durée nulle"),
          QStringLiteral("Ligne 3 ignorée : durée nulle")}},
        {"neither end nor duration", QStringLiteral("Start,End,Duration\n2026-10-06 09:00,,"), {},
         {QStringLiteral("Ligne 2 ignorée : fin ou durée manquante")}},
        {"header only", QStringLiteral("Start,End\n"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportPreview p = previewOf(c.text);
        if (c.order) {
            p.mapping.dateOrder = c.order;
            ImportReader::interpret(p);
        }
        std::vector<std::pair<double, double>> spans;
        for (const ImportEntry& e : p.entries)
            spans.emplace_back(e.start, e.end);
        EXPECT_EQ(spans, c.spans);
        EXPECT_EQ(p.warnings, c.warnings);
    }
}

// The order of a file's dates comes from the whole column, or is asked for.
TEST(ImportReader, dateColumnsFindTheirOrderOrAsk) {
    struct Case {
        const char* name;
        QStringList dates;
        DateColumns found;
        std::optional<double> firstStart;  // none: nothing is read before the user answers
    };
    const std::vector<Case> cases = {
        {"day first", {"05/04/2026", "13/04/2026"}, DateColumns::dayFirst, local(2026, 4, 5, 9)},
        {"month first", {"04/05/2026", "04/13/2026"}, DateColumns::monthFirst, local(2026, 4, 5, 9)},
        {"ambiguous", {"05/04/2026", "04/05/2026"}, DateColumns::undecided, std::nullopt},
        {"both orders show", {"13/04/2026", "04/13/2026"}, DateColumns::undecided, std::nullopt},
        {"ISO", {"2026-04-05", "2026-04-13"}, DateColumns::none, local(2026, 4, 5, 9)},
        {"day and month alike", {"04/04/2026", "12/12/2026"}, DateColumns::none, local(2026, 4, 4, 9)},
        {"dots, always day first", {"05.04.2026", "06.04.2026"}, DateColumns::none, local(2026, 4, 5, 9)},
        {"two-digit years, day first", {"05/04/26", "13/04/26"}, DateColumns::dayFirst, local(2026, 4, 5, 9)},
        {"two-digit years, month first", {"04/05/26", "04/13/26"}, DateColumns::monthFirst, local(2026, 4, 5, 9)},
        {"two-digit years, ambiguous", {"05/04/26", "06/04/26"}, DateColumns::undecided, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = QStringLiteral("Date,Heure de début,Durée\n");
        for (const QString& d : c.dates)
            text += d + QStringLiteral(",09:00,1:00\n");
        const ImportPreview p = previewOf(text);
        EXPECT_EQ(p.dates, c.found);
        EXPECT_EQ(p.asksDateOrder(), c.found == DateColumns::undecided);
        EXPECT_EQ(p.entries.empty() ? std::nullopt : std::optional<double>(p.entries[0].start), c.firstStart);
        EXPECT_EQ(p.entries.size() + std::size_t(p.warnings.size()), std::size_t(c.dates.size()));
    }

    // A date and time column with the 12-hour marker follows its column too.
    const ImportPreview us = previewOf(QStringLiteral("Start,Duration\n04/05/2026 09:00 PM,1:00\n04/13/2026 09:00 AM,1:00"));
    EXPECT_EQ(us.dates, DateColumns::monthFirst);
    ASSERT_EQ(us.entries.size(), 2u);
    EXPECT_EQ(us.entries[0].start, local(2026, 4, 5, 21));

    // The user's answer holds until changed, whatever the columns then say.
    ImportPreview p = previewOf(QStringLiteral("Date,Heure de début,Durée\n05/04/2026,09:00,1:00"));
    p.mapping.dateOrder = DateOrder::monthFirst;
    ImportReader::interpret(p);
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.entries[0].start, local(2026, 5, 4, 9));
}

// Warnings name the line of the file, where a quoted line break or a blank line
// puts a row further down than its position.
TEST(ImportReader, warningsNameTheFileLine) {
    const auto table = CSVReader::read(QStringLiteral("a,b\n\n\"x\ny\",1\nz,\"open\nlast,2\n"));
    EXPECT_EQ(table.records, (Rows{{"a", "b"}, {"x\ny", "1"}, {"last", "2"}}));
    EXPECT_EQ(table.lines, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(table.unclosedQuotes, std::vector<int>{5});
    // Reading starts again after the line of the open quote.
    EXPECT_EQ(CSVReader::read(QStringLiteral("a,b\nc,\"d\ne,f\r\ng,h")).records,
              (Rows{{"a", "b"}, {"e", "f"}, {"g", "h"}}));

    const ImportPreview p = previewOf(
        QStringLiteral("Start,End,Notes\n\n2026-10-06 09:00,2026-10-06 10:00,\"deux\nlignes\"\nx,y,z\n"));
    EXPECT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.warnings, QStringList{QStringLiteral("Ligne 5 ignorée : début illisible (« x »)")});
}

TEST(ImportReader, namesNotesAndFlags) {
    const ImportPreview p = previewOf(QStringLiteral(
        "Start,End,Client,Project,Title,Notes,Billable\n"
        "2026-10-06 09:00,2026-10-06 10:00,,Studio Brume ▸ Maquettes appli,Écrans v2,Revue client,Billed\n"
        "2026-10-06 10:00,2026-10-06 11:00,Karvel,Studio Brume ▸ Maquettes appli,,Revue client,Non facturable\n"
        "2026-10-06 11:00,2026-10-06 12:00,,a/b,,,peut-être\n"
        "2026-10-06 12:00,2026-10-06 13:00"));
    ASSERT_EQ(p.entries.size(), 4u);
    EXPECT_EQ(p.entries[0].client, QStringLiteral("Studio Brume"));
    EXPECT_EQ(p.entries[0].project, QStringLiteral("Maquettes appli"));
    EXPECT_EQ(p.entries[0].note, QStringLiteral("Écrans v2 — Revue client"));
    EXPECT_EQ(p.entries[0].billable, true);
    EXPECT_EQ(p.entries[1].client, QStringLiteral("Karvel"));
    EXPECT_EQ(p.entries[1].project, QStringLiteral("Maquettes appli"));
    EXPECT_EQ(p.entries[1].note, QStringLiteral("Revue client"));
    EXPECT_EQ(p.entries[1].billable, false);
    EXPECT_EQ(p.entries[2].client, std::nullopt);
    EXPECT_EQ(p.entries[2].project, QStringLiteral("a/b"));
    EXPECT_EQ(p.entries[2].billable, std::nullopt);
    EXPECT_EQ(p.entries[3].project, std::nullopt);  // a short row reads as empty cells
    EXPECT_EQ(p.entries[3].note, std::nullopt);
}

TEST(ImportReader, notAPreviewAndReinterpretation) {
    EXPECT_FALSE(ImportReader::preview(QString()));
    EXPECT_FALSE(ImportReader::preview(QStringLiteral("seul\n1")));
    ImportPreview p = previewOf(QStringLiteral("A,B\n2026-10-06 09:00,2026-10-06 10:00\nx,y"));
    EXPECT_TRUE(p.entries.empty());
    EXPECT_EQ(p.warnings.size(), 2);
    p.mapping.startDate = 0;
    p.mapping.endDate = 1;
    ImportReader::interpret(p);
    EXPECT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.warnings, QStringList{QStringLiteral("Ligne 3 ignorée : début illisible (« x »)")});
    p.mapping.startDate.reset();
    ImportReader::interpret(p);
    EXPECT_TRUE(p.entries.empty());
    EXPECT_EQ(p.warnings.size(), 2);
}

}

// A reading nobody waits for any more ends early and gives nothing.
TEST(ImportReader, aStoppedReadingGivesNothing) {
    const QString text = QStringLiteral("Start,End\n2026-10-14 09:00,2026-10-14 10:00\n2026-10-14 11:00,2026-10-14 12:00\n");
    std::atomic<bool> stop{false};
    const auto read = ImportReader::preview(text, &stop);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries.size(), 2u);
    stop = true;
    EXPECT_FALSE(ImportReader::preview(text, &stop));
    ImportPreview again = *read;
    ImportReader::interpret(again, &stop);
    EXPECT_TRUE(again.entries.empty());
}
