#include "platform/linux/LinuxCalendarStore.h"

#include "LanguageScope.h"

#include <gtest/gtest.h>

TEST(LinuxCalendarStore, SaysWhyADesktopWithoutTheCalendarServiceShowsNoEvents) {
    LanguageScope french;
    const struct {
        LinuxCalendarStore::Session session;
        const char* reason;
    } cases[] = {
        {{true, true, QStringLiteral("GNOME"), {}, true}, ""},
        {{true, true, QStringLiteral("KDE"), {}, true}, ""},  // KDE with the service installed reads it too
        // Not before the registry has answered.
        {{true, true, QStringLiteral("GNOME"), {}, false},
         "Le service de calendriers (Evolution Data Server) n'a pas encore répondu\u202f: aucun rendez-vous n'est "
         "encore affiché."},
        {{false, false, QStringLiteral("GNOME"), {}},
         "Aucun bus de session ici\u202f: les calendriers du bureau ne sont pas lisibles."},
        {{true, false, QStringLiteral("KDE"), {}},
         "KDE garde ses agendas dans Akonadi, qu'Orvalie ne lit pas\u202f: aucun rendez-vous n'est affiché."},
        {{true, false, QStringLiteral("ubuntu:GNOME"), {}},
         "Aucun service de calendriers (Evolution Data Server) sur ce bureau (ubuntu, GNOME)\u202f: aucun "
         "rendez-vous n'est affiché."},
        {{true, false, QString(), {}},
         "Aucun service de calendriers (Evolution Data Server) sur ce bureau (bureau inconnu)\u202f: aucun "
         "rendez-vous n'est affiché."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxCalendarStore::reason(c.session), QString::fromUtf8(c.reason)) << c.reason;
}

TEST(LinuxCalendarStore, SaysTheCalendarServiceDoesNotStart) {
    LanguageScope french;
    LinuxCalendarStore::Session session{true, true, QStringLiteral("GNOME"), {}};
    session.failure = QStringLiteral("Process org.gnome.evolution.dataserver.Sources5 exited with status 1");
    EXPECT_EQ(LinuxCalendarStore::reason(session),
              QStringLiteral("Le service de calendriers (Evolution Data Server) ne démarre pas\u202f: aucun "
                             "rendez-vous n'est affiché."));
    LinuxCalendarStore store(session);
    EXPECT_EQ(store.access(), CalendarStore::Access::restricted);
    EXPECT_TRUE(store.calendars().isEmpty());

    // Running, but its answer never came.
    session.failure = QStringLiteral("Timeout was reached");
    session.timedOut = true;
    EXPECT_EQ(LinuxCalendarStore::reason(session),
              QStringLiteral("Le service de calendriers (Evolution Data Server) ne répond pas\u202f: aucun "
                             "rendez-vous n'est affiché."));
    EXPECT_EQ(LinuxCalendarStore(session).access(), CalendarStore::Access::restricted);
}

TEST(LinuxCalendarStore, CancelledMeetingsAndThoseTheUserDeclinedTakeNoTime) {
    const QStringList user = {QStringLiteral("claire@orvalie.test"), QStringLiteral("c.martin@orvalie.test")};
    const auto event = [](const char* lines) {
        return QByteArray("BEGIN:VEVENT\r\nUID:e@orvalie.test\r\nDTSTART:20261020T100000Z\r\n"
                          "DTEND:20261020T110000Z\r\nSUMMARY:Réunion\r\n") +
               lines + "END:VEVENT\r\n";
    };
    const struct {
        const char* lines;
        bool attended;
    } cases[] = {
        {"", true},
        {"STATUS:CONFIRMED\r\n", true},
        {"STATUS:CANCELLED\r\n", false},
        {"ATTENDEE;PARTSTAT=DECLINED:mailto:claire@orvalie.test\r\n", false},
        // The address as the calendar writes it, in any case, and an alias.
        {"ATTENDEE;PARTSTAT=DECLINED:MAILTO:Claire@Orvalie.Test\r\n", false},
        {"ATTENDEE;PARTSTAT=DECLINED:mailto:c.martin@orvalie.test\r\n", false},
        // Someone else declined; the user accepted, or has not answered yet.
        {"ATTENDEE;PARTSTAT=DECLINED:mailto:paul@orvalie.test\r\n"
         "ATTENDEE;PARTSTAT=ACCEPTED:mailto:claire@orvalie.test\r\n",
         true},
        {"ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:claire@orvalie.test\r\n", true},
        {"ORGANIZER:mailto:paul@orvalie.test\r\nATTENDEE;PARTSTAT=DECLINED:mailto:paul@orvalie.test\r\n"
         "ATTENDEE;PARTSTAT=TENTATIVE:mailto:claire@orvalie.test\r\n",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxCalendarStore::attended(event(c.lines), user), c.attended) << c.lines;
    EXPECT_TRUE(LinuxCalendarStore::attended(event("ATTENDEE;PARTSTAT=DECLINED:mailto:claire@orvalie.test\r\n"), {}))
        << "without the user's addresses, nobody's answer is theirs";
}
