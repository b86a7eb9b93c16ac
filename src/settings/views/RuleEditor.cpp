#include "settings/views/RuleEditor.h"

#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Sheet.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "settings/AppNames.h"
#include "settings/CategoryEditing.h"
#include "settings/RuleEditing.h"
#include "settings/views/WeekdayChip.h"
#include "storage/ProjectStore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace {

// A menu at least `width` wide, and wide enough for the longest of its entries,
// so the chosen one always shows whole.
QComboBox* menu(int width) {
    auto* box = new QComboBox;
    box->setMinimumWidth(width);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// A menu as wide as its chosen entry (and at least `width`): the condition row
// has no room for every operator's longest name, only for the one chosen.
void fitToChoice(QComboBox* box, int width) {
    const auto fit = [box, width] {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.currentText = box->currentText();
        const QSize text(box->fontMetrics().horizontalAdvance(box->currentText()), box->fontMetrics().height());
        box->setFixedWidth(std::max(width, box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width()));
    };
    fit();
    QObject::connect(box, &QComboBox::currentIndexChanged, box, fit);
}

QWidget* row(QLayout* layout) {
    auto* host = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    host->setLayout(layout);
    return host;
}

const QList<Rule::Field>& fieldsInOrder() { return Rule::allFields(); }

QStringList runningIdentifiers() {
    QStringList ids;
    RunningApps& apps = Platform::shared().runningApps();
    if (!apps.availability().available)
        return ids;
    for (const RunningApp& app : apps.list())
        ids.append(app.identifier);
    return ids;
}

}

RuleEditor::RuleEditor(Catalog& catalog, ProjectStore* projects, std::optional<Rule> rule, Workspace* workspace,
                       QWidget* parent)
    : QDialog(parent), catalog_(catalog), projects_(projects), workspace_(workspace),
      rule_(rule.value_or(RuleEditing::newRule())) {
    build();
    reloadPreviewItems();
    if (workspace_)
        connect(workspace_, &Workspace::changed, this, &RuleEditor::reloadPreviewItems);
}

