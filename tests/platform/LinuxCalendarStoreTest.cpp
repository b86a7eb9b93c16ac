#include "platform/linux/LinuxCalendarStore.h"

#include "LanguageScope.h"

#include <gtest/gtest.h>

TEST(LinuxCalendarStore, SaysWhyADesktopWithoutTheCalendarServiceShowsNoEvents) {
    LanguageScope french;
    const struct {
        LinuxCalendarStore::Session session;
        const char* reason;
    } cases[] = {
        {{true, true, QStringLiteral("GNOME")}, ""},
        {{true, true, QStringLiteral("KDE")}, ""},  // KDE with the service installed reads it too
        {{false, false, QStringLiteral("GNOME")},
         "Aucun bus de session ici\u202f: les calendriers du bureau ne sont pas lisibles."},
        {{true, false, QStringLiteral("KDE")},
         "KDE garde ses agendas dans Akonadi, qu'Orvalie ne lit pas\u202f: aucun rendez-vous n'est affiché."},
        {{true, false, QStringLiteral("ubuntu:GNOME")},
         "Aucun service de calendriers (Evolution Data Server) sur ce bureau (ubuntu, GNOME)\u202f: aucun "
         "rendez-vous n'est affiché."},
        {{true, false, QString()},
         "Aucun service de calendriers (Evolution Data Server) sur ce bureau (bureau inconnu)\u202f: aucun "
         "rendez-vous n'est affiché."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxCalendarStore::reason(c.session), QString::fromUtf8(c.reason)) << c.reason;
}
