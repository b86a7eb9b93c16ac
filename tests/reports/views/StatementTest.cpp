#include "../Fixtures.h"

#include "reports/views/PDFExport.h"
#include "reports/views/RelevePage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace ReportFixtures;

namespace {

// A report of `count` lines, one a day, with a notes line on each when asked.
Report lines(int count, bool notes = false) {
    const Client c = client(1, QStringLiteral("Atelier Karvel"));
    const Project p = project(1, QStringLiteral("Refonte"), 1, Project::Rounding::halfDay);
    std::vector<Classified> items;
    for (int i = 0; i < count; ++i)
        items.push_back(item(i + 1, Format::calendar().addDays(at(2026, 1, 5, 9), i), 3600 * 3, p,
                             notes ? std::optional<QString>(QStringLiteral("relecture")) : std::nullopt));
    return Report::build(items, day(2026, 1, 5), Format::calendar().addDays(day(2026, 1, 5), std::max(count, 1)), c, {c});
}

std::vector<std::size_t> sizes(const std::vector<PDFExport::Page>& pages) {
    std::vector<std::size_t> out;
    for (const auto& p : pages)
        out.push_back(p.size());
    return out;
}

}

TEST(Statement, PagesOfPlainAndNotedReports) {
    LanguageScope scope;
    struct Case {
        int lines;
        bool notes;
        std::vector<std::size_t> pages;
    };
    const Case cases[] = {
        {0, false, {0}},           {1, false, {1}},          {22, false, {22}},      {23, false, {22, 1}},
        {30, false, {22, 8}},      {44, false, {22, 22}},    {45, false, {22, 22, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizes(PDFExport::pages(lines(c.lines, c.notes))), c.pages) << c.lines;
    // Rows with a notes line are taller: 22 of them never fit on one page.
    const auto noted = sizes(PDFExport::pages(lines(22, true)));
    EXPECT_GE(noted.size(), 2u);
    std::size_t total = 0;
    for (std::size_t n : noted)
        total += n;
    EXPECT_EQ(total, 22u);
    // Every page's rows fit its room, the last one beside the totals.
    const Report r = lines(22, true);
    const auto pages = PDFExport::pages(r);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        double used = 0;
        for (const ReportLine& l : pages[k])
            used += RelevePage::lineHeight(l, RelevePage::rowRoom(r, true));
        EXPECT_LE(used, RelevePage::rowRoom(r, k + 1 == pages.size())) << k;
        EXPECT_FALSE(pages[k].empty());
    }
}

TEST(Statement, CutByMeasuredHeights) {
    struct Case {
        std::vector<double> heights;
        double room, lastRoom;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {{}, 100, 80, {0}},
        {{10, 10, 10}, 100, 80, {0}},
        {{30, 30, 30}, 100, 80, {0, 2}},          // all three fit, not beside the totals: shared two and one
        {{30, 30, 30, 30}, 100, 80, {0, 3}},
        {{60, 60, 60}, 100, 50, {0, 1, 2}},       // a lone last line stays, however tall
        {{10, 10, 40, 40}, 100, 60, {0, 3}},
        {std::vector<double>(25, 1), 100, 100, {0, 22}},
        {std::vector<double>(44, 1), 100, 100, {0, 22}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PDFExport::cut(c.heights, c.room, c.lastRoom), c.starts) << c.heights.size();
}

namespace {

// The number of lines on each page of a cut.
std::vector<std::size_t> counts(const std::vector<std::size_t>& starts, std::size_t lines) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < starts.size(); ++k)
        out.push_back((k + 1 < starts.size() ? starts[k + 1] : lines) - starts[k]);
    return out;
}

}

// When the last page cannot also hold the totals, its lines are shared with the
// page before it instead of leaving a single line there between full pages.
TEST(Statement, TheLastTwoPagesShareTheirLines) {
    // 18 plain lines fill a page, 16 fit beside the totals.
    const std::vector<double> plain(35, 1);
    EXPECT_EQ(counts(PDFExport::cut(plain, 18, 16), plain.size()), (std::vector<std::size_t>{18, 9, 8}));
    // Some lines wrap onto a second line: pages of 17, 15 and 16 lines, then 17 that do not fit beside the totals.
    std::vector<double> wrapped;
    const auto page = [&](int lines, int tall) {
        for (int i = 0; i < lines; ++i)
            wrapped.push_back(i < tall ? 2 : 1);
    };
    page(17, 0);
    page(15, 2);
    for (int k = 0; k < 4; ++k)
        page(16, 1);
    page(17, 0);
    ASSERT_EQ(wrapped.size(), 113u);
    EXPECT_EQ(counts(PDFExport::cut(wrapped, 17, 16), wrapped.size()),
              (std::vector<std::size_t>{17, 15, 16, 16, 16, 16, 9, 8}));
    // Tall lines at the end: the last page takes no more than fits beside the totals.
    EXPECT_EQ(counts(PDFExport::cut({1, 1, 1, 1, 1, 1, 5, 5}, 16, 10), 8), (std::vector<std::size_t>{6, 2}));
}

