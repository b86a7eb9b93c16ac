#include "settings/views/PreferenceCards.h"

#include "app/Onboarding.h"
#include "app/Updater.h"
#include "app/ui/AppIcon.h"
#include "app/ui/Appearance.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatusDot.h"
#include "app/ui/Switch.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "app/ui/WrapRow.h"
#include "capture/BrowserInspector.h"
#include "classification/AIClassifier.h"
#include "focus/CalendarSource.h"
#include "focus/Holidays.h"
#include "focus/SystemHolidayCalendar.h"
#include "platform/CalendarStore.h"
#include "platform/Clock.h"
#include "platform/FrontWindow.h"
#include "platform/LanguageModel.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/WindowDetails.h"
#include "settings/HolidaySource.h"
#include "settings/Preferences.h"
#include "settings/views/WeekdayChip.h"
#include "storage/Format.h"
#include "sync/CloudSync.h"
#include "sync/SyncStore.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PreferenceCards", text); }

Settings& prefs() { return Settings::standard(); }

// A menu picker over whole numbers; a stored value that is not offered shows
// no entry selected. Choosing an entry writes its number under `key`.
QComboBox* numberPicker(const QString& key, qint64 fallback, const QList<QPair<int, QString>>& entries, int width) {
    auto* box = new QComboBox;
    box->setFixedWidth(width);
    for (const auto& [value, label] : entries)
        box->addItem(label, value);
    box->setCurrentIndex(box->findData(int(prefs().intValue(key, fallback))));
    QObject::connect(box, &QComboBox::activated, box, [box, key](int index) {
        prefs().setValue(key, box->itemData(index).toInt());
    });
    return box;
}

QHBoxLayout* labelledRow(const QString& text, QWidget* control, int spacing = 8) {
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addWidget(new KitLabel(text, 13, QFont::Normal));
    row->addWidget(control);
    row->addStretch(1);
    return row;
}

// A described switch bound to a flag key with its reader's default.
DescribedToggle* flagToggle(const QString& key, bool fallback, const QString& title, const QString& help) {
    auto* toggle = new DescribedToggle(title, help, prefs().boolValue(key, fallback));
    QObject::connect(toggle, &DescribedToggle::toggled, toggle, [key](bool on) { prefs().setValue(key, on); });
    return toggle;
}

// The quiet rounded box that holds the holidays' source.
class SubtleBox final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::subtle.color());
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

// A line of the recorded-data card: a green symbol, then the text.
QWidget* bullet(const QString& symbol, const QString& text) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new QLabel;
    icon->setFixedWidth(18);
    icon->setPixmap(Symbols::pixmap(symbol, 12, Palette::green.strong.color(), 2.0));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new KitLabel(text, 13, QFont::Normal);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return line;
}

}

