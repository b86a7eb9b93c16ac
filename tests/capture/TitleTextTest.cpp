#include "TrackerFixture.h"
#include "capture/WindowInspector.h"
#include "storage/Format.h"

// Captured titles are one line of text without control characters; the
// direction marks that right-to-left titles need stay.
namespace {

QString u(const char16_t* text) { return QString::fromUtf16(text); }

TEST(TitleText, controlCharactersAreRemoved) {
    struct Case {
        QString raw;
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {QString::fromUtf8("a\0b", 3), QStringLiteral("ab")},
        {QStringLiteral("ligne\nsuite\r"), QStringLiteral("lignesuite")},
        {QStringLiteral("\tcol1\tcol2\t"), QStringLiteral("col1 col2")},
        {QStringLiteral("\x1b[31mrouge\x1b[0m"), QStringLiteral("[31mrouge[0m")},
        {u(u"c1\u0085\u009b\u0080x\u007f"), QStringLiteral("c1x")},
        {u(u"\u200f\u05e9\u05dc\u05d5\u05dd\u200e"), u(u"\u200f\u05e9\u05dc\u05d5\u05dd\u200e")},  // Hebrew with its marks
        {u(u"\u202edcba\u202c \u2067\u0645\u0631\u062d\u0628\u0627\u2069"), u(u"\u202edcba\u202c \u2067\u0645\u0631\u062d\u0628\u0627\u2069")},
        {QStringLiteral("\n\t\x01"), std::nullopt},
        {QStringLiteral("Devis été"), QStringLiteral("Devis été")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowInspector::cleanTitle(c.raw), c.stored) << qPrintable(c.raw.toUtf8().toHex());
}

TEST(TitleText, viewsIsolateATitle) {
    EXPECT_EQ(Format::isolated(QStringLiteral("abc")), u(u"\u2068abc\u2069"));
    // An override left open inside the title ends at the isolate's end.
    const QString shown = QStringLiteral("Titre ") + Format::isolated(u(u"\u202eabc")) + QStringLiteral(" (5 min)");
    EXPECT_TRUE(shown.endsWith(u(u"abc\u2069 (5 min)")));
}

class TitleStorage : public TrackerFixture {};

TEST_F(TitleStorage, storedTextAndSQLiteAgree) {
    startWith(editor(QString::fromUtf8("rapport\0.txt \x1b]0;x\x07", 19)));
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title, QStringLiteral("rapport.txt ]0;x"));
    const auto lengths = temp.db().query(QStringLiteral("SELECT length(title) FROM activity"), {},
                                         [](const Row& r) { return r.int64(0); });
    EXPECT_EQ(lengths.at(0), stored[0].title->size());
}

}  // namespace
