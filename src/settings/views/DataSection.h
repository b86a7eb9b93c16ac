#pragma once
#include "app/ShellServices.h"
#include "settings/DataErasing.h"

#include <QDate>
#include <QDialog>
#include <QWidget>
#include <functional>

class KitLabel;
class Pill;
class QDateEdit;
class QLineEdit;
class SegmentedControl;
class SoftButton;
class EraseSheet;

// The data card: the size of the data, the whole export to one JSON file and
// the erasure of recorded time behind a sheet. The sheet's choice, dates and
// typed word live here while the card is shown.
class DataSection final : public QWidget {
    Q_OBJECT
public:
    explicit DataSection(const ShellServices& services, QWidget* parent = nullptr);
    // Where the data stay, on this computer and, while sync is on, on the user's server.
    static QString subtitle(bool syncOn);

    // Asks where to write the export (the proposed file name given); an empty
    // answer cancels. A save dialog by default; tests replace it.
    std::function<QString(const QString& proposed)> chooseFile;
    // The save dialog of the export, in the home folder.
    static QString chooseExportFile(QWidget* parent, const QString& proposed);

    void exportData();
    EraseSheet* openEraseSheet();
    KitLabel* messageLabel() const { return message_; }

    DataErasing::Choice choice = DataErasing::Choice::today;
    QDate from;
    QDate to;
    QString confirmation;

    // Runs the erasure the sheet describes and shows its outcome.
    void erase();

private:
    void showMessage(const QString& text);
    void refreshSize();
    Database* database() const;

    ShellServices services_;
    QWidget* sizeHost_;
    Pill* size_ = nullptr;
    KitLabel* message_;
};

// The erase sheet: what to erase, the period's two days, the typed word for
// everything, "Annuler" and "Effacer définitivement".
class EraseSheet final : public QDialog {
    Q_OBJECT
public:
    explicit EraseSheet(DataSection& card);
    SegmentedControl* choices() const { return choices_; }
    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }
    QLineEdit* confirmField() const { return confirm_; }
    SoftButton* eraseButton() const { return erase_; }
    SoftButton* cancelButton() const { return cancel_; }
    KitLabel* explanation() const { return explanation_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();
    DataSection& card_;
    KitLabel* explanation_;
    SegmentedControl* choices_;
    QWidget* period_;
    QDateEdit* from_;
    QDateEdit* to_;
    QWidget* word_;
    QLineEdit* confirm_;
    SoftButton* cancel_;
    SoftButton* erase_;
};
