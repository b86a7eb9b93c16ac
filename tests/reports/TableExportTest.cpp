#include "Fixtures.h"

#include "reports/CSVExport.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTable.h"
#include "reports/TableExport.h"
#include "reports/ZipWriter.h"
#include "storage/BillingStore.h"
#include "storage/L10n.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <map>

using namespace ReportFixtures;

namespace {

// The expected bytes of a writer. With ORVALIE_UPDATE_GOLDEN set, the actual
// bytes are written instead, to be read over before they are committed.
QByteArray golden(const char* name, const QByteArray& actual) {
    QFile f(QStringLiteral(ORVALIE_REPORTS_GOLDEN "/") + QString::fromLatin1(name));
    if (qEnvironmentVariableIsSet("ORVALIE_UPDATE_GOLDEN") && f.open(QIODevice::WriteOnly))
        f.write(actual);
    f.close();
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small table with awkward texts, the same for every writer.
ReportTable sample(bool withTotals = true) {
    ReportTable t;
    t.title = QStringLiteral("Relevé d'activité");
    t.subtitle = QStringLiteral("A&B — du 5 octobre au 11 octobre 2026");
    t.headers = {QStringLiteral("Date"), QStringLiteral("Projet"), QStringLiteral("Durée"), QStringLiteral("Jours"),
                 QStringLiteral("Montant HT"), QStringLiteral("Note")};
    t.rows = {{TableCell::makeDate(at(2026, 10, 5, 9)), TableCell::makeText(QStringLiteral("Refonte; site")),
               TableCell::makeDuration(10800), TableCell::makeNumber(0.5), TableCell::makeMoney(27500),
               TableCell::makeText(QStringLiteral("dit \"oui\" <b>/tmp/x</b> l'été"))},
              {TableCell::makeDate(at(2026, 10, 6, 9)), TableCell::makeText(QStringLiteral("=1+1")),
               TableCell::makeDuration(9000), TableCell::makeEmpty(), TableCell::makeMoney(123456),
               TableCell::makeText(QStringLiteral("a\r\nb"))}};
    if (withTotals)
        t.totals = std::vector<TableCell>{TableCell::makeText(QStringLiteral("Total")), {}, TableCell::makeDuration(19800),
                                          TableCell::makeNumber(0.5), TableCell::makeMoney(150956)};
    return t;
}

// The entries of a stored archive, read from its local headers.
std::map<QString, QByteArray> entries(const QByteArray& zip) {
    std::map<QString, QByteArray> out;
    qsizetype at = 0;
    const auto* b = reinterpret_cast<const uchar*>(zip.constData());
    while (at + 30 <= zip.size() && qFromLittleEndian<quint32>(b + at) == 0x04034B50) {
        const quint32 size = qFromLittleEndian<quint32>(b + at + 18);
        const quint16 nameLength = qFromLittleEndian<quint16>(b + at + 26);
        const QString name = QString::fromUtf8(zip.mid(at + 30, nameLength));
        out[name] = zip.mid(at + 30 + nameLength, size);
        at += 30 + nameLength + size;
    }
    return out;
}

QString sheetOf(const QByteArray& workbook) { return QString::fromUtf8(entries(workbook)[QStringLiteral("xl/worksheets/sheet1.xml")]); }

}

TEST(TableExport, CsvRecordsAndQuoting) {
    LanguageScope scope;
    const QByteArray csv = TableExport::csv(sample(), DurationStyle::decimal).toUtf8();
    EXPECT_EQ(csv, golden("sample-fr.csv", csv));
    L10n::setLanguage(QStringLiteral("en"));
    const QByteArray english = TableExport::csv(sample(), DurationStyle::clock).toUtf8();
    EXPECT_EQ(english, golden("sample-en-us.csv", english));

    L10n::setLanguage(QStringLiteral("fr"));
    ReportTable headersOnly;
    headersOnly.headers = {QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_EQ(TableExport::csv(headersOnly, DurationStyle::decimal), QStringLiteral("\uFEFFA;B\r\n"));
    headersOnly.totals = std::vector<TableCell>{};
    EXPECT_EQ(TableExport::csv(headersOnly, DurationStyle::decimal), QStringLiteral("\uFEFFA;B\r\n\r\n"));
}

TEST(TableExport, HtmlPage) {
    LanguageScope scope;
    const QString page = TableExport::html(sample(), DurationStyle::clock);
    EXPECT_EQ(page.toUtf8(), golden("sample-fr.html", page.toUtf8()));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!doctype html>\n")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body></html>")));
    EXPECT_EQ(page.count(QStringLiteral("A&amp;B")), 2);
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"n\">3:00</td>")));
    // A note's line break shows as one, and its row stays one line of the page.
    EXPECT_TRUE(page.contains(QStringLiteral("<td>a<br>b</td></tr>\n")));

    ReportTable bare = sample(false);
    bare.rows.clear();
    bare.title = QStringLiteral("&amp;");
    L10n::setLanguage(QStringLiteral("en"));
    const QString empty = TableExport::html(bare, DurationStyle::decimal);
    EXPECT_TRUE(empty.contains(QStringLiteral("<html lang=\"en\">")));
    EXPECT_TRUE(empty.contains(QStringLiteral("</tr></thead><tbody>\n\n</tbody></table>")));
    EXPECT_FALSE(empty.contains(QStringLiteral("<tfoot>")));
    EXPECT_TRUE(empty.contains(QStringLiteral("<h1>&amp;amp;</h1>")));
}

