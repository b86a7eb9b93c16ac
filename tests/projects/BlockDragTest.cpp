#include "projects/BlockDrag.h"

#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>

namespace {

Block block(std::initializer_list<std::pair<std::int64_t, Activity::Kind>> items) {
    Block b;
    for (const auto& [id, kind] : items) {
        Classified c;
        c.activity.id = id;
        c.activity.kind = kind;
        b.items.push_back(c);
    }
    return b;
}

using Ids = std::vector<std::int64_t>;
constexpr auto app = Activity::Kind::app;
constexpr auto idle = Activity::Kind::idle;

}  // namespace

TEST(BlockDrag, PayloadNamesTheBlockAndReadsBack) {
    const struct {
        Block block;
        QString text;
        bool idle;
    } cases[] = {
        {block({{12, app}, {13, app}, {15, app}}), "orvalie-block:12,13,15", false},
        {block({{40, idle}}), "orvalie-idle:40", true},
        // Only the first item decides.
        {block({{1, app}, {2, idle}}), "orvalie-block:1,2", false},
        {block({{-7, idle}, {9, app}}), "orvalie-idle:-7,9", true},
        {block({{INT64_MIN, app}, {INT64_MAX, app}}),
         "orvalie-block:-9223372036854775808,9223372036854775807", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockDrag::payload(c.block), c.text);
        const auto parsed = BlockDrag::parse(c.text);
        ASSERT_TRUE(parsed) << c.text.toStdString();
        EXPECT_EQ(parsed->ids, c.block.activityIDs());
        EXPECT_EQ(parsed->idle, c.idle);
    }
    EXPECT_EQ(BlockDrag::payload(Block{}), QStringLiteral("orvalie-block:"));
}

TEST(BlockDrag, ParseReadsWhatItCanAndRefusesForeignText) {
    const struct {
        QString text;
        std::optional<BlockDrag::Parsed> expected;
    } cases[] = {
        {"bonjour", std::nullopt},
        {"orvalie-block:", std::nullopt},
        {"orvalie-block:,,7,,8,", BlockDrag::Parsed{Ids{7, 8}, false}},
        {"orvalie-idle:-3", BlockDrag::Parsed{Ids{-3}, true}},
        {"orvalie-block:+5", BlockDrag::Parsed{Ids{5}, false}},
        {"orvalie-block:1, 2", BlockDrag::Parsed{Ids{1}, false}},
        {"orvalie-block:5,5", BlockDrag::Parsed{Ids{5, 5}, false}},
        {"orvalie-block:9223372036854775808", std::nullopt},
        {"orvalie-block:9223372036854775808,4", BlockDrag::Parsed{Ids{4}, false}},
        {"orvalie-block:-,+,x1,1x,٣", std::nullopt},
        {"Orvalie-block:1", std::nullopt},
        {" orvalie-block:1", std::nullopt},
        {"\norvalie-idle:1", std::nullopt},
        {"orvalie-idle:1,2", BlockDrag::Parsed{Ids{1, 2}, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockDrag::parse(c.text), c.expected) << c.text.toStdString();
}

TEST(BlockDrag, OnlyOurOwnFormWithThisProcessTokenIsAccepted) {
    const Block b = block({{3, app}, {4, app}});
    std::unique_ptr<QMimeData> ours(BlockDrag::mimeData(b));
    EXPECT_EQ(ours->text(), QStringLiteral("orvalie-block:3,4"));
    EXPECT_TRUE(BlockDrag::carriesOurs(ours.get()));
    EXPECT_EQ(BlockDrag::accepted(ours.get()), (BlockDrag::Parsed{Ids{3, 4}, false}));

    QMimeData plain;
    plain.setText(QStringLiteral("orvalie-block:3,4"));
    EXPECT_FALSE(BlockDrag::carriesOurs(&plain));
    EXPECT_FALSE(BlockDrag::accepted(&plain));

    const QString type = QString::fromLatin1(BlockDrag::mimeType);
    const QByteArray raw = ours->data(type);
    const qsizetype newline = raw.indexOf('\n');
    ASSERT_GT(newline, 0);
    QByteArray forged = raw;
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    QMimeData wrongToken;
    wrongToken.setData(type, forged);
    EXPECT_FALSE(BlockDrag::carriesOurs(&wrongToken));
    EXPECT_FALSE(BlockDrag::accepted(&wrongToken));

    QMimeData noToken;
    noToken.setData(type, QByteArray("orvalie-block:3,4"));
    EXPECT_FALSE(BlockDrag::accepted(&noToken));
    EXPECT_FALSE(BlockDrag::accepted(nullptr));

    // Our token around a foreign text still goes through the reader.
    QMimeData ourTokenForeignText;
    ourTokenForeignText.setData(type, raw.left(newline + 1) + "bonjour");
    EXPECT_TRUE(BlockDrag::carriesOurs(&ourTokenForeignText));
    EXPECT_FALSE(BlockDrag::accepted(&ourTokenForeignText));
}
