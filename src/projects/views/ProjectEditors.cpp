#include "projects/views/ProjectEditors.h"

#include "settings/RuleEditing.h"
#include "settings/views/RuleEditor.h"

#include "app/ui/KitLabel.h"
#include "app/ui/LabelledSwitch.h"
#include "app/ui/Palette.h"
#include "app/ui/PaletteChooser.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Sheet.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/Theme.h"
#include "classification/Catalog.h"
#include "projects/views/ProjectRulesEditor.h"
#include "settings/CategoryEditing.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

KitLabel* errorLine() {
    auto* error = new KitLabel(QString(), 12, QFont::Normal);
    error->setObjectName(QStringLiteral("writeError"));
    error->setColor(Palette::vospel.strong);
    error->setWordWrap(true);
    error->hide();
    return error;
}

QLineEdit* numberField(int width, const QString& placeholder, const QString& text) {
    auto* field = new QLineEdit(text);
    field->setFixedWidth(width);
    field->setPlaceholderText(placeholder);
    return field;
}

// A field whose text cannot be stored says why, under it, until it is corrected.
void markRefused(QLineEdit* field, SheetField* row, const QString& refusal) {
    const bool refused = !refusal.isEmpty();
    field->setProperty("refused", refused);
    field->setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 1px solid %1; }")
                                       .arg(Palette::vospel.strong.color().name())
                                 : QString());
    row->setRefusal(refusal);
}

bool isRefused(const QLineEdit* field) { return field->property("refused").toBool(); }

QWidget* row(int spacing, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

// A sheet closes once its write is done; a failure stays on it with the reason.
void closeOrShow(QDialog* sheet, KitLabel* line, const std::optional<QString>& error) {
    if (!error) {
        sheet->accept();
        return;
    }
    line->setText(CategoryEditing::failureText(*error));
    line->show();
}

void holdFrame(QDialog* dialog, SheetFrame* frame) {
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    frame->setFixedWidth(ClientEditor::sheetWidth);
    Sheet::prepare(dialog);
}

}

ClientEditor::ClientEditor(const ShellServices& services, const Client& client, QWidget* parent)
    : QDialog(parent), services_(services), client_(client) {
    setObjectName(QStringLiteral("clientEditor"));
    std::function<void()> onDelete;
    if (client_.id != 0)
        onDelete = [this] {
            finish(services_.projects ? ProjectEditing::removeClient(*services_.projects, client_)
                                      : std::optional(tr("Base de données indisponible.")));
        };
    frame_ = new SheetFrame(ProjectEditing::clientTitle(client_), ProjectEditing::canSave(client_.name),
                            [this] {
                                if (!ProjectEditing::canSave(client_.name))
                                    return;
                                finish(services_.projects
                                           ? ProjectEditing::saveClient(*services_.projects, client_)
                                           : std::optional(tr("Base de données indisponible.")));
                            },
                            onDelete, tr("Ses projets sont conservés, sans client."));
    holdFrame(this, frame_);

    name_ = new QLineEdit(client_.name);
    name_->setPlaceholderText(tr("Ex. Atelier Karvel"));
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        client_.name = text;
        frame_->setCanSave(ProjectEditing::canSave(text));
    });
    frame_->form()->addWidget(new SheetField(tr("Nom"), name_, SheetField::Span::wide));
    colors_ = new PaletteChooser(client_.color);
    connect(colors_, &PaletteChooser::selectionChanged, this, [this](const QString& name) { client_.color = name; });
    frame_->form()->addWidget(new SheetField(tr("Couleur"), colors_));
    error_ = errorLine();
    frame_->form()->addWidget(error_);
}

void ClientEditor::finish(const std::optional<QString>& error) { closeOrShow(this, error_, error); }

// Each edit is read whole and its value taken at once. A refused text shows
// why under the field and counts as no edit at all: the value the sheet opened
// with comes back, whatever the text was on its way there ("1,50" before
// "1,500"), so nothing of it can be saved.
template <class Read, class T>
void ProjectEditor::readEdits(QLineEdit* field, SheetField* row, Read read, T* value) {
    row->setRefusal(QString());
    connect(field, &QLineEdit::textEdited, this, [this, field, row, read, value, opened = *value](const QString& text) {
        const auto r = read(text);
        *value = r.refused() ? opened : r.value;
        markRefused(field, row, r.refusal);
        updateCanSave();
    });
}

KitLabel* ProjectEditor::refusalOf(const QLineEdit* field) const {
    const SheetField* row = field == rate_ ? rateRow_ : field == day_ ? dayRow_ : field == budget_ ? budgetRow_ : nullptr;
    return row ? row->refusal() : nullptr;
}