TEST(TableExport, JsonDocument) {
    LanguageScope scope;
    const Client ab = client(1, QStringLiteral("A&B"));
    const Report r = Report::build({item(1, at(2026, 10, 5, 9), 10800, project(1, QStringLiteral("P"), 1))},
                                   day(2026, 10, 1), day(2026, 11, 1), ab, {ab});
    const QByteArray json = TableExport::json(sample(), r);
    EXPECT_EQ(json, golden("sample.json", json));

    ReportTable odd = sample(false);
    odd.headers = {QStringLiteral("Sem. 14"), QStringLiteral("Sem. 14"), QStringLiteral("Sem. 14 (2)"), QStringLiteral("Sem. 14")};
    odd.rows = {{TableCell::makeNumber(std::numeric_limits<double>::quiet_NaN()), TableCell::makeDuration(5400),
                 TableCell::makeDuration(1)},
                {}};
    const QString text = QString::fromUtf8(TableExport::json(odd, Report::build({}, day(2026, 10, 1), day(2026, 11, 1), std::nullopt, {})));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Sem. 14\" : null")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Sem. 14 (2)\" : 1.5")));  // the second "Sem. 14"
    EXPECT_TRUE(text.contains(QStringLiteral("\"Sem. 14 (2) (2)\" : 0")));  // a header already so named
    EXPECT_FALSE(text.contains(QStringLiteral("\"Sem. 14 (3)\"")));  // the row has three cells only
    EXPECT_FALSE(text.contains(QStringLiteral("totaux")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"client\" : \"Tous les clients\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_EQ(TableExport::distinctHeaders({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")}),
              (QStringList{QStringLiteral("a"), QStringLiteral("a (2)"), QStringLiteral("a (3)")}));
}