RuleEditor* RuleEditor::open(QWidget* window, Catalog& catalog, ProjectStore* projects, std::optional<Rule> rule,
                             Workspace* workspace) {
    auto* editor = new RuleEditor(catalog, projects, std::move(rule), workspace, window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    editor->QDialog::open();
    return editor;
}

void RuleEditor::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    std::function<void()> onDelete;
    if (rule_.id != 0)
        onDelete = [this] { removeRule(); };
    frame_ = new SheetFrame(RuleEditing::title(rule_), false, [this] { save(); }, onDelete,
                            tr("Le temps concerné sera reclassé par les autres règles."));
    layout->addWidget(frame_);
    QVBoxLayout* form = frame_->form();

    // 1. What the rule looks at.
    QList<SegmentedControl::Option> fields;
    for (Rule::Field f : fieldsInOrder())
        fields.append({int(f), Rule::noun(f)});
    field_ = new SegmentedControl(fields, int(rule_.field));
    field_->setObjectName(QStringLiteral("ruleField"));
    field_->setFixedWidth(380);
    connect(field_, &SegmentedControl::activated, this, [this](const QVariant& value) {
        rule_.field = Rule::Field(value.toInt());
        operator_->setItemText(0, Rule::automaticLabel(rule_.field));
        refreshPatternRow();
        refresh();
    });
    form->addWidget(new SheetField(tr("Quand"), field_));

    // 2. How: the field's own comparison first, then the explicit ones.
    operator_ = menu(260);
    operator_->setObjectName(QStringLiteral("ruleOperator"));
    operator_->addItem(Rule::automaticLabel(rule_.field), -1);
    for (Rule::Operator op : Rule::allOperators())
        operator_->addItem(Rule::label(op), int(op));
    operator_->setCurrentIndex(rule_.op ? operator_->findData(int(*rule_.op)) : 0);
    connect(operator_, &QComboBox::activated, this, [this](int index) {
        const int value = operator_->itemData(index).toInt();
        rule_.op = value < 0 ? std::nullopt : std::optional<Rule::Operator>(Rule::Operator(value));
        refreshPatternRow();
        refresh();
    });
    form->addWidget(new SheetField(tr("Opérateur"), operator_));

    // 3. The pattern: the running applications, or a text field.
    auto* patternHost = new QWidget;
    auto* patternColumn = new QVBoxLayout(patternHost);
    patternColumn->setContentsMargins(0, 0, 0, 0);
    patternColumn->setSpacing(6);
    appMenu_ = menu(260);
    appMenu_->setObjectName(QStringLiteral("ruleApp"));
    connect(appMenu_, &QComboBox::activated, this, [this](int index) {
        rule_.pattern = appMenu_->itemData(index).toString();
        pattern_->setText(rule_.pattern);
        refresh();
    });
    pattern_ = new QLineEdit(rule_.pattern);
    pattern_->setObjectName(QStringLiteral("rulePattern"));
    pattern_->setMinimumWidth(300);
    connect(pattern_, &QLineEdit::textEdited, this, [this](const QString& text) {
        rule_.pattern = text;
        refresh();
    });
    unreadNote_ = new KitLabel(tr("Les sites et les adresses ne sont lus que dans Firefox (l'onglet au premier plan, quand sa "
                                  "lecture est activée dans « Autorisations ») : les autres navigateurs n'en donnent pas, la "
                                  "règle n'y classera rien."),
                               12, QFont::Normal, KitLabel::Tone::secondary);
    unreadNote_->setObjectName(QStringLiteral("unreadNote"));
    unreadNote_->setWordWrap(true);
    unreadNote_->setMaximumWidth(400);
    patternColumn->addWidget(appMenu_);
    patternColumn->addWidget(pattern_);
    patternColumn->addWidget(unreadNote_);
    patternRow_ = new SheetField(Rule::noun(rule_.field), patternHost);
    form->addWidget(patternRow_);

    // 4. Extra conditions, all of which must hold.
    conditionsHost_ = new QWidget;
    auto* conditionsColumn = new QVBoxLayout(conditionsHost_);
    conditionsColumn->setContentsMargins(0, 0, 0, 0);
    conditionsColumn->setSpacing(8);
    conditions_ = new QVBoxLayout;
    conditions_->setSpacing(8);
    conditionsColumn->addLayout(conditions_);
    addCondition_ = new SoftButton(tr("Ajouter une condition (ET)"));
    addCondition_->setSymbol(QStringLiteral("plus"));
    addCondition_->setObjectName(QStringLiteral("addCondition"));
    connect(addCondition_, &QAbstractButton::clicked, this, [this] {
        rule_.conditions.push_back(RuleEditing::newCondition());
        rebuildConditions();
        refresh();
    });
    conditionsColumn->addWidget(addCondition_, 0, Qt::AlignLeft);
    form->addWidget(new SheetField(tr("Et aussi"), conditionsHost_));

    // 5. The time window.
    auto* hours = new QHBoxLayout;
    hours->setSpacing(8);
    window_ = new QCheckBox(tr("Seulement entre"));
    window_->setObjectName(QStringLiteral("ruleWindow"));
    hours->addWidget(window_);
    windowMenus_ = new QWidget;
    auto* menus = new QHBoxLayout(windowMenus_);
    menus->setContentsMargins(0, 0, 0, 0);
    menus->setSpacing(8);
    start_ = menu(90);
    start_->setObjectName(QStringLiteral("ruleStart"));
    end_ = menu(90);
    end_->setObjectName(QStringLiteral("ruleEnd"));
    for (int minutes : RuleEditing::times()) {
        start_->addItem(RuleEditing::timeLabel(minutes), minutes);
        end_->addItem(RuleEditing::timeLabel(minutes), minutes);
    }
    menus->addWidget(start_);
    menus->addWidget(new KitLabel(tr("et"), 13, QFont::Normal));
    menus->addWidget(end_);
    hours->addWidget(windowMenus_);
    hours->addStretch(1);
    connect(window_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            rule_.startMinute = RuleEditing::windowStart;
            rule_.endMinute = RuleEditing::windowEnd;
        } else {
            rule_.startMinute.reset();
            rule_.endMinute.reset();
        }
        refreshWindow();
        refresh();
    });
    // A choice writes its minute; a stored bound off the half-hour grid shows no entry and stays.
    connect(start_, &QComboBox::activated, this, [this](int index) {
        rule_.startMinute = start_->itemData(index).toInt();
        refresh();
    });
    connect(end_, &QComboBox::activated, this, [this](int index) {
        rule_.endMinute = end_->itemData(index).toInt();
        refresh();
    });
    form->addWidget(new SheetField(tr("Horaires"), row(hours)));

    // 6. Weekdays, Monday first.
    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(6);
    for (const auto& [weekday, letter] : RuleEditing::days()) {
        auto* chip = new WeekdayChip(weekday, letter, WeekdayChip::Look::gradient, 28);
        chip->setObjectName(QStringLiteral("day-%1").arg(weekday));
        chip->setChecked(rule_.weekdays.count(weekday) > 0);
        connect(chip, &QAbstractButton::clicked, this, [this, weekday = weekday] {
            rule_.weekdays = RuleEditing::toggled(rule_.weekdays, weekday);
            refresh();
        });
        days_.append(chip);
        dayRow->addWidget(chip);
    }
    everyDay_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    everyDay_->setObjectName(QStringLiteral("everyDay"));
    dayRow->addWidget(everyDay_);
    dayRow->addStretch(1);
    form->addWidget(new SheetField(tr("Jours"), row(dayRow)));

    // 7. and 8. The targets; an absent or archived one shows no entry and is kept.
    category_ = menu(260);
    category_->setObjectName(QStringLiteral("ruleCategory"));
    category_->addItem(tr("Ne pas changer"), QVariant());
    for (const Category& c : catalog_.categories())
        category_->addItem(Catalog::displayName(c), QVariant::fromValue<qlonglong>(c.id));
    category_->setCurrentIndex(rule_.categoryID ? category_->findData(QVariant::fromValue<qlonglong>(*rule_.categoryID))
                                                : 0);
    connect(category_, &QComboBox::activated, this, [this](int index) {
        const QVariant data = category_->itemData(index);
        rule_.categoryID = data.isValid() ? std::optional<std::int64_t>(data.toLongLong()) : std::nullopt;
        refresh();
    });
    form->addWidget(new SheetField(tr("Catégorie"), category_));

    project_ = menu(260);
    project_->setObjectName(QStringLiteral("ruleProject"));
    project_->addItem(tr("Aucun"), QVariant());
    if (projects_)
        for (const Project& p : RuleEditing::offeredProjects(projects_->projects()))
            project_->addItem(p.name, QVariant::fromValue<qlonglong>(p.id));
    project_->setCurrentIndex(rule_.projectID ? project_->findData(QVariant::fromValue<qlonglong>(*rule_.projectID))
                                              : 0);
    connect(project_, &QComboBox::activated, this, [this](int index) {
        const QVariant data = project_->itemData(index);
        rule_.projectID = data.isValid() ? std::optional<std::int64_t>(data.toLongLong()) : std::nullopt;
        refresh();
    });
    form->addWidget(new SheetField(tr("Projet"), project_));

    // 9. The preview.
    auto* previewRow = new QHBoxLayout;
    previewRow->setSpacing(6);
    previewIcon_ = new QLabel;
    previewIcon_->setFixedSize(14, 14);
    preview_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    preview_->setObjectName(QStringLiteral("rulePreview"));
    preview_->setWordWrap(true);
    preview_->setMaximumWidth(380);
    previewRow->addWidget(previewIcon_, 0, Qt::AlignTop);
    previewRow->addWidget(preview_, 1);
    form->addWidget(new SheetField(tr("Aperçu"), row(previewRow)));

    error_ = new KitLabel(QString(), 12, QFont::Normal);
    error_->setObjectName(QStringLiteral("writeError"));
    error_->setColor(Palette::vospel.strong);
    error_->setWordWrap(true);
    error_->hide();
    form->addWidget(error_);

    rebuildConditions();
    refreshPatternRow();
    refreshWindow();
    Sheet::prepare(this);
}

