#include "import/views/ImportButton.h"

#include "import/views/ImportView.h"

#include "app/ui/Sheet.h"
#include "app/ui/SoftButton.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

ImportButton::ImportButton(Workspace& workspace, QWidget* parent) : QWidget(parent) {
    auto* button = new SoftButton(tr("Importer un historique…"));
    button->setSymbol(QStringLiteral("square.and.arrow.down"));
    button_ = button;
    auto* own = new QHBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(button_);
    button_->setToolTip(tr("Reprendre votre temps passé depuis Toggl Track, Timing, Rize ou un fichier CSV"));
    connect(button_, &QAbstractButton::clicked, this, [this, &workspace] {
        // Each opening starts over with an empty sheet.
        auto* sheet = new QDialog(window());
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowTitle(tr("Importer un historique"));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new ImportView(workspace);
        layout->addWidget(view);
        connect(view, &ImportView::closeRequested, sheet, &QDialog::reject);
        Sheet::prepare(sheet);
        sheet->open();
    });
}