TEST(ZipWriter, ArchiveLayout) {
    EXPECT_EQ(ZipWriter::crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(ZipWriter::crc32(QByteArray()), 0u);
    const QByteArray empty = ZipWriter::stored({});
    EXPECT_EQ(empty, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));

    const QByteArray zip = ZipWriter::stored({{QStringLiteral("a.txt"), QByteArray("hello")},
                                              {QStringLiteral("é/ü.xml"), QByteArray()},
                                              {QStringLiteral("c"), QByteArray("x")}});
    const auto* b = reinterpret_cast<const uchar*>(zip.constData());
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 6), 0x0800);   // UTF-8 names
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 10), 0);       // 00:00
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 12), 0x0021);  // 1 January 1980
    const qsizetype second = 30 + 5 + 5;
    EXPECT_EQ(qFromLittleEndian<quint32>(b + second), 0x04034B50u);
    EXPECT_EQ(qFromLittleEndian<quint16>(b + second + 26), 9);  // bytes, not characters
    EXPECT_EQ(qFromLittleEndian<quint32>(b + second + 14), 0u);  // CRC of nothing
    const qsizetype third = second + 30 + 9;
    EXPECT_EQ(qFromLittleEndian<quint32>(b + third), 0x04034B50u);
    // The end record: three entries, the directory right after the data.
    const uchar* end = b + zip.size() - 22;
    EXPECT_EQ(qFromLittleEndian<quint32>(end), 0x06054B50u);
    EXPECT_EQ(qFromLittleEndian<quint16>(end + 10), 3);
    const quint32 dirOffset = qFromLittleEndian<quint32>(end + 16);
    EXPECT_EQ(dirOffset, quint32(third + 30 + 1 + 1));
    EXPECT_EQ(qFromLittleEndian<quint32>(end + 12), quint32(zip.size() - 22 - dirOffset));
    // The third central header points at the third local one.
    const uchar* dir = b + dirOffset;
    const uchar* dir3 = dir + (46 + 5) + (46 + 9);
    EXPECT_EQ(qFromLittleEndian<quint32>(dir3 + 42), quint32(third));

    // Names past 65535 bytes or more than 65535 entries cannot be written: no bytes, a failed export.
    EXPECT_TRUE(ZipWriter::stored({{QString(70000, QLatin1Char('n')), QByteArray("x")}}).isEmpty());
    EXPECT_TRUE(ZipWriter::stored(std::vector<ZipWriter::Entry>(65536, {QStringLiteral("e"), QByteArray()})).isEmpty());
    EXPECT_EQ(ZipWriter::stored(std::vector<ZipWriter::Entry>(65535, {QStringLiteral("e"), QByteArray()})).size(),
              65535 * (30 + 1 + 46 + 1) + 22);
}

