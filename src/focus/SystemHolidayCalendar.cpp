#include "focus/SystemHolidayCalendar.h"

#include "platform/CalendarStore.h"
#include "platform/Clock.h"
#include "storage/Format.h"

#include <QMutexLocker>
#include <QUrl>
#include <cmath>

namespace {
SystemHolidayCalendar* replaced = nullptr;

int currentYear() { return Format::calendar().year(Clock::shared().now()); }

// Blanks and tabs, not line breaks.
bool isBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool holdsAny(const QString& text, const QStringList& words) {
    for (const QString& w : words)
        if (text.contains(w))
            return true;
    return false;
}
}

QString SystemHolidayCalendar::recognitionText(const CalendarStore::Calendar& calendar) {
    QString text = QLatin1Char(' ') + fold(calendar.title) + QLatin1Char(' ');
    if (calendar.address.isEmpty())
        return text;
    // A subscription's address often names what it holds where its title does
    // not ("…/fr.french%23holiday%40group…/basic.ics"): its words count too.
    QString words = fold(QUrl::fromPercentEncoding(calendar.address.toUtf8()));
    for (QChar& c : words)
        if (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('#') || c == QLatin1Char('@') ||
            c == QLatin1Char('_') || c == QLatin1Char('?') || c == QLatin1Char('=') || c == QLatin1Char('&') ||
            c == QLatin1Char(':'))
            c = QLatin1Char(' ');
    return text + words + QLatin1Char(' ');
}

SystemHolidayCalendar::SystemHolidayCalendar(CalendarStore* store) : injected_(store) {}

SystemHolidayCalendar::~SystemHolidayCalendar() { QObject::disconnect(observer_); }

SystemHolidayCalendar& SystemHolidayCalendar::shared() {
    if (replaced)
        return *replaced;
    static SystemHolidayCalendar* instance = new SystemHolidayCalendar;  // lives as long as the process
    return *instance;
}

void SystemHolidayCalendar::setShared(SystemHolidayCalendar* calendar) { replaced = calendar; }

const QStringList& SystemHolidayCalendar::titleWords() {
    static const QStringList words = {
        QStringLiteral("ferie"),    QStringLiteral("holiday"),   QStringLiteral("feiertag"), QStringLiteral("feestdag"),
        QStringLiteral("festivi"),  QStringLiteral("festivo"),   QStringLiteral("feriado"),  QStringLiteral("helgdag"),
        QStringLiteral("helligdag"), QStringLiteral("pyhapaiv"), QStringLiteral("swieta"),   QStringLiteral("svatky"),
        QStringLiteral("unnep")};
    return words;
}

const QStringList& SystemHolidayCalendar::observances() {
    static const QStringList terms = {
        QStringLiteral("valentin"),          QStringLiteral("valentine"),
        QStringLiteral("fete des meres"),    QStringLiteral("fete des peres"),
        QStringLiteral("fete des grands-meres"), QStringLiteral("mother"),
        QStringLiteral("father"),            QStringLiteral("muttertag"),
        QStringLiteral("vatertag"),          QStringLiteral("moederdag"),
        QStringLiteral("vaderdag"),          QStringLiteral("halloween"),
        QStringLiteral("heure d'ete"),       QStringLiteral("heure d'hiver"),
        QStringLiteral("daylight"),          QStringLiteral("summer time"),
        QStringLiteral("sommerzeit"),        QStringLiteral("winterzeit"),
        QStringLiteral("fete de la musique"), QStringLiteral("chandeleur"),
        QStringLiteral("mardi gras"),        QStringLiteral("poisson d'avril"),
        QStringLiteral("april fool"),        QStringLiteral("saint patrick"),
        QStringLiteral("st. patrick"),       QStringLiteral("groundhog"),
        QStringLiteral("earth day"),         QStringLiteral("tax day"),
        QStringLiteral("election day"),      QStringLiteral("flag day"),
        QStringLiteral("patriot day"),       QStringLiteral("pearl harbor"),
        QStringLiteral("cinco de mayo"),     QStringLiteral("black friday"),
        QStringLiteral("rameaux"),           QStringLiteral("palm sunday"),
        QStringLiteral("mercredi des cendres"), QStringLiteral("ash wednesday"),
        QStringLiteral("shrove"),            QStringLiteral("saint-nicolas"),
        QStringLiteral("st nicholas"),       QStringLiteral("nikolaus"),
        QStringLiteral("reveillon"),         QStringLiteral("christmas eve"),
        QStringLiteral("new year's eve"),    QStringLiteral("saint-sylvestre"),
        QStringLiteral("silvester"),         QStringLiteral("veille"),
        QStringLiteral("mothering sunday"),  QStringLiteral("burns night"),
        QStringLiteral("st david"),          QStringLiteral("st george"),
        QStringLiteral("st andrew"),         QStringLiteral("guy fawkes"),
        QStringLiteral("inauguration"),      QStringLiteral("solstice"),
        QStringLiteral("equinox")};
    return terms;
}

QString SystemHolidayCalendar::fold(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out.toLower();
}

CalendarStore& SystemHolidayCalendar::store() const { return injected_ ? *injected_ : CalendarStore::shared(); }

CalendarStore& SystemHolidayCalendar::eventStore() {
    CalendarStore& s = store();
    if (!observing_) {
        observing_ = true;
        // Runs on the emitting thread; it only clears caches, under the lock.
        observer_ = QObject::connect(
            &s, &CalendarStore::changed, &s,
            [this] {
                QMutexLocker locker(&lock_);
                detected_.reset();
                years_.clear();
            },
            Qt::DirectConnection);
    }
    return s;
}

