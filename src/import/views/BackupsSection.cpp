#include "import/views/BackupsSection.h"

#include "app/ui/KitLabel.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "capture/SystemAccess.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include "app/ui/Sheet.h"
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

BackupsSection::BackupsSection(const QString& database, Relauncher& relauncher, std::function<void()> quit,
                               QWidget* parent)
    : QWidget(parent),
      section_(new SettingsSection(QStringLiteral("clock.arrow.circlepath"), Palette::teal, tr("Sauvegardes"),
                                   tr("Une copie par jour, gardée %1 jours, sur cet ordinateur.").arg(Backups::retention))),
      database_(database), relauncher_(relauncher), quit_(std::move(quit)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section_);
    reload();
}

QString BackupsSection::dateText(double date) {
    // The day as every other view writes it in the interface language.
    return Format::longDay(date) + QLatin1Char(' ') + Format::clockTime(date);
}

void BackupsSection::reload() {
    items_ = Backups::list(Backups::folderFor(database_));
    rebuild();
}

void BackupsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();
}

void BackupsSection::rebuild() {
    if (rows_) {
        section_->controls()->removeWidget(rows_);
        // Out of the tree now, deleted once the click that may have led here has returned.
        rows_->hide();
        rows_->setParent(nullptr);
        rows_->deleteLater();
    }
    rows_ = new QWidget;
    auto* column = new QVBoxLayout(rows_);
    column->setContentsMargins(0, 0, 0, 0);
    if (items_.empty())
        column->addWidget(new KitLabel(tr("La première sauvegarde est faite au lancement de Orvalie."), 12.5,
                                       QFont::Normal, KitLabel::Tone::secondary));
    for (std::size_t i = 0; i < items_.size() && i < std::size_t(shownItems); ++i) {
        const Backups::Item item = items_[i];
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel;
        icon->setPixmap(Symbols::icon(QStringLiteral("externaldrive"), Theme::secondaryText(), 14).pixmap(16, 16));
        row->addWidget(icon);
        row->addWidget(new KitLabel(dateText(item.date), 13, QFont::Normal));
        row->addWidget(new KitLabel(SystemAccess::formatByteCount(item.bytes), 12, QFont::Normal,
                                    KitLabel::Tone::secondary));
        row->addStretch(1);
        auto* button = new SoftButton(tr("Restaurer…"));
        button->setObjectName(QStringLiteral("restore-%1").arg(i));
        connect(button, &QAbstractButton::clicked, this, [this, item] { askRestore(item); });
        row->addWidget(button);
        column->addLayout(row);
    }
    section_->controls()->addWidget(rows_);
}

void BackupsSection::askRestore(const Backups::Item& item) {
    confirm_ = Sheet::confirm(
        this, tr("Restaurer cette sauvegarde ?"),
        tr("Les données actuelles sont mises de côté (pas supprimées), puis Orvalie redémarre avec la sauvegarde."),
        tr("Restaurer et relancer Orvalie"), [this, item] { restore(item); });
}

void BackupsSection::restore(const Backups::Item& item) {
    try {
        Backups::requestRestore(item.path, database_);
    } catch (const Backups::FileError& e) {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("La restauration n'a pas pu être préparée"),
                                    tr("La restauration n'a pas pu être préparée"), QMessageBox::Ok, this);
        box->setInformativeText(tr("Vos données actuelles n'ont pas changé. Détail : ") + e.description());
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        error_ = box;
        box->open();
        return;
    }
    Backups::relaunch(relauncher_, quit_);
}