// Measured statements, plain and with names that wrap: every page holds its
// rows within its room and at most 22 of them, every line once and in order,
// and a last page moved away from the totals shares its lines evenly.
TEST(Statement, MeasuredPagesNeverClipAndEndEvenly) {
    LanguageScope scope;
    const Client c = client(1, QStringLiteral("Atelier Karvel"));
    const Project plain = project(1, QStringLiteral("Refonte"), 1, Project::Rounding::halfDay);
    const Project wide = project(2, QString(QStringLiteral("Inventaire numérique des collections ")).repeated(3), 1);
    // `count` noted lines, one in `every` of them with a name that wraps (none for 0).
    const auto report = [&](std::size_t count, std::size_t every) {
        std::vector<Classified> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(item(std::int64_t(i) + 1, Format::calendar().addDays(at(2026, 1, 5, 9), int(i)), 3600 * 3,
                                 every && i % every == 0 ? wide : plain, QStringLiteral("relecture")));
        return Report::build(items, day(2026, 1, 5), Format::calendar().addDays(day(2026, 1, 5), int(count)), c, {c});
    };
    const auto pagesOf = [&](const Report& r) {
        const double room = RelevePage::rowRoom(r, false), lastRoom = RelevePage::rowRoom(r, true);
        const auto height = [&](const ReportLine& l) { return RelevePage::lineHeight(l, lastRoom); };
        const auto pages = PDFExport::pages(r);
        std::vector<QString> ids, all;
        std::vector<std::size_t> sizes;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            double used = 0;
            for (const ReportLine& l : pages[k]) {
                used += height(l);
                ids.push_back(l.id());
            }
            EXPECT_LE(used, k + 1 == pages.size() ? lastRoom : room) << "page " << k + 1;
            EXPECT_LE(pages[k].size(), 22u) << "page " << k + 1;
            sizes.push_back(pages[k].size());
        }
        for (const ReportLine& l : r.lines)
            all.push_back(l.id());
        EXPECT_EQ(ids, all);
        // The last two pages, had they been one, would have fitted a page but not the totals: shared evenly.
        if (pages.size() >= 2) {
            const auto& before = pages[pages.size() - 2];
            const auto& last = pages.back();
            double together = 0;
            for (const auto* p : {&before, &last})
                for (const ReportLine& l : *p)
                    together += height(l);
            if (together > lastRoom && together <= room && before.size() + last.size() <= 22)
                EXPECT_LE(std::max(before.size(), last.size()) - std::min(before.size(), last.size()), 1u)
                    << before.size() << " then " << last.size();
        }
        return sizes;
    };
    for (std::size_t count : {35, 113})
        for (std::size_t every : {0, 3}) {
            SCOPED_TRACE(std::to_string(count) + " lines, one in " + std::to_string(every) + " wrapped");
            const Report r = report(count, every);
            if (every)
                EXPECT_GT(RelevePage::lineHeight(r.lines[0], 1e9), RelevePage::lineHeight(r.lines[1], 1e9));
            pagesOf(r);
        }
    // One line more than fits beside the totals after a full page, in plain and in wrapped rows.
    for (std::size_t every : {0, 1}) {
        SCOPED_TRACE(every ? "wrapped rows" : "plain rows");
        const Report one = report(1, every);
        const double h = RelevePage::lineHeight(one.lines[0], RelevePage::rowRoom(one, true));
        const std::size_t perPage = std::min<std::size_t>(22, std::size_t(RelevePage::rowRoom(one, false) / h));
        const std::size_t lastFit = std::size_t(RelevePage::rowRoom(one, true) / h);
        if (lastFit >= perPage)
            continue;
        const std::vector<std::size_t> expected{perPage, (lastFit + 2) / 2, (lastFit + 1) / 2};
        EXPECT_EQ(pagesOf(report(perPage + lastFit + 1, every)), expected);
    }
}

