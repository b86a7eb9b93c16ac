#include "reports/views/RelevePage.h"

#include "app/ui/Fonts.h"
#include "platform/Clock.h"
#include "reports/ReportFormat.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Reports", text); }

constexpr double kContentWidth = RelevePage::width - 2 * RelevePage::marginX;    // 507
constexpr double kContentHeight = RelevePage::height - 2 * RelevePage::marginY;  // 750
constexpr double kCellInset = 4;
constexpr double kDateWidth = 78, kHoursWidth = 62, kDaysWidth = 52, kAmountWidth = 86;
constexpr double kDescriptionWidth = kContentWidth - kDateWidth - kHoursWidth - kDaysWidth - kAmountWidth;  // 229
constexpr int kTitleLines = 3;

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

// Lines of a text wrapped to a width, at most `maxLines`, the last cut with an
// ellipsis when the text goes on.
QStringList wrapped(const QString& text, const Text& t, double width, int maxLines) {
    const QFont font = pageFont(t.size, t.weight);
    const QFontMetricsF metrics(font, measuringDevice());
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(measuringDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        if (lines.size() == maxLines) {
            const int rest = line.textStart() + line.textLength();
            if (rest < text.size())
                lines.last() = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

double naturalWidth(const QStringList& texts, const std::vector<Text>& styles) {
    double w = 0;
    for (qsizetype i = 0; i < texts.size(); ++i)
        w = std::max(w, QFontMetricsF(pageFont(styles[i].size, styles[i].weight), measuringDevice())
                            .horizontalAdvance(texts[i]));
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

TitleBlock titleBlock(const Report& report) {
    TitleBlock b;
    const QStringList left = RelevePage::leftTexts(report);
    const QStringList right = RelevePage::rightTexts(report);
    // The right block keeps its natural width up to two fifths of the row; the left one takes the rest.
    b.rightWidth = std::min(naturalWidth(right, {kRight, kRight}) + 1, kContentWidth * 0.4);
    b.leftWidth = kContentWidth - b.rightWidth - 16;
    double lh = 0, rh = 0;
    for (qsizetype i = 0; i < left.size(); ++i) {
        b.left.push_back(wrapped(left[i], leftStyles()[std::size_t(i)], b.leftWidth, kTitleLines));
        lh += b.left.back().size() * lineOf(leftStyles()[std::size_t(i)].size, leftStyles()[std::size_t(i)].weight) +
              (i ? 6 : 0);
    }
    for (qsizetype i = 0; i < right.size(); ++i) {
        b.right.push_back(wrapped(right[i], kRight, b.rightWidth, kTitleLines));
        rh += b.right.back().size() * lineOf(kRight.size, kRight.weight) + (i ? 4 : 0);
    }
    b.height = std::max(lh, rh);
    return b;
}

double headerHeight() { return 6 + lineOf(kHead.size, kHead.weight) + 6 + 1.2; }
double footerHeight() { return 0.5 + 6 + lineOf(kNote.size, kNote.weight); }
double totalHeight() { return 6 + 1 + 7 + lineOf(kBold.size, kBold.weight) + 7 + 4 + lineOf(kNote.size, kNote.weight); }

QString description(const ReportLine& line) {
    return line.client ? line.client->name + QStringLiteral(" — ") + line.project.name : line.project.name;
}

// Draws one text on one line inside [x, x + w), cut with an ellipsis; returns the line height.
double drawCell(QPainter& p, double dpi, const QString& text, const Text& t, const QColor& color, double x,
                double y, double w, bool trailing) {
    const QFont font = pageFont(t.size, t.weight, dpi);
    const QFontMetricsF measure(pageFont(t.size, t.weight), measuringDevice());
    const double room = std::max(0.0, w - 2 * kCellInset);
    // One line: breaks inside a note or a name read as spaces.
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString shown = measure.elidedText(flat, Qt::ElideRight, room);
    p.setFont(font);
    p.setPen(color);
    const double h = measure.height();
    p.drawText(QRectF(x + kCellInset, y, room, h), (trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
               shown);
    return h;
}

void drawLines(QPainter& p, double dpi, const QStringList& lines, const Text& t, const QColor& color, double x,
               double y, double w, bool trailing) {
    const double h = lineOf(t.size, t.weight);
    p.setFont(pageFont(t.size, t.weight, dpi));
    p.setPen(color);
    for (const QString& line : lines) {
        p.drawText(QRectF(x, y, w, h), (trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, line);
        y += h;
    }
}

}

QStringList RelevePage::leftTexts(const Report& report) {
    return {tr("Relevé d'activité"), report.client ? report.client->name : tr("Tous les clients"),
            tr("Période : %1").arg(report.periodLabel())};
}

QStringList RelevePage::rightTexts(const Report& report) {
    const QLocale locale = L10n::isEnglish() ? Format::english() : Format::french();
    const QDate today = Format::calendar().day(Clock::shared().now());
    // The numeric day, the full month name and the year, as the locale orders them.
    const QString longPattern = locale.dateFormat(QLocale::LongFormat);
    QString pattern = longPattern;
    pattern.remove(QRegularExpression(QStringLiteral("dddd[,]?\\s*")));
    QString working = tr("%1 jours ouvrés").arg(report.workingDays);
    if (!report.holidays.isEmpty())
        working += tr(", %1 férié(s)").arg(report.holidays.size());
    return {tr("Établi le %1").arg(locale.toString(today, pattern.trimmed())), working};
}

double RelevePage::lineHeight(const ReportLine& line) {
    const double cell = lineOf(kCell.size, kCell.weight);
    const double stack = line.notes.isEmpty() ? cell : cell + 1 + lineOf(kNote.size, kNote.weight);
    return 5.5 + std::max(cell, stack) + 5.5;
}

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
        const QString heads[5] = {tr("Date"), tr("Client — projet"), tr("Heures"), tr("Jours"), tr("Montant HT")};
        y += 6;
        double h = 0;
        for (int i = 0; i < 5; ++i)
            h = drawCell(p, dpi, heads[i], kHead, muted, columnX(i), y, widths[i], i >= 2);
        y += h + 6;
        p.fillRect(QRectF(x, y, kContentWidth, 1.2), accent);
        y += 1.2;
    }

    // Line rows; the band restarts on every page.
    const double cellH = lineOf(kCell.size, kCell.weight);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ReportLine& line = lines[i];
        const double rowH = lineHeight(line);
        if (i % 2 == 1)
            p.fillRect(QRectF(x, y, kContentWidth, rowH), band);
        const double inner = rowH - 11;
        const double cy = y + 5.5 + (inner - cellH) / 2;
        const bool billable = line.project.billable;
        const QString dash = QStringLiteral("—");
        drawCell(p, dpi, ReportFormat::date(line.day), kCell, ink, columnX(0), cy, widths[0], false);
        drawCell(p, dpi, ReportFormat::decimal(line.seconds / 3600.0, 2), kCell, ink, columnX(2), cy, widths[2], true);
        drawCell(p, dpi, billable ? ReportFormat::decimal(line.days, 2) : dash, kCell, ink, columnX(3), cy, widths[3],
                 true);
        drawCell(p, dpi, billable ? Format::euros(line.amountCents) : dash, kCell, ink, columnX(4), cy, widths[4], true);
        double dy = y + 5.5;
        drawCell(p, dpi, description(line), kCell, ink, columnX(1), dy, widths[1], false);
        if (!line.notes.isEmpty()) {
            dy += cellH + 1;
            drawCell(p, dpi, line.notes.join(QStringLiteral(" · ")), kNote, muted, columnX(1), dy, widths[1], false);
        }
        y += rowH;
    }

    if (lines.empty()) {
        y += 12;
        p.setFont(pageFont(kEmpty.size, kEmpty.weight, dpi));
        p.setPen(muted);
        const double h = lineOf(kEmpty.size, kEmpty.weight);
        p.drawText(QRectF(x, y, kContentWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                   tr("Aucun temps rattaché à un projet sur cette période."));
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
        drawCell(p, dpi, tr("Total"), kBold, ink, columnX(0), y, widths[0], false);
        drawCell(p, dpi, ReportFormat::decimal(seconds / 3600.0, 2), kBold, ink, columnX(2), y, widths[2], true);
        drawCell(p, dpi, ReportFormat::decimal(report.billedDays, 2), kBold, ink, columnX(3), y, widths[3], true);
        const double h =
            drawCell(p, dpi, Format::euros(report.amountCents), kBold, ink, columnX(4), y, widths[4], true);
        y += h + 7 + 4;
        p.setFont(pageFont(kNote.size, kNote.weight, dpi));
        p.setPen(muted);
        p.drawText(QRectF(x, y, kContentWidth, lineOf(kNote.size, kNote.weight)), Qt::AlignLeft | Qt::AlignVCenter,
                   tr("Montants hors taxes, calculés à partir des taux et arrondis définis pour chaque projet."));
    }

    // Footer on the bottom edge of the content box.
    const double noteH = lineOf(kNote.size, kNote.weight);
    double fy = marginY + kContentHeight - footerHeight();
    p.fillRect(QRectF(x, fy, kContentWidth, 0.5), rule);
    fy += 0.5 + 6;
    p.setFont(pageFont(kNote.size, kNote.weight, dpi));
    p.setPen(muted);
    p.drawText(QRectF(x, fy, kContentWidth, noteH), Qt::AlignLeft | Qt::AlignVCenter,
               tr("Généré par Orvalie — données locales"));
    p.drawText(QRectF(x, fy, kContentWidth, noteH), Qt::AlignRight | Qt::AlignVCenter,
               tr("Page %1 / %2").arg(page).arg(pageCount));
    p.restore();
}
