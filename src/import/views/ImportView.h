#pragma once
#include "import/ImportSheetModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class Workspace;

// The import sheet: choose another tracker's CSV export, check what it gives,
// set the columns of a generic file, import it, undo earlier imports.
class ImportView final : public QWidget {
    Q_OBJECT
public:
    // Asks for a file; none when the panel was cancelled.
    using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;
    static FileChooser openPanel();

    explicit ImportView(Workspace& workspace, FileChooser chooser = openPanel(), QWidget* parent = nullptr);
    ImportView(Workspace& workspace, ImportPreview preview, const QString& fileName, QWidget* parent = nullptr);

    ImportSheetModel& model() { return model_; }
    // The undo confirmation while it is open.
    QMessageBox* undoDialog() const { return undoDialog_; }
    void choose();

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    void askUndo(const ImportBatch& batch);
    QWidget* previewTable();

    ImportSheetModel model_;
    FileChooser chooser_;
    QWidget* content_ = nullptr;
    QPointer<QMessageBox> undoDialog_;
};
