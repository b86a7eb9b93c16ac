#include "classification/Rule.h"

#include "classification/RegexCache.h"
#include "platform/AppRoles.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <vector>
#include <cmath>

namespace {

// Local time in the program's time zone (pinned by tests and self-checks).
QDateTime localTime(double date) {
    const QTimeZone zone = ProgramCalendar::currentZone();
    const qint64 ms = static_cast<qint64>(std::floor(date * 1000.0));
    return zone.isValid() ? QDateTime::fromMSecsSinceEpoch(ms, zone) : QDateTime::fromMSecsSinceEpoch(ms);
}

QString normalizedPattern(const QString& pattern, std::optional<Rule::Operator> op) {
    const QString trimmed = Rule::trimSpaces(pattern);
    return op == Rule::Operator::regex ? trimmed : trimmed.toLower();
}

// text.toLower() == lower, without a copy for ASCII text (every identifier).
bool lowerCaseEquals(const QString& text, const QString& lower) {
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii)
        return text.toLower() == lower;
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t l = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        if (l != lower[i].unicode())
            return false;
    }
    return true;
}

}  // namespace

QString Rule::trimSpaces(const QString& text) {
    const auto isSpace = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString Rule::fullCaseFold(const QString& text) {
    // Qt folds one code unit to one; ICU's full folding also maps "ß" to "ss" and "ﬁ" to "fi".
    if (text.isEmpty())
        return text;
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> folded(static_cast<size_t>(text.size()) * 3 + 1);
    int32_t length = u_strFoldCase(folded.data(), int32_t(folded.size()), source, int32_t(text.size()),
                                   U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        folded.resize(static_cast<size_t>(length) + 1);
        status = U_ZERO_ERROR;
        length = u_strFoldCase(folded.data(), int32_t(folded.size()), source, int32_t(text.size()),
                               U_FOLD_CASE_DEFAULT, &status);
    }
    if (U_FAILURE(status))
        return text.toCaseFolded();
    return QString(reinterpret_cast<const QChar*>(folded.data()), length);
}

QString Rule::fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return fullCaseFold(out);
}

