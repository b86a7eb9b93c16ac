#pragma once
#include "classification/Insights.h"
#include "timeline/views/DayWidgets.h"

class Catalog;
class KitLabel;
class QLineEdit;
class SoftButton;

// The note of one block: written on every activity of the block. Closes once
// the note is stored; a refused write keeps the sheet open with the text and
// the reason.
class NoteSheet final : public DaySheet {
    Q_OBJECT
public:
    NoteSheet(Catalog& catalog, const Block& block, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    SoftButton* removeButton() const { return remove_; }
    SoftButton* saveButton() const { return save_; }
    SoftButton* cancelButton() const { return cancel_; }
    KitLabel* errorLabel() const { return error_; }

    void save();
    void removeNote();

protected:
    void keyPressEvent(QKeyEvent*) override;

private:
    void write(const std::optional<QString>& note);

    Catalog& catalog_;
    Block block_;
    QLineEdit* field_;
    KitLabel* error_;
    SoftButton* remove_ = nullptr;
    SoftButton* cancel_;
    SoftButton* save_;
};
