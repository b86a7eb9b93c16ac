#pragma once
#include "storage/Category.h"

#include <QDialog>
#include <QWidget>

class Catalog;
class KitLabel;
class QLineEdit;
class QVBoxLayout;
class SheetFrame;
class PaletteChooser;
class DescribedToggle;

// The categories card: one tag per category in the catalog's order, then the
// add button; a tag opens the editor on that category. Follows the catalog.
class CategoriesSection final : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesSection(Catalog& catalog, QWidget* parent = nullptr);
    // Opens the editor on a category (the add button opens it on a new one).
    class CategoryEditor* edit(const Category& category);

private:
    void refill();
    Catalog& catalog_;
    QWidget* flowHost_;
};

// The editor sheet over a working copy: nothing is written before
// "Enregistrer" or a confirmed "Supprimer"; a failed write keeps it open with
// the reason.
class CategoryEditor final : public QDialog {
    Q_OBJECT
public:
    CategoryEditor(Catalog& catalog, const Category& category, QWidget* parent = nullptr);
    const Category& copy() const { return copy_; }
    SheetFrame* frame() const { return frame_; }
    QLineEdit* nameField() const { return name_; }
    PaletteChooser* colors() const { return colors_; }
    DescribedToggle* distraction() const { return distraction_; }
    KitLabel* errorLabel() const { return error_; }
    // Taps the cell of the i-th offered symbol.
    void chooseSymbol(int index);

    void save();
    void removeCategory();

private:
    void showResult(const std::optional<QString>& error);
    void paintSymbols();

    Catalog& catalog_;
    Category copy_;
    SheetFrame* frame_;
    QLineEdit* name_;
    PaletteChooser* colors_;
    DescribedToggle* distraction_;
    KitLabel* error_;
    QList<class QAbstractButton*> cells_;
};