TEST(Statement, WritesPagesAndKeepsTheOldFileOnFailure) {
    LanguageScope scope;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [count, pages] : std::vector<std::pair<int, int>>{{0, 1}, {22, 1}, {23, 2}, {30, 2}}) {
        const QString path = dir.filePath(QStringLiteral("s%1.pdf").arg(count));
        ASSERT_TRUE(PDFExport::write(lines(count), path));
        QPdfDocument doc;
        ASSERT_EQ(doc.load(path), QPdfDocument::Error::None);
        EXPECT_EQ(doc.pageCount(), pages) << count;
        EXPECT_EQ(doc.pagePointSize(0), QSizeF(595, 842));
        EXPECT_EQ(doc.metaData(QPdfDocument::MetaDataField::Title).toString(),
                  QStringLiteral("Relevé d'activité — Atelier Karvel"));
        EXPECT_EQ(doc.metaData(QPdfDocument::MetaDataField::Creator).toString(), QStringLiteral("Orvalie"));
    }
    EXPECT_FALSE(PDFExport::write(lines(1), dir.filePath(QStringLiteral("missing/s.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/s.pdf"))));

    // A full disk (here a file size limit, which binds root too) leaves the old statement whole.
    const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
    ASSERT_TRUE(PDFExport::write(lines(3), kept));
    const QByteArray before = [&] { QFile f(kept); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = PDFExport::write(lines(30), kept);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(Statement, PageDrawsBandsAndTotalsWhereTheyBelong) {
    LanguageScope scope;
    const Report r = lines(30);
    const auto pages = PDFExport::pages(r);
    ASSERT_EQ(pages.size(), 2u);
    const auto draw = [&](std::size_t k) {
        QImage image(595, 842, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        image.fill(Qt::black);
        QPainter p(&image);
        RelevePage page;
        page.report = &r;
        page.lines = pages[k];
        page.page = int(k) + 1;
        page.pageCount = int(pages.size());
        page.draw(p);
        return image;
    };
    const QColor band(251, 241, 244);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const QImage image = draw(k);
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));  // the page fills its box
        // Count band-coloured rows at the left edge of the content box: one every second line.
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < 842; ++y) {
            const bool b = image.pixelColor(46, y) == band;
            if (b && !inBand)
                ++bands;
            inBand = b;
        }
        EXPECT_EQ(bands, int(pages[k].size()) / 2) << k;
    }
}

namespace {

// The text pdftotext reads inside a box of a page, line by line as laid out:
// "lines" as they stand, "words" as one line of single spaces (a line broken
// after a hyphen joins the next without one).
struct PdfText {
    QStringList lines;
    QString words;
};

PdfText pdfText(const QString& path, const QRectF& box, int page = 1) {
    QProcess run;
    run.start(QStringLiteral("/usr/bin/pdftotext"),
              {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
               QStringLiteral("-x"), QString::number(int(box.x())), QStringLiteral("-y"), QString::number(int(box.y())),
               QStringLiteral("-W"), QString::number(int(box.width())), QStringLiteral("-H"),
               QString::number(int(box.height())), path, QStringLiteral("-")});
    run.waitForFinished(30000);
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    PdfText out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out.lines << line.trimmed();
    for (const QString& line : out.lines)
        out.words += (out.words.isEmpty() || out.words.endsWith(QLatin1Char('-')) ? QString() : QStringLiteral(" ")) +
                     line.simplified();
    return out;
}

}