TEST(TableExport, WorkbookCells) {
    LanguageScope scope;
    ReportTable t = sample();
    t.headers << QStringLiteral("Un en-tête assez long");
    t.rows[0].push_back(TableCell::makeNumber(std::numeric_limits<double>::infinity()));
    t.rows[1][1] = TableCell::makeText(QStringLiteral("tab\there\r\nend\x01 \uFFFF") + QChar(0xD800) + QStringLiteral("z"));
    const QByteArray clock = TableExport::xlsx(t, DurationStyle::clock);
    const QString sheet = sheetOf(clock);
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A2\" s=\"1\"><v>46300</v></c>")));  // 5 October 2026
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C3\" s=\"2\"><v>0.10416666666666667</v></c>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"E2\" s=\"4\"><v>275.0</v></c>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"E3\" s=\"4\"><v>1234.56</v></c><c r=\"F3\"")));  // D3 empty: no cell
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"D3\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"G2\"")));  // not finite: no cell
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t xml:space=\"preserve\">tab\there\nend z</t>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A1\" t=\"inlineStr\" s=\"5\">")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A4\" t=\"inlineStr\" s=\"5\"><is><t xml:space=\"preserve\">Total")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"24\" customWidth=\"1\"/>"
                                              "<col min=\"2\" max=\"2\" width=\"17\" customWidth=\"1\"/>"
                                              "<col min=\"3\" max=\"3\" width=\"14\" customWidth=\"1\"/>")))
        << sheet.mid(sheet.indexOf(QStringLiteral("<cols>")), 420).toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col min=\"7\" max=\"7\" width=\"26\" customWidth=\"1\"/>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral(">dit &quot;oui&quot; &lt;b&gt;/tmp/x&lt;/b&gt; l'été</t>")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));

    const QString decimal = sheetOf(TableExport::xlsx(t, DurationStyle::decimal));
    EXPECT_TRUE(decimal.contains(QStringLiteral("<c r=\"C3\" s=\"3\"><v>2.5</v></c>")));
    EXPECT_TRUE(decimal.contains(QStringLiteral("<c r=\"C2\" s=\"3\"><v>3.0</v></c>")));

    const auto parts = entries(clock);
    ASSERT_EQ(parts.size(), 6u);
    const QString styles = QString::fromUtf8(parts.at(QStringLiteral("xl/styles.xml")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#,##0.00\\ &quot;€&quot;\"")));
    EXPECT_TRUE(QString::fromUtf8(parts.at(QStringLiteral("xl/workbook.xml"))).contains(QStringLiteral("<sheet name=\"Relevé d'activité\"")));

    L10n::setLanguage(QStringLiteral("en"));
    const QString us = QString::fromUtf8(entries(TableExport::xlsx(t, DurationStyle::clock))[QStringLiteral("xl/styles.xml")]);
    EXPECT_TRUE(us.contains(QStringLiteral("formatCode=\"mm/dd/yyyy\"")));
    EXPECT_TRUE(us.contains(QStringLiteral("formatCode=\"&quot;") + Format::currencySymbol() + QStringLiteral("&quot;#,##0.00\"")));
}

// In hours and minutes the workbook holds the minutes the CSV and HTML write,
// not the exact seconds a spreadsheet would show cut down to the minute below.
TEST(TableExport, WorkbookClockCellsHoldTheMinutesTheOtherFilesWrite) {
    LanguageScope scope;
    struct Case {
        double seconds;
        const char* shown;
    };
    const Case cases[] = {
        {2330, "0:39"},    // 38 min 50 s
        {2310, "0:39"},    // a half minute: up
        {2309, "0:38"},
        {64110, "17:49"},  // 17 h 48 min 30 s
        {29, "0:00"},
    };
    ReportTable t;
    t.title = QStringLiteral("Feuille de temps");
    t.headers = {QStringLiteral("Projet"), QStringLiteral("Durée")};
    for (const Case& c : cases)
        t.rows.push_back({TableCell::makeText(QStringLiteral("Site")), TableCell::makeDuration(c.seconds)});
    const QString sheet = sheetOf(TableExport::xlsx(t, DurationStyle::clock));
    const QString page = TableExport::html(t, DurationStyle::clock);
    const QString csv = TableExport::csv(t, DurationStyle::clock);
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const QString shown = QString::fromLatin1(c.shown);
        const qsizetype colon = shown.indexOf(QLatin1Char(':'));
        const double minutes = shown.left(colon).toDouble() * 60 + shown.mid(colon + 1).toDouble();
        EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B%1\" s=\"2\"><v>%2</v></c>")
                                       .arg(row++)
                                       .arg(ReportFormat::cellNumber(minutes / 1440))))
            << sheet.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"n\">") + shown + QStringLiteral("</td>")));
        EXPECT_TRUE(csv.contains(QStringLiteral(";") + shown + QStringLiteral("\r\n")));
    }
}

