#include "focus/Reminders.h"

#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Notifier.h"
#include "platform/Settings.h"
#include "storage/Format.h"

#include <QCoreApplication>

namespace {
const QString dailyKey = QStringLiteral("dailyReviewReminder");
const QString weeklyKey = QStringLiteral("weeklyRecap");
const QString lastDailyKey = QStringLiteral("lastDailyReview");
const QString lastWeeklyKey = QStringLiteral("lastWeeklyRecap");

// Whether the remembered date is missing or before `since`.
bool notHandledSince(const QString& key, double since) {
    const std::optional<QDateTime> last = Settings::standard().date(key);
    return !last || static_cast<double>(last->toMSecsSinceEpoch()) / 1000.0 < since;
}

void remember(const QString& key, double now) {
    Settings::standard().setDate(key, QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now * 1000.0)));
}
}

Reminders::Reminders(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {}

Reminders::~Reminders() = default;

void Reminders::start() {
    if (timer_)
        return;
    timer_ = Clock::shared().makeTimer();
    // The timer belongs to this object: it never fires into a destroyed one.
    timer_->start(300, 60, true, [this] { check(Clock::shared().now()); });
}

bool Reminders::isOn(const QString& key) {
    const QVariant v = Settings::standard().value(key);
    return !(v.isValid() && v.toString().trimmed().toLower() == QLatin1String("false"));
}

void Reminders::check(double now) {
    const ProgramCalendar calendar = Format::calendar();
    const int hour = calendar.hour(now);
    const double today = calendar.startOfDay(now);

    if (isOn(dailyKey) && hour >= dailyHour && notHandledSince(lastDailyKey, today)) {
        // Remembered first: the day is handled even when nothing is posted.
        remember(lastDailyKey, now);
        const Summary summary = Insights::summary(workspace_.day(now), calendar);
        const std::optional<QString> text = dailyText(summary);
        // A day that could not be read whole would give a wrong figure.
        if (text && !workspace_.readError())
            post(QStringLiteral("daily"), tr("Votre journée avec Orvalie"), *text);
    }

    const double week = calendar.startOfWeek(now);
    if (isOn(weeklyKey) && calendar.weekday(now) == weeklyWeekday && hour >= weeklyHour &&
        notHandledSince(lastWeeklyKey, week)) {
        remember(lastWeeklyKey, now);
        // Its money as billed in the week, as the dashboard gives it.
        const Summary summary = workspace_.summary(week, now);
        if (summary.active >= 3600 && !workspace_.readError())
            post(QStringLiteral("weekly"), tr("Votre semaine"), weeklyText(summary));
    }
}

std::optional<QString> Reminders::dailyText(const Summary& summary) {
    double withoutProject = 0;
    for (const ProjectTotal& total : summary.byProject)
        if (!total.project)
            withoutProject += total.seconds;
    const double left = withoutProject - summary.distraction;
    if (left < 900)
        return std::nullopt;
    return tr("Il reste %1 sans projet aujourd'hui. Glissez les blocs sur vos projets dans la Chronologie.")
        .arg(Format::duration(left));
}

QString Reminders::weeklyText(const Summary& summary) {
    const QString active = Format::duration(summary.active);
    const QString billable = Format::duration(summary.billable);
    if (summary.amountCents >= 1)
        return tr("%1 de travail, dont %2 facturables (%3 HT estimés).")
            .arg(active, billable, Format::euros(summary.amountCents));
    return tr("%1 de travail, dont %2 facturables.").arg(active, billable);
}

void Reminders::post(const QString& kind, const QString& title, const QString& body) {
    // Only the installed program speaks to the user; command-line runs never do.
    if (!AppIdentity::isOwn())
        return;
    Notifier& notifier = Notifier::shared();
    const QString id = QStringLiteral("orvalie-") + kind;
    // Asked before each post; the desktop answers at once after the first time.
    notifier.requestAuthorization([&notifier, id, title, body](bool granted) {
        if (granted)
            notifier.post(id, title, body);
    });
    qCInfo(logFocus, "Rappel demandé (%s)", qUtf8Printable(kind));
}
