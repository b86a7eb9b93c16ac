#include "storage/DeviceMerge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Activity act(std::int64_t id, double start, double end, std::optional<QString> device,
             Activity::Kind kind = Activity::Kind::app) {
    Activity a;
    a.id = id;
    a.start = start;
    a.end = end;
    a.appName = QStringLiteral("App %1").arg(id);
    a.kind = kind;
    a.device = std::move(device);
    return a;
}

struct Piece {
    std::int64_t id;
    double start;
    double end;
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* os) { *os << "{" << p.id << ", " << p.start << "-" << p.end << "}"; }

std::vector<Piece> pieces(const std::vector<Activity>& merged) {
    std::vector<Piece> out;
    for (const Activity& a : merged)
        out.push_back({a.id, a.start, a.end});
    return out;
}

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
constexpr auto idle = Activity::Kind::idle;
constexpr auto manual = Activity::Kind::manual;
constexpr double h = 3600;

struct MergeCase {
    const char* name;
    std::vector<Activity> input;
    std::vector<Piece> expected;
};

const MergeCase mergeCases[] = {
    {"idle on one machine under work on another",
     {act(1, 10 * h, 11 * h, A, idle), act(2, 10.25 * h, 10.75 * h, B)},
     {{1, 10 * h, 10.25 * h}, {2, 10.25 * h, 10.75 * h}, {1, 10.75 * h, 11 * h}}},
    {"work on both: the later start takes over and the first resumes",
     {act(1, 9 * h, 12 * h, A), act(2, 10 * h, 11 * h, B)},
     {{1, 9 * h, 10 * h}, {2, 10 * h, 11 * h}, {1, 11 * h, 12 * h}}},
    {"equal starts: the greater device wins while both run",
     {act(7, 9 * h, 11 * h, B), act(3, 9 * h, 10 * h, A)},
     {{7, 9 * h, 11 * h}}},
    {"equal starts, input order does not matter",
     {act(3, 9 * h, 10 * h, A), act(7, 9 * h, 11 * h, B)},
     {{7, 9 * h, 11 * h}}},
    {"idle never hides work, even when it starts later",
     {act(1, 9 * h, 11 * h, A), act(2, 10 * h, 12 * h, B, idle)},
     {{1, 9 * h, 11 * h}, {2, 11 * h, 12 * h}}},
    {"touching activities of one machine stay two pieces",
     {act(1, 9 * h, 10 * h, A), act(2, 10 * h, 11 * h, A), act(3, 20 * h, 21 * h, B)},
     {{1, 9 * h, 10 * h}, {2, 10 * h, 11 * h}, {3, 20 * h, 21 * h}}},
    {"a gap stays a gap",
     {act(1, 9 * h, 10 * h, A), act(2, 12 * h, 13 * h, B)},
     {{1, 9 * h, 10 * h}, {2, 12 * h, 13 * h}}},
    {"zero-length rows are dropped once merging applies",
     {act(1, 9 * h, 9 * h, A), act(2, 10 * h, 11 * h, B)},
     {{2, 10 * h, 11 * h}}},
    {"an absent device counts as the empty text, the smallest",
     {act(5, 9 * h, 10 * h, std::nullopt), act(4, 9 * h, 10 * h, A)},
     {{4, 9 * h, 10 * h}}},
    {"manual time covers the recorded time under it on one machine, whatever started later",
     {act(1, 9 * h, 12 * h, A), act(2, 8 * h, 10 * h, A, manual), act(3, 9.5 * h, 9.75 * h, A)},
     {{2, 8 * h, 10 * h}, {1, 10 * h, 12 * h}}},
    {"manual time inside recorded time: the recorded time resumes after it",
     {act(1, 9 * h, 12 * h, A), act(2, 10 * h, 11 * h, A, manual)},
     {{1, 9 * h, 10 * h}, {2, 10 * h, 11 * h}, {1, 11 * h, 12 * h}}},
    {"manual time of one machine over later recorded time of another",
     {act(1, 9 * h, 11 * h, A, manual), act(2, 10 * h, 10.5 * h, B)},
     {{1, 9 * h, 11 * h}}},
    {"idle time still gives way to manual time",
     {act(1, 9 * h, 11 * h, A, idle), act(2, 8 * h, 10 * h, A, manual)},
     {{2, 8 * h, 10 * h}, {1, 10 * h, 11 * h}}},
    {"same device and start: the larger id wins",
     {act(8, 9 * h, 10 * h, A), act(9, 9 * h, 10 * h, A), act(1, 11 * h, 12 * h, B)},
     {{9, 9 * h, 10 * h}, {1, 11 * h, 12 * h}}},
};

class Merge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge, GivesTheExpectedPieces) {
    const MergeCase& c = GetParam();
    EXPECT_EQ(pieces(DeviceMerge::resolve(c.input)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Merge, ::testing::ValuesIn(mergeCases));

TEST(MergeOneMachine, WithoutManualOverlapReturnsTheInputUntouched) {
    // Order, touching rows, zero-length rows (even inside another, even manual)
    // and recorded rows that overlap stay as they were.
    const std::vector<Activity> one = {act(2, 11 * h, 12 * h, A), act(1, 9 * h, 11 * h, A), act(3, 5 * h, 5 * h, A),
                                       act(4, 10 * h, 10 * h, A, manual), act(5, 10.5 * h, 11.5 * h, A),
                                       act(6, 12 * h, 13 * h, A, manual)};
    EXPECT_EQ(DeviceMerge::resolve(one), one);
    const std::vector<Activity> none = {act(1, 9 * h, 11 * h, std::nullopt), act(2, 10 * h, 10 * h, std::nullopt)};
    EXPECT_EQ(DeviceMerge::resolve(none), none);
    EXPECT_TRUE(DeviceMerge::resolve({}).empty());
}

TEST(MergeOneMachine, OverlapsAreFoundInAnyOrder) {
    // Given newest first, the overlap is still seen and the result is in time order.
    const std::vector<Activity> one = {act(2, 10 * h, 11 * h, A, manual), act(1, 9 * h, 12 * h, A)};
    const std::vector<Piece> expected = {{1, 9 * h, 10 * h}, {2, 10 * h, 11 * h}, {1, 11 * h, 12 * h}};
    EXPECT_EQ(pieces(DeviceMerge::resolve(one)), expected);
}

TEST(MergePieces, KeepEveryFieldButTheBounds) {
    Activity a = act(1, 9 * h, 12 * h, A);
    a.title = QStringLiteral("Rapport");
    a.domain = QStringLiteral("exemple.fr");
    const auto merged = DeviceMerge::resolve({a, act(2, 10 * h, 11 * h, B)});
    ASSERT_EQ(merged.size(), 3u);
    Activity expected = a;
    expected.end = 10 * h;
    EXPECT_EQ(merged[0], expected);
    expected.start = 11 * h;
    expected.end = 12 * h;
    EXPECT_EQ(merged[2], expected);
}

}