// Workbook columns are as wide as their longest text, within a bound: a long
// client or project name is read whole without widening the column by hand.
TEST(TableExport, WorkbookColumnsFitTheirLongestText) {
    LanguageScope scope;
    ReportTable t;
    t.title = QStringLiteral("Relevé d'activité");
    t.headers = {QStringLiteral("Date"), QStringLiteral("Client"), QStringLiteral("Projet"), QStringLiteral("Notes"),
                 QStringLiteral("Durée")};
    const QString client = QStringLiteral("Coopérative des Artisans Ébénistes du Haut-Vallon & Associés");
    t.rows = {{TableCell::makeDate(at(2026, 10, 5, 9)), TableCell::makeText(client), TableCell::makeText(QStringLiteral("Site")),
               TableCell::makeText(QString(200, QLatin1Char('n')) + QStringLiteral("\ncourt")), TableCell::makeDuration(9000)}};
    struct Case {
        int column;
        int width;
    };
    for (const Case& c : {Case{0, 24}, Case{1, 68}, Case{2, 14}, Case{3, TableExport::kWidestColumn}, Case{4, 14}})
        EXPECT_EQ(TableExport::columnWidth(t, c.column, DurationStyle::decimal), c.width) << c.column;
    // A long line broken in two counts by its longest line.
    t.rows[0][3] = TableCell::makeText(QString(30, QLatin1Char('n')) + QStringLiteral("\r\n") + QString(40, QLatin1Char('n')));
    EXPECT_EQ(TableExport::columnWidth(t, 3, DurationStyle::decimal), 46);
    EXPECT_TRUE(sheetOf(TableExport::xlsx(t, DurationStyle::decimal))
                    .contains(QStringLiteral("<col min=\"2\" max=\"2\" width=\"68\" customWidth=\"1\"/>")));
}

TEST(TableExport, WorkbookNamesAndLetters) {
    LanguageScope scope;
    const std::pair<int, const char*> letters[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [index, text] : letters)
        EXPECT_EQ(TableExport::columnLetters(index), QString::fromLatin1(text));
    EXPECT_EQ(TableExport::serialDay(at(2026, 10, 31, 23, 59)), 46326);
    EXPECT_EQ(TableExport::serialDay(day(1899, 12, 30)), 0);
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("Détail par appli, site et document"), QStringLiteral("Détail par appli, site et docum")},
        {QStringLiteral("A/B & C"), QStringLiteral("A-B &amp; C")},
    };
    for (const auto& [title, name] : names) {
        ReportTable t;
        t.title = title;
        const auto parts = entries(TableExport::xlsx(t, DurationStyle::decimal));
        EXPECT_TRUE(QString::fromUtf8(parts.at(QStringLiteral("xl/workbook.xml"))).contains(QStringLiteral("name=\"") + name + QLatin1Char('"')))
            << name.toStdString();
    }
    ReportTable wide;
    for (int i = 0; i < 28; ++i)
        wide.headers << QStringLiteral("c%1").arg(i);
    EXPECT_TRUE(sheetOf(TableExport::xlsx(wide, DurationStyle::decimal)).contains(QStringLiteral("<c r=\"AB1\"")));
}

