#include "sync/views/SyncSettingsSection.h"

#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatusDot.h"
#include "app/ui/Switch.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "storage/DatabaseError.h"
#include "storage/L10n.h"
#include "sync/CloudSync.h"
#include "sync/CouchEngine.h"
#include "sync/SyncSetup.h"
#include "sync/SyncStore.h"
#include "sync/views/SyncServerDialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include "app/ui/Sheet.h"
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget* explanation() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const std::pair<const char*, QString> lines[] = {
        {"arrow.left.arrow.right",
         SyncSettingsSection::tr("Synchronisés : activités, clients, projets, règles, notes, statut facturé / payé, focus et pauses.")},
        {"lock", SyncSettingsSection::tr("Titres de fenêtres, documents, sites, notes et noms de clients sont chiffrés avant d'être "
                                         "envoyés : le serveur ne peut pas les lire.")},
        {"info.circle",
         SyncSettingsSection::tr("Désactivée par défaut. L'effacement de données sur un ordinateur s'applique aussi aux autres.")},
    };
    for (const auto& [symbol, text] : lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* icon = new QLabel;
        icon->setPixmap(Symbols::pixmap(QString::fromLatin1(symbol), 12, Theme::secondaryText(), 2.0));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* label = new KitLabel(text, 12, QFont::Normal, KitLabel::Tone::secondary);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        layout->addLayout(row);
    }
    return box;
}

}

SyncSettingsSection::SyncSettingsSection(SyncSetup* setup, QWidget* parent) : QWidget(parent), setup_(setup) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SettingsSection(QStringLiteral("arrow.triangle.2.circlepath"), Palette::teal, tr("Synchronisation"),
                                     tr("Le même temps sur tous vos ordinateurs, par votre propre serveur CouchDB. Chiffré "
                                        "de bout en bout, sans serveur Orvalie."));
    outer->addWidget(card);
    QVBoxLayout* c = card->controls();
    c->setSpacing(14);

    if (setup_) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        toggle_ = new Switch;
        row->addWidget(toggle_);
        row->addWidget(new KitLabel(tr("Synchroniser avec votre serveur"), 13, QFont::Normal));
        row->addStretch(1);
        server_ = new SoftButton(tr("Serveur…"));
        server_->setSymbol(QStringLiteral("server.rack"));
        row->addWidget(server_);
        c->addLayout(row);
        connect(toggle_, &QAbstractButton::clicked, this, [this](bool on) { setEnabledByUser(on); });
        connect(server_, &QAbstractButton::clicked, this, &SyncSettingsSection::editServer);
    }

    auto* stateRow = new QHBoxLayout;
    stateRow->setSpacing(10);
    state_ = new StatusDot(std::nullopt, QString());
    stateRow->addWidget(state_);
    pending_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::tertiary);
    stateRow->addWidget(pending_);
    stateRow->addStretch(1);
    c->addLayout(stateRow);

    if (setup_) {
        devices_ = new KitLabel(QString(), 12.5, QFont::Normal, KitLabel::Tone::secondary);
        devices_->setWordWrap(true);
        c->addWidget(devices_);
        actions_ = new QWidget;
        auto* buttons = new QHBoxLayout(actions_);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(10);
        syncNow_ = new SoftButton(tr("Synchroniser maintenant"));
        syncNow_->setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
        remove_ = new SoftButton(tr("Supprimer les données du serveur…"));
        remove_->setSymbol(QStringLiteral("trash"));
        buttons->addWidget(syncNow_);
        buttons->addWidget(remove_);
        buttons->addStretch(1);
        c->addWidget(actions_);
        connect(syncNow_, &QAbstractButton::clicked, this, [this] { setup_->sync().syncNow(); });
        connect(remove_, &QAbstractButton::clicked, this, &SyncSettingsSection::askDelete);

        account_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
        account_->setWordWrap(true);
        c->addWidget(account_);
        error_Label_ = new KitLabel(QString(), 12, QFont::Normal);
        error_Label_->setColor(Palette::vospel.strong);
        error_Label_->setWordWrap(true);
        c->addWidget(error_Label_);
        connect(&setup_->sync(), &CloudSync::statusChanged, this, &SyncSettingsSection::refresh);
        connect(&setup_->provider().derivation(), &KeyDerivation::busyChanged, this, &SyncSettingsSection::refresh);
    }
    c->addWidget(explanation());
    refresh();
}

QString SyncSettingsSection::relative(double date, double now) {
    const double seconds = now - date;
    if (seconds < 60)
        return tr("à l'instant");
    if (seconds < 3600)
        return tr("il y a %n min", nullptr, int(seconds / 60));
    if (seconds < 86400)
        return tr("il y a %n h", nullptr, int(seconds / 3600));
    const QLocale locale = L10n::language() == QLatin1String("fr") ? QLocale(QStringLiteral("fr_FR")) : QLocale();
    return locale.toString(QDateTime::fromSecsSinceEpoch(qint64(date)), QLocale::ShortFormat);
}

QString SyncSettingsSection::devicesText(std::int64_t others) {
    if (others <= 0)
        return tr("Cet ordinateur seulement pour l'instant : activez la synchro sur vos autres ordinateurs.");
    if (others == 1)
        return tr("Cet ordinateur et 1 autre ordinateur. Le temps passé sur deux ordinateurs à la fois n'est compté qu'une fois.");
    return tr("Cet ordinateur et %1 autres ordinateurs. Le temps passé sur deux ordinateurs à la fois n'est compté qu'une fois.")
        .arg(others);
}

