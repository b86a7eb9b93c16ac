#include "../Fixtures.h"

#include "reports/views/PDFExport.h"
#include "reports/views/RelevePage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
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
            used += RelevePage::lineHeight(l);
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
        {{30, 30, 30}, 100, 80, {0, 1}},          // all three fit, not beside the totals: as many as fit move
        {{30, 30, 30, 30}, 100, 80, {0, 3}},
        {{60, 60, 60}, 100, 50, {0, 1, 2}},       // a lone last line stays, however tall
        {{10, 10, 40, 40}, 100, 60, {0, 3}},
        {std::vector<double>(25, 1), 100, 100, {0, 22}},
        {std::vector<double>(44, 1), 100, 100, {0, 22}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PDFExport::cut(c.heights, c.room, c.lastRoom), c.starts) << c.heights.size();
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
