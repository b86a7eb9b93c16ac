#include "settings/views/DataSection.h"

#include "app/ui/DateField.h"
#include "app/ui/FileDialogs.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "capture/ActivityTracker.h"
#include "capture/SystemAccess.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "settings/views/PreferenceCards.h"
#include "settings/views/SettingsCards.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "sync/CloudSync.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

QString DataSection::chooseExportFile(QWidget* parent, const QString& proposed) {
    return FileDialogs::saveFile(parent, {}, QDir::home().filePath(proposed), tr("JSON (*.json)")).value_or(QString());
}

QString DataSection::subtitle(bool syncOn) {
    return syncOn ? tr("Un fichier sur cet ordinateur, protégé par le chiffrement du disque si vous l'avez activé, "
                       "et une copie sur votre serveur de synchronisation.")
                  : tr("Un seul fichier, sur cet ordinateur, protégé par le chiffrement du disque si vous l'avez activé.");
}

DataSection::DataSection(const ShellServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    const ProgramCalendar calendar = Format::calendar();
    const double now = Clock::shared().now();
    from = calendar.day(calendar.addDays(now, -7));
    to = calendar.day(now);
    chooseFile = [this](const QString& proposed) { return chooseExportFile(this, proposed); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SettingsSection(QStringLiteral("externaldrive"), Palette::peach, tr("Vos données"),
                                     subtitle(PreferenceCards::syncOn()));
    outer->addWidget(card);
    // Sync is switched on this same page: the subtitle follows it.
    if (CloudSync* sync = CloudSync::shared())
        connect(sync, &CloudSync::statusChanged, card, [label = card->subtitleLabel()] {
            label->setText(subtitle(PreferenceCards::syncOn()));
        });
    QVBoxLayout* column = card->controls();
    column->setSpacing(14);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new KitLabel(tr("Taille de vos données"), 13, QFont::Normal));
    sizeHost_ = new QWidget;
    auto* sizeLayout = new QHBoxLayout(sizeHost_);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(sizeHost_);
    sizeRow->addStretch(1);
    column->addLayout(sizeRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* exportButton = new SoftButton(tr("Exporter toutes mes données"));
    exportButton->setSymbol(QStringLiteral("square.and.arrow.up"));
    exportButton->setObjectName(QStringLiteral("exportData"));
    connect(exportButton, &QAbstractButton::clicked, this, &DataSection::exportData);
    auto* eraseButton = new SoftButton(tr("Effacer…"));
    eraseButton->setSymbol(QStringLiteral("trash"));
    eraseButton->setObjectName(QStringLiteral("eraseData"));
    connect(eraseButton, &QAbstractButton::clicked, this, &DataSection::openEraseSheet);
    buttons->addWidget(exportButton);
    buttons->addWidget(eraseButton);
    // The import area's button, after "Effacer…".
    if (QWidget* import = SettingsCards::build(SettingsCards::Slot::importButton, services_))
        buttons->addWidget(import);
    buttons->addStretch(1);
    column->addLayout(buttons);

    message_ = new KitLabel(QString(), 12.5, QFont::Normal, KitLabel::Tone::secondary);
    message_->setObjectName(QStringLiteral("dataMessage"));
    message_->setWordWrap(true);
    message_->hide();
    column->addWidget(message_);

    refreshSize();
    if (services_.workspace)
        connect(services_.workspace, &Workspace::changed, this, &DataSection::refreshSize);
}

Database* DataSection::database() const {
    ActivityStore* store = services_.workspace ? services_.workspace->store() : nullptr;
    return store ? &store->db() : nullptr;
}

void DataSection::refreshSize() {
    // Demonstration data has no file of its own: a fixed size stands in.
    const QString text = services_.workspace && services_.workspace->demo()
                             ? SystemAccess::formatByteCount(12'400'000)
                             : SystemAccess::databaseSize();
    delete size_;
    size_ = new Pill(text, Palette::peach);
    size_->setObjectName(QStringLiteral("dataSize"));
    sizeHost_->layout()->addWidget(size_);
}

void DataSection::showMessage(const QString& text) {
    message_->setText(text);
    message_->show();
    refreshSize();
}

void DataSection::exportData() {
    Database* db = database();
    if (!db) {
        showMessage(DataErasing::exportTo(QString(), nullptr));
        return;
    }
    const QString path = chooseFile(DataErasing::exportFileName(Clock::shared().now()));
    if (path.isEmpty())
        return;
    showMessage(DataErasing::exportTo(path, db));
}

EraseSheet* DataSection::openEraseSheet() {
    auto* sheet = new EraseSheet(*this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

void DataSection::erase() {
    const DataErasing::Outcome outcome = DataErasing::erase(choice, from, to, database());
    showMessage(outcome.message);
    confirmation.clear();
    if (outcome.erased) {
        // The recorder's open row may have gone with the span: it starts again from now.
        if (services_.tracker)
            services_.tracker->reopenAfterErasure();
        if (services_.workspace)
            services_.workspace->publishChange();
    }
}

EraseSheet::EraseSheet(DataSection& card) : QDialog(&card), card_(card) {
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(16);
    column->addWidget(new KitLabel(tr("Effacer du temps enregistré"), 20, QFont::Bold));
    explanation_ = new KitLabel(DataErasing::explanation(PreferenceCards::syncOn()), 13, QFont::Normal,
                                KitLabel::Tone::secondary);
    explanation_->setWordWrap(true);
    column->addWidget(explanation_);

    QList<SegmentedControl::Option> options;
    for (DataErasing::Choice c : DataErasing::choices())
        options.append({int(c), DataErasing::label(c)});
    choices_ = new SegmentedControl(options, int(card_.choice));
    choices_->setObjectName(QStringLiteral("eraseChoice"));
    connect(choices_, &SegmentedControl::activated, this, [this](const QVariant& value) {
        card_.choice = DataErasing::Choice(value.toInt());
        refresh();
    });
    column->addWidget(choices_, 0, Qt::AlignLeft);

    period_ = new QWidget;
    auto* dates = new QHBoxLayout(period_);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(8);
    const auto dateEdit = [](const QDate& date) {
        auto* edit = new DateField(date);
        edit->setLocale(Format::locale());
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(Format::locale().dateFormat(QLocale::ShortFormat));
        return edit;
    };
    from_ = dateEdit(card_.from);
    from_->setObjectName(QStringLiteral("eraseFrom"));
    to_ = dateEdit(card_.to);
    to_->setObjectName(QStringLiteral("eraseTo"));
    to_->setMinimumDate(card_.from);
    dates->addWidget(new KitLabel(tr("Du"), 13, QFont::Normal));
    dates->addWidget(from_);
    dates->addWidget(new KitLabel(tr("au"), 13, QFont::Normal));
    dates->addWidget(to_);
    dates->addStretch(1);
    // "au" never comes before "Du": moving the first day past it moves it along.
    connect(from_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        card_.from = date;
        card_.to = DataErasing::lastDayAfterMoving(date, card_.to);
        to_->setMinimumDate(date);
        to_->setDate(card_.to);
    });
    connect(to_, &QDateEdit::dateChanged, this, [this](const QDate& date) { card_.to = date; });
    column->addWidget(period_);

    word_ = new QWidget;
    auto* wordColumn = new QVBoxLayout(word_);
    wordColumn->setContentsMargins(0, 0, 0, 0);
    wordColumn->setSpacing(8);
    wordColumn->addWidget(
        new KitLabel(tr("Pour confirmer, tapez %1").arg(DataErasing::confirmWord()), 12.5, QFont::Medium));
    confirm_ = new QLineEdit(card_.confirmation);
    confirm_->setObjectName(QStringLiteral("eraseConfirmation"));
    confirm_->setPlaceholderText(DataErasing::confirmWord());
    confirm_->setFixedWidth(200);
    connect(confirm_, &QLineEdit::textChanged, this, [this](const QString& text) {
        card_.confirmation = text;
        refresh();
    });
    wordColumn->addWidget(confirm_);
    column->addWidget(word_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new SoftButton(tr("Annuler"));
    Sheet::setRole(cancel_, Sheet::Role::cancel);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    // Destructive: no key erases, only a click.
    erase_ = new SoftButton(tr("Effacer définitivement"), true);
    erase_->setObjectName(QStringLiteral("eraseNow"));
    Sheet::setRole(erase_, Sheet::Role::destructive);
    connect(erase_, &QAbstractButton::clicked, this, [this] {
        if (!DataErasing::canErase(card_.choice, card_.confirmation))
            return;
        card_.erase();
        accept();
    });
    buttons->addWidget(cancel_);
    buttons->addWidget(erase_);
    column->addLayout(buttons);
    refresh();
    Sheet::prepare(this);
}

void EraseSheet::refresh() {
    period_->setVisible(card_.choice == DataErasing::Choice::range);
    word_->setVisible(card_.choice == DataErasing::Choice::everything);
    erase_->setEnabled(DataErasing::canErase(card_.choice, card_.confirmation));
}

void EraseSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::window.color());
}
