#include "settings/views/NeverTrackSection.h"

#include "app/ui/Chip.h"
#include "app/ui/FlowLayout.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Symbols.h"
#include "platform/AppIdentity.h"
#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "platform/Settings.h"
#include "settings/AppNames.h"
#include "settings/NeverTrack.h"
#include "app/ui/MenuText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

const QString appsKey = QStringLiteral("excludedApps");
const QString domainsKey = QStringLiteral("excludedDomains");
const QString keywordsKey = QStringLiteral("excludedKeywords");

QString same(const QString& text) { return text; }

}

NeverTrackSection::NeverTrackSection(QWidget* parent) : QWidget(parent) {
    Settings& prefs = Settings::standard();
    apps_ = prefs.stringList(appsKey);
    domains_ = prefs.stringList(domainsKey);
    keywords_ = prefs.stringList(keywordsKey);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SettingsSection(QStringLiteral("hand.raised"), Palette::vospel, tr("Ne jamais suivre"),
                                     tr("Le temps passé reste compté comme « Privé », sans appli, titre ni site."));
    outer->addWidget(card);
    QVBoxLayout* column = card->controls();
    column->setSpacing(16);

    auto* addApp = new SoftButton(tr("Ajouter une appli"));
    addApp->setSymbol(QStringLiteral("plus"));
    addApp->setObjectName(QStringLiteral("addApp"));
    appMenu_ = new QMenu(addApp);
    connect(appMenu_, &QMenu::aboutToShow, this, &NeverTrackSection::loadRunningApps);
    connect(addApp, &QAbstractButton::clicked, this,
            [this, addApp] { appMenu_->popup(addApp->mapToGlobal(QPoint(0, addApp->height()))); });
    appsRow_.control = addApp;
    column->addWidget(listRow(tr("Applis"), appsRow_));

    sitesRow_.control = addField(tr("banque-exemple.fr"), siteField_, siteButton_, [this] { addSite(); });
    column->addWidget(listRow(tr("Sites"), sitesRow_));
    // Only Firefox gives rows a site here: say so, and where to go instead.
    auto* sitesNote = new KitLabel(tr("Les sites ne sont lus que dans Firefox, pour l'onglet au premier plan, quand sa lecture est "
                                      "activée dans « Autorisations ». Pour un autre navigateur, ajoutez un mot de son titre de "
                                      "fenêtre dans « Mots du titre »."),
                                   12, QFont::Normal, KitLabel::Tone::secondary);
    sitesNote->setObjectName(QStringLiteral("sitesNote"));
    sitesNote->setWordWrap(true);
    sitesNote->setContentsMargins(110 + 14, 0, 0, 0);
    column->addWidget(sitesNote);

    wordsRow_.control = addField(tr("médical"), wordField_, wordButton_, [this] { addWord(); });
    column->addWidget(listRow(tr("Mots du titre"), wordsRow_));

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    auto* key = new QLabel;
    key->setPixmap(Symbols::pixmap(QStringLiteral("key.fill"), 11, Palette::green.strong.color(), 2.0));
    auto* managers = new KitLabel(tr("Les gestionnaires de mots de passe (KeePassXC, Bitwarden, 1Password, Mots de "
                                     "passe et clés…) sont toujours exclus."),
                                  12, QFont::Normal, KitLabel::Tone::secondary);
    managers->setWordWrap(true);
    footer->addWidget(key, 0, Qt::AlignTop);
    footer->addWidget(managers, 1);
    column->addLayout(footer);
    refillAll();
}

QWidget* NeverTrackSection::listRow(const QString& title, ListRow& row) {
    auto* host = new QWidget;
    auto* line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    auto* label = new KitLabel(title, 13, QFont::Medium, KitLabel::Tone::secondary);
    label->setFixedWidth(110);
    line->addWidget(label, 0, Qt::AlignTop);
    row.flow = new QWidget;
    new FlowLayout(row.flow, 8);
    line->addWidget(row.flow, 1);
    return host;
}