QString SyncSettingsSection::pendingText(std::int64_t pending) {
    if (pending < 1)
        return {};
    return pending == 1 ? tr("%1 changement en attente").arg(pending) : tr("%1 changements en attente").arg(pending);
}

QString SyncSettingsSection::sendingText(std::int64_t left) {
    return left == 1 ? tr("Envoi en cours · %1 changement restant").arg(left)
                     : tr("Envoi en cours · %1 changements restants").arg(left);
}

std::pair<std::optional<bool>, QString> SyncSettingsSection::stateLine(const CloudSync* sync, bool derivingKey) {
    if (!sync)
        return {false, tr("Indisponible : la base de données n'a pas pu être ouverte.")};
    if (derivingKey)
        return {std::nullopt, tr("Calcul de la clé de chiffrement…")};
    const CloudSync::Status& s = sync->status();
    switch (s.kind) {
    case CloudSync::Status::Kind::unavailable:
    case CloudSync::Status::Kind::failed: return {false, s.text};
    case CloudSync::Status::Kind::upToDate: return {true, tr("À jour, %1").arg(relative(s.date, Clock::shared().now()))};
    case CloudSync::Status::Kind::syncing:
        return {std::nullopt, s.left > 0 ? sendingText(s.left) : tr("Synchronisation…")};
    case CloudSync::Status::Kind::off:
        // Turned off by itself (the server's data gone, another account): the reason, until the user acts.
        if (!s.text.isEmpty())
            return {std::nullopt, s.text};
        break;
    }
    return {std::nullopt, tr("Désactivée : vos données restent uniquement sur cet ordinateur.")};
}

void SyncSettingsSection::refresh() {
    CloudSync* sync = setup_ ? &setup_->sync() : nullptr;
    // Changing the server, the switch or the data while the key is worked out
    // would only throw the work away: the controls wait with it.
    const bool deriving = setup_ && setup_->provider().derivation().busy();
    const auto [ok, text] = stateLine(sync, deriving);
    state_->setState(ok, text);
    if (!setup_) {
        pending_->clear();
        return;
    }
    const bool enabled = setup_->store().meta(QStringLiteral("enabled")) == QStringLiteral("1");
    const bool entitled = setup_->account().has_value();
    toggle_->setChecked(enabled);
    toggle_->setEnabled(entitled && !deriving);
    server_->setEnabled(!deriving);
    remove_->setEnabled(!deriving);
    // While a send runs, the state line already says what it has left.
    const bool sending = sync->status().kind == CloudSync::Status::Kind::syncing && sync->status().left > 0;
    pending_->setText(enabled && !sending ? pendingText(setup_->store().pendingCount()) : QString());
    pending_->setVisible(!pending_->text().isEmpty());
    devices_->setText(devicesText(sync->otherDevices()));
    devices_->setVisible(enabled);
    actions_->setVisible(enabled);
    syncNow_->setEnabled(entitled && !deriving && sync->status().kind != CloudSync::Status::Kind::syncing);
    if (const auto& account = setup_->account()) {
        QString line = tr("Serveur : %1").arg(account->server);
        if (!account->user.isEmpty())
            line += tr(" (utilisateur %1)").arg(account->user);
        line += QLatin1Char('\n') + tr("Identifiants et phrase de passe gardés dans %1.").arg(SecretStore::shared().location());
        account_->setText(line);
    } else {
        account_->setText(setup_->accountError().isEmpty()
                              ? tr("Aucun serveur choisi.")
                              : tr("Compte de synchronisation illisible : %1").arg(setup_->accountError()));
    }
    error_Label_->setText(error_);
    error_Label_->setVisible(!error_.isEmpty());
}

void SyncSettingsSection::setEnabledByUser(bool on) {
    if (!setup_)
        return;
    try {
        if (on) {
            setup_->store().enable();
            setup_->sync().start();
        } else {
            setup_->sync().turnOff();
        }
        error_.clear();
    } catch (const DatabaseError& e) {
        error_ = tr("Impossible de changer la synchronisation : %1").arg(e.description());
    }
    refresh();
}

void SyncSettingsSection::askDelete() {
    // Every computer's copy goes: Return and Escape answer "Annuler".
    QPointer<SyncSettingsSection> self(this);
    Sheet::confirm(window(), tr("Supprimer les données Orvalie du serveur ?"),
                   tr("La copie sur le serveur est effacée et la synchronisation s'arrête sur tous vos ordinateurs. "
                      "Chaque ordinateur garde ses propres données."),
                   tr("Supprimer"), [self] {
                       if (self)
                           self->deleteConfirmed();
                   });
}

void SyncSettingsSection::deleteConfirmed() {
    if (!setup_)
        return;
    QPointer<SyncSettingsSection> self(this);
    setup_->sync().deleteFromServer([self](std::optional<QString> failure) {
        if (!self)
            return;
        self->error_ = failure.value_or(QString());
        self->refresh();
    });
}

void SyncSettingsSection::editServer() {
    auto* dialog = new SyncServerDialog(setup_->account(), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SyncSettingsSection> self(this);
    dialog->setOnSave([self](const CouchAccount& account, QString* failure) {
        if (!self || !self->setup_)
            return false;
        const bool saved = self->setup_->saveAccount(account, failure);
        self->refresh();
        return saved;
    });
    dialog->open();
}