namespace PreferenceCards {

// A heading of the permissions card over its wrapped help text.
static KitLabel* headedHelp(QVBoxLayout* column, const QString& title, const QString& help) {
    column->addWidget(new KitLabel(title, 13.5, QFont::DemiBold));
    auto* label = new KitLabel(help, 12.5, QFont::Normal, KitLabel::Tone::secondary);
    label->setWordWrap(true);
    column->addWidget(label);
    return label;
}

static QWidget* permissionsCard() {
    DesktopExtension& extension = Platform::shared().desktopExtension();
    // Read once: under GNOME it looks at the disk, and may ask gsettings.
    const DesktopExtension::State state = extension.state();
    const bool needsExtension = state != DesktopExtension::State::notNeeded;
    auto* card = new SettingsSection(QStringLiteral("lock.shield"), Palette::teal, tr("Autorisations"),
                                     needsExtension ? tr("Sous GNOME, Orvalie lit la fenêtre active par son extension : voici ce que cette session permet de lire.")
                                                    : tr("Rien à autoriser sur ce système : voici ce que cette session permet de lire."));
    const Availability titles = Platform::shared().frontWindow().availability();

    auto* full = new QWidget;
    full->setObjectName(QStringLiteral("permissionsDetails"));
    auto* column = new QVBoxLayout(full);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(14);
    auto* titleTexts = new QVBoxLayout;
    titleTexts->setSpacing(4);
    titleTexts->addWidget(new KitLabel(tr("Titre des fenêtres"), 13.5, QFont::DemiBold));
    auto* titleHelp = new KitLabel(
        titles.available ? tr("Pour lire le titre de la fenêtre active (le document, le dossier, le fil de discussion).")
                         : titles.reason,
        12.5, QFont::Normal, KitLabel::Tone::secondary);
    titleHelp->setWordWrap(true);
    titleTexts->addWidget(titleHelp);
    titleRow->addLayout(titleTexts, 1);
    // GNOME under Wayland: the extension's state, and its installation while it is missing.
    auto* dot = new StatusDot(titles.available, OnboardingLogic::titlesStatus(titles, state));
    dot->setObjectName(QStringLiteral("titlesStatus"));
    titleRow->addWidget(dot, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    headedHelp(column, tr("Documents"),
               tr("Le fichier de la fenêtre active, quand son titre en donne le nom : parmi les fichiers que l'appli garde "
                  "ouverts dans votre dossier personnel (avec les fichiers de verrou de LibreOffice et de vim), sinon parmi "
                  "les documents récents du bureau (recently-used.xbel, historique de LibreOffice). Une appli qui ne met pas "
                  "le nom du fichier dans son titre ne donne aucun document."))
        ->setObjectName(QStringLiteral("documentsHelp"));
    if (!titles.available) {
        auto* install = extensionInstallButton(extension, [&extension, dot, titleHelp](const QString& error) {
            const DesktopExtension::State now = extension.state();
            dot->setState(false, OnboardingLogic::titlesStatus(Availability::no({}), now));
            titleHelp->setText(error.isEmpty() ? DesktopExtension::missingText(now)
                                               : tr("L'extension n'a pas pu être installée : %1").arg(error));
        });
        titleTexts->addWidget(install, 0, Qt::AlignLeft);
    }

    // The folders actually read (the XDG one of newer Firefox, the older one…).
    const WindowDetails::FirefoxSessions sessions = Platform::shared().windowDetails().firefoxSessions();
    QStringList shownPlaces;
    const QString home = QDir::homePath();
    for (const QString& place : sessions.places)
        shownPlaces.append(place.startsWith(home + QLatin1Char('/')) ? QLatin1Char('~') + place.mid(home.size()) : place);
    headedHelp(column, tr("Navigateurs"),
               tr("Firefox, si vous l'activez : le site de l'onglet au premier plan, lu dans la session que Firefox "
                  "enregistre dans son profil (%1). Seul le nom du site est gardé, jamais l'adresse "
                  "complète ; les fenêtres privées n'y sont jamais écrites. Chromium, Chrome, Brave, Edge, Vivaldi et Opera "
                  "n'offrent rien de tel : on garde seulement le titre de leur fenêtre.")
                   .arg(shownPlaces.join(QStringLiteral(", "))))
        ->setObjectName(QStringLiteral("browsersHelp"));
    // Allowed but nothing to read: every Firefox row would stay without a site.
    const auto missingSession = [&sessions](bool allowed) {
        auto* dot = new StatusDot(false, tr("Aucune session de Firefox trouvée : ses onglets restent sans site."));
        dot->setObjectName(QStringLiteral("firefoxSessionMissing"));
        if (!allowed || sessions.sessionFound)
            dot->hide();
        return dot;
    };
    const bool firefoxAllowed = prefs().stringList(QStringLiteral("enabledBrowsers")).contains(BrowserInspector::firefoxID);
    const QList<BrowserInspector::Browser> browsers = BrowserInspector::installed(Platform::shared().appLocator());
    if (browsers.isEmpty())
        column->addWidget(new KitLabel(tr("Aucun navigateur compatible installé."), 12.5, QFont::Normal,
                                       KitLabel::Tone::secondary));
    for (const BrowserInspector::Browser& browser : browsers) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* icon = new AppIcon(browser.bundleID, 22);
        icon->setObjectName(QStringLiteral("browserIcon"));
        row->addWidget(icon);
        row->addWidget(new KitLabel(browser.name, 13, QFont::Medium));
        row->addStretch(1);
        if (browser.bundleID != BrowserInspector::firefoxID) {
            row->addWidget(new StatusDot(std::nullopt, tr("Onglet non lu : seulement le titre de la fenêtre")));
            column->addLayout(row);
            continue;
        }
        // Firefox's session is only read once the user allows it.
        auto* read = new Switch;
        read->setObjectName(QStringLiteral("readFirefoxTab"));
        read->setChecked(firefoxAllowed);
        auto* missing = missingSession(firefoxAllowed);
        QObject::connect(read, &QAbstractButton::toggled, read,
                         [id = browser.bundleID, missing, found = sessions.sessionFound](bool on) {
                             BrowserInspector::setEnabled(id, on);
                             missing->setVisible(on && !found);
                         });
        row->addWidget(read);
        column->addLayout(row);
        column->addWidget(missing, 0, Qt::AlignLeft);
    }

    if (!titles.available) {
        card->controls()->addWidget(full);
        return card;
    }
    // Titles readable: one line, the details on demand.
    auto* compact = new QWidget;
    compact->setObjectName(QStringLiteral("permissionsCompact"));
    auto* line = new QHBoxLayout(compact);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new StatusDot(true, tr("Titres des fenêtres lisibles ; seul l'onglet de Firefox peut être lu.")));
    if (std::any_of(browsers.begin(), browsers.end(),
                    [](const BrowserInspector::Browser& b) { return b.bundleID == BrowserInspector::firefoxID; }))
        line->addWidget(missingSession(firefoxAllowed));
    line->addStretch(1);
    auto* details = new SoftButton(tr("Détails"));
    line->addWidget(details);
    full->hide();
    QObject::connect(details, &QAbstractButton::clicked, full, [compact, full] {
        compact->hide();
        full->show();
    });
    card->controls()->addWidget(compact);
    card->controls()->addWidget(full);
    return card;
}

