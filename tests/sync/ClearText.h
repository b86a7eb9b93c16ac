#pragma once
// Whether what a computer holds shows in the clear in what a server keeps: a
// secret counts where it stands as a value or inside a readable text, as it is
// or escaped as JSON writes it. Within an encoded value (a hex id or revision, a
// base64 blob) that runs on past it, ten digits or a word are chance, not a leak.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace ClearText {

// Every run of six bytes of a text, for a quick first test of whether it may hold another.
class Grams {
public:
    explicit Grams(const QByteArray& text) {
        for (qsizetype i = 0; i + width <= text.size(); ++i)
            grams_.push_back(gram(text.constData() + i));
        std::sort(grams_.begin(), grams_.end());
        grams_.erase(std::unique(grams_.begin(), grams_.end()), grams_.end());
    }
    bool mayHold(const QByteArray& part) const {
        return part.size() < width || std::binary_search(grams_.begin(), grams_.end(), gram(part.constData()));
    }

private:
    static constexpr qsizetype width = 6;
    static std::uint64_t gram(const char* at) {
        std::uint64_t out = 0;
        for (qsizetype i = 0; i < width; ++i)
            out = out << 8 | std::uint8_t(at[i]);
        return out;
    }
    std::vector<std::uint64_t> grams_;
};

inline bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline bool isBase64(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '/';
}

// The run of characters that `belongs` takes around `size` bytes at `at`; as
// long as those bytes alone when they are not all of it.
template <typename Belongs>
std::pair<qsizetype, qsizetype> runAround(const QByteArray& text, qsizetype at, qsizetype size, Belongs belongs) {
    if (!std::all_of(text.begin() + at, text.begin() + at + size, belongs))
        return {at, at + size};
    qsizetype begin = at, end = at + size;
    while (begin > 0 && belongs(text[begin - 1]))
        --begin;
    while (end < text.size() && belongs(text[end]))
        ++end;
    return {begin, end};
}

// Whether the `size` bytes at `at` lie inside a longer encoded value that goes
// on past them: a run of 16 hex digits or more, or of base64 in whole groups of
// four (its padding counted).
inline bool withinEncoded(const QByteArray& text, qsizetype at, qsizetype size) {
    const qsizetype least = 16;
    if (const auto [begin, end] = runAround(text, at, size, isHex); end - begin > size && end - begin >= least)
        return true;
    auto [begin, end] = runAround(text, at, size, isBase64);
    if (end - begin == size)
        return false;
    for (int pad = 0; pad < 2 && end < text.size() && text[end] == '='; ++pad)
        ++end;
    return end - begin >= least && (end - begin) % 4 == 0;
}

// The secrets that show in the clear in `raw`.
inline QStringList foundIn(const QByteArray& raw, const QStringList& secrets) {
    // Thousands of secrets over megabytes: each is looked for in full only where
    // its first bytes occur at all.
    const Grams grams(raw);
    QStringList out;
    for (const QString& secret : secrets) {
        const QByteArray escaped = QJsonDocument(QJsonArray{secret}).toJson(QJsonDocument::Compact).mid(2).chopped(2);
        bool found = false;
        for (const QByteArray& form : {secret.toUtf8(), escaped}) {
            if (form.isEmpty() || !grams.mayHold(form))
                continue;
            for (qsizetype at = raw.indexOf(form); at >= 0 && !found; at = raw.indexOf(form, at + 1))
                found = !withinEncoded(raw, at, form.size());
        }
        if (found)
            out << secret;
    }
    return out;
}

}  // namespace ClearText