void RuleEditor::refreshPatternRow() {
    const bool menuShown = rule_.field == Rule::Field::app && !rule_.op;
    patternRow_->label()->setText(Rule::noun(rule_.field));
    if (menuShown)
        fillAppMenu();
    appMenu_->setVisible(menuShown);
    pattern_->setVisible(!menuShown);
    pattern_->setText(rule_.pattern);
    pattern_->setPlaceholderText(RuleEditing::placeholder(rule_.field, rule_.op));
    unreadNote_->setVisible(RuleEditing::fieldUnreadHere(rule_.field));
}

void RuleEditor::fillAppMenu() {
    appMenu_->clear();
    appMenu_->addItem(tr("Choisir…"), QString());
    for (const QString& id : RuleEditing::appChoices(runningIdentifiers(), rule_.pattern, appName))
        appMenu_->addItem(appName(id), id);
    appMenu_->setCurrentIndex(std::max(0, appMenu_->findData(rule_.pattern)));
}

void RuleEditor::rebuildConditions() {
    while (QLayoutItem* item = conditions_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < int(rule_.conditions.size()); ++i) {
        const Rule::Condition& c = rule_.conditions[size_t(i)];
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* field = menu(95);
        field->setObjectName(QStringLiteral("conditionField"));
        for (Rule::Field f : fieldsInOrder())
            field->addItem(Rule::noun(f), int(f));
        field->setCurrentIndex(field->findData(int(c.field)));
        connect(field, &QComboBox::activated, this, [this, field, i](int index) {
            rule_.conditions[size_t(i)].field = Rule::Field(field->itemData(index).toInt());
            refresh();
        });
        auto* op = menu(140);
        op->setObjectName(QStringLiteral("conditionOperator"));
        for (Rule::Operator o : Rule::allOperators())
            op->addItem(Rule::label(o), int(o));
        op->setCurrentIndex(op->findData(int(c.op)));
        fitToChoice(op, 140);
        connect(op, &QComboBox::activated, this, [this, op, i](int index) {
            rule_.conditions[size_t(i)].op = Rule::Operator(op->itemData(index).toInt());
            refresh();
        });
        auto* pattern = new QLineEdit(c.pattern);
        pattern->setObjectName(QStringLiteral("conditionPattern"));
        pattern->setPlaceholderText(tr("motif"));
        // 140 wide, narrower only while the chosen operator needs the room.
        pattern->setMinimumWidth(90);
        pattern->setMaximumWidth(140);
        connect(pattern, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            rule_.conditions[size_t(i)].pattern = text;
            refresh();
        });
        auto* remove = new SymbolButton(QStringLiteral("minus.circle.fill"), 14, [] { return Theme::secondaryText(); });
        remove->setObjectName(QStringLiteral("conditionRemove"));
        remove->setToolTip(tr("Retirer cette condition"));
        connect(remove, &QAbstractButton::clicked, this, [this, i] {
            // Queued: the button is deleted with its row.
            QMetaObject::invokeMethod(
                this,
                [this, i] {
                    if (i < int(rule_.conditions.size()))
                        rule_.conditions.erase(rule_.conditions.begin() + i);
                    rebuildConditions();
                    refresh();
                },
                Qt::QueuedConnection);
        });
        line->addWidget(field);
        line->addWidget(op);
        line->addWidget(pattern);
        line->addWidget(remove);
        line->addStretch(1);
        conditions_->addWidget(row(line));
    }
}

