#include "projects/views/ProjectRulesEditor.h"

#include "app/ui/FileDialogs.h"
#include "app/ui/FlowLayout.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SoftButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "platform/Platform.h"
#include "platform/RunningApps.h"
#include "projects/QuickRules.h"
#include "storage/L10n.h"
#include "app/ui/MenuText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// One rule: its symbol, its label and a remove button, on a quiet capsule.
class RuleChip final : public QWidget {
public:
    RuleChip(const Rule& rule, std::function<void()> onRemove, QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("ruleChip"));
        setProperty("symbol", QuickRules::chipSymbol(rule));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(9, 5, 9, 5);
        row->setSpacing(6);
        auto* symbol = new QLabel;
        symbol->setPixmap(Symbols::pixmap(QuickRules::chipSymbol(rule), 10.5, Theme::primaryText(), devicePixelRatioF()));
        row->addWidget(symbol);
        label_ = new KitLabel(QuickRules::chipLabel(rule, L10n::language(), &Platform::shared().appLocator()), 12,
                              QFont::Medium);
        row->addWidget(label_);
        remove_ = new SymbolButton(QStringLiteral("xmark"), 9, [] { return Theme::secondaryText(); });
        remove_->setObjectName(QStringLiteral("removeRule"));
        remove_->setToolTip(ProjectRulesEditor::tr("Retirer"));
        connect(remove_, &QAbstractButton::clicked, this, [onRemove] { onRemove(); });
        row->addWidget(remove_);
    }
    QString text() const { return label_->text(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::subtle.color());
        const QRectF r = QRectF(rect());
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    KitLabel* label_;
    SymbolButton* remove_;
};

}

ProjectRulesEditor::FolderPicker& ProjectRulesEditor::folderPicker() {
    static FolderPicker picker = &ProjectRulesEditor::chooseFolder;
    return picker;
}

std::optional<QString> ProjectRulesEditor::chooseFolder(QWidget* parent) {
    return FileDialogs::folder(parent, tr("Les documents ouverts depuis ce dossier seront classés dans ce projet."),
                               tr("Choisir"));
}

ProjectRulesEditor::ProjectRulesEditor(Read read, Write write, QWidget* parent)
    : QWidget(parent), read_(std::move(read)), write_(std::move(write)) {
    setObjectName(QStringLiteral("quickRules"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    chips_ = new QWidget;
    auto* chipsLayout = new QVBoxLayout(chips_);
    chipsLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chips_);

    QList<SegmentedControl::Option> options;
    for (const QuickRules::Offer& offer : QuickRules::offers())
        options.append({QVariant(int(offer.field)), offer.label});
    segments_ = new SegmentedControl(options, QVariant(int(field_)));
    segments_->setMaximumWidth(380);
    connect(segments_, &SegmentedControl::activated, this,
            [this](const QVariant& value) { setField(static_cast<Rule::Field>(value.toInt())); });
    column->addWidget(segments_);

    auto* input = new QHBoxLayout;
    input->setSpacing(8);
    text_ = new QLineEdit;
    text_->setObjectName(QStringLiteral("quickRuleText"));
    text_->setMaximumWidth(260);
    text_->setMinimumWidth(200);
    add_ = new SoftButton(tr("Ajouter"));
    folder_ = new SoftButton(tr("Choisir un dossier…"));
    apps_ = new SoftButton(tr("Choisir parmi les applis ouvertes…"));
    appsMenu_ = new QMenu(this);
    connect(apps_, &QAbstractButton::clicked, this, [this] {
        fillAppsMenu();
        appsMenu_->popup(apps_->mapToGlobal(QPoint(0, apps_->height())));
    });
    connect(text_, &QLineEdit::textChanged, this, [this] { showInput(); });
    text_->installEventFilter(this);
    connect(add_, &QAbstractButton::clicked, this, [this] { add(text_->text()); });
    connect(folder_, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<QString> path = folderPicker()(window()))
            add(*path);
    });
    input->addWidget(text_);
    input->addWidget(add_);
    input->addWidget(folder_);
    input->addWidget(apps_);
    input->addStretch(1);
    column->addLayout(input);

    auto* help = new KitLabel(tr("Tout ce qui correspond est classé dans ce projet, y compris le temps déjà enregistré."),
                              11.5, QFont::Normal, KitLabel::Tone::secondary);
    help->setWordWrap(true);
    column->addWidget(help);

    rebuildChips();
    showInput();
}

bool ProjectRulesEditor::eventFilter(QObject* watched, QEvent* event) {
    // Return adds the typed rule and goes no further: the sheet would save.
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            add(text_->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectRulesEditor::setField(Rule::Field field) {
    field_ = field;
    segments_->setValue(QVariant(int(field)));
    showInput();
}

void ProjectRulesEditor::showInput() {
    const bool typed = field_ == Rule::Field::domain || field_ == Rule::Field::title;
    text_->setVisible(typed);
    add_->setVisible(typed);
    text_->setPlaceholderText(QuickRules::placeholder(field_));
    add_->setEnabled(!Rule::trimSpaces(text_->text()).isEmpty());
    folder_->setVisible(field_ == Rule::Field::path);
    apps_->setVisible(field_ == Rule::Field::app);
    const Availability running = Platform::shared().runningApps().availability();
    apps_->setEnabled(running.available);
    apps_->setToolTip(running.available ? QString() : running.reason);
}

void ProjectRulesEditor::fillAppsMenu() {
    appsMenu_->clear();
    for (const RunningApp& app : Platform::shared().runningApps().list()) {
        const QString id = app.identifier.toLower();
        QAction* action = appsMenu_->addAction(MenuText::literal(app.name.isEmpty() ? id : app.name));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { add(id); });
    }
}

void ProjectRulesEditor::add(const QString& input) {
    std::vector<Rule> rules = read_();
    if (!QuickRules::add(rules, field_, input))
        return;
    write_(std::move(rules));
    text_->clear();
    rebuildChips();
}

void ProjectRulesEditor::refresh() { rebuildChips(); }

void ProjectRulesEditor::rebuildChips() {
    auto* layout = static_cast<QVBoxLayout*>(chips_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    stale_ = false;
    const std::vector<Rule> rules = read_();
    if (rules.empty()) {
        auto* empty = new KitLabel(
            tr("Aucune règle : le temps arrive dans ce projet quand vous le choisissez ou le classez à la main."), 12,
            QFont::Normal, KitLabel::Tone::secondary);
        empty->setObjectName(QStringLiteral("noRules"));
        empty->setWordWrap(true);
        layout->addWidget(empty);
        return;
    }
    auto* flowHost = new QWidget;
    auto* flow = new FlowLayout(flowHost, 6);
    for (std::size_t i = 0; i < rules.size(); ++i)
        flow->addWidget(new RuleChip(rules[i], [this, i] {
            // Positions hold until the chips are rebuilt.
            if (stale_)
                return;
            stale_ = true;
            std::vector<Rule> list = read_();
            QuickRules::removeAt(list, i);
            write_(std::move(list));
            // Leave the chip's own handler before it goes.
            QMetaObject::invokeMethod(this, [this] { rebuildChips(); }, Qt::QueuedConnection);
        }));
    layout->addWidget(flowHost);
}