QWidget* permissions() {
    // Built again when the session's answer changes: a desktop's extension may
    // answer only after the card is on screen.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(permissionsCard());
    QObject::connect(&Platform::shared().frontWindow(), &FrontWindow::availabilityChanged, holder, [layout] {
        if (QLayoutItem* old = layout->takeAt(0)) {
            old->widget()->hide();
            old->widget()->deleteLater();
            delete old;
        }
        layout->addWidget(permissionsCard());
    });
    return holder;
}

QWidget* tracking() {
    auto* card = new SettingsSection(
        QStringLiteral("moon.zzz"), Palette::lavender, tr("Inactivité"),
        tr("Sans clavier ni souris pendant ce délai, Orvalie arrête de compter et reprend à votre retour."));
    QList<SegmentedControl::Option> options;
    for (double seconds : Preferences::idleChoices())
        options.append({seconds, Format::duration(seconds)});
    auto* control = new SegmentedControl(options, Preferences::idleSeconds(prefs()));
    control->setObjectName(QStringLiteral("idleSeconds"));
    control->setFixedWidth(320);
    QObject::connect(control, &SegmentedControl::activated, control, [](const QVariant& value) {
        prefs().setValue(QStringLiteral("idleSeconds"), value.toDouble());
    });
    card->controls()->addWidget(control, 0, Qt::AlignLeft);
    return card;
}

