#include "import/CSVReader.h"

namespace CSVReader {
namespace {
bool isSpace(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }
bool isBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// Where the line holding `at` ends, past its line break ("\r\n" counts once).
qsizetype nextLine(const QString& text, qsizetype at) {
    while (at < text.size() && !isBreak(text[at]))
        ++at;
    if (at < text.size() && text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n'))
        ++at;
    return at + 1;
}
}

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

Table read(const QString& input) {
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    qsizetype lineEnd = 0;
    while (lineEnd < text.size() && !isBreak(text[lineEnd]))
        ++lineEnd;
    const QStringView firstLine = QStringView(text).left(lineEnd);
    // Spreadsheets save "text, tab-delimited" too: tabs win only when they
    // outnumber both commas and semicolons.
    const qsizetype commas = firstLine.count(QLatin1Char(','));
    const qsizetype semicolons = firstLine.count(QLatin1Char(';'));
    const qsizetype tabs = firstLine.count(QLatin1Char('\t'));
    const QChar separator = tabs > commas && tabs > semicolons ? QLatin1Char('\t')
                            : semicolons > commas          ? QLatin1Char(';')
                                                           : QLatin1Char(',');
    text.append(QLatin1Char('\n'));

    Table table;
    QStringList record;
    QString field;
    bool quoted = false;
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0;
    qsizetype quoteAt = 0;
    // The quote opened after other text of its field.
    bool quoteInField = false;
    QString fieldBeforeQuote;
    // The first quoted field of the record that ran past a line break.
    int spanLine = 0;
    qsizetype spanAt = 0;
    // That field's closing quote was followed by more text, as no writer of
    // quoted fields does.
    bool textAfterSpan = false;
    // Starts reading again on the line after the one at `at`.
    qsizetype i = 0;
    const auto restartAfter = [&](qsizetype at, int atLine) {
        record.clear();
        field.clear();
        quoted = false;
        spanLine = 0;
        textAfterSpan = false;
        i = nextLine(text, at);
        recordLine = line = atLine + 1;
    };
    // Ends the record; false when it was refused and reading starts again.
    const auto endRecord = [&] {
        record.append(field);
        field.clear();
        // A quote closed only lines later, followed by more text or leaving a
        // record that no longer fits the header: the quote was stray, and the
        // lines it joined are read again on their own.
        const bool fitsHeader = table.records.empty() || table.records.front().size() <= 1
                                || record.size() == table.records.front().size();
        if (spanLine > 0 && (textAfterSpan || !fitsHeader)) {
            table.strayQuotes.push_back({spanLine, line});
            restartAfter(spanAt, spanLine);
            return false;
        }
        spanLine = 0;
        textAfterSpan = false;
        if (!(record.size() == 1 && trimSpaces(record.front()).isEmpty())) {
            for (QString& f : record)
                f = trimSpaces(f);
            table.records.push_back(record);
            table.lines.push_back(recordLine);
        }
        record.clear();
        return true;
    };
    while (true) {
        while (i < text.size()) {
            const QChar c = text[i];
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        field.append(c);
                        ++i;
                    } else {
                        quoted = false;
                        if (spanLine > 0 && spanAt == quoteAt) {
                            qsizetype next = i + 1;
                            while (next < text.size() && isSpace(text[next]) && text[next] != separator)
                                ++next;
                            textAfterSpan |= next < text.size() && text[next] != separator && !isBreak(text[next]);
                        }
                    }
                } else if (isBreak(c) && quoteInField) {
                    // A quote inside a field that its own line does not close
                    // is text, not quoting.
                    field = fieldBeforeQuote + QLatin1Char('"');
                    quoted = false;
                    i = quoteAt;
                } else {
                    field.append(c);
                    if (isBreak(c)) {
                        // A line break kept in the field; "\r\n" is one line.
                        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                            field.append(text[++i]);
                        if (spanLine == 0) {
                            spanLine = quoteLine;
                            spanAt = quoteAt;
                        }
                        ++line;
                    }
                }
            } else if (c == QLatin1Char('"')) {
                quoted = true;
                quoteLine = line;
                quoteAt = i;
                quoteInField = !trimSpaces(field).isEmpty();
                fieldBeforeQuote = field;
            } else if (c == separator) {
                record.append(field);
                field.clear();
            } else if (isBreak(c)) {
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                    ++i;
                if (!endRecord())
                    continue;
                recordLine = ++line;
            } else {
                field.append(c);
            }
            ++i;
        }
        if (!quoted)
            break;
        // The text ended inside quotes: the record in which the quote opened is
        // lost, and reading starts again on the next line. Everything after the
        // quote was read as quoted, so it holds only doubled quotes: the second
        // reading cannot end inside quotes again.
        table.unclosedQuotes.push_back(quoteLine);
        restartAfter(quoteAt, quoteLine);
    }
    return table;
}

std::vector<QStringList> rows(const QString& text) { return read(text).records; }

}
