#pragma once
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

class KitLabel;
class QDialog;
class QVBoxLayout;
class SoftButton;

// The frame of every editor sheet: the title, the form (form()), and a button
// row with "Supprimer" behind a confirmation (only with a delete action),
// "Annuler" (Escape) and "Enregistrer" (Return, only while saving is allowed).
// The frame never closes the sheet after saving or deleting: each editor closes
// it itself once its write is done. Texts are passed translated.
class SheetFrame final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 560;

    SheetFrame(const QString& title, bool canSave, std::function<void()> onSave,
               std::function<void()> onDelete = {}, const QString& deleteHint = {}, QWidget* parent = nullptr);

    QVBoxLayout* form() const { return form_; }

    bool canSave() const;
    void setCanSave(bool canSave);

    // Closes the sheet ("Annuler", Escape). By default it rejects the dialog that
    // holds the frame, or closes its window.
    void dismiss();
    void setDismiss(std::function<void()> dismiss);

    // Shows the frame as a sheet of `window`: a dialog modal to that window only,
    // centred on it, deleted when it closes.
    QDialog* present(QWidget* window);
    // The same for any sheet's content.
    static QDialog* present(QWidget* content, QWidget* window);

    SoftButton* saveButton() const { return save_; }
    SoftButton* cancelButton() const { return cancel_; }
    SoftButton* deleteButton() const { return delete_; }
    // The deletion confirmation while it is shown.
    QMessageBox* confirmation() const { return confirmation_; }
    bool isConfirmingDelete() const { return !confirmation_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void confirmDelete();
    void trySave();

    std::function<void()> onSave_;
    std::function<void()> onDelete_;
    std::function<void()> dismiss_;
    QString deleteHint_;
    QVBoxLayout* form_;
    SoftButton* save_;
    SoftButton* cancel_;
    SoftButton* delete_ = nullptr;
    QPointer<QMessageBox> confirmation_;
};
