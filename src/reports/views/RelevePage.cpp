#include "reports/views/RelevePage.h"

#include "app/ui/Fonts.h"
#include "platform/Clock.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTexts.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

constexpr double kContentWidth = RelevePage::width - 2 * RelevePage::marginX;    // 507
constexpr double kContentHeight = RelevePage::height - 2 * RelevePage::marginY;  // 750
constexpr double kCellInset = 4;
constexpr double kDateWidth = 78, kHoursWidth = 62, kDaysWidth = 52, kAmountWidth = 86;
constexpr double kDescriptionWidth = kContentWidth - kDateWidth - kHoursWidth - kDaysWidth - kAmountWidth;  // 229

// Everything is measured on a 72-dpi surface, where one unit is one point, as
// on the PDF page; drawing on another surface scales the fonts to keep that.
const QPaintDevice* measuringDevice() {
    static const QImage surface = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &surface;
}

// A font of `size` points of the page on a device of the given dpi. Shaping is
// off: Qt's PDF output loses Inter's dashes beside capitals when it shapes.
QFont pageFont(double size, QFont::Weight weight, double dpi = 72) {
    QFont f = Fonts::ui(12, weight);
    f.setPointSizeF(size * 72.0 / dpi);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferAntialias));
    f.setKerning(false);
    return f;
}

double lineOf(double size, QFont::Weight weight) {
    return QFontMetricsF(pageFont(size, weight), measuringDevice()).height();
}

struct Text {
    double size;
    QFont::Weight weight;
};
constexpr Text kTitle{22, QFont::Bold}, kClient{14, QFont::DemiBold}, kPeriod{10.5, QFont::Normal},
    kRight{9.5, QFont::Normal}, kHead{9, QFont::DemiBold}, kCell{10, QFont::Normal}, kBold{10, QFont::DemiBold},
    kNote{8.5, QFont::Normal}, kEmpty{10.5, QFont::Normal};

// The lines of a text wrapped to a width: its own line breaks kept, each
// paragraph broken between words (inside a word too long for the width).
QStringList wrapped(const QString& text, const Text& t, double width) {
    const QFont font = pageFont(t.size, t.weight);
    QString flat = Format::plainSpaces(text);
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& paragraph : flat.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, const_cast<QPaintDevice*>(measuringDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines << QString();
    }
    return lines;
}

// The first `count` lines (at least one), the last ending in "…" when lines were left out.
QStringList firstLines(const QStringList& lines, int count, const Text& t, double width) {
    count = std::max(count, 1);
    if (lines.size() <= count)
        return lines;
    QStringList kept = lines.mid(0, count);
    const QFontMetricsF metrics(pageFont(t.size, t.weight), measuringDevice());
    const QString ellipsis(QChar(0x2026));
    QString last = kept.last();
    while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width)
        last.chop(last.size() >= 2 && last.back().isLowSurrogate() ? 2 : 1);
    kept.last() = last.trimmed() + ellipsis;
    return kept;
}

double naturalWidth(const QStringList& texts, const std::vector<Text>& styles) {
    double w = 0;
    for (qsizetype i = 0; i < texts.size(); ++i)
        w = std::max(w, QFontMetricsF(pageFont(styles[i].size, styles[i].weight), measuringDevice())
                            .horizontalAdvance(Format::plainSpaces(texts[i])));
    return w;
}

// The title block laid out: widths of its two blocks and their wrapped lines.
struct TitleBlock {
    double leftWidth = 0, rightWidth = 0;
    std::vector<QStringList> left, right;
    double height = 0;
};

const std::vector<Text>& leftStyles() {
    static const std::vector<Text> s{kTitle, kClient, kPeriod};
    return s;
}

double headerHeight() { return 6 + lineOf(kHead.size, kHead.weight) + 6 + 1.2; }
double footerHeight() { return 0.5 + 6 + lineOf(kNote.size, kNote.weight); }
double totalHeight() { return 6 + 1 + 7 + lineOf(kBold.size, kBold.weight) + 7 + 4 + lineOf(kNote.size, kNote.weight); }
// The row every page has room for: one line of description and one of notes.
double shortestRowHeight() {
    return 5.5 + lineOf(kCell.size, kCell.weight) + 1 + lineOf(kNote.size, kNote.weight) + 5.5;
}