ProjectEditor::ProjectEditor(const ShellServices& services, const Project& project, QWidget* parent)
    : QDialog(parent), services_(services), project_(project) {
    setObjectName(QStringLiteral("projectEditor"));
    const QLocale locale = Format::locale();
    std::function<void()> onDelete;
    if (project_.id != 0)
        onDelete = [this] {
            finish(services_.projects ? ProjectEditing::removeProject(*services_.projects, project_)
                                      : std::optional(tr("Base de données indisponible.")));
        };
    frame_ = new SheetFrame(ProjectEditing::projectTitle(project_), false, [this] { save(); }, onDelete,
                            tr("Le temps déjà classé dans ce projet redevient non classé."));
    holdFrame(this, frame_);
    QVBoxLayout* form = frame_->form();

    name_ = new QLineEdit(project_.name);
    name_->setPlaceholderText(tr("Ex. Refonte du site"));
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        project_.name = text;
        updateCanSave();
    });
    form->addWidget(new SheetField(tr("Nom"), name_, SheetField::Span::wide));

    client_ = new QComboBox;
    client_->addItem(tr("Sans client"), QVariant());
    const std::vector<Client> clients = services_.projects ? services_.projects->clients() : std::vector<Client>();
    for (const Client& c : clients) {
        client_->addItem(c.name, QVariant(qlonglong(c.id)));
        if (project_.clientID == c.id)
            client_->setCurrentIndex(client_->count() - 1);
    }
    connect(client_, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant id = client_->currentData();
        project_.clientID = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
    });
    form->addWidget(new SheetField(tr("Client"), client_));

    auto* colors = new PaletteChooser(project_.color);
    connect(colors, &PaletteChooser::selectionChanged, this, [this](const QString& name) { project_.color = name; });
    form->addWidget(new SheetField(tr("Couleur"), colors));

    billable_ = new LabelledSwitch(tr("Temps facturable"), 13);
    billable_->setCheckable(true);
    billable_->setChecked(project_.billable);
    connect(billable_, &QAbstractButton::toggled, this, [this](bool on) {
        project_.billable = on;
        showBilling();
        updateCanSave();
    });
    form->addWidget(new SheetField(tr("Facturation"), billable_));

    rateKind_ = new SegmentedControl({{QVariant(int(Project::RateKind::hour)), tr("Taux horaire")},
                                      {QVariant(int(Project::RateKind::day)), tr("TJM")}},
                                     QVariant(int(project_.rateKind)));
    rateKind_->setFixedWidth(210);
    rate_ = numberField(90, tr("0"), ProjectEditing::showRate(project_.rateCents, locale));
    rate_->setObjectName(QStringLiteral("rate"));
    suffix_ = new KitLabel(ProjectEditing::rateSuffix(project_.rateKind), 13, QFont::Normal, KitLabel::Tone::secondary);
    connect(rateKind_, &SegmentedControl::valueChanged, this, [this](const QVariant& value) {
        project_.rateKind = static_cast<Project::RateKind>(value.toInt());
        suffix_->setText(ProjectEditing::rateSuffix(project_.rateKind));
    });
    rateRow_ = new SheetField(tr("Tarif"), row(10, {rateKind_, rate_, suffix_}));
    readEdits(
        rate_, rateRow_, [locale](const QString& text) { return ProjectEditing::readRate(text, locale); },
        &project_.rateCents);
    form->addWidget(rateRow_);

    day_ = numberField(60, tr("7"), ProjectEditing::showDayHours(project_.dayHours, locale));
    day_->setObjectName(QStringLiteral("dayHours"));
    dayRow_ = new SheetField(tr("Journée"),
                             row(8, {day_, new KitLabel(tr("heures de travail = 1 jour facturé"), 13, QFont::Normal,
                                                        KitLabel::Tone::secondary)}));
    readEdits(
        day_, dayRow_, [locale](const QString& text) { return ProjectEditing::readDayHours(text, locale); },
        &project_.dayHours);
    form->addWidget(dayRow_);

    rounding_ = new QComboBox;
    rounding_->setFixedWidth(200);
    for (Project::Rounding r : {Project::Rounding::none, Project::Rounding::quarterHour, Project::Rounding::halfHour,
                                Project::Rounding::halfDay, Project::Rounding::day}) {
        rounding_->addItem(Project::label(r), QVariant(int(r)));
        if (r == project_.rounding)
            rounding_->setCurrentIndex(rounding_->count() - 1);
    }
    connect(rounding_, &QComboBox::currentIndexChanged, this, [this] {
        project_.rounding = static_cast<Project::Rounding>(rounding_->currentData().toInt());
    });
    roundingRow_ = new SheetField(tr("Arrondi"), rounding_);
    form->addWidget(roundingRow_);

    budget_ = numberField(80, tr("Aucun"), ProjectEditing::showBudget(project_.budgetMinutes, locale));
    budget_->setObjectName(QStringLiteral("budget"));
    budgetRow_ = new SheetField(
        tr("Budget"), row(8, {budget_, new KitLabel(tr("heures (facultatif)"), 13, QFont::Normal, KitLabel::Tone::secondary)}));
    readEdits(
        budget_, budgetRow_, [locale](const QString& text) { return ProjectEditing::readBudget(text, locale); },
        &project_.budgetMinutes);
    form->addWidget(budgetRow_);

    auto* rulesBox = new QWidget;
    auto* rulesColumn = new QVBoxLayout(rulesBox);
    rulesColumn->setContentsMargins(0, 0, 0, 0);
    rulesColumn->setSpacing(8);
    rules_ = new ProjectRulesEditor([this] { return workingRules(); },
                                    [this](std::vector<Rule> rules) {
                                        const std::vector<Rule> existing = ProjectEditing::existingRules(
                                            services_.catalog ? services_.catalog->rules() : std::vector<Rule>(),
                                            project_.id);
                                        draft_.write(std::move(rules), existing);
                                    });
    rulesColumn->addWidget(rules_);
    advanced_ = new QPushButton(tr("Règle avancée…"));
    advanced_->setFlat(true);
    advanced_->setCursor(Qt::PointingHandCursor);
    advanced_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; "
                                            "text-align: left; color: %1; } QPushButton:disabled { color: %2; }")
                                 .arg(Palette::vospel.strong.color().name(), Theme::secondaryText().name()));
    // A rule needs the project's id: a new project is stored first.
    advanced_->setEnabled(project_.id != 0 && services_.catalog);
    connect(advanced_, &QPushButton::clicked, this, [this] {
        if (project_.id == 0 || !services_.catalog)
            return;
        RuleEditor::open(window(), *services_.catalog, services_.projects, RuleEditing::newProjectRule(project_.id),
                         services_.workspace);
    });
    advanced_->setToolTip(project_.id == 0 ? tr("Enregistrez d'abord le projet.")
                                           : tr("Conditions combinées, expressions régulières, horaires et jours."));
    rulesColumn->addWidget(advanced_, 0, Qt::AlignLeft);
    form->addWidget(new SheetField(tr("Règles"), rulesBox));
    if (services_.catalog)
        connect(services_.catalog, &Catalog::changed, this, [this] {
            if (!draft_.changed())
                rules_->refresh();
        });

    error_ = errorLine();
    form->addWidget(error_);
    showBilling();
    updateCanSave();
}