// Every file keeps the separators as they stand, with plain spaces: a script or
// a formula splitting on " ; " or " — " must find them. No-break spaces are
// interface typography and never reach a file.
TEST(TableExport, SeparatorsAsTheyStandInEveryFormat) {
    LanguageScope scope;
    const Client karvel = client(1, QStringLiteral("Atelier Karvel"));
    const Project site = project(1, QStringLiteral("Refonte"), 1);
    const double t = at(2026, 10, 5, 9);
    const Report r = Report::build({item(1, t, 3600, site, QStringLiteral("relecture")),
                                    item(2, t + 3600, 3600, site, QStringLiteral("envoi"))},
                                   day(2026, 10, 5), day(2026, 10, 6), karvel, {karvel});
    BillingStore billing{nullptr};
    billing.mark({1}, BillingStatus::billed, QStringLiteral("F-1"));
    billing.mark({2}, BillingStatus::billed, QStringLiteral("F-2"));
    const BillingStatuses statuses = billing.statuses(r.items);
    const ReportTable statement = ReportTable::make(ReportTemplate::statement, r, statuses, &billing);
    const ReportTable notes = ReportTable::make(ReportTemplate::notes, r, statuses, &billing);
    const ReportTable timesheet = ReportTable::make(ReportTemplate::timesheet, r, statuses, &billing);

    struct File {
        const char* name;
        QString text;
        QStringList separators;
    };
    const QString sheet = sheetOf(TableExport::xlsx(statement, DurationStyle::decimal));
    const File files[] = {
        {"statement CSV", CSVExport::summary(r), {QStringLiteral("\"relecture ; envoi\"")}},
        {"statement table CSV", TableExport::csv(statement, DurationStyle::decimal),
         {QStringLiteral("\"relecture ; envoi\""), QStringLiteral(";F-1, F-2;")}},
        {"notes CSV", TableExport::csv(notes, DurationStyle::decimal), {QStringLiteral("\"relecture ; envoi\"")}},
        {"timesheet CSV", TableExport::csv(timesheet, DurationStyle::decimal), {QStringLiteral("Atelier Karvel › Refonte")}},
        {"HTML", TableExport::html(statement, DurationStyle::decimal),
         {QStringLiteral("<td>relecture ; envoi</td>"), QStringLiteral("<td>F-1, F-2</td>"),
          QStringLiteral("<p class=\"sub\">Atelier Karvel — le 5 octobre 2026</p>")}},
        {"JSON", QString::fromUtf8(TableExport::json(statement, r)),
         {QStringLiteral("\"Description\" : \"relecture ; envoi\""), QStringLiteral("\"Facture\" : \"F-1, F-2\"")}},
        {"workbook", sheet,
         {QStringLiteral(">relecture ; envoi</t>"), QStringLiteral(">F-1, F-2</t>")}},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        for (const QString& s : f.separators)
            EXPECT_TRUE(f.text.contains(s)) << s.toStdString();
        EXPECT_FALSE(f.text.contains(QChar(0x202F)));
        EXPECT_FALSE(f.text.contains(QChar(0x00A0)));
    }
}

// A duration on a tie at the hundredth (0.645 h, 2322 s) or just off one in
// binary: every file of one export shows the figure the JSON holds.
TEST(TableExport, OneDurationOneFigureInEveryFile) {
    LanguageScope scope;
    const Project site = project(1, QStringLiteral("Refonte"), std::nullopt, Project::Rounding::none, 0);
    struct Case {
        double seconds;
        const char* french;
        const char* json;
    };
    const Case cases[] = {{2322, "0,65", "0.65"}, {450, "0,13", "0.13"}, {3618, "1,00", "1"}, {9000, "2,50", "2.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Report r = Report::build({item(1, at(2026, 10, 5, 9), c.seconds, site)}, day(2026, 10, 5),
                                       day(2026, 10, 6), std::nullopt, {});
        const ReportTable statement = ReportTable::make(ReportTemplate::statement, r, {}, nullptr);
        const QString figure = QString::fromLatin1(c.french);
        EXPECT_EQ(ReportFormat::hours(c.seconds), figure);
        EXPECT_TRUE(CSVExport::summary(r).contains(QStringLiteral(";") + figure + QStringLiteral(";")));
        EXPECT_TRUE(TableExport::csv(statement, DurationStyle::decimal).contains(QStringLiteral(";") + figure));
        EXPECT_TRUE(TableExport::html(statement, DurationStyle::decimal).contains(QStringLiteral(">") + figure + QStringLiteral("<")));
        const QString json = QString::fromUtf8(TableExport::json(statement, r));
        EXPECT_TRUE(json.contains(QStringLiteral(" : ") + QString::fromLatin1(c.json) + QStringLiteral(",")) ||
                    json.contains(QStringLiteral(" : ") + QString::fromLatin1(c.json) + QStringLiteral("\n")))
            << json.toStdString();
        const double value = QString::fromLatin1(c.json).toDouble();
        const QString sheet = sheetOf(TableExport::xlsx(statement, DurationStyle::decimal));
        EXPECT_TRUE(sheet.contains(QStringLiteral("s=\"3\"><v>") + ReportFormat::cellNumber(value) + QStringLiteral("</v>")))
            << sheet.toStdString();
    }
}
