#include "projects/BlockDrag.h"

#include <QMimeData>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <charconv>

namespace {

struct Prefix {
    QLatin1StringView text;
    bool idle;
};
// Tried in this order.
constexpr std::array<Prefix, 2> prefixes{{{QLatin1StringView("orvalie-block:"), false},
                                          {QLatin1StringView("orvalie-idle:"), true}}};

// One optional sign and one or more ASCII digits, within the signed 64-bit range.
std::optional<std::int64_t> readId(QStringView piece) {
    if (piece.isEmpty()) return std::nullopt;
    QByteArray ascii;
    ascii.reserve(piece.size());
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        const bool sign = (c == u'+' || c == u'-') && i == 0;
        if (!sign && (c < u'0' || c > u'9')) return std::nullopt;
        ascii.append(char(c));
    }
    const char* begin = ascii.constData();
    const char* end = begin + ascii.size();
    if (*begin == '+') ++begin;  // from_chars takes "-" but not "+"
    if (begin == end || (*begin == '-' && begin + 1 == end)) return std::nullopt;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

const QByteArray& processToken() {
    static const QByteArray token = [] {
        QByteArray bytes(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
        return bytes.toHex();
    }();
    return token;
}

// Compares without stopping at the first difference.
bool sameToken(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Our form: the token, a line break, the text.
std::optional<QString> ourText(const QMimeData* data) {
    if (!data || !data->hasFormat(QString::fromLatin1(BlockDrag::mimeType))) return std::nullopt;
    const QByteArray raw = data->data(QString::fromLatin1(BlockDrag::mimeType));
    const qsizetype newline = raw.indexOf('\n');
    if (newline < 0 || !sameToken(raw.left(newline), processToken())) return std::nullopt;
    return QString::fromUtf8(raw.mid(newline + 1));
}

}  // namespace

namespace BlockDrag {

QString payload(const Block& block) {
    const bool idle = !block.items.empty() && block.items.front().activity.kind == Activity::Kind::idle;
    QString text = idle ? QStringLiteral("orvalie-idle:") : QStringLiteral("orvalie-block:");
    QStringList ids;
    for (const std::int64_t id : block.activityIDs()) ids.append(QString::number(id));
    return text + ids.join(u',');
}

std::optional<Parsed> parse(const QString& text) {
    for (const Prefix& prefix : prefixes) {
        if (!text.startsWith(prefix.text, Qt::CaseSensitive)) continue;
        Parsed parsed;
        parsed.idle = prefix.idle;
        const QStringView rest = QStringView(text).mid(prefix.text.size());
        for (const QStringView piece : rest.split(u',', Qt::SkipEmptyParts))
            if (const auto id = readId(piece)) parsed.ids.push_back(*id);
        if (parsed.ids.empty()) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

QMimeData* mimeData(const Block& block) {
    auto* data = new QMimeData;
    const QString text = payload(block);
    data->setData(QString::fromLatin1(mimeType), processToken() + '\n' + text.toUtf8());
    data->setText(text);
    return data;
}

bool carriesOurs(const QMimeData* data) { return ourText(data).has_value(); }

std::optional<Parsed> accepted(const QMimeData* data) {
    const auto text = ourText(data);
    if (!text) return std::nullopt;
    return parse(*text);
}

}  // namespace BlockDrag
