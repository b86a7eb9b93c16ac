#include "settings/views/CategoriesSection.h"

#include "app/ui/FlowLayout.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/PaletteChooser.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/Sheet.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Switch.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "classification/Catalog.h"
#include "settings/CategoryEditing.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A category's tag: symbol, name as shown, a bell when it is a distraction,
// in the category's colour on a capsule of its soft tone.
class CategoryTag final : public QAbstractButton {
public:
    explicit CategoryTag(const Category& category) : category_(category), name_(Catalog::displayName(category)) {
        setCursor(Qt::PointingHandCursor);
        setText(name_);
        // Narrower than its name only when its row is: the name then ends in "…".
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        setFixedHeight(sizeHint().height());
    }

    QSize sizeHint() const override { return sizeFor(QFontMetricsF(tagFont()).horizontalAdvance(name_)); }
    QSize minimumSizeHint() const override {
        return sizeFor(std::min(QFontMetricsF(tagFont()).horizontalAdvance(name_),
                                QFontMetricsF(tagFont()).horizontalAdvance(QStringLiteral("W\u2026"))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Accent& accent = Palette::named(category_.color);
        const QRectF box = QRectF(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(accent.soft.color());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QColor strong = accent.strong.color();
        double x = 11;
        Symbols::paint(p, QRectF(x, (box.height() - 13) / 2, 13, 13), category_.symbol, strong, 11);
        x += 13 + 6;
        p.setFont(tagFont());
        p.setPen(strong);
        const QFontMetricsF metrics(tagFont());
        const double room = width() - sizeFor(0).width();
        const QString shown = metrics.elidedText(name_, Qt::ElideRight, room);
        const double nameWidth = metrics.horizontalAdvance(shown);
        p.drawText(QRectF(x, 0, nameWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        if (category_.isDistraction) {
            p.setOpacity(0.8);
            Symbols::paint(p, QRectF(x + nameWidth + 6, (box.height() - 12) / 2, 12, 12), QStringLiteral("bell.badge"),
                           strong, 10);
        }
    }

private:
    // The tag around a name `nameWidth` wide.
    QSize sizeFor(double nameWidth) const {
        double width = 11 + 13 + 6 + nameWidth + 11;
        if (category_.isDistraction)
            width += 6 + 12;
        return {int(std::ceil(width)), int(std::ceil(QFontMetricsF(tagFont()).height() + 12))};
    }
    QFont tagFont() const {
        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        return f;
    }
    Category category_;
    QString name_;
};

// One cell of the symbol grid.
class SymbolCell final : public QAbstractButton {
public:
    explicit SymbolCell(const QString& symbol) {
        setText(symbol);
        setFixedSize(30, 30);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(symbol);
    }
    QString color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Accent& accent = Palette::named(color);
        p.setPen(Qt::NoPen);
        p.setBrush(isChecked() ? accent.soft.color() : Theme::subtle.color());
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        Symbols::paint(p, QRectF(7, 7, 16, 16), text(), isChecked() ? accent.strong.color() : Theme::secondaryText(), 13);
    }
};

}

CategoriesSection::CategoriesSection(Catalog& catalog, QWidget* parent) : QWidget(parent), catalog_(catalog) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SettingsSection(
        QStringLiteral("square.grid.3x3"), Palette::lavender, tr("Catégories"),
        tr("Les catégories marquées « distraction » déclenchent un rappel pendant un focus."));
    outer->addWidget(card);
    flowHost_ = new QWidget;
    new FlowLayout(flowHost_, 8);
    card->controls()->addWidget(flowHost_);
    refill();
    connect(&catalog_, &Catalog::changed, this, &CategoriesSection::refill);
}

void CategoriesSection::refill() {
    auto* flow = static_cast<FlowLayout*>(flowHost_->layout());
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Category& category : catalog_.categories()) {
        auto* tag = new CategoryTag(category);
        tag->setObjectName(QStringLiteral("category-%1").arg(category.id));
        connect(tag, &QAbstractButton::clicked, this, [this, category] { edit(category); });
        flow->addWidget(tag);
    }
    auto* add = new SoftButton(tr("Catégorie"));
    add->setObjectName(QStringLiteral("addCategory"));
    add->setIcon(Symbols::icon(QStringLiteral("plus"), Theme::primaryText(), 12));
    connect(add, &QAbstractButton::clicked, this, [this] { edit(CategoryEditing::newCategory()); });
    flow->addWidget(add);
    flowHost_->updateGeometry();
}

CategoryEditor* CategoriesSection::edit(const Category& category) {
    auto* editor = new CategoryEditor(catalog_, category, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    editor->open();
    return editor;
}

CategoryEditor::CategoryEditor(Catalog& catalog, const Category& category, QWidget* parent)
    : QDialog(parent), catalog_(catalog), copy_(category) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    std::function<void()> onDelete;
    if (copy_.id != 0)
        onDelete = [this] { removeCategory(); };
    frame_ = new SheetFrame(CategoryEditing::title(copy_), CategoryEditing::canSave(copy_.name), [this] { save(); },
                            onDelete, tr("Les règles de cette catégorie sont supprimées ; le temps redevient non classé."));
    layout->addWidget(frame_);

    const Category stored = copy_;
    name_ = new QLineEdit(Catalog::displayName(stored));
    name_->setPlaceholderText(tr("Ex. Formation"));
    connect(name_, &QLineEdit::textChanged, this, [this, stored](const QString& text) {
        copy_.name = CategoryEditing::nameToStore(stored, text);
        frame_->setCanSave(CategoryEditing::canSave(text));
    });
    frame_->form()->addWidget(new SheetField(tr("Nom"), name_));

    colors_ = new PaletteChooser(copy_.color);
    connect(colors_, &PaletteChooser::selectionChanged, this, [this](const QString& name) {
        copy_.color = name;
        paintSymbols();
    });
    frame_->form()->addWidget(new SheetField(tr("Couleur"), colors_));

    auto* grid = new QWidget;
    auto* flow = new FlowLayout(grid, 6);
    for (int i = 0; i < CategoryEditing::symbols().size(); ++i) {
        auto* cell = new SymbolCell(CategoryEditing::symbols()[i]);
        connect(cell, &QAbstractButton::clicked, this, [this, i] { chooseSymbol(i); });
        cells_.append(cell);
        flow->addWidget(cell);
    }
    grid->setMinimumWidth(6 * 36);
    frame_->form()->addWidget(new SheetField(tr("Symbole"), grid));

    distraction_ = new DescribedToggle(tr("Distraction : me le rappeler pendant un focus"), QString(),
                                       copy_.isDistraction);
    connect(distraction_, &DescribedToggle::toggled, this, [this](bool on) { copy_.isDistraction = on; });
    frame_->form()->addWidget(new SheetField(tr("Focus"), distraction_));

    error_ = new KitLabel(QString(), 12, QFont::Normal);
    error_->setObjectName(QStringLiteral("writeError"));
    error_->setColor(Palette::vospel.strong);
    error_->setWordWrap(true);
    error_->hide();
    frame_->form()->addWidget(error_);
    paintSymbols();
    Sheet::prepare(this);
}

void CategoryEditor::chooseSymbol(int index) {
    if (index < 0 || index >= CategoryEditing::symbols().size())
        return;
    copy_.symbol = CategoryEditing::symbols()[index];
    paintSymbols();
}

void CategoryEditor::paintSymbols() {
    const std::optional<int> selected = CategoryEditing::selectedSymbol(copy_.symbol);
    for (int i = 0; i < cells_.size(); ++i) {
        auto* cell = static_cast<SymbolCell*>(cells_[i]);
        cell->color = copy_.color;
        cell->setChecked(selected == i);
        cell->update();
    }
}

void CategoryEditor::save() {
    if (!CategoryEditing::canSave(copy_.name))
        return;
    showResult(catalog_.save(copy_));
}

void CategoryEditor::removeCategory() { showResult(catalog_.remove(copy_)); }

void CategoryEditor::showResult(const std::optional<QString>& error) {
    if (!error) {
        accept();
        return;
    }
    error_->setText(CategoryEditing::failureText(*error));
    error_->show();
}