int RuleEditor::conditionRows() const { return conditions_->count(); }

namespace {
template <typename T>
T* conditionControl(QVBoxLayout* rows, int i, const char* name) {
    if (i < 0 || i >= rows->count())
        return nullptr;
    QWidget* w = rows->itemAt(i)->widget();
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
}

QComboBox* RuleEditor::conditionField(int i) const { return conditionControl<QComboBox>(conditions_, i, "conditionField"); }
QComboBox* RuleEditor::conditionOperator(int i) const {
    return conditionControl<QComboBox>(conditions_, i, "conditionOperator");
}
QLineEdit* RuleEditor::conditionPattern(int i) const {
    return conditionControl<QLineEdit>(conditions_, i, "conditionPattern");
}
QAbstractButton* RuleEditor::conditionRemove(int i) const {
    return conditionControl<QAbstractButton>(conditions_, i, "conditionRemove");
}

QAbstractButton* RuleEditor::dayChip(int weekday) const {
    for (QAbstractButton* chip : days_)
        if (static_cast<WeekdayChip*>(chip)->weekday() == weekday)
            return chip;
    return nullptr;
}

void RuleEditor::refreshWindow() {
    const bool on = rule_.startMinute.has_value();
    window_->setChecked(on);
    windowMenus_->setVisible(on);
    start_->setCurrentIndex(start_->findData(rule_.startMinute.value_or(0)));
    end_->setCurrentIndex(rule_.endMinute ? end_->findData(*rule_.endMinute) : -1);
}

void RuleEditor::refresh() {
    frame_->setCanSave(RuleEditing::canSave(rule_));
    for (QAbstractButton* chip : days_)
        chip->setChecked(rule_.weekdays.count(static_cast<WeekdayChip*>(chip)->weekday()) > 0);
    everyDay_->setText(rule_.weekdays.empty() ? tr("tous les jours") : QString());

    const RulePreview::Outcome outcome = RulePreview::evaluate(rule_, previewItems_);
    preview_->setText(outcome.text);
    switch (outcome.kind) {
    case RulePreview::Outcome::Kind::regexProblem:
        previewIcon_->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.triangle.fill"), 12,
                                                Palette::vospel.strong.color(), devicePixelRatioF()));
        previewIcon_->show();
        preview_->setColor(Palette::vospel.strong);
        preview_->setFont(Fonts::ui(12, QFont::Normal));
        break;
    case RulePreview::Outcome::Kind::needPattern:
        previewIcon_->hide();
        preview_->setTone(KitLabel::Tone::secondary);
        preview_->setFont(Fonts::ui(12, QFont::Normal));
        break;
    case RulePreview::Outcome::Kind::result:
        previewIcon_->hide();
        if (outcome.count == 0)
            preview_->setTone(KitLabel::Tone::secondary);
        else
            preview_->setColor(Palette::teal.strong);
        preview_->setFont(Fonts::ui(12.5, QFont::Medium));
        break;
    }
}

void RuleEditor::reloadPreviewItems() {
    previewItems_.clear();
    if (workspace_) {
        const auto [from, to] = RulePreview::span(Clock::shared().now());
        previewItems_ = workspace_->items(from, to);
    }
    refresh();
}

void RuleEditor::save() {
    if (!RuleEditing::canSave(rule_))
        return;
    showResult(catalog_.save(rule_));
}

void RuleEditor::removeRule() { showResult(catalog_.remove(rule_)); }

void RuleEditor::showResult(const std::optional<QString>& error) {
    if (!error) {
        accept();
        return;
    }
    error_->setText(CategoryEditing::failureText(*error));
    error_->show();
}