double blockHeight(const std::vector<QStringList>& lines, const std::vector<Text>& styles, double gap) {
    double h = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        h += double(lines[i].size()) * lineOf(styles[i].size, styles[i].weight) + (i ? gap : 0);
    return h;
}

TitleBlock titleBlock(const Report& report) {
    TitleBlock b;
    const QStringList left = RelevePage::leftTexts(report);
    const QStringList right = RelevePage::rightTexts(report);
    const std::vector<Text> rightStyles(std::size_t(right.size()), kRight);
    // The right block keeps its natural width up to two fifths of the row; the left one takes the rest.
    b.rightWidth = std::min(naturalWidth(right, rightStyles) + 1, kContentWidth * 0.4);
    b.leftWidth = kContentWidth - b.rightWidth - 16;
    for (qsizetype i = 0; i < left.size(); ++i)
        b.left.push_back(wrapped(left[i], leftStyles()[std::size_t(i)], b.leftWidth));
    for (const QString& text : right)
        b.right.push_back(wrapped(text, kRight, b.rightWidth));
    // Whatever its length, the block leaves room for one line row beside the
    // column header, the totals and the footer: only then is its longest text cut.
    const double most = kContentHeight - 22 - headerHeight() - shortestRowHeight() - totalHeight() - footerHeight();
    const auto cutLongest = [&](std::vector<QStringList>& block, const std::vector<Text>& styles, double gap) {
        while (blockHeight(block, styles, gap) > most) {
            std::size_t longest = 0;
            for (std::size_t i = 1; i < block.size(); ++i)
                if (block[i].size() > block[longest].size())
                    longest = i;
            if (block[longest].size() <= 1)
                break;
            const double width = &block == &b.left ? b.leftWidth : b.rightWidth;
            block[longest] = firstLines(block[longest], int(block[longest].size()) - 1, styles[longest], width);
        }
    };
    cutLongest(b.left, leftStyles(), 6);
    cutLongest(b.right, rightStyles, 4);
    b.height = std::max(blockHeight(b.left, leftStyles(), 6), blockHeight(b.right, rightStyles, 4));
    return b;
}

QString description(const ReportLine& line) {
    return line.client ? line.client->name + QStringLiteral(" — ") + line.project.name : line.project.name;
}

