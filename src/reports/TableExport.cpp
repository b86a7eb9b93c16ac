#include "reports/TableExport.h"

#include "reports/CSVExport.h"
#include "reports/Report.h"
#include "reports/ReportFormat.h"
#include "reports/ReportTable.h"
#include "reports/ReportTexts.h"
#include "reports/ZipWriter.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// ---- CSV -------------------------------------------------------------------

QStringList displayed(const std::vector<TableCell>& cells, DurationStyle style) {
    QStringList out;
    out.reserve(qsizetype(cells.size()));
    for (const TableCell& c : cells)
        out << (c.kind == TableCell::Kind::text ? CSVExport::text(c.text) : c.display(style));
    return out;
}

// ---- HTML ------------------------------------------------------------------

// A note's line breaks (LF, CR or CR LF) shown as line breaks; the row stays one line of the page.
QString lineBreaks(QString escaped) {
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return escaped;
}

QString htmlCells(const std::vector<TableCell>& cells, DurationStyle style) {
    QString out;
    for (const TableCell& c : cells) {
        out += c.isNumeric() ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>");
        out += lineBreaks(TableExport::escapeMarkup(c.display(style)));
        out += QStringLiteral("</td>");
    }
    return out;
}

// ---- JSON ------------------------------------------------------------------

// A JSON writer of our own: sorted keys, "key" : value, "/" written "\/",
// whole numbers without ".0", null for numbers that are not finite.
void writeString(QByteArray& out, const QString& s) {
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20)
                out += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0')).toLatin1();
            else
                out += ch;
        }
    }
    out += '"';
}

void writeValue(QByteArray& out, const QJsonValue& v, int depth) {
    const QByteArray indent(2 * (depth + 1), ' ');
    const QByteArray closing(2 * depth, ' ');
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += v.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        const QString n = ReportFormat::plainNumber(v.toDouble());
        out += n.isEmpty() ? QByteArray("null") : n.toLatin1();
        break;
    }
    case QJsonValue::String:
        writeString(out, v.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray a = v.toArray();
        if (a.isEmpty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        for (qsizetype i = 0; i < a.size(); ++i) {
            out += indent;
            writeValue(out, a.at(i), depth + 1);
            out += i + 1 < a.size() ? ",\n" : "\n";
        }
        out += closing + ']';
        break;
    }
    case QJsonValue::Object: {
        // QJsonObject keeps its keys sorted.
        const QJsonObject o = v.toObject();
        if (o.isEmpty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        qsizetype i = 0;
        for (auto it = o.begin(); it != o.end(); ++it, ++i) {
            out += indent;
            writeString(out, it.key());
            out += " : ";
            writeValue(out, it.value(), depth + 1);
            out += i + 1 < o.size() ? ",\n" : "\n";
        }
        out += closing + '}';
        break;
    }
    }
}

QJsonValue finiteOrNull(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null); }

QJsonValue jsonCell(const TableCell& c) {
    switch (c.kind) {
    case TableCell::Kind::text: return c.text;
    case TableCell::Kind::date: return ReportFormat::isoDay(c.value);
    case TableCell::Kind::duration: return finiteOrNull(ReportFormat::hoursRounded(c.value));
    case TableCell::Kind::number: return finiteOrNull(c.value);
    case TableCell::Kind::money: return double(c.cents) / 100.0;
    case TableCell::Kind::empty: return QJsonValue(QJsonValue::Null);
    }
    return QJsonValue(QJsonValue::Null);
}

QJsonObject rowObject(const QStringList& keys, const std::vector<TableCell>& cells) {
    QJsonObject o;
    const std::size_t n = std::min(std::size_t(keys.size()), cells.size());
    for (std::size_t i = 0; i < n; ++i)
        o.insert(keys[qsizetype(i)], jsonCell(cells[i]));
    return o;
}

// ---- Workbook --------------------------------------------------------------

