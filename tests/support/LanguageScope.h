#pragma once
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProgramCalendar.h"

#include <QTimeZone>

// Pins the program language, the English locale and the time zone for as long
// as it lives, then writes the former values back, so a test's dates and texts
// do not depend on the machine it runs on.
class LanguageScope {
public:
    explicit LanguageScope(const QString& language = QStringLiteral("fr"),
                           const QByteArray& zone = QByteArrayLiteral("Europe/Paris"),
                           const QLocale& english = QLocale(QLocale::English, QLocale::UnitedStates))
        : language_(L10n::language()), english_(Format::english()), region_(Format::englishRegion()) {
        L10n::setLanguage(language);
        Format::setEnglish(english);
        ProgramCalendar::setCurrentZone(QTimeZone(zone));
    }
    ~LanguageScope() {
        L10n::removeTranslator();
        L10n::setLanguage(language_);
        Format::setEnglish(english_, region_);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    QString language_;
    QLocale english_;
    QLocale::Territory region_;
};
