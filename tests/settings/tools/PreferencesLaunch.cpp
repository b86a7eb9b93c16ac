// One launch of the program's settings cards and recorder against the user's
// preferences file (the test points XDG_CONFIG_HOME at a folder of its own).
// Arguments are steps run in order; "report" prints what the cards show and
// what the recorder reads:
//   add-app <id>      the never-track card's "Ajouter une appli"
//   add-word <word>   the never-track card's title word field
//   clear-days        every chosen working day tapped off on the work card
//   day <n>           one day tapped on the work card
//   hours-on          the work card's "only within working hours" switch on
//   report
#include "app/ui/Chip.h"
#include "capture/ActivityTracker.h"
#include "capture/Privacy.h"
#include "platform/Settings.h"
#include "settings/Preferences.h"
#include "settings/views/NeverTrackSection.h"
#include "settings/views/PreferenceCards.h"
#include "app/ui/LabelledSwitch.h"
#include "app/ui/Switch.h"
#include "storage/ProgramCalendar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTextStream>
#include <memory>

namespace {

QAbstractButton* dayChip(QWidget& card, int day) {
    return card.findChild<QAbstractButton*>(QStringLiteral("weekday-%1").arg(day));
}

void report(QTextStream& out) {
    NeverTrackSection neverTrack;
    QStringList chips;
    for (const QString& id : neverTrack.apps())
        if (neverTrack.findChild<Chip*>(QStringLiteral("chip-") + id))
            chips << id;
    out << "apps " << neverTrack.apps().join(QLatin1Char(',')) << "\n";
    out << "chips " << chips.join(QLatin1Char(',')) << "\n";
    out << "words " << neverTrack.keywords().join(QLatin1Char(',')) << "\n";
    std::unique_ptr<QWidget> work(PreferenceCards::work());
    QStringList days;
    for (int day : Preferences::weekdaysShown())
        if (QAbstractButton* chip = dayChip(*work, day); chip && chip->isChecked())
            days << QString::number(day);
    out << "days " << days.join(QLatin1Char(',')) << "\n";
    for (const QString& id : neverTrack.apps())
        out << "recorder excludes " << id << " " << (Privacy::isExcluded(id, std::nullopt, std::nullopt) ? "yes" : "no")
            << "\n";
    const ProgramCalendar calendar = ProgramCalendar::french();
    // Monday 12 October 2026, 10:30: a working hour of a working day by default.
    const bool records = ActivityTracker::isWithinWorkHours(calendar.date(2026, 10, 12, 10, 30), Settings::standard(), calendar);
    out << "recorder records monday " << (records ? "yes" : "no") << "\n";
}

}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& step = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (step == QLatin1String("add-app")) {
            NeverTrackSection card;
            card.addApp(next);
            ++i;
        } else if (step == QLatin1String("add-word")) {
            NeverTrackSection card;
            card.wordField()->setText(next);
            card.addWord();
            ++i;
        } else if (step == QLatin1String("clear-days")) {
            std::unique_ptr<QWidget> work(PreferenceCards::work());
            for (int day : Preferences::weekdaysShown())
                if (QAbstractButton* chip = dayChip(*work, day); chip && chip->isChecked())
                    chip->click();
        } else if (step == QLatin1String("day")) {
            std::unique_ptr<QWidget> work(PreferenceCards::work());
            if (QAbstractButton* chip = dayChip(*work, next.toInt()))
                chip->click();
            ++i;
        } else if (step == QLatin1String("hours-on")) {
            std::unique_ptr<QWidget> work(PreferenceCards::work());
            auto* toggle = work->findChild<DescribedToggle*>(QStringLiteral("workHoursEnabled"));
            if (toggle && !toggle->toggle()->isChecked())
                toggle->toggle()->click();
        } else if (step == QLatin1String("report")) {
            report(out);
        } else {
            out << "unknown step " << step << "\n";
            return 2;
        }
    }
    // What a quit does: the preferences reach the file.
    Settings::standard().sync();
    return 0;
}