std::vector<Rule> ProjectEditor::workingRules() const {
    return draft_.current(ProjectEditing::existingRules(
        services_.catalog ? services_.catalog->rules() : std::vector<Rule>(), project_.id));
}

void ProjectEditor::updateCanSave() {
    // Hidden billing rows hold nothing back: a refused text there left the value as it was.
    const bool billingRefused = project_.billable && (isRefused(rate_) || isRefused(day_));
    frame_->setCanSave(ProjectEditing::canSave(project_.name) && !billingRefused && !isRefused(budget_));
}

void ProjectEditor::showBilling() {
    rateRow_->setVisible(project_.billable);
    dayRow_->setVisible(project_.billable);
    roundingRow_->setVisible(project_.billable);
}

void ProjectEditor::save() {
    if (!frame_->canSave())
        return;
    if (!services_.projects || !services_.catalog) {
        finish(tr("Base de données indisponible."));
        return;
    }
    finish(ProjectEditing::saveProject(*services_.projects, *services_.catalog, project_, draft_));
}

void ProjectEditor::finish(const std::optional<QString>& error) { closeOrShow(this, error_, error); }

namespace ProjectEditors {

namespace {
template <class Editor, class Record>
Editor* open(const ShellServices& services, const Record& record, QWidget* parent) {
    auto* editor = new Editor(services, record, parent ? parent->window() : nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    editor->open();
    return editor;
}
}

ClientEditor* openClient(const ShellServices& services, const Client& client, QWidget* parent) {
    return open<ClientEditor>(services, client, parent);
}

ProjectEditor* openProject(const ShellServices& services, const Project& project, QWidget* parent) {
    return open<ProjectEditor>(services, project, parent);
}

}
