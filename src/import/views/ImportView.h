#pragma once
#include "import/ImportSheetModel.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class Workspace;

// The import sheet: choose another tracker's CSV export, check what it gives,
// set the columns of a generic file, import it, undo earlier imports.
//
// Its title and its buttons stay in place; what lies between them (the preview,
// the result, the earlier imports) scrolls inside the sheet once the sheet
// would be taller than its screen. The sheet is as tall as its content
// otherwise: its size hint says so after every change, and the sheet's dialog
// follows it.
class ImportView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 760;

    // Asks for a file; none when the panel was cancelled.
    using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;
    static FileChooser openPanel();

    explicit ImportView(Workspace& workspace, FileChooser chooser = openPanel(), QWidget* parent = nullptr);
    ImportView(Workspace& workspace, ImportPreview preview, const QString& fileName, QWidget* parent = nullptr);

    ImportSheetModel& model() { return model_; }
    // The undo confirmation while it is open.
    QMessageBox* undoDialog() const { return undoDialog_; }
    void choose();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Its width is fixed: its height is the size hint's.
    bool hasHeightForWidth() const override { return false; }
    // The scrolling part between the header and the buttons.
    QScrollArea* scrollArea() const { return scroll_; }
    // The bar shown while an import or an undo runs; none otherwise.
    QProgressBar* progressBar() const { return progress_; }

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void setUp();
    void rebuild();
    void askUndo(const ImportBatch& batch);
    void showProgress();
    QWidget* previewTable();
    // Height of the parts that never scroll, and the most the sheet may take.
    int fixedHeight() const;
    int heightLimit() const;
    // Takes its new height when it is a window of its own.
    void fitWindow();

    ImportSheetModel model_;
    FileChooser chooser_;
    QWidget* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* bottom_ = nullptr;
    QPointer<QMessageBox> undoDialog_;
    // While an import or an undo runs.
    QPointer<QProgressBar> progress_;
};