const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* kOfficeRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Markup escaping, then what XML 1.0 cannot carry: C0 controls but tab and line
// feed, unpaired surrogates, U+FFFE and U+FFFF.
QString cellText(const QString& text) {
    const QString escaped = TableExport::escapeMarkup(text);
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        if (c.isHighSurrogate()) {
            if (i + 1 < escaped.size() && escaped[i + 1].isLowSurrogate()) {
                out += c;
                out += escaped[++i];
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        out += c;
    }
    return out;
}

QString valueCell(const QString& ref, int style, double value) {
    const QString number = ReportFormat::cellNumber(value);
    if (number.isEmpty())
        return {};  // no cell for a number that is not finite
    return QStringLiteral("<c r=\"%1\" s=\"%2\"><v>%3</v></c>").arg(ref).arg(style).arg(number);
}

QString xlsxCell(const TableCell& c, const QString& ref, bool bold, DurationStyle style) {
    switch (c.kind) {
    case TableCell::Kind::text:
        return QStringLiteral("<c r=\"") + ref + QStringLiteral("\" t=\"inlineStr\"") +
               (bold ? QStringLiteral(" s=\"5\"") : QString()) + QStringLiteral("><is><t xml:space=\"preserve\">") +
               cellText(c.text) + QStringLiteral("</t></is></c>");
    case TableCell::Kind::date:
        return QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref).arg(TableExport::serialDay(c.value));
    case TableCell::Kind::duration:
        if (style == DurationStyle::clock) {
            // The minutes the other files write, so a spreadsheet shows them too.
            const double minutes = std::isfinite(c.value) ? double(DurationStyles::minutes(c.value)) : c.value;
            return valueCell(ref, 2, minutes / 1440.0);
        }
        return valueCell(ref, 3, ReportFormat::hoursRounded(c.value));
    case TableCell::Kind::number:
        return valueCell(ref, 3, c.value);
    case TableCell::Kind::money:
        return valueCell(ref, 4, double(c.cents) / 100.0);
    case TableCell::Kind::empty:
        return {};
    }
    return {};
}

enum class Bold { none, first, all };

QString xlsxRow(int number, const std::vector<TableCell>& cells, Bold bold, DurationStyle style) {
    QString out = QStringLiteral("<row r=\"%1\">").arg(number);
    for (std::size_t i = 0; i < cells.size(); ++i)
        out += xlsxCell(cells[i], TableExport::columnLetters(int(i)) + QString::number(number),
                        bold == Bold::all || (bold == Bold::first && i == 0), style);
    return out + QStringLiteral("</row>");
}

QString dateFormatCode() {
    if (!L10n::isEnglish())
        return QStringLiteral("dd/mm/yyyy");
    return ReportFormat::datePattern().toLower();
}

QString moneyFormatCode() {
    const QString symbol = cellText(Format::currencySymbol());
    const bool after = !L10n::isEnglish() || ReportFormat::numberLocale().decimalPoint() == QLatin1String(",");
    return after ? QStringLiteral("#,##0.00\\ &quot;") + symbol + QStringLiteral("&quot;")
                 : QStringLiteral("&quot;") + symbol + QStringLiteral("&quot;#,##0.00");
}

QString sheetName(const QString& title) {
    QString head;
    int characters = 0;
    for (qsizetype i = 0; i < title.size() && characters < 31; ++i, ++characters) {
        head += title[i];
        if (title[i].isHighSurrogate() && i + 1 < title.size())
            head += title[++i];
    }
    return cellText(head).replace(QLatin1Char('/'), QLatin1Char('-'));
}

}

namespace TableExport {

QString escapeMarkup(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return out;
}

int columnWidth(const ReportTable& table, int column, DurationStyle style) {
    const int least = column == 0 || table.headers.value(column).size() > 10 ? 24 : 14;
    qsizetype longest = 0;
    const auto measure = [&](QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& line : text.split(QLatin1Char('\n')))
            longest = std::max(longest, line.size());
    };
    measure(table.headers.value(column));
    const auto cellsOf = [&](const std::vector<TableCell>& row) {
        if (column < int(row.size()))
            measure(row[std::size_t(column)].display(style));
    };
    for (const auto& row : table.rows)
        cellsOf(row);
    if (table.totals)
        cellsOf(*table.totals);
    // A character of the default font is about one width unit; a little more
    // for capitals and the cell's margins.
    const int fitted = int(std::ceil(double(longest) * 1.1)) + 2;
    return std::clamp(fitted, least, std::max(least, kWidestColumn));
}

