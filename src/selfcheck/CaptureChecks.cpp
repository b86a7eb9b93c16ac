#include "selfcheck/CaptureChecks.h"

#include "automation/SwitcherGeometry.h"
#include "capture/ActivityTracker.h"
#include "capture/PowerAssertions.h"
#include "capture/RichCapture.h"
#include "classification/Insights.h"
#include "focus/Reminders.h"
#include "import/Backups.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "selfcheck/SelfCheck.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <cmath>
#include <numbers>

namespace CommandLineTools {
namespace {

// Checks 10 to 13: the daily copy of a temporary database and the pruning.
void checkBackups(SelfCheck& c) {
    const auto date = [](int daysAfter) {
        return double(QDateTime(QDate(2026, 10, 19).addDays(daysAfter), QTime(10, 30)).toSecsSinceEpoch());
    };
    QString root;
    try {
        root = SelfCheck::temporaryPath(QStringLiteral("backups"), QString());
        const QString folder = root + QStringLiteral("/Sauvegardes");
        Database db(root + QStringLiteral("/orvalie.sqlite"));
        try {
            db.run(QStringLiteral("INSERT INTO client (name) VALUES ('Sauvegarde')"));
        } catch (const DatabaseError&) {
        }
        const std::optional<QString> first = Backups::dailyIfNeeded(db, folder, date(0));
        c.check(QStringLiteral("Sauvegarde du jour créée"), first && QFileInfo::exists(*first));
        c.check(QStringLiteral("Pas de deuxième copie le même jour"),
                !Backups::dailyIfNeeded(db, folder, date(0) + 8 * 3600));
        bool copied = false;
        if (first) {
            try {
                Database copy(*first);
                const auto names = copy.query(QStringLiteral("SELECT name FROM client"), {},
                                              [](const Row& r) { return r.text(0); });
                copied = !names.empty() && names.front() == QStringLiteral("Sauvegarde");
            } catch (const DatabaseError&) {
            }
        }
        c.check(QStringLiteral("La copie contient les données"), copied);
        for (int i = 1; i <= 16; ++i)
            Backups::dailyIfNeeded(db, folder, date(i));
        const auto kept = Backups::list(folder).size();
        c.check(QStringLiteral("14 copies gardées au plus (%1)").arg(kept), kept == 14);
    } catch (const DatabaseError&) {
        c.check(QStringLiteral("Base temporaire pour les sauvegardes"), false);
    }
    if (!root.isEmpty())
        QDir(root).removeRecursively();
}

}

int testCapture() {
    SelfCheck c;
    // The pause checks write the standard preferences: a temporary file of their own.
    TemporarySettings standard;

    // A throw-away preferences file for the working hours.
    QString suitePath;
    try {
        suitePath = SelfCheck::temporaryPath(QStringLiteral("test"), QStringLiteral(".conf"));
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    {
        Settings suite(suitePath);
        const ProgramCalendar calendar = ProgramCalendar::french();
        auto date = [&](int day, int hour) { return calendar.date(2026, 10, day, hour, 30); };
        auto within = [&](double when) { return ActivityTracker::isWithinWorkHours(when, suite, calendar); };

        c.check(QStringLiteral("Heures de travail désactivées : toujours suivi"), within(date(24, 23)));
        suite.setValue(QStringLiteral("workHoursEnabled"), true);
        c.check(QStringLiteral("Lundi 10 h 30 : suivi (8 h–19 h par défaut)"), within(date(19, 10)));
        c.check(QStringLiteral("Lundi 19 h 30 : pas suivi"), !within(date(19, 19)));
        c.check(QStringLiteral("Samedi 10 h 30 : pas suivi (lun–ven)"), !within(date(24, 10)));
        suite.setValue(QStringLiteral("workDays"), QVariantList{7});
        suite.setValue(QStringLiteral("workHoursStart"), 9);
        c.check(QStringLiteral("Samedi seul, dès 9 h : samedi 10 h 30 suivi"), within(date(24, 10)));
    }
    QFile::remove(suitePath);

    {
        // No application is in front of a recorder that only pauses and resumes.
        FakePlatform platform;
        ActivityTracker tracker(nullptr, platform);
        const double now = Clock::shared().now();
        tracker.pause(now + 600);
        c.check(QStringLiteral("Pause de 10 min active"), tracker.isPaused());
        tracker.resumeTracking();
        c.check(QStringLiteral("Reprise : plus en pause"),
                !tracker.isPaused() && !Settings::standard().contains(QStringLiteral("pausedUntil")));
        tracker.pause(Clock::shared().now() - 1);
        c.check(QStringLiteral("Pause dépassée : considérée comme finie"), !tracker.isPaused());
        tracker.resumeTracking();
    }

    const QHash<QString, QString>& calls = PowerAssertions::callApps();
    c.check(QStringLiteral("Applis d'appel connues (Zoom, Teams, FaceTime)"),
            calls.contains(QStringLiteral("us.zoom.xos")) && calls.contains(QStringLiteral("com.microsoft.teams2"))
                && calls.contains(QStringLiteral("com.apple.FaceTime")));

    checkBackups(c);

    // The evening reminder and the weekly recap, from summaries made by hand.
    Summary evening;
    evening.byProject.push_back(ProjectTotal{std::nullopt, 2520, 0});
    const std::optional<QString> daily = Reminders::dailyText(evening);
    c.check(QStringLiteral("Rappel du soir : 42 min sans projet"), daily && daily->contains(QStringLiteral("42 min")));
    evening.byProject.front().seconds = 600;
    c.check(QStringLiteral("Rappel du soir : rien sous 15 min"), !Reminders::dailyText(evening));
    Summary week;
    week.active = 111600;
    week.billable = 86400;
    week.amountCents = 264000;
    const QString recap = Format::plainSpaces(Reminders::weeklyText(week));
    c.check(QStringLiteral("Récap hebdo : « ") + recap + QStringLiteral(" »"),
            recap == QStringLiteral("31 h 00 de travail, dont 24 h 00 facturables (2 640 € HT estimés)."));

    // The quick switcher's two pickers.
    {
        bool everySlice = true;
        for (int n = 1; n <= 12; ++n)
            for (int i = 0; i < n; ++i) {
                const double theta = (i * (360.0 / n) - 90) * std::numbers::pi / 180;
                const QPointF middle(230 + 138 * std::cos(theta), 230 + 138 * std::sin(theta));
                if (RadialPicker::sliceIndex(middle, n) != std::optional<int>(i)) {
                    SelfCheck::line(QStringLiteral("   quartier %1 sur %2 mal détecté").arg(i).arg(n));
                    everySlice = false;
                }
            }
        c.check(QStringLiteral("Sélecteur rond : chaque quartier est cliquable (1 à 12 projets)"), everySlice);
        c.check(QStringLiteral("Sélecteur rond : centre blanc = arrêter"),
                RadialPicker::sliceIndex(QPointF(230, 250), 4) == std::optional<int>(-1));
        c.check(QStringLiteral("Sélecteur rond : hors du disque = rien"), !RadialPicker::sliceIndex(QPointF(2, 2), 4));
        c.check(QStringLiteral("Sélecteur rond : en haut = projet 1, à droite = projet 2 (4 projets)"),
                RadialPicker::sliceIndex(QPointF(230, 80), 4) == std::optional<int>(0) &&
                    RadialPicker::sliceIndex(QPointF(380, 230), 4) == std::optional<int>(1));
        const auto leaf = [](double x, double y) { return LeafPicker::index(QPointF(x, y)); };
        c.check(QStringLiteral("Feuille : 30 min (pointe, dessus), 60 (pointe, dessous), 90 (base, dessous), libre (base, dessus)"),
                leaf(206.4300624538328, 99.07045625861633) == std::optional<int>(0) &&
                    leaf(236.47624247212983, 155.57910220158766) == std::optional<int>(1) &&
                    leaf(113.5699375461672, 220.92954374138367) == std::optional<int>(2) &&
                    leaf(83.52375752787019, 164.42089779841234) == std::optional<int>(3));
        c.check(QStringLiteral("Feuille : centre blanc = terminer, hors de la feuille = rien"),
                leaf(164.6947156278589, 168.82947592858926) == std::optional<int>(-1) &&
                    !leaf(235.11545004574253, 301.2716148574283) && !leaf(416.05480192908885, 23.853246792091653));
    }

    c.check(QStringLiteral("Compte à rebours : 18:05"), Format::clock(1084.2) == QLatin1String("18:05"));

    // Only proves that the reading returns; its result depends on the desktop.
    PowerAssertions::appsKeepingDisplayAwake();
    c.check(QStringLiteral("Lecture des assertions d'énergie sans erreur"), true);

    return c.exitStatus();
}

namespace {

// A process id no process can have: above the kernel's largest.
qint64 impossiblePid() {
    QFile file(QStringLiteral("/proc/sys/kernel/pid_max"));
    bool ok = false;
    qint64 max = 0;
    if (file.open(QIODevice::ReadOnly))
        max = QString::fromLatin1(file.readAll()).trimmed().toLongLong(&ok);
    // 2^22 is the kernel's ceiling for pid_max.
    return (ok && max > 0 ? max : (qint64(1) << 22)) + 1;
}

}

int testCapture2() {
    SelfCheck c;
    TemporarySettings standard;
    using namespace RichCapture;

    const QString company = QStringLiteral("karvel.fr");
    const QString department = QStringLiteral("compta.karvel.fr");
    const QString other = QStringLiteral("brenol.be");

    const QString named = QStringLiteral("Jeanne Morel <jeanne@compta.karvel.fr>");
    c.check(QStringLiteral("Domaine : « ") + named + QStringLiteral(" » → ") + department, emailDomain(named) == department);
    c.check(QStringLiteral("Domaine : adresse seule, majuscules → ") + company,
            emailDomain(QStringLiteral("  Jeanne.Morel@Karvel.FR ")) == company);

    bool noConsumer = true;
    for (const QString& address : {QStringLiteral("a@gmail.com"), QStringLiteral("b@orange.fr"),
                                   QStringLiteral("Moi <c@free.fr>"), QStringLiteral("d@icloud.com")}) {
        if (emailDomain(address)) {
            noConsumer = false;
            break;
        }
    }
    c.check(QStringLiteral("Domaine : messageries grand public ignorées (gmail, orange, free, icloud)"), noConsumer);
    c.check(QStringLiteral("Domaine : texte sans adresse → rien"), !emailDomain(QStringLiteral("Jeanne Morel")));

    const std::optional<Details> read =
        parseMail(QStringLiteral("READ\tRe: devis maintenance\tJeanne <jeanne@karvel.fr>"));
    c.check(QStringLiteral("Mail lu : sujet + domaine de l'expéditeur"),
            read && read->title == QStringLiteral("Re: devis maintenance") && read->domain == company);
    const std::optional<Details> compose = parseMail(QStringLiteral("COMPOSE\t\tcontact@gmail.com"));
    c.check(QStringLiteral("Mail en rédaction : sans objet, destinataire grand public → pas de domaine"),
            compose && compose->title == QCoreApplication::translate("RichCapture", "(sans objet)") && !compose->domain);
    c.check(QStringLiteral("Mail : réponse vide ou inattendue → rien"),
            !parseMail(QString()) && !parseMail(QStringLiteral("autre\tx")));

    c.check(QStringLiteral("Terminal : « ttys003 » → /dev/ttys003"),
            parseTTY(QStringLiteral("ttys003\n")) == QStringLiteral("/dev/ttys003"));
    c.check(QStringLiteral("Terminal : « /dev/ttys012 » gardé"),
            parseTTY(QStringLiteral("/dev/ttys012")) == QStringLiteral("/dev/ttys012"));
    c.check(QStringLiteral("Terminal : réponse vide → rien"), !parseTTY(QStringLiteral("  ")));

    c.check(QStringLiteral("Titre générique : « ChatGPT » pour ChatGPT"),
            isGeneric(QStringLiteral("ChatGPT"), QStringLiteral("ChatGPT")));
    c.check(QStringLiteral("Titre générique : « Claude — Claude », vide ou absent"),
            isGeneric(QStringLiteral("Claude — Claude"), QStringLiteral("Claude"))
                && isGeneric(QString(), QStringLiteral("Claude")) && isGeneric(std::nullopt, QStringLiteral("Claude")));
    c.check(QStringLiteral("Titre utile : « Devis Karvel — Claude » gardé"),
            !isGeneric(QStringLiteral("Devis Karvel — Claude"), QStringLiteral("Claude")));

    const std::optional<QString> own = currentDirectory(QCoreApplication::applicationPid());
    c.check(QStringLiteral("Dossier courant du processus de test lu sans autorisation (") + own.value_or(QStringLiteral("rien"))
                + QStringLiteral(")"),
            own && *own == QDir::currentPath());
    c.check(QStringLiteral("Dossier courant d'un processus inexistant → rien"), !currentDirectory(impossiblePid()));

    const bool neutral = hasContext(QStringLiteral("org.example.neutre"));
    // No application takes scripts here: the gate guards the reading of any context.
    c.check(QStringLiteral("Sans option activée, pas de lecture de contexte"),
            !neutral && hasContext(mailID) == Settings::standard().boolValue(QStringLiteral("captureMail"), false));

    const Details first{QStringLiteral("A"), company, std::nullopt};
    const Details second{QStringLiteral("A"), other, std::nullopt};
    c.check(QStringLiteral("Changement d'interlocuteur détecté (clé différente)"), first.key() != second.key());

    return c.exitStatus();
}

}
