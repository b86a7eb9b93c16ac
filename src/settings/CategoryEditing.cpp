#include "settings/CategoryEditing.h"

#include "classification/Catalog.h"
#include "classification/Rule.h"

#include <QCoreApplication>

namespace CategoryEditing {

Category newCategory() { return {0, QString(), QStringLiteral("teal"), QStringLiteral("circle"), false}; }

bool canSave(const QString& name) { return !Rule::trimSpaces(name).isEmpty(); }

QString nameToStore(const Category& stored, const QString& typed) {
    return !stored.name.isEmpty() && typed == Catalog::displayName(stored) ? stored.name : typed;
}

QString title(const Category& category) {
    return category.id == 0 ? QCoreApplication::translate("CategoryEditing", "Nouvelle catégorie")
                            : QCoreApplication::translate("CategoryEditing", "Modifier la catégorie");
}

const QStringList& symbols() {
    static const QStringList list{
        QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("paintpalette"),
        QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("person.2"), QStringLiteral("doc.text"),
        QStringLiteral("tray.full"), QStringLiteral("safari"), QStringLiteral("play.rectangle"),
        QStringLiteral("heart.text.square"), QStringLiteral("book"), QStringLiteral("graduationcap"),
        QStringLiteral("cart"), QStringLiteral("phone"), QStringLiteral("megaphone"), QStringLiteral("chart.bar"),
        QStringLiteral("hammer"), QStringLiteral("circle")};
    return list;
}

std::optional<int> selectedSymbol(const QString& symbol) {
    const qsizetype index = symbols().indexOf(symbol);
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

QString failureText(const QString& reason) {
    return QCoreApplication::translate("CategoryEditing", "Enregistrement impossible : %1").arg(reason);
}

}
