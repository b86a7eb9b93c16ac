#include "../support/LanguageScope.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(L10nTest, EnglishOnlyWhenOfferedAndFirstChoice) {
    const QStringList both{"fr", "en"};
    const QStringList frenchOnly{"fr"};
    const struct {
        QStringList offered;
        QStringList preferred;
        const char* expected;
    } cases[] = {
        {frenchOnly, {"en-US", "en"}, "fr"},
        {both, {"en-US", "en-Latn-US", "en"}, "en"},
        {both, {"en_GB"}, "en"},
        {both, {"EN"}, "en"},
        {both, {"de-DE", "en-US"}, "fr"},  // German first, English second
        {both, {"fr-FR", "en"}, "fr"},
        {both, {}, "fr"},
        {both, {"C"}, "fr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L10n::decide(c.offered, c.preferred), QString::fromLatin1(c.expected))
            << c.preferred.join(',').toStdString();
}

TEST(L10nTest, TheEnglishTableIsBuiltIn) {
    EXPECT_EQ(L10n::offeredLanguages(), (QStringList{"fr", "en"}));
}

TEST(L10nTest, LanguageCanBeSetAndWrittenBack) {
    const QString before = L10n::language();
    {
        LanguageScope scope(QStringLiteral("en"));
        EXPECT_EQ(L10n::language(), QStringLiteral("en"));
        EXPECT_TRUE(L10n::isEnglish());
        L10n::setLanguage(QStringLiteral("de"));
        EXPECT_EQ(L10n::language(), QStringLiteral("fr"));
    }
    EXPECT_EQ(L10n::language(), before);
}

TEST(L10nTest, TranslatorOnlyInEnglish) {
    LanguageScope scope(QStringLiteral("fr"));
    EXPECT_FALSE(L10n::installTranslator());
    EXPECT_EQ(QCoreApplication::translate("Categories", "Réunions"), QStringLiteral("Réunions"));

    L10n::setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(L10n::installTranslator());
    EXPECT_TRUE(L10n::installTranslator());  // a second call changes nothing
    EXPECT_EQ(QCoreApplication::translate("Categories", "Réunions"), QStringLiteral("Meetings"));
    EXPECT_EQ(QCoreApplication::translate("HolidayCountry", "Royaume-Uni"), QStringLiteral("United Kingdom"));
    EXPECT_EQ(QCoreApplication::translate("Format", "Semaine du %1"), QStringLiteral("Week of %1"));

    L10n::removeTranslator();
    EXPECT_EQ(QCoreApplication::translate("Categories", "Réunions"), QStringLiteral("Réunions"));
}

}  // namespace
