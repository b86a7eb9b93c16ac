#pragma once
#include "import/ImportMapping.h"

#include <QWidget>

class ImportSheetModel;
class QComboBox;

// The columns of a generic CSV: one menu per role, "—" or a header by position.
class MappingEditor final : public QWidget {
    Q_OBJECT
public:
    explicit MappingEditor(ImportSheetModel& model, QWidget* parent = nullptr);

    // The roles offered, in order, with their labels.
    static const std::vector<std::pair<ImportMapping::Role, QString>>& roles();
    QComboBox* menu(ImportMapping::Role role) const;
};