// Draws one text on one line inside [x, x + w), cut with an ellipsis; returns the line height.
double drawCell(QPainter& p, double dpi, const QString& text, const Text& t, const QColor& color, double x,
                double y, double w, bool trailing) {
    const QFont font = pageFont(t.size, t.weight, dpi);
    const QFontMetricsF measure(pageFont(t.size, t.weight), measuringDevice());
    const double room = std::max(0.0, w - 2 * kCellInset);
    const QString shown = measure.elidedText(Format::plainSpaces(text), Qt::ElideRight, room);
    p.setFont(font);
    p.setPen(color);
    const double h = measure.height();
    p.drawText(QRectF(x + kCellInset, y, room, h), (trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
               shown);
    return h;
}

// Draws lines already wrapped to the width, one under the other; returns the height drawn.
double drawLines(QPainter& p, double dpi, const QStringList& lines, const Text& t, const QColor& color, double x,
                 double y, double w, bool trailing) {
    const double h = lineOf(t.size, t.weight);
    p.setFont(pageFont(t.size, t.weight, dpi));
    p.setPen(color);
    for (const QString& line : lines) {
        p.drawText(QRectF(x, y, w, h), (trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   Format::plainSpaces(line));
        y += h;
    }
    return double(lines.size()) * h;
}

}

QStringList RelevePage::leftTexts(const Report& report) {
    return {Reports::tr("Relevé d'activité"), report.client ? report.client->name : Reports::tr("Tous les clients"),
            Reports::tr("Période : %1").arg(report.periodLabel())};
}

QStringList RelevePage::rightTexts(const Report& report) {
    const QLocale locale = L10n::isEnglish() ? Format::english() : Format::french();
    const QDate today = Format::calendar().day(Clock::shared().now());
    // The numeric day, the full month name and the year, as the locale orders them.
    const QString longPattern = locale.dateFormat(QLocale::LongFormat);
    QString pattern = longPattern;
    pattern.remove(QRegularExpression(QStringLiteral("dddd[,]?\\s*")));
    // French counts 0 and 1 in the singular; the English table has its own forms.
    const int days = report.workingDays;
    QString working = days <= 1 ? Reports::tr("%n jour ouvré", nullptr, days) : Reports::tr("%n jours ouvrés", nullptr, days);
    if (const int n = int(report.holidays.size()); n > 0)
        working += n <= 1 ? Reports::tr(", %n férié", nullptr, n) : Reports::tr(", %n fériés", nullptr, n);
    return {Reports::tr("Établi le %1").arg(locale.toString(today, pattern.trimmed())), working};
}

RelevePage::Row RelevePage::row(const ReportLine& line, double room) {
    const double inner = kDescriptionWidth - 2 * kCellInset;
    const double cellH = lineOf(kCell.size, kCell.weight);
    const double noteH = lineOf(kNote.size, kNote.weight);
    Row r;
    r.description = wrapped(description(line), kCell, inner);
    if (!line.notes.isEmpty())
        r.notes = wrapped(line.notes.join(QStringLiteral(" · ")), kNote, inner);
    const auto height = [&] {
        const double notes = r.notes.isEmpty() ? 0 : 1 + double(r.notes.size()) * noteH;
        return 5.5 + double(r.description.size()) * cellH + notes + 5.5;
    };
    // A row taller than a page could never be drawn whole: its notes give way
    // first, a line at a time, then the name; one line of each always stays.
    while (height() > room && r.notes.size() > 1)
        r.notes = firstLines(r.notes, int(r.notes.size()) - 1, kNote, inner);
    while (height() > room && r.description.size() > 1)
        r.description = firstLines(r.description, int(r.description.size()) - 1, kCell, inner);
    r.height = height();
    return r;
}

double RelevePage::lineHeight(const ReportLine& line, double room) { return row(line, room).height; }

double RelevePage::rowRoom(const Report& report, bool lastPage) {
    double room = kContentHeight - titleBlock(report).height - 22 - headerHeight() - footerHeight();
    if (lastPage)
        room -= totalHeight();
    return room;
}

void RelevePage::draw(QPainter& p) const {
    static const Report none;
    const Report& report = this->report ? *this->report : none;
    p.save();
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72;
    p.fillRect(QRectF(0, 0, width, height), Qt::white);
    const double x = marginX;
    double y = marginY;

    // Title block.
    const TitleBlock b = titleBlock(report);
    {
        double ly = y;
        const std::vector<QColor> colors{ink, accent, muted};
        for (std::size_t i = 0; i < b.left.size(); ++i) {
            if (i)
                ly += 6;
            drawLines(p, dpi, b.left[i], leftStyles()[i], colors[i], x, ly, b.leftWidth, false);
            ly += b.left[i].size() * lineOf(leftStyles()[i].size, leftStyles()[i].weight);
        }
        double ry = y;
        for (std::size_t i = 0; i < b.right.size(); ++i) {
            if (i)
                ry += 4;
            drawLines(p, dpi, b.right[i], kRight, muted, x + kContentWidth - b.rightWidth, ry, b.rightWidth, true);
            ry += b.right[i].size() * lineOf(kRight.size, kRight.weight);
        }
    }
    y += b.height + 22;

    // Column header.
    const double widths[5] = {kDateWidth, kDescriptionWidth, kHoursWidth, kDaysWidth, kAmountWidth};
    const auto columnX = [&](int column) {
        double cx = x;
        for (int i = 0; i < column; ++i)
            cx += widths[i];
        return cx;
    };
    {
        const QString heads[5] = {Reports::tr("Date"), Reports::tr("Client — projet"), Reports::tr("Heures"),
                                  Reports::tr("Jours"), Reports::tr("Montant HT")};
        y += 6;
        double h = 0;
        for (int i = 0; i < 5; ++i)
            h = drawCell(p, dpi, heads[i], kHead, muted, columnX(i), y, widths[i], i >= 2);
        y += h + 6;
        p.fillRect(QRectF(x, y, kContentWidth, 1.2), accent);
        y += 1.2;
    }

    // Line rows; the band restarts on every page. The figures stand centred
    // beside the description and notes, which wrap within their column.
    const double cellH = lineOf(kCell.size, kCell.weight);
    const double room = rowRoom(report, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ReportLine& line = lines[i];
        const Row laid = row(line, room);
        if (i % 2 == 1)
            p.fillRect(QRectF(x, y, kContentWidth, laid.height), band);
        const double inner = laid.height - 11;
        const double cy = y + 5.5 + (inner - cellH) / 2;
        const bool billable = line.project.billable;
        const QString dash = QStringLiteral("—");
        drawCell(p, dpi, ReportFormat::date(line.day), kCell, ink, columnX(0), cy, widths[0], false);
        drawCell(p, dpi, ReportFormat::hours(line.seconds), kCell, ink, columnX(2), cy, widths[2], true);
        drawCell(p, dpi, billable ? ReportFormat::decimal(line.days, 2) : dash, kCell, ink, columnX(3), cy, widths[3],
                 true);
        drawCell(p, dpi, billable ? Format::euros(line.amountCents) : dash, kCell, ink, columnX(4), cy, widths[4], true);
        const double textX = columnX(1) + kCellInset;
        const double textWidth = widths[1] - 2 * kCellInset;
        double dy = y + 5.5;
        dy += drawLines(p, dpi, laid.description, kCell, ink, textX, dy, textWidth, false);
        if (!laid.notes.isEmpty())
            drawLines(p, dpi, laid.notes, kNote, muted, textX, dy + 1, textWidth, false);
        y += laid.height;
    }

    if (lines.empty()) {
        y += 12;
        p.setFont(pageFont(kEmpty.size, kEmpty.weight, dpi));
        p.setPen(muted);
        const double h = lineOf(kEmpty.size, kEmpty.weight);
        p.drawText(QRectF(x, y, kContentWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                   Reports::tr("Aucun temps rattaché à un projet sur cette période."));
        y += h + 12;
    }

    // Totals over every line of the report, on the last page only.
    if (page == pageCount) {
        y += 6;
        p.fillRect(QRectF(x, y, kContentWidth, 1), ink);
        y += 1 + 7;
        double seconds = 0;
        for (const ReportLine& line : report.lines)
            seconds += line.seconds;
        drawCell(p, dpi, Reports::tr("Total"), kBold, ink, columnX(0), y, widths[0], false);
        drawCell(p, dpi, ReportFormat::hours(seconds), kBold, ink, columnX(2), y, widths[2], true);
        drawCell(p, dpi, ReportFormat::decimal(report.billedDays, 2), kBold, ink, columnX(3), y, widths[3], true);
        const double h =
            drawCell(p, dpi, Format::euros(report.amountCents), kBold, ink, columnX(4), y, widths[4], true);
        y += h + 7 + 4;
        p.setFont(pageFont(kNote.size, kNote.weight, dpi));
        p.setPen(muted);
        p.drawText(
            QRectF(x, y, kContentWidth, lineOf(kNote.size, kNote.weight)), Qt::AlignLeft | Qt::AlignVCenter,
            Reports::tr("Montants hors taxes, calculés à partir des taux et arrondis définis pour chaque projet."));
    }

    // Footer on the bottom edge of the content box.
    const double noteH = lineOf(kNote.size, kNote.weight);
    double fy = marginY + kContentHeight - footerHeight();
    p.fillRect(QRectF(x, fy, kContentWidth, 0.5), rule);
    fy += 0.5 + 6;
    p.setFont(pageFont(kNote.size, kNote.weight, dpi));
    p.setPen(muted);
    p.drawText(QRectF(x, fy, kContentWidth, noteH), Qt::AlignLeft | Qt::AlignVCenter,
               Reports::tr("Généré par Orvalie — données locales"));
    p.drawText(QRectF(x, fy, kContentWidth, noteH), Qt::AlignRight | Qt::AlignVCenter,
               Reports::tr("Page %1 / %2").arg(page).arg(pageCount));
    p.restore();
}
