#include "sync/views/SyncServerDialog.h"

#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

SyncServerDialog::SyncServerDialog(const std::optional<CouchAccount>& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Serveur de synchronisation"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    server_ = new QLineEdit(current ? current->server : QString());
    server_->setPlaceholderText(QStringLiteral("https://couch.exemple.fr"));
    user_ = new QLineEdit(current ? current->user : QString());
    password_ = new QLineEdit(current ? current->password : QString());
    password_->setEchoMode(QLineEdit::Password);
    passphrase_ = new QLineEdit(current ? current->passphrase : QString());
    passphrase_->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Adresse"), server_);
    form->addRow(tr("Utilisateur"), user_);
    form->addRow(tr("Mot de passe"), password_);
    form->addRow(tr("Phrase de passe"), passphrase_);
    layout->addLayout(form);
    auto* note = new KitLabel(tr("Tapez la même phrase de passe sur chacun de vos ordinateurs. Elle chiffre vos données "
                                 "avant leur envoi et ne peut pas être retrouvée : sans elle, les données du serveur "
                                 "restent illisibles."),
                              12, QFont::Normal, KitLabel::Tone::secondary);
    note->setWordWrap(true);
    layout->addWidget(note);
    problem_ = new KitLabel(QString(), 12, QFont::Normal);
    problem_->setColor(Palette::vospel.strong);
    problem_->setWordWrap(true);
    problem_->hide();
    layout->addWidget(problem_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new SoftButton(tr("Annuler"));
    auto* save = new SoftButton(tr("Enregistrer"), true);
    Sheet::setRole(cancel, Sheet::Role::cancel);
    Sheet::setRole(save, Sheet::Role::main);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(save, &QAbstractButton::clicked, this, &SyncServerDialog::submit);
    setMinimumWidth(440);
    Sheet::prepare(this);
}

std::optional<CouchAccount> SyncServerDialog::typed(QString* problem) const {
    const CouchAccount account{CouchAccount::normalized(server_->text()), user_->text().trimmed(), password_->text(),
                               passphrase_->text()};
    if (const auto why = CouchAccount::addressProblem(account.server)) {
        *problem = *why;
        return std::nullopt;
    }
    if (account.passphrase.size() < 8) {
        *problem = tr("La phrase de passe doit compter au moins 8 caractères.");
        return std::nullopt;
    }
    return account;
}

void SyncServerDialog::submit() {
    QString problem;
    const std::optional<CouchAccount> account = typed(&problem);
    if (account && save_ && !save_(*account, &problem) && problem.isEmpty())
        problem = tr("Le compte n'a pas pu être enregistré.");
    if (!problem.isEmpty() || !account) {
        problem_->setText(problem);
        problem_->show();
        return;
    }
    accept();
}
