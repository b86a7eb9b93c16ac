// Files that other trackers really write and that were once read wrong without
// a word: each fixture in fixtures/ holds one such shape.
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

// Without an end date a row may run past midnight, and only where its duration,
// when there is one, says the same.
TEST(ImportFixtures, pastMidnightOnlyWithoutEndDateAndWhenTheDurationAgrees) {
    const ImportPreview p = fixture("end-over-midnight.csv");
    EXPECT_EQ(spans(p), (Spans{{local(2026, 10, 13, 23, 30), local(2026, 10, 14, 0, 30)},
                               {local(2026, 10, 14, 23), local(2026, 10, 15, 1)}}));
    EXPECT_EQ(p.warnings, (QStringList{QStringLiteral("Ligne 4 ignorée : fin avant le début"),
                                       QStringLiteral("Ligne 5 ignorée : fin avant le début")}));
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

}