QWidget* NeverTrackSection::addField(const QString& placeholder, QLineEdit*& field, SoftButton*& button,
                                     std::function<void()> onAdd) {
    auto* host = new QWidget;
    auto* line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    field = new QLineEdit;
    field->setFixedWidth(150);
    field->setPlaceholderText(placeholder);
    button = new SoftButton(QString());
    button->setSymbol(QStringLiteral("plus"));
    button->setEnabled(false);
    connect(field, &QLineEdit::textChanged, button,
            [b = button](const QString& text) { b->setEnabled(NeverTrack::word(text).has_value()); });
    // Return adds even while the button is disabled: the input is then dropped.
    connect(field, &QLineEdit::returnPressed, this, onAdd);
    connect(button, &QAbstractButton::clicked, this, onAdd);
    line->addWidget(field);
    line->addWidget(button);
    return host;
}

void NeverTrackSection::refill(ListRow& row, const QString& key, const QStringList& entries,
                               const std::function<QString(const QString&)>& display) {
    auto* flow = static_cast<FlowLayout*>(row.flow->layout());
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w != row.control) {
            // A chip may be the sender of this change: it goes once the event is over.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const QString& entry : entries) {
        auto* chip = new Chip(display(entry), Palette::vospel, [this, key, entry] { remove(key, entry); });
        chip->setObjectName(QStringLiteral("chip-") + entry);
        flow->addWidget(chip);
    }
    flow->addWidget(row.control);
    row.flow->updateGeometry();
}

void NeverTrackSection::refillAll() {
    refill(appsRow_, appsKey, apps_, appName);
    refill(sitesRow_, domainsKey, domains_, same);
    refill(wordsRow_, keywordsKey, keywords_, same);
}

QStringList& NeverTrackSection::list(const QString& key) {
    if (key == appsKey)
        return apps_;
    if (key == domainsKey)
        return domains_;
    return keywords_;
}

void NeverTrackSection::loadRunningApps() {
    appMenu_->clear();
    RunningApps& running = Platform::shared().runningApps();
    const Availability availability = running.availability();
    if (!availability.available) {
        appMenu_->addAction(availability.reason)->setEnabled(false);
        return;
    }
    QStringList ids;
    for (const RunningApp& app : running.list())
        ids.append(app.identifier);
    const QStringList offered = NeverTrack::offered(ids, apps_, AppIdentity::running(), appName);
    if (offered.isEmpty())
        appMenu_->addAction(tr("Aucune autre appli ouverte"))->setEnabled(false);
    for (const QString& id : offered) {
        QAction* action = appMenu_->addAction(MenuText::literal(appName(id)));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { addApp(id); });
    }
}

void NeverTrackSection::addApp(const QString& id) {
    const QStringList next = NeverTrack::added(apps_, id);
    Settings::standard().setList(appsKey, next);
    apps_ = next;
    refill(appsRow_, appsKey, apps_, appName);
}

void NeverTrackSection::addSite() {
    if (const std::optional<QString> site = NeverTrack::site(siteField_->text())) {
        const QStringList next = NeverTrack::added(domains_, *site);
        Settings::standard().setList(domainsKey, next);
        domains_ = next;
        refill(sitesRow_, domainsKey, domains_, same);
    }
    siteField_->clear();
}

void NeverTrackSection::addWord() {
    if (const std::optional<QString> word = NeverTrack::word(wordField_->text())) {
        const QStringList next = NeverTrack::added(keywords_, *word);
        Settings::standard().setList(keywordsKey, next);
        keywords_ = next;
        refill(wordsRow_, keywordsKey, keywords_, same);
    }
    wordField_->clear();
}

void NeverTrackSection::remove(const QString& key, const QString& value) {
    QStringList& entries = list(key);
    const QStringList next = NeverTrack::removed(entries, value);
    Settings::standard().setList(key, next);
    entries = next;
    refillAll();
}
