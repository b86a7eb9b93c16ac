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