int Rule::characterCount(const QString& text) {
    // Printable Latin text has one character per code unit; only the rest needs
    // the grapheme rules (this runs for every match of every rule).
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x300; }))
        return int(text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

Rule Rule::normalized() const {
    Rule n = *this;
    n.pattern = normalizedPattern(pattern, op);
    n.conditions.clear();
    for (const Condition& c : conditions) {
        Condition nc = c;
        nc.pattern = normalizedPattern(c.pattern, c.op);
        if (!nc.pattern.isEmpty())
            n.conditions.push_back(nc);
    }
    if (!startMinute || !endMinute || *startMinute == *endMinute) {
        n.startMinute.reset();
        n.endMinute.reset();
    }
    return n;
}

std::optional<QString> Rule::regexProblem() const {
    const auto problem = [] {
        return QCoreApplication::translate(
            "Rule", "Expression régulière invalide : vérifiez les parenthèses, crochets et barres obliques inverses.");
    };
    if (op == Operator::regex && !RegexCache::compile(pattern).isValid())
        return problem();
    for (const Condition& c : conditions)
        if (c.op == Operator::regex && !RegexCache::compile(c.pattern).isValid())
            return problem();
    return std::nullopt;
}

QStringList Rule::values(Field field, const Activity& a) {
    QStringList out;
    const auto add = [&](const std::optional<QString>& v) {
        if (v)
            out.append(*v);
    };
    switch (field) {
    case Field::app:
        add(a.bundleID);
        out.append(a.appName);
        break;
    case Field::domain:
        add(a.domain);
        break;
    case Field::title:
        add(a.title);
        break;
    case Field::path:
        add(a.path);
        break;
    case Field::url:
        add(a.url);
        break;
    }
    return out;
}

bool Rule::matches(const QStringList& values, Operator op, const QString& pattern) {
    if (op == Operator::regex) {
        for (const QString& v : values)
            if (RegexCache::shared().search(pattern, v))
                return true;
        return false;
    }
    const QString folded = fold(pattern);
    if (folded.isEmpty())
        return false;
    for (const QString& v : values) {
        const QString fv = fold(v);
        switch (op) {
        case Operator::contains:
            if (fv.contains(folded))
                return true;
            break;
        case Operator::is:
            if (fv == folded)
                return true;
            break;
        case Operator::startsWith:
            if (fv.startsWith(folded))
                return true;
            break;
        case Operator::endsWith:
            if (fv.endsWith(folded))
                return true;
            break;
        case Operator::regex:
            break;
        }
    }
    return false;
}

std::optional<std::int64_t> Rule::legacyScore(const Activity& a) const {
    const auto n = [this] { return std::int64_t(characterCount(pattern)); };
    switch (field) {
    case Field::app:
        if (a.bundleID && lowerCaseEquals(*a.bundleID, pattern))
            return 200;
        // An application filling a listed one's role answers to the listed
        // identifier too (the default rules name those), a little less
        // specifically than to its own: a rule on it wins over the role's.
        if (const std::optional<QString> role = AppRoles::role(a.bundleID); role && lowerCaseEquals(*role, pattern))
            return 199;
        return std::nullopt;
    case Field::domain: {
        if (!a.domain)
            return std::nullopt;
        const QString& d = *a.domain;
        if (d == pattern)
            return 400 + n();
        if (d.size() > pattern.size() && d.endsWith(pattern) && d[d.size() - pattern.size() - 1] == QLatin1Char('.'))
            return 300 + n();
        return std::nullopt;
    }
    case Field::title:
        if (a.title && !pattern.isEmpty() && a.title->contains(pattern, Qt::CaseInsensitive))
            return 100 + n();
        return std::nullopt;
    case Field::path:
        if (a.path && !pattern.isEmpty()) {
            // Folder rules end with "/", a folder's own path (a terminal's
            // directory) does not: closed with one, it matches its rule
            // while a namesake ("…/brenolx/") still does not.
            QString lower = a.path->toLower();
            if (!lower.isEmpty() && !lower.endsWith(QLatin1Char('/')))
                lower += QLatin1Char('/');
            if (lower.startsWith(pattern) || lower.contains(QLatin1Char('/') + pattern))
                return 250 + n();
        }
        return std::nullopt;
    case Field::url:
        if (a.url && !pattern.isEmpty() && a.url->contains(pattern, Qt::CaseInsensitive))
            return 350 + n();
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Rule::baseScore(const Activity& a) const {
    if (!op)
        return legacyScore(a);
    if (pattern.isEmpty() || !matches(values(field, a), *op, pattern))
        return std::nullopt;
    const std::int64_t n = characterCount(pattern);
    switch (field) {
    case Field::app:
        return 200;
    case Field::domain:
        return (*op == Operator::is ? 400 : 300) + n;
    case Field::title:
        return 100 + n;
    case Field::path:
        return 250 + n;
    case Field::url:
        return 350 + n;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Rule::specificity(const Activity& a) const {
    const auto text = textSpecificity(a);
    if (!text)
        return std::nullopt;
    const auto time = timeSpecificity(a.start);
    if (!time)
        return std::nullopt;
    return *text + *time;
}

std::optional<std::int64_t> Rule::textSpecificity(const Activity& a) const {
    auto score = baseScore(a);
    if (!score)
        return std::nullopt;
    for (const Condition& c : conditions) {
        if (c.pattern.isEmpty() || !matches(values(c.field, a), c.op, c.pattern))
            return std::nullopt;
        *score += 20;
    }
    return score;
}

std::optional<std::int64_t> Rule::timeSpecificity(double start) const {
    std::int64_t score = 0;
    if (startMinute && endMinute) {
        if (!isWithin(start, *startMinute, *endMinute))
            return std::nullopt;
        score += 15;
    }
    if (!weekdays.empty()) {
        if (!weekdays.count(weekday(start)))
            return std::nullopt;
        score += 15;
    }
    return score;
}

bool Rule::timed() const { return (startMinute && endMinute) || !weekdays.empty(); }

bool Rule::isWithin(double date, int start, int end) {
    const QTime t = localTime(date).time();
    const int m = t.hour() * 60 + t.minute();
    if (start <= end)
        return start <= m && m < end;
    return m >= start || m < end;
}

int Rule::weekday(double date) {
    return localTime(date).date().dayOfWeek() % 7 + 1;
}

QString Rule::rawValue(Field field) {
    switch (field) {
    case Field::app:
        return QStringLiteral("app");
    case Field::domain:
        return QStringLiteral("domain");
    case Field::title:
        return QStringLiteral("title");
    case Field::path:
        return QStringLiteral("path");
    case Field::url:
        return QStringLiteral("url");
    }
    return QStringLiteral("app");
}

std::optional<Rule::Field> Rule::fieldFromRaw(const QString& raw) {
    for (Field f : allFields())
        if (rawValue(f) == raw)
            return f;
    return std::nullopt;
}

QString Rule::rawValue(Operator op) {
    switch (op) {
    case Operator::contains:
        return QStringLiteral("contains");
    case Operator::is:
        return QStringLiteral("is");
    case Operator::startsWith:
        return QStringLiteral("startsWith");
    case Operator::endsWith:
        return QStringLiteral("endsWith");
    case Operator::regex:
        return QStringLiteral("regex");
    }
    return QStringLiteral("contains");
}

std::optional<Rule::Operator> Rule::operatorFromRaw(const QString& raw) {
    for (Operator o : allOperators())
        if (rawValue(o) == raw)
            return o;
    return std::nullopt;
}

const QList<Rule::Field>& Rule::allFields() {
    static const QList<Field> all = {Field::app, Field::domain, Field::title, Field::path, Field::url};
    return all;
}

const QList<Rule::Operator>& Rule::allOperators() {
    static const QList<Operator> all = {Operator::contains, Operator::is, Operator::startsWith, Operator::endsWith,
                                        Operator::regex};
    return all;
}

QString Rule::noun(Field field) {
    switch (field) {
    case Field::app:
        return QCoreApplication::translate("Rule", "Appli");
    case Field::domain:
        return QCoreApplication::translate("Rule", "Site");
    case Field::title:
        return QCoreApplication::translate("Rule", "Titre");
    case Field::path:
        return QCoreApplication::translate("Rule", "Chemin");
    case Field::url:
        return QCoreApplication::translate("Rule", "Adresse");
    }
    return {};
}

QString Rule::automaticLabel(Field field) {
    switch (field) {
    case Field::app:
        return QCoreApplication::translate("Rule", "est (identifiant de l'appli)");
    case Field::domain:
        return QCoreApplication::translate("Rule", "est ce site ou un sous-domaine");
    case Field::title:
        return QCoreApplication::translate("Rule", "contient");
    case Field::path:
        return QCoreApplication::translate("Rule", "est dans ce dossier");
    case Field::url:
        return QCoreApplication::translate("Rule", "contient");
    }
    return {};
}

QString Rule::label(Operator op) {
    switch (op) {
    case Operator::contains:
        return QCoreApplication::translate("Rule", "contient");
    case Operator::is:
        return QCoreApplication::translate("Rule", "est");
    case Operator::startsWith:
        return QCoreApplication::translate("Rule", "commence par");
    case Operator::endsWith:
        return QCoreApplication::translate("Rule", "finit par");
    case Operator::regex:
        return QCoreApplication::translate("Rule", "expression régulière");
    }
    return {};
}

QString Rule::encodeConditions(const std::vector<Condition>& conditions) {
    QJsonArray array;
    for (const Condition& c : conditions)
        array.append(QJsonObject{{QStringLiteral("field"), rawValue(c.field)},
                                 {QStringLiteral("op"), rawValue(c.op)},
                                 {QStringLiteral("pattern"), c.pattern}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<std::vector<Rule::Condition>> Rule::decodeConditions(const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(utf8);
    if (decoder.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    std::vector<Condition> out;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        const QJsonValue f = o.value(QLatin1String("field")), op = o.value(QLatin1String("op")),
                         p = o.value(QLatin1String("pattern"));
        if (!f.isString() || !op.isString() || !p.isString())
            return std::nullopt;
        const auto field = fieldFromRaw(f.toString());
        const auto oper = operatorFromRaw(op.toString());
        if (!field || !oper)
            return std::nullopt;
        out.push_back({*field, *oper, p.toString()});
    }
    return out;
}
