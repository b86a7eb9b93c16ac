#pragma once
#include "storage/Category.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the category editor decides without a window.
namespace CategoryEditing {
// The category the add button opens.
Category newCategory();
// A name can be saved once white space at both ends (spaces of every kind,
// no-break ones included, and tabs; not line breaks) is set aside; the name is
// stored as typed all the same.
bool canSave(const QString& name);
// The name to store when the name field reads `typed`: the stored name while the
// field still shows it as every view does (a default category in the interface
// language), so saving a colour does not rename it; else what was typed.
QString nameToStore(const Category& stored, const QString& typed);
// "Nouvelle catégorie" for a category not stored yet, else "Modifier la catégorie".
QString title(const Category& category);
// The 17 symbols offered, in order.
const QStringList& symbols();
// The offered cell showing `symbol`, none for any other symbol.
std::optional<int> selectedSymbol(const QString& symbol);
// The line an editor shows when its write failed.
QString failureText(const QString& reason);
}
