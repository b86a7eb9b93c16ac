#include "import/views/MappingEditor.h"

#include "app/ui/FlowLayout.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "import/ImportSheetModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A label and its menu. The menu is 140 wide, wider when its longest choice
// needs it (up to 240), so the chosen header or order is read whole.
QWidget* item(const QString& label, QComboBox* menu) {
    auto* item = new QWidget;
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new KitLabel(label, 11.5, QFont::Normal, KitLabel::Tone::secondary));
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    menu->setFixedWidth(std::clamp(menu->sizeHint().width(), 140, 240));
    row->addWidget(menu);
    return item;
}

}

const std::vector<std::pair<ImportMapping::Role, QString>>& MappingEditor::roles() {
    using R = ImportMapping::Role;
    static const std::vector<std::pair<R, QString>> list = {
        {R::startDate, QCoreApplication::translate("ImportView", "Début (date ou date et heure)")},
        {R::startTime, QCoreApplication::translate("ImportView", "Heure de début")},
        {R::endDate, QCoreApplication::translate("ImportView", "Fin")},
        {R::endTime, QCoreApplication::translate("ImportView", "Heure de fin")},
        {R::duration, QCoreApplication::translate("ImportView", "Durée")},
        {R::client, QCoreApplication::translate("ImportView", "Client")},
        {R::project, QCoreApplication::translate("ImportView", "Projet")},
        {R::title, QCoreApplication::translate("ImportView", "Description")},
        {R::billable, QCoreApplication::translate("ImportView", "Facturable")},
    };
    return list;
}

MappingEditor::MappingEditor(ImportSheetModel& model, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const ImportPreview& preview = *model.preview();
    if (model.showsMappingEditor())
        column->addWidget(new KitLabel(QCoreApplication::translate("ImportView", "Colonnes"), 12.5, QFont::DemiBold));
    auto* flow = new QWidget;
    auto* items = new FlowLayout(flow, 10);
    if (model.showsMappingEditor()) {
        for (const auto& [role, label] : roles()) {
            auto* menu = new QComboBox;
            menu->setObjectName(QStringLiteral("role-%1").arg(int(role)));
            menu->addItem(QStringLiteral("—"), -1);
            for (int i = 0; i < preview.headers.size(); ++i)
                menu->addItem(preview.headers[i], i);
            const std::optional<int> current = preview.mapping.column(role);
            menu->setCurrentIndex(current && *current < preview.headers.size() ? *current + 1 : 0);
            // Queued: the sheet rebuilds itself, this editor included, on every change.
            connect(menu, &QComboBox::activated, &model, [&model, menu, role = role] {
                model.setColumn(role, menu->currentData().toInt());
            }, Qt::QueuedConnection);
            items->addWidget(item(label, menu));
        }
    }
    if (model.showsDateOrder()) {
        auto* menu = new QComboBox;
        menu->setObjectName(QStringLiteral("dateOrder"));
        menu->addItem(QCoreApplication::translate("ImportView", "Jour/mois/année"), int(DateOrder::dayFirst));
        menu->addItem(QCoreApplication::translate("ImportView", "Mois/jour/année"), int(DateOrder::monthFirst));
        menu->setPlaceholderText(QCoreApplication::translate("ImportView", "À choisir"));
        const std::optional<DateOrder> order = model.dateOrder();
        menu->setCurrentIndex(order ? menu->findData(int(*order)) : -1);
        connect(menu, &QComboBox::activated, &model, [&model, menu] {
            model.setDateOrder(DateOrder(menu->currentData().toInt()));
        }, Qt::QueuedConnection);
        items->addWidget(item(QCoreApplication::translate("ImportView", "Ordre des dates"), menu));
    }
    column->addWidget(flow);
    if (const QString question = model.dateOrderQuestion(); !question.isEmpty()) {
        auto* line = new KitLabel(question, 11.5, QFont::Medium);
        line->setObjectName(QStringLiteral("dateOrderQuestion"));
        line->setColor(Palette::vospel.strong);
        line->setWordWrap(true);
        column->addWidget(line);
    }
}

QComboBox* MappingEditor::menu(ImportMapping::Role role) const {
    return findChild<QComboBox*>(QStringLiteral("role-%1").arg(int(role)));
}

QComboBox* MappingEditor::dateOrderMenu() const { return findChild<QComboBox*>(QStringLiteral("dateOrder")); }
