#include "../support/SystemLocaleScope.h"
#include "storage/TypedNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = TypedNumber::Reading::Kind;

struct Case {
    const char* text;
    Kind kind;
    double value = 0;
};

// The same table in every locale: the reader never asks the system.
const Case cases[] = {
    {"512.5", Kind::number, 512.5},
    {"512,5", Kind::number, 512.5},
    {"80,75", Kind::number, 80.75},
    {"450,75", Kind::number, 450.75},
    {"7,5", Kind::number, 7.5},
    {" 550 ", Kind::number, 550},
    {"1 234,56", Kind::number, 1234.56},
    {"1\u00A0234.56", Kind::number, 1234.56},
    {"1\u202F234,56", Kind::number, 1234.56},
    {"1\u2009234\u2009567", Kind::number, 1234567},
    {"1,234.56", Kind::number, 1234.56},
    {"1.234,56", Kind::number, 1234.56},
    {"1.234.567", Kind::number, 1234567},
    {"12,345,678.9", Kind::number, 12345678.9},
    {"1 500,250", Kind::number, 1500.25},
    {"0,125", Kind::number, 0.125},
    {"1234,567", Kind::number, 1234.567},
    {",5", Kind::number, 0.5},
    {"512,", Kind::number, 512},  // on its way to "512,5"
    {"-50", Kind::number, -50},
    {"\u22120,5", Kind::number, -0.5},
    {"+3", Kind::number, 3},
    {"", Kind::empty},
    {" \u00A0 ", Kind::empty},
    // Either reading would be a guess.
    {"1,500", Kind::ambiguous},
    {"1.500", Kind::ambiguous},
    {"-12,500", Kind::ambiguous},
    {"abc", Kind::unreadable},
    {"12,3,4", Kind::unreadable},
    {"1 23", Kind::unreadable},
    {"1  234", Kind::unreadable},
    {"12345 678", Kind::unreadable},
    {"1,234,56", Kind::unreadable},
    {"1.234 567,5", Kind::unreadable},
    {"1,2.3,4", Kind::unreadable},
    {"512 €", Kind::unreadable},
    {"1e3", Kind::unreadable},
    {"inf", Kind::unreadable},
    {"nan", Kind::unreadable},
    {",", Kind::unreadable},
    {"-", Kind::unreadable},
    {"--5", Kind::unreadable},
    {"5-", Kind::unreadable},
};

}

TEST(TypedNumber, readsACommaAndAPointAlikeWhateverTheLocale) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany)}) {
        SystemLocaleScope scope{locale};
        for (const Case& c : cases) {
            const TypedNumber::Reading r = TypedNumber::read(QString::fromUtf8(c.text));
            EXPECT_EQ(int(r.kind), int(c.kind)) << c.text << " in " << locale.name().toStdString();
            if (c.kind == Kind::number)
                EXPECT_DOUBLE_EQ(r.value, c.value) << c.text << " in " << locale.name().toStdString();
        }
    }
}

TEST(TypedNumber, digitsBeyondADoubleAreInfiniteNotUnread) {
    const TypedNumber::Reading r = TypedNumber::read(QStringLiteral("1") + QString(400, QLatin1Char('0')));
    EXPECT_EQ(int(r.kind), int(Kind::number));
    EXPECT_TRUE(std::isinf(r.value) && r.value > 0);
}

// A field that shows its numbers in a locale reads back the grouping that
// locale writes; everything else reads as without a locale, whatever the
// system's: "1,500" is decided only where the field itself writes 1500 so.
TEST(TypedNumber, aFieldReadsBackTheThousandsItsLocaleGroups) {
    const QLocale french(QLocale::French, QLocale::France);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale indian(QLocale::English, QLocale::India);
    const QLocale swiss(QLocale::English, QLocale::Switzerland);
    const QLocale germanEnglish(QLocale::English, QLocale::Germany);  // groups with '.', decimal ','
    const struct {
        QLocale field;
        const char* text;
        Kind kind;
        double value = 0;
        int decimals = 0;
    } fieldCases[] = {
        {american, "1,500", Kind::number, 1500},
        {american, " 1,600 ", Kind::number, 1600},
        {american, "12,345", Kind::number, 12345},
        {american, "-1,500", Kind::number, -1500},
        {american, "1,500.25", Kind::number, 1500.25, 2},
        {american, "1,500.50", Kind::number, 1500.5, 1},
        {american, "1.500", Kind::ambiguous},  // American writes 1.5 as "1.5"
        {american, "512,5", Kind::number, 512.5, 1},
        {american, "1,50", Kind::number, 1.5, 1},
        {american, "0,125", Kind::number, 0.125, 3},
        {american, "1,5000", Kind::number, 1.5, 1},
        {american, "15,00", Kind::number, 15, 0},
        {american, "1,50,000", Kind::unreadable},
        {indian, "1,50,000", Kind::number, 150000},
        {indian, "1,500", Kind::number, 1500},
        {swiss, "1\u2019500", Kind::number, 1500},
        {swiss, "1\u2019500.75", Kind::number, 1500.75, 2},
        {swiss, "1,500", Kind::ambiguous},
        {germanEnglish, "1.500", Kind::number, 1500},
        {germanEnglish, "1.500,5", Kind::number, 1500.5, 1},
        {germanEnglish, "1,500", Kind::ambiguous},
        {french, "1\u202F500", Kind::number, 1500},
        {french, "1 500", Kind::number, 1500},
        {french, "1\u00A0500,25", Kind::number, 1500.25, 2},
        {french, "1,500", Kind::ambiguous},
        {french, "1.500", Kind::ambiguous},
        {french, "512.5", Kind::number, 512.5, 1},
        {QLocale::c(), "1,500", Kind::ambiguous},  // C writes 1500 without grouping
        {QLocale::c(), "1500", Kind::number, 1500},
        {QLocale::c(), "512,5", Kind::number, 512.5, 1},
        {american, "", Kind::empty},
        {american, "1,500 h", Kind::unreadable},
    };
    for (const QLocale& system : {QLocale::c(), american, french}) {
        SystemLocaleScope scope{system};
        for (const auto& c : fieldCases) {
            SCOPED_TRACE(std::string(c.text) + " in a field of " + c.field.name().toStdString() + ", system " +
                         system.name().toStdString());
            const TypedNumber::Reading r = TypedNumber::read(QString::fromUtf8(c.text), c.field);
            EXPECT_EQ(int(r.kind), int(c.kind));
            EXPECT_DOUBLE_EQ(r.value, c.value);
            EXPECT_EQ(r.decimals, c.decimals);
        }
    }
}

// How many decimals a text gives, so that a field can tell what it cannot keep.
TEST(TypedNumber, decimalsCountTheFractionWithoutTrailingZeros) {
    const struct {
        const char* text;
        int decimals;
    } cases[] = {{"512", 0},   {"512,", 0},     {"2,50", 1},       {"0,125", 3},      {"0,100", 1},
                 {"1 500,250", 2}, {"1,234.56", 2}, {"-0,001", 3}, {"1.000.000", 0}, {",05", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(TypedNumber::read(QString::fromUtf8(c.text)).decimals, c.decimals) << c.text;
}
