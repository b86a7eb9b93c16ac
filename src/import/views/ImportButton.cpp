#include "import/views/ImportButton.h"

#include "import/views/ImportView.h"

#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"

#include <QDialog>
#include <QHBoxLayout>

ImportButton::ImportButton(Workspace& workspace, QWidget* parent)
    : QWidget(parent), button_(new SoftButton(tr("Importer un historique…"))) {
    auto* own = new QHBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(button_);
    button_->setToolTip(tr("Reprendre votre temps passé depuis Toggl Track, Timing, Rize ou un fichier CSV"));
    connect(button_, &QAbstractButton::clicked, this, [this, &workspace] {
        // Each opening starts over with an empty sheet, presented as every sheet is.
        auto* view = new ImportView(workspace);
        QDialog* sheet = SheetFrame::present(view, window());
        sheet->setWindowTitle(tr("Importer un historique"));
        connect(view, &ImportView::closeRequested, sheet, &QDialog::reject);
        view->setFocus();
    });
}