// Long names and notes wrap within their column: the statement never loses the
// end of a client's or a project's name, and a note keeps its line breaks.
TEST(Statement, LongNamesWrapWholeIntoThePdf) {
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")))
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    LanguageScope scope;
    const QString clientName = QStringLiteral("Coopérative des Artisans Ébénistes du Haut-Vallon & Associés");
    const QString projectName = QStringLiteral("Inventaire numérique des collections de mobilier ancien 1850");
    ASSERT_EQ(clientName.size(), 60);
    ASSERT_EQ(projectName.size(), 60);
    const Client c = client(1, clientName);
    const Project p = project(1, projectName, 1);
    const Report r = Report::build({item(1, at(2026, 1, 5, 9), 3 * 3600, p, QStringLiteral("première ligne\ndeuxième ligne")),
                                    item(2, at(2026, 1, 6, 9), 3 * 3600, p)},
                                   day(2026, 1, 5), day(2026, 1, 12), c, {c});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(PDFExport::write(r, path));

    // The description column of the table, below the title block.
    const PdfText column = pdfText(path, QRectF(44 + 78, 150, 229, 842 - 150 - 46));
    EXPECT_EQ(column.words.count(clientName + QStringLiteral(" — ") + projectName), 2) << column.words.toStdString();
    EXPECT_TRUE(column.lines.contains(QStringLiteral("première ligne"))) << column.lines.join('|').toStdString();
    EXPECT_TRUE(column.lines.contains(QStringLiteral("deuxième ligne"))) << column.lines.join('|').toStdString();
    EXPECT_FALSE(column.words.contains(QChar(0x2026)));

    // The client line of the title block wraps whole, and no text of the file
    // carries a no-break space.
    const PdfText title = pdfText(path, QRectF(44, 40, 380, 110));
    EXPECT_TRUE(title.words.contains(clientName)) << title.words.toStdString();
    const PdfText page = pdfText(path, QRectF(0, 0, 595, 842));
    EXPECT_TRUE(page.words.contains(QStringLiteral("Période : du 5 janvier au 11 janvier 2026"))) << page.words.toStdString();
    EXPECT_FALSE(page.words.contains(QChar(0x00A0)));
    EXPECT_FALSE(page.words.contains(QChar(0x202F)));
}

// A title block so long that it would leave no room for a row is cut, and
// then only: a page still holds one row beside the totals, and a row taller
// than that room keeps its first lines.
TEST(Statement, OnlyABlockLeavingNoRoomIsCut) {
    LanguageScope scope;
    const Project p = project(1, QStringLiteral("Refonte"));
    const auto report = [&](const QString& name, const std::optional<QString>& note) {
        const Client c = client(1, name);
        Project owned = p;
        owned.clientID = 1;
        return Report::build({item(1, at(2026, 1, 5, 9), 3600, owned, note)}, day(2026, 1, 5), day(2026, 1, 6), c, {c});
    };
    const Report plain = report(QStringLiteral("Atelier Karvel"), QStringLiteral("relecture"));
    const Report huge = report(QString(QStringLiteral("Karvel ")).repeated(400), QString(QStringLiteral("note ")).repeated(4000));
    const double notedRow = RelevePage::lineHeight(report(QStringLiteral("A"), QStringLiteral("n")).lines.front(), 1e9);
    EXPECT_GT(RelevePage::rowRoom(plain, true), 15 * notedRow);
    EXPECT_GE(RelevePage::rowRoom(huge, true), notedRow);
    EXPECT_LT(RelevePage::rowRoom(huge, true), 2 * notedRow);
    const double room = RelevePage::rowRoom(huge, true);
    const RelevePage::Row row = RelevePage::row(huge.lines.front(), room);
    EXPECT_LE(row.height, room);
    EXPECT_GE(row.description.size(), 1);
    EXPECT_TRUE(row.description.last().endsWith(QChar(0x2026)) || row.notes.last().endsWith(QChar(0x2026)));
    // Written, it stays inside the page.
    QTemporaryDir dir;
    ASSERT_TRUE(PDFExport::write(huge, dir.filePath(QStringLiteral("huge.pdf"))));
    EXPECT_EQ(PDFExport::pages(huge).size(), 1u);
}

// The statement's count of working days and holidays reads singular or plural:
// French counts 0 and 1 in the singular, English only 1.
TEST(StatementTexts, daysAndHolidaysAreSingularOrPluralInBothLanguages) {
    struct Case {
        const char* language;
        int n;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"fr", 0, "0 jour ouvré"},
                                           {"fr", 1, "1 jour ouvré, 1 férié"},
                                           {"fr", 2, "2 jours ouvrés, 2 fériés"},
                                           {"en", 0, "0 working days"},
                                           {"en", 1, "1 working day, 1 public holiday"},
                                           {"en", 2, "2 working days, 2 public holidays"}}) {
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        Report r;
        r.workingDays = c.n;
        for (int i = 0; i < c.n; ++i)
            r.holidays.append(Holiday{QDate(2026, 11, 11 + i), QStringLiteral("Férié")});
        const QStringList texts = RelevePage::rightTexts(r);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[1], QString::fromUtf8(c.text)) << c.language << " " << c.n;
    }
}