bool SystemHolidayCalendar::gated() const {
    return Holidays::builtInOnly || !Holidays::prefersSystemCalendar() ||
           (Holidays::country() == HolidayCountry::france && Holidays::alsaceMoselle());
}

std::optional<HolidayList> SystemHolidayCalendar::holidays(int year) {
    if (gated())
        return std::nullopt;
    QMutexLocker locker(&lock_);
    const auto calendar = calendarLocked();
    if (!calendar)
        return std::nullopt;
    auto cached = years_.find(year);
    if (cached == years_.end())
        cached = years_.emplace(year, fetchLocked(year, calendar->id)).first;
    if (cached->second.isEmpty())
        return std::nullopt;
    return cached->second;
}

std::optional<QString> SystemHolidayCalendar::activeTitle() {
    if (gated())
        return std::nullopt;
    std::optional<Found> calendar;
    {
        QMutexLocker locker(&lock_);
        calendar = calendarLocked();
    }
    if (!calendar || !holidays(currentYear()))
        return std::nullopt;
    return calendar->title;
}

std::optional<QString> SystemHolidayCalendar::detectedTitle() {
    if (Holidays::builtInOnly)
        return std::nullopt;
    QMutexLocker locker(&lock_);
    if (const auto calendar = calendarLocked())
        return calendar->title;
    return std::nullopt;
}

void SystemHolidayCalendar::invalidate() {
    QMutexLocker locker(&lock_);
    detected_.reset();
    authorizedAt_.reset();
    years_.clear();
}

std::optional<SystemHolidayCalendar::Found> SystemHolidayCalendar::calendarLocked() {
    // Access granted or withdrawn in the system is noticed within a minute.
    const double now = Clock::shared().now();
    if (!authorizedAt_ || now - authorizedAt_->at > 60) {
        const CalendarStore::Access access = store().access();
        // A store still waiting for its service's first answer is asked again at the next reading.
        if (access == CalendarStore::Access::notDetermined)
            return std::nullopt;
        const bool ok = access == CalendarStore::Access::fullAccess;
        if (!authorizedAt_ || authorizedAt_->ok != ok) {
            detected_.reset();
            years_.clear();
        }
        authorizedAt_ = AccessReading{ok, now};
    }
    if (!authorizedAt_->ok)
        return std::nullopt;

    // One search per country; a search that found nothing is remembered too.
    const HolidayCountry country = Holidays::country();
    if (detected_ && detected_->country == country)
        return detected_->calendar;
    years_.clear();
    const auto found = findCalendar(country);
    detected_ = Detected{country, found};
    return found;
}

std::optional<SystemHolidayCalendar::Found> SystemHolidayCalendar::findCalendar(HolidayCountry country) {
    CalendarStore& s = eventStore();
    struct Candidate {
        CalendarStore::Calendar calendar;
        QString padded;
        bool namesCountry = false;
        int count = 0;
    };
    QList<Candidate> candidates;
    for (const CalendarStore::Calendar& c : s.calendars()) {
        if (c.isBirthdays || c.allowsModifications)
            continue;
        const QString padded = recognitionText(c);
        if (holdsAny(padded, titleWords()))
            candidates.append({c, padded});
    }
    if (candidates.isEmpty())
        return std::nullopt;

    const ProgramCalendar cal = Format::calendar();
    const int year = currentYear();
    const double from = cal.date(year, 1, 1);
    const double to = cal.addYears(from, 1);
    QList<Candidate> kept;
    for (Candidate& c : candidates) {
        for (const CalendarStore::Event& e : s.events(from, to, QStringList{c.calendar.id}))
            if (e.allDay)
                ++c.count;
        if (c.count < 1)
            continue;
        c.namesCountry = holdsAny(c.padded, country.calendarKeywords());
        bool namesAnother = false;
        for (const HolidayCountry other : HolidayCountry::allCases())
            if (other != country && holdsAny(c.padded, other.calendarKeywords()))
                namesAnother = true;
        // A calendar naming another supported country only is never taken.
        if (c.namesCountry || !namesAnother)
            kept.append(c);
    }
    if (kept.isEmpty())
        return std::nullopt;

    const Candidate* best = &kept.first();
    for (const Candidate& c : kept) {
        if (c.namesCountry != best->namesCountry) {
            if (c.namesCountry)
                best = &c;
        } else if (c.count > best->count) {
            best = &c;
        }
    }
    return Found{best->calendar.id, best->calendar.title};
}

HolidayList SystemHolidayCalendar::fetchLocked(int year, const QString& calendarID) {
    CalendarStore& s = eventStore();
    if (!s.calendar(calendarID))
        return {};
    const ProgramCalendar cal = Format::calendar();
    const QDate first(year, 1, 1);
    const double rangeStart = cal.startOfDay(first);
    const double rangeEnd = cal.addYears(rangeStart, 1);

    std::map<QDate, QString> days;
    for (const CalendarStore::Event& e : s.events(rangeStart, rangeEnd, QStringList{calendarID})) {
        if (!e.allDay || !std::isfinite(e.start) || !std::isfinite(e.end))
            continue;
        const QString name = trimBlanks(e.title.value_or(QString()));
        if (name.isEmpty() || holdsAny(fold(name), observances()))
            continue;
        // Each day of the event inside the year; days before the year are skipped
        // outright so an event spanning centuries costs no more than one year.
        QDate day = std::max(cal.day(e.start), first);
        while (cal.startOfDay(day) < e.end && cal.startOfDay(day) < rangeEnd) {
            auto [entry, added] = days.try_emplace(day, name);
            if (!added && !entry->second.contains(name))
                entry->second += QStringLiteral(" / ") + name;
            day = day.addDays(1);
        }
    }
    HolidayList list;
    for (const auto& [date, name] : days)
        list.append({date, name});
    return list;
}