QWidget* work() {
    auto* card = new SettingsSection(QStringLiteral("timer"), Palette::teal, tr("Rythme de travail"),
                                     tr("Pauses, absences et heures de travail."));
    auto* controls = card->controls();
    controls->setSpacing(12);

    const int breakEvery = int(prefs().intValue(QStringLiteral("breakEveryMinutes"), Preferences::defaultBreakMinutes));
    QList<QPair<int, QString>> breaks{{0, tr("Jamais")}};
    for (int minutes : Preferences::breakChoices(breakEvery))
        breaks.append({minutes, tr("%1 min de travail").arg(minutes)});
    auto* breakPicker = numberPicker(QStringLiteral("breakEveryMinutes"), Preferences::defaultBreakMinutes, breaks, 200);
    breakPicker->setObjectName(QStringLiteral("breakEveryMinutes"));
    controls->addLayout(labelledRow(tr("Proposer une pause après"), breakPicker));

    QList<QPair<int, QString>> away;
    for (int minutes : Preferences::awayChoices())
        away.append({minutes, minutes == 0 ? tr("Jamais") : tr("%1 min").arg(minutes)});
    auto* awayPicker = numberPicker(QStringLiteral("awayPromptMinutes"), Preferences::defaultAwayMinutes, away, 110);
    awayPicker->setObjectName(QStringLiteral("awayPromptMinutes"));
    controls->addLayout(labelledRow(tr("Au retour d'une absence, demander à quoi elle a servi après"), awayPicker));

    auto* call = flagToggle(QStringLiteral("callPrompt"), true,
                            tr("À la fin d'un appel vidéo, proposer de le compter pour un projet"),
                            tr("Zoom, Teams, Webex, Slack, Discord, Skype. Pendant un appel ou une vidéo, "
                               "l'inactivité n'est pas comptée."));
    call->setObjectName(QStringLiteral("callPrompt"));
    controls->addWidget(call);

    auto* hours = flagToggle(QStringLiteral("workHoursEnabled"), false,
                             tr("Suivre seulement pendant mes heures de travail"),
                             tr("En dehors, rien n'est enregistré : vos soirées et week-ends restent à vous."));
    hours->setObjectName(QStringLiteral("workHoursEnabled"));
    controls->addWidget(hours);

    auto* hoursRow = new QWidget;
    hoursRow->setObjectName(QStringLiteral("workHoursRow"));
    auto* row = new QHBoxLayout(hoursRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto hourEntries = [](const QList<int>& list) {
        QList<QPair<int, QString>> entries;
        for (int hour : list)
            entries.append({hour, tr("%1 h").arg(hour)});
        return entries;
    };
    row->addWidget(new KitLabel(tr("De"), 13, QFont::Normal));
    auto* start = numberPicker(QStringLiteral("workHoursStart"), Preferences::defaultWorkStart,
                               hourEntries(Preferences::workStartHours()), 80);
    start->setObjectName(QStringLiteral("workHoursStart"));
    row->addWidget(start);
    row->addWidget(new KitLabel(tr("à"), 13, QFont::Normal));
    auto* end = numberPicker(QStringLiteral("workHoursEnd"), Preferences::defaultWorkEnd,
                             hourEntries(Preferences::workEndHours()), 80);
    end->setObjectName(QStringLiteral("workHoursEnd"));
    row->addWidget(end);
    row->addSpacing(16);

    // The card's own copy of the days, read once; every tap writes the whole set.
    auto days = std::make_shared<QSet<int>>(Preferences::workDays(prefs()));
    auto* none = new KitLabel(tr("Aucun jour sélectionné : rien ne sera enregistré."), 12, QFont::Normal);
    none->setColor(Palette::vospel.strong);
    none->setObjectName(QStringLiteral("noWorkDay"));
    none->setVisible(days->isEmpty());
    const QLocale locale = Format::locale();
    for (int weekday : Preferences::weekdaysShown()) {
        auto* button = new WeekdayChip(weekday, Preferences::weekdayLetter(weekday, locale), WeekdayChip::Look::soft, 26);
        button->setObjectName(QStringLiteral("weekday-%1").arg(weekday));
        button->setChecked(days->contains(weekday));
        QObject::connect(button, &QAbstractButton::clicked, button, [days, weekday, none](bool on) {
            if (on)
                days->insert(weekday);
            else
                days->remove(weekday);
            Preferences::setWorkDays(prefs(), *days);
            none->setVisible(days->isEmpty());
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    auto* hoursBlock = new QWidget;
    auto* block = new QVBoxLayout(hoursBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(6);
    block->addWidget(hoursRow);
    block->addWidget(none);
    hoursBlock->setVisible(hours->isOn());
    QObject::connect(hours, &DescribedToggle::toggled, hoursBlock, &QWidget::setVisible);
    controls->addWidget(hoursBlock);
    return card;
}

QWidget* calendar(CalendarSource* source) {
    auto* card = new SettingsSection(QStringLiteral("calendar.badge.clock"), Palette::lavender,
                                     tr("Calendrier et jours fériés"),
                                     tr("Vos rendez-vous dans la Chronologie et les jours ouvrés des rapports."));
    auto* toggle = flagToggle(QStringLiteral("showCalendarEvents"), false,
                              tr("Afficher mes rendez-vous dans la Chronologie"), QString());
    toggle->setObjectName(QStringLiteral("showCalendarEvents"));
    const QPointer<CalendarSource> calendar(source);
    // The help names the calendars read, or says why none can be.
    const auto describe = [toggle, calendar] {
        const bool readable = calendar && calendar->authorized();
        // Without a calendar service the key keeps its value; the switch cannot change it.
        toggle->setEnabled(readable);
        if (!readable) {
            const QString reason = calendar ? calendar->unavailableReason() : QString();
            toggle->setHelp(reason.isEmpty()
                                ? tr("Aucun calendrier du système n'est lisible ici\u202f: aucun rendez-vous n'est affiché.")
                                : reason);
            return;
        }
        QStringList names;
        for (const QString& title : calendar->calendarTitles())
            names.append(tr("«\u00a0%1\u00a0»").arg(title));
        toggle->setHelp(names.isEmpty()
                            ? tr("Lus localement dans les calendriers du bureau (GNOME Agenda, Evolution, comptes en "
                                 "ligne… déjà configurés sur cet ordinateur), pour compter une réunion pour un client "
                                 "en un clic.")
                            : tr("Lus localement dans les calendriers du bureau (%1), pour compter une réunion pour un "
                                 "client en un clic.")
                                  .arg(names.join(QStringLiteral(", "))));
    };
    describe();
    if (source) {
        QObject::connect(source, &CalendarSource::authorizedChanged, toggle, describe);
        QObject::connect(source, &CalendarSource::storeChanged, toggle, describe);
    }
    card->controls()->setSpacing(16);
    card->controls()->addWidget(toggle);
    card->controls()->addWidget(holidays(source));
    return card;
}

QWidget* holidays(CalendarSource* source) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("holidays"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The country in force is shown while the key is absent; nothing is written until one is picked.
    auto* country = new QComboBox;
    country->setObjectName(QStringLiteral("holidayCountry"));
    country->setFixedWidth(170);
    for (HolidayCountry c : HolidayCountry::allCases())
        country->addItem(c.label(), c.rawValue());
    column->addLayout(labelledRow(tr("Jours fériés"), country));
    auto* scope = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    scope->setObjectName(QStringLiteral("holidayScope"));
    scope->setWordWrap(true);
    column->addWidget(scope);

    auto* alsace = flagToggle(QStringLiteral("alsaceMoselle"), false, tr("Je travaille en Alsace ou en Moselle"),
                              tr("Bas-Rhin, Haut-Rhin et Moselle ont deux jours fériés de plus (Vendredi saint et 26 "
                                 "décembre), pris en compte dans les jours ouvrés des rapports."));
    alsace->setObjectName(QStringLiteral("alsaceMoselle"));
    column->addWidget(alsace);

    // Only while the system offers a holiday calendar for the country; it may
    // be found (or go) while the page is shown.
    auto* systemSlot = new QWidget;
    auto* systemLayout = new QVBoxLayout(systemSlot);
    systemLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(systemSlot);
    auto shownFor = std::make_shared<std::optional<std::pair<QString, QString>>>();

    auto* box = new SubtleBox;
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 12, 12, 12);
    boxRow->setSpacing(10);
    auto* badgeHost = new QWidget;
    badgeHost->setFixedSize(26, 26);
    auto* badgeLayout = new QVBoxLayout(badgeHost);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(badgeHost, 0, Qt::AlignTop);
    auto* boxColumn = new QVBoxLayout;
    boxColumn->setSpacing(6);
    auto* source_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    source_->setObjectName(QStringLiteral("holidaySource"));
    source_->setWordWrap(true);
    boxColumn->addWidget(source_);
    auto* upcoming = new QWidget;
    upcoming->setObjectName(QStringLiteral("upcomingHolidays"));
    // The pills go on to a second line in a narrow window.
    auto* upcomingRow = new WrapRow(upcoming, 6, 6);
    boxColumn->addWidget(upcoming);
    boxRow->addLayout(boxColumn, 1);
    column->addWidget(box);

    const QPointer<CalendarSource> calendar(source);
    auto refresh = std::make_shared<std::function<void()>>();
    const std::weak_ptr<std::function<void()>> again = refresh;
    *refresh = [=] {
        const HolidayCountry inForce = Holidays::country();
        country->setCurrentIndex(country->findData(inForce.rawValue()));
        scope->setText(inForce.scope());
        alsace->setVisible(inForce == HolidayCountry::france);
        const std::optional<QString> detected = SystemHolidayCalendar::shared().detectedTitle();
        const std::optional<QString> active = SystemHolidayCalendar::shared().activeTitle();

        const std::optional<std::pair<QString, QString>> wanted =
            detected ? std::optional(std::pair(*detected, inForce.rawValue())) : std::nullopt;
        if (wanted != *shownFor) {
            *shownFor = wanted;
            while (QLayoutItem* item = systemLayout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            if (detected) {
                auto* toggle = flagToggle(QStringLiteral("holidaysFromMacCalendar"), true,
                                          tr("Utiliser le calendrier «\u00a0%1\u00a0» du système").arg(*detected),
                                          tr("Il suit les jours fériés que publie ce calendrier. Sinon, Orvalie "
                                             "applique ses propres règles pour %1.")
                                              .arg(inForce.label()));
                toggle->setObjectName(QStringLiteral("holidaysFromMacCalendar"));
                QObject::connect(toggle, &DescribedToggle::toggled, block, [again] {
                    if (const auto refresh = again.lock())
                        (*refresh)();
                });
                systemLayout->addWidget(toggle);
            }
        }
        systemSlot->setVisible(detected.has_value());

        while (QLayoutItem* item = badgeLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        badgeLayout->addWidget(
            new IconBadge(active ? QStringLiteral("calendar") : QStringLiteral("function"), Palette::lavender, 26));
        const HolidaySource::SystemCalendar system{active, detected, Holidays::prefersSystemCalendar(),
                                                   calendar && calendar->authorized()};
        source_->setText(HolidaySource::line(system, inForce, Holidays::alsaceMoselle()));
        while (QLayoutItem* item = upcomingRow->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const HolidayList next = Holidays::upcoming(3, Clock::shared().now());
        upcoming->setVisible(!next.isEmpty());
        upcomingRow->addWidget(new KitLabel(tr("Prochains\u202f:"), 12, QFont::Medium, KitLabel::Tone::secondary));
        for (const Holiday& holiday : next)
            upcomingRow->addWidget(new Pill(HolidaySource::pill(holiday, Format::locale()), Palette::lavender));
    };
    (*refresh)();
    QObject::connect(country, &QComboBox::activated, block, [=](int index) {
        prefs().setValue(QStringLiteral("holidayCountry"), country->itemData(index).toString());
        (*refresh)();
    });
    QObject::connect(alsace, &DescribedToggle::toggled, block, [refresh] { (*refresh)(); });
    if (source) {
        QObject::connect(source, &CalendarSource::authorizedChanged, block, [refresh] { (*refresh)(); });
        // A holiday calendar subscribed or removed while the page is shown: found again.
        QObject::connect(source, &CalendarSource::storeChanged, block, [refresh] {
            SystemHolidayCalendar::shared().invalidate();
            (*refresh)();
        });
    }
    return block;
}

QWidget* capture() {
    auto* card = new SettingsSection(QStringLiteral("scope"), Palette::teal, tr("Capture avancée"),
                                     tr("Plus de précision pour classer sans y penser. Chaque option est facultative "
                                        "et tout reste sur cet ordinateur."));
    auto* controls = card->controls();
    controls->setSpacing(12);
    // No permission to ask here: the terminal's folder comes from the process table.
    auto* terminal = flagToggle(QStringLiteral("captureTerminal"), false, tr("Terminal : dossier courant"),
                                tr("Le dossier dans lequel vous travaillez (~/Clients/Karvel/site), pour que vos règles "
                                   "« Dossier » s'appliquent aussi au terminal. Il est lu dans les processus du terminal ; "
                                   "quand un même processus sert plusieurs fenêtres ou onglets (GNOME Terminal, Konsole, "
                                   "Xfce Terminal…), dans le titre que le shell donne à la fenêtre (« moi@poste : "
                                   "~/dossier », ce que fait le .bashrc de Debian). Un titre qui ne nomme aucun dossier "
                                   "existant n'en donne pas. Aucune commande ni sortie n'est lue."));
    terminal->setObjectName(QStringLiteral("captureTerminal"));
    // The other two have no source on this system: their keys keep their values.
    auto* mail = flagToggle(QStringLiteral("captureMail"), false, tr("Messagerie : sujet et domaine de l'interlocuteur"),
                            tr("Aucune messagerie de ce système ne donne le sujet du message lu : "
                               "une fenêtre de messagerie garde son titre."));
    mail->setObjectName(QStringLiteral("captureMail"));
    mail->setEnabled(false);
    auto* titles = flagToggle(QStringLiteral("captureAITitles"), false, tr("Titres des applis d'IA et Electron"),
                              tr("Ce système ne donne pas le titre de la conversation ou de la page de ces applis : "
                                 "leur fenêtre garde le titre qu'elle affiche."));
    titles->setObjectName(QStringLiteral("captureAITitles"));
    titles->setEnabled(false);
    controls->addWidget(mail);
    controls->addWidget(terminal);
    controls->addWidget(titles);
    return card;
}

QWidget* ai() {
    auto* card = new SettingsSection(QStringLiteral("sparkles"), Palette::peach, tr("Classement assisté"),
                                     tr("Le modèle tourne sur cet ordinateur, dans le serveur local que vous avez "
                                        "installé : rien n'est envoyé."));
    LanguageModel& model = LanguageModel::shared();
    auto* toggle = flagToggle(QStringLiteral("aiClassification"), false, tr("Classement assisté par un modèle local"),
                              QStringLiteral(" "));
    toggle->setObjectName(QStringLiteral("aiClassification"));
    // Keys read by the local model server's form at each look; empty is automatic.
    const QString serverKey = QStringLiteral("localModelServer");
    const QString modelKey = QStringLiteral("localModelName");
    auto* server = new QLineEdit(prefs().stringValue(serverKey));
    server->setObjectName(serverKey);
    server->setPlaceholderText(tr("Automatique (Ollama, LM Studio, llama.cpp, LocalAI)"));
    server->setFixedWidth(380);
    auto* models = new QComboBox;
    models->setObjectName(modelKey);
    models->setMinimumWidth(220);
    models->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Drawn again at every look the model ends: the card never keeps a state of its own.
    const auto show = [toggle, models, modelKey, &model] {
        const Availability availability = AIClassifier::availability();
        toggle->setHelp(Preferences::aiHelp(availability.reason));
        toggle->setEnabled(availability.available);
        const QString chosen = prefs().stringValue(modelKey);
        QStringList offered = model.models();
        // A chosen model the server no longer lists stays shown, and chosen.
        if (!chosen.isEmpty() && !offered.contains(chosen))
            offered.append(chosen);
        models->clear();
        models->addItem(tr("Automatique"), QString());
        for (const QString& name : offered)
            models->addItem(name, name);
        models->setCurrentIndex(std::max(0, models->findData(chosen)));
    };
    show();
    QObject::connect(&model, &LanguageModel::changed, card, show);
    QObject::connect(server, &QLineEdit::editingFinished, card, [server, serverKey, &model] {
        const QString text = server->text().trimmed();
        if (text == prefs().stringValue(serverKey))
            return;
        if (text.isEmpty())
            prefs().remove(serverKey);
        else
            prefs().setValue(serverKey, text);
        model.refresh();
    });
    QObject::connect(models, &QComboBox::activated, card, [models, modelKey, &model](int index) {
        const QString name = models->itemData(index).toString();
        if (name.isEmpty())
            prefs().remove(modelKey);
        else
            prefs().setValue(modelKey, name);
        model.refresh();
    });
    // The model's state is read afresh each time the card is drawn.
    model.refresh();

    auto* controls = card->controls();
    controls->setSpacing(12);
    controls->addWidget(toggle);
    controls->addLayout(labelledRow(tr("Serveur"), server));
    controls->addLayout(labelledRow(tr("Modèle"), models));
    return card;
}

QWidget* notifications() {
    auto* card = new SettingsSection(QStringLiteral("bell.badge"), Palette::yellow, tr("Notifications"),
                                     tr("Un point en fin de journée et un récapitulatif en fin de semaine."));
    auto* daily = flagToggle(QStringLiteral("dailyReviewReminder"), true,
                             tr("Rappel à 18 h s'il reste du temps sans projet"),
                             tr("Seulement s'il reste au moins 15 minutes à classer."));
    daily->setObjectName(QStringLiteral("dailyReviewReminder"));
    auto* weekly = flagToggle(QStringLiteral("weeklyRecap"), true, tr("Récapitulatif de la semaine le vendredi à 17 h"),
                              tr("Heures, part facturable et montant estimé."));
    weekly->setObjectName(QStringLiteral("weeklyRecap"));
    card->controls()->setSpacing(12);
    card->controls()->addWidget(daily);
    card->controls()->addWidget(weekly);
    return card;
}

QWidget* recordedData() {
    auto* card = new SettingsSection(QStringLiteral("eye"), Palette::green, tr("Ce que Orvalie enregistre"), std::nullopt);
    auto* column = card->controls();
    column->setSpacing(10);
    column->addWidget(bullet(QStringLiteral("app.badge"), tr("L'appli au premier plan, avec l'heure de début et de fin.")));
    column->addWidget(bullet(QStringLiteral("macwindow"),
                             tr("Le titre de la fenêtre active, sous X11 et sous Wayland avec GNOME (par l'extension d'Orvalie), KDE ou un compositeur wlroots (Sway…).")));
    column->addWidget(bullet(QStringLiteral("globe"),
                             tr("Des navigateurs, le titre de la fenêtre ; de Firefox, si vous l'activez, le site de l'onglet au "
                                "premier plan. Jamais les fenêtres privées.")));
    column->addWidget(bullet(QStringLiteral("doc.text"),
                             tr("Le document de la fenêtre active, quand son titre donne le nom du fichier.")));
    if (prefs().boolValue(QStringLiteral("captureTerminal"), false))
        column->addWidget(bullet(QStringLiteral("terminal"), tr("Le dossier ouvert dans le terminal au premier plan.")));
    column->addWidget(bullet(QStringLiteral("xmark.shield"),
                             tr("Rien d'autre : ni frappes au clavier, ni captures d'écran, ni contenu.")));
    auto* where = bullet(QStringLiteral("lock.laptopcomputer"), QString());
    where->setObjectName(QStringLiteral("dataLocation"));
    column->addWidget(where);
    // Sync is switched in the card above this one: the line follows it.
    const auto place = [label = where->findChild<KitLabel*>()] {
        label->setText(syncOn() ? tr("Tout reste sur cet ordinateur et sur votre serveur de synchronisation. "
                                     "Aucun compte, aucune statistique d'usage.")
                                : tr("Tout reste sur cet ordinateur. Aucun compte, aucune statistique d'usage."));
    };
    place();
    if (CloudSync* sync = CloudSync::shared())
        QObject::connect(sync, &CloudSync::statusChanged, where, place);
    return card;
}

bool syncOn() { return CloudSync::isOn(); }

QWidget* general() {
    auto* card = new SettingsSection(QStringLiteral("gearshape"), Palette::yellow, tr("Général"),
                                     tr("Apparence, démarrage et devise."));
    auto* controls = card->controls();
    controls->setSpacing(12);

    auto* appearance = new SegmentedControl({{AppAppearances::rawValue(AppAppearance::system), tr("Automatique")},
                                             {AppAppearances::rawValue(AppAppearance::light), tr("Clair")},
                                             {AppAppearances::rawValue(AppAppearance::dark), tr("Sombre")}},
                                            AppAppearances::rawValue(Appearance::stored()));
    appearance->setObjectName(QStringLiteral("appearance"));
    appearance->setFixedWidth(330);
    auto shown = std::make_shared<QString>(appearance->value().toString());
    QObject::connect(appearance, &SegmentedControl::activated, appearance, [shown](const QVariant& value) {
        // The segment already shown changes nothing, not even the stored text.
        if (value.toString() == *shown)
            return;
        *shown = value.toString();
        Appearance::instance().choose(AppAppearances::fromRaw(*shown).value_or(AppAppearance::system));
    });
    controls->addLayout(labelledRow(tr("Apparence"), appearance, 12));

    auto* login = new QWidget;
    auto* loginColumn = new QVBoxLayout(login);
    loginColumn->setContentsMargins(0, 0, 0, 0);
    loginColumn->setSpacing(8);
    auto* loginSwitch = new DescribedToggle(tr("Ouvrir Orvalie automatiquement à l'ouverture de session"), QString(),
                                            Platform::shared().loginItem().opensAtLogin());
    loginSwitch->setObjectName(QStringLiteral("opensAtLogin"));
    auto* refusal = new KitLabel(QString(), 12, QFont::Normal);
    refusal->setObjectName(QStringLiteral("loginError"));
    refusal->setColor(Palette::vospel.strong);
    refusal->setWordWrap(true);
    refusal->hide();
    QObject::connect(loginSwitch, &DescribedToggle::toggled, refusal, [loginSwitch, refusal](bool on) {
        LoginItem& item = Platform::shared().loginItem();
        const std::optional<QString> error = item.setOpensAtLogin(on);
        if (error)
            qCCritical(logSettings, "Ouverture de session : %s", qUtf8Printable(*error));
        refusal->setText(error.value_or(QString()));
        refusal->setVisible(error.has_value());
        // The switch ends on what the system reports, not on what was asked.
        const bool actual = item.opensAtLogin();
        if (actual != loginSwitch->isOn()) {
            const QSignalBlocker blocker(loginSwitch->toggle());
            loginSwitch->toggle()->setChecked(actual);
        }
    });
    loginColumn->addWidget(loginSwitch);
    loginColumn->addWidget(refusal);
    controls->addWidget(login);

    auto* currency = new QComboBox;
    currency->setObjectName(QStringLiteral("currency"));
    currency->setFixedWidth(220);
    const QLocale locale = Format::locale();
    for (const QString& code : Format::currencies())
        currency->addItem(Preferences::currencyLabel(code, locale), code);
    // While the key is absent the picker shows the currency amounts use, and writes nothing.
    currency->setCurrentIndex(currency->findData(Format::currency()));
    QObject::connect(currency, &QComboBox::activated, currency, [currency](int index) {
        prefs().setValue(QStringLiteral("currency"), currency->itemData(index).toString());
    });
    auto* currencyRow = labelledRow(tr("Devise des montants"), currency, 12);
    currencyRow->insertWidget(2, new KitLabel(tr("Taux, montants et exports."), 12, QFont::Normal, KitLabel::Tone::secondary));
    controls->addLayout(currencyRow);
    return card;
}

QWidget* updates() {
    auto* card = new SettingsSection(
        QStringLiteral("arrow.down.circle"), Palette::green, tr("Mises à jour"),
        tr("Orvalie ne cherche pas de nouvelle version lui-même : rien n'est lu ni envoyé sur Internet."));
    auto* controls = card->controls();
    controls->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new Pill(tr("Version %1").arg(Updater::shared().version()), Palette::green));
    top->addStretch(1);
    controls->addLayout(top);
    // No switch and no check button: nothing here could ever act on them. The
    // note says where new versions come from.
    auto* note = new KitLabel(Updater::manualUpdateText(), 12, QFont::Normal, KitLabel::Tone::secondary);
    note->setWordWrap(true);
    controls->addWidget(note);
    return card;
}

}