QString columnLetters(int index) {
    QString letters;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

qint64 serialDay(double time) { return QDate(1899, 12, 30).daysTo(Format::calendar().day(time)); }

QStringList distinctHeaders(const QStringList& headers) {
    QStringList out;
    QSet<QString> used;
    QHash<QString, int> seen;
    for (const QString& h : headers) {
        QString key = h;
        if (used.contains(key)) {
            int n = std::max(seen.value(h), 1);
            do
                key = QStringLiteral("%1 (%2)").arg(h).arg(++n);
            while (used.contains(key));
            seen[h] = n;
        }
        used.insert(key);
        out << key;
    }
    return out;
}

QString csv(const ReportTable& table, DurationStyle style) {
    QString out(QChar(0xFEFF));
    QStringList headers;
    for (const QString& h : table.headers)
        headers << CSVExport::text(h);
    out += CSVExport::row(headers) + QStringLiteral("\r\n");
    for (const auto& row : table.rows)
        out += CSVExport::row(displayed(row, style)) + QStringLiteral("\r\n");
    if (table.totals)
        out += CSVExport::row(displayed(*table.totals, style)) + QStringLiteral("\r\n");
    return out;
}

QString html(const ReportTable& table, DurationStyle style) {
    const QString title = escapeMarkup(table.title);
    const QString subtitle = escapeMarkup(table.subtitle);
    QString headers;
    for (const QString& h : table.headers)
        headers += QStringLiteral("<th>") + escapeMarkup(h) + QStringLiteral("</th>");
    QStringList rows;
    for (const auto& row : table.rows)
        rows << QStringLiteral("<tr>") + htmlCells(row, style) + QStringLiteral("</tr>");
    const QString totals = table.totals ? QStringLiteral("<tfoot><tr>") + htmlCells(*table.totals, style) +
                                              QStringLiteral("</tr></tfoot>")
                                        : QString();
    QStringList lines{
        QStringLiteral("<!doctype html>"),
        QStringLiteral("<html lang=\"") + L10n::language() +
            QStringLiteral("\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, "
                           "initial-scale=1\">"),
        QStringLiteral("<title>") + title + QStringLiteral(" — ") + subtitle + QStringLiteral("</title>"),
        QStringLiteral("<style>"),
        QStringLiteral(":root { --ink:#1F1D22; --muted:#76707A; --rule:#ECE7E9; --accent:#C92B55; --band:#FBF1F4; }"),
        QStringLiteral("@media (prefers-color-scheme: dark) { :root { --ink:#F2EEF0; --muted:#A49CA8; "
                       "--rule:#2F2D33; --band:#241F25; } body { background:#141315; } }"),
        QStringLiteral("body { font: 14px/1.45 -apple-system, BlinkMacSystemFont, \"Helvetica Neue\", sans-serif; "
                       "color: var(--ink); margin: 40px auto; max-width: 1080px; padding: 0 20px; }"),
        QStringLiteral("h1 { font-size: 26px; margin: 0 0 4px; } p.sub { color: var(--accent); font-weight: 600; "
                       "margin: 0 0 24px; }"),
        QStringLiteral("table { width: 100%; border-collapse: collapse; } th { text-align: left; color: "
                       "var(--muted); font-size: 12px; font-weight: 600; border-bottom: 2px solid var(--accent); "
                       "padding: 8px 6px; }"),
        QStringLiteral("td { padding: 8px 6px; border-bottom: 1px solid var(--rule); } tbody tr:nth-child(even) "
                       "{ background: var(--band); }"),
        QStringLiteral("td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; } "
                       "tfoot td { font-weight: 700; border-top: 2px solid var(--ink); border-bottom: none; }"),
        QStringLiteral("footer { margin-top: 28px; color: var(--muted); font-size: 12px; }"),
        QStringLiteral("</style></head><body>"),
        QStringLiteral("<h1>") + title + QStringLiteral("</h1><p class=\"sub\">") + subtitle + QStringLiteral("</p>"),
        QStringLiteral("<table><thead><tr>") + headers + QStringLiteral("</tr></thead><tbody>"),
        rows.isEmpty() ? QString() : rows.join(QLatin1Char('\n')),
        QStringLiteral("</tbody>") + totals + QStringLiteral("</table>"),
        QStringLiteral("<footer>") +
            escapeMarkup(Reports::tr("Montants hors taxes. Généré par Orvalie — données locales.")) +
            QStringLiteral("</footer>"),
        QStringLiteral("</body></html>"),
    };
    return lines.join(QLatin1Char('\n'));
}

QByteArray json(const ReportTable& table, const Report& report) {
    const QStringList keys = distinctHeaders(table.headers);
    QJsonArray rows;
    for (const auto& row : table.rows)
        rows.append(rowObject(keys, row));
    const double last = Format::calendar().addDays(report.to, -1);
    QJsonObject root{
        {QStringLiteral("au"), ReportFormat::isoDay(std::isfinite(last) ? last : report.to)},
        {QStringLiteral("client"), report.client ? report.client->name : Reports::tr("Tous les clients")},
        {QStringLiteral("du"), ReportFormat::isoDay(report.from)},
        {QStringLiteral("genere_par"), QStringLiteral("Orvalie")},
        {QStringLiteral("heures_facturables"), finiteOrNull(std::round(report.billable / 36.0) / 100.0)},
        {QStringLiteral("lignes"), rows},
        {QStringLiteral("montant_ht_total"), double(report.amountCents) / 100.0},
        {QStringLiteral("titre"), table.title},
    };
    if (table.totals)
        root.insert(QStringLiteral("totaux"), rowObject(keys, *table.totals));
    QByteArray out;
    writeValue(out, root, 0);
    return out;
}

QByteArray xlsx(const ReportTable& table, DurationStyle style) {
    const QString declaration = QString::fromLatin1(kDeclaration);
    const QString main = QString::fromLatin1(kMain);
    const QString packageRels = QString::fromLatin1(kPackageRels);
    const QString officeRels = QString::fromLatin1(kOfficeRels);

    QString rows;
    std::vector<TableCell> headerCells;
    for (const QString& h : table.headers)
        headerCells.push_back(TableCell::makeText(h));
    rows += xlsxRow(1, headerCells, Bold::all, style);
    int number = 2;
    for (const auto& row : table.rows)
        rows += xlsxRow(number++, row, Bold::none, style);
    if (table.totals)
        rows += xlsxRow(number, *table.totals, Bold::first, style);

    QString cols;
    for (qsizetype i = 0; i < table.headers.size(); ++i)
        cols += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>")
                    .arg(i + 1)
                    .arg(TableExport::columnWidth(table, int(i), style));

    const QString contentTypes =
        declaration + QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                     "<Default Extension=\"rels\" ContentType=\"application/"
                                     "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                                     "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
                                     "ContentType=\"application/"
                                     "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
                                     "PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                                     "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override "
                                     "PartName=\"/xl/styles.xml\" ContentType=\"application/"
                                     "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>");
    const QString rootRels = declaration + QStringLiteral("<Relationships xmlns=\"") + packageRels +
                             QStringLiteral("\"><Relationship Id=\"rId1\" Type=\"") + officeRels +
                             QStringLiteral("/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    const QString workbook = declaration + QStringLiteral("<workbook xmlns=\"") + main +
                             QStringLiteral("\" xmlns:r=\"") + officeRels + QStringLiteral("\"><sheets><sheet name=\"") +
                             sheetName(table.title) +
                             QStringLiteral("\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    const QString workbookRels = declaration + QStringLiteral("<Relationships xmlns=\"") + packageRels +
                                 QStringLiteral("\"><Relationship Id=\"rId1\" Type=\"") + officeRels +
                                 QStringLiteral("/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship "
                                                "Id=\"rId2\" Type=\"") +
                                 officeRels + QStringLiteral("/styles\" Target=\"styles.xml\"/></Relationships>");
    const QString styles =
        declaration + QStringLiteral("<styleSheet xmlns=\"") + main +
        QStringLiteral("\"><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"") + dateFormatCode() +
        QStringLiteral("\"/><numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/><numFmt numFmtId=\"166\" formatCode=\"") +
        moneyFormatCode() +
        QStringLiteral(
            "\"/></numFmts><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font><font><b/><sz "
            "val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills count=\"2\"><fill><patternFill "
            "patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills><borders "
            "count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"6\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
            "applyNumberFormat=\"1\"/><xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
            "applyNumberFormat=\"1\"/><xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
            "applyNumberFormat=\"1\"/><xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
            "applyNumberFormat=\"1\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
            "applyFont=\"1\"/></cellXfs></styleSheet>");
    const QString sheet = declaration + QStringLiteral("<worksheet xmlns=\"") + main +
                          QStringLiteral("\"><sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" "
                                         "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/></sheetView>"
                                         "</sheetViews><cols>") +
                          cols + QStringLiteral("</cols><sheetData>") + rows +
                          QStringLiteral("</sheetData></worksheet>");
    return ZipWriter::stored({{QStringLiteral("[Content_Types].xml"), contentTypes.toUtf8()},
                              {QStringLiteral("_rels/.rels"), rootRels.toUtf8()},
                              {QStringLiteral("xl/workbook.xml"), workbook.toUtf8()},
                              {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels.toUtf8()},
                              {QStringLiteral("xl/styles.xml"), styles.toUtf8()},
                              {QStringLiteral("xl/worksheets/sheet1.xml"), sheet.toUtf8()}});
}

}
