#include "import/views/MappingEditor.h"

#include "app/ui/FlowLayout.h"
#include "app/ui/KitLabel.h"
#include "import/ImportSheetModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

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
    column->addWidget(new KitLabel(QCoreApplication::translate("ImportView", "Colonnes"), 12.5, QFont::DemiBold));
    auto* flow = new QWidget;
    auto* items = new FlowLayout(flow, 10);
    const ImportPreview& preview = *model.preview();
    for (const auto& [role, label] : roles()) {
        auto* item = new QWidget;
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new KitLabel(label, 11.5, QFont::Normal, KitLabel::Tone::secondary));
        auto* menu = new QComboBox;
        menu->setObjectName(QStringLiteral("role-%1").arg(int(role)));
        menu->setFixedWidth(140);
        menu->addItem(QStringLiteral("—"), -1);
        for (int i = 0; i < preview.headers.size(); ++i)
            menu->addItem(preview.headers[i], i);
        const std::optional<int> current = preview.mapping.column(role);
        menu->setCurrentIndex(current && *current < preview.headers.size() ? *current + 1 : 0);
        // Queued: the sheet rebuilds itself, this editor included, on every change.
        connect(menu, &QComboBox::activated, &model, [&model, menu, role = role] {
            model.setColumn(role, menu->currentData().toInt());
        }, Qt::QueuedConnection);
        row->addWidget(menu);
        items->addWidget(item);
    }
    column->addWidget(flow);
}

QComboBox* MappingEditor::menu(ImportMapping::Role role) const {
    return findChild<QComboBox*>(QStringLiteral("role-%1").arg(int(role)));
}
