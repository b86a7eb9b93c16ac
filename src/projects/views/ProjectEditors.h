#pragma once
#include "app/ShellServices.h"
#include "projects/ProjectEditing.h"

#include <QDialog>

class KitLabel;
class LabelledSwitch;
class PaletteChooser;
class ProjectRulesEditor;
class QComboBox;
class QLineEdit;
class QPushButton;
class SegmentedControl;
class SheetField;
class SheetFrame;

// The client sheet: name and colour. It closes only once its write succeeded;
// a failure stays on screen with the input.
class ClientEditor final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 600;
    ClientEditor(const ShellServices& services, const Client& client, QWidget* parent = nullptr);

    SheetFrame* frame() const { return frame_; }
    QLineEdit* nameField() const { return name_; }
    PaletteChooser* colors() const { return colors_; }
    KitLabel* errorLabel() const { return error_; }
    const Client& client() const { return client_; }

private:
    void finish(const std::optional<QString>& error);

    ShellServices services_;
    Client client_;
    SheetFrame* frame_;
    QLineEdit* name_;
    PaletteChooser* colors_;
    KitLabel* error_;
};

// The project sheet: name, client, colour, billing terms, budget and quick
// rules. Saving the project and its rules is one transaction; the sheet closes
// only when it committed.
class ProjectEditor final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 600;
    ProjectEditor(const ShellServices& services, const Project& project, QWidget* parent = nullptr);

    SheetFrame* frame() const { return frame_; }
    QLineEdit* nameField() const { return name_; }
    QComboBox* clientPicker() const { return client_; }
    LabelledSwitch* billableSwitch() const { return billable_; }
    SegmentedControl* rateKind() const { return rateKind_; }
    QLineEdit* rateField() const { return rate_; }
    KitLabel* rateSuffix() const { return suffix_; }
    QLineEdit* dayField() const { return day_; }
    QLineEdit* budgetField() const { return budget_; }
    // The line under a number field that says why its text is refused.
    KitLabel* refusalOf(const QLineEdit* field) const;
    SheetField* rateRow() const { return rateRow_; }
    SheetField* dayRow() const { return dayRow_; }
    SheetField* roundingRow() const { return roundingRow_; }
    ProjectRulesEditor* quickRules() const { return rules_; }
    QPushButton* advancedButton() const { return advanced_; }
    KitLabel* errorLabel() const { return error_; }
    const Project& project() const { return project_; }
    std::vector<Rule> workingRules() const;

private:
    void save();
    void updateCanSave();
    void showBilling();
    template <class Read, class T>
    void readEdits(QLineEdit* field, SheetField* row, Read read, T* value);
    void finish(const std::optional<QString>& error);

    ShellServices services_;
    Project project_;
    ProjectEditing::QuickRulesDraft draft_;
    SheetFrame* frame_;
    QLineEdit* name_;
    QComboBox* client_;
    LabelledSwitch* billable_;
    SegmentedControl* rateKind_;
    QLineEdit* rate_;
    KitLabel* suffix_;
    QLineEdit* day_;
    QComboBox* rounding_;
    QLineEdit* budget_;
    SheetField* rateRow_;
    SheetField* dayRow_;
    SheetField* budgetRow_;
    SheetField* roundingRow_;
    ProjectRulesEditor* rules_;
    QPushButton* advanced_;
    KitLabel* error_;
};

namespace ProjectEditors {
// Shows the sheet modal to `parent`'s window, deleted when it closes.
ClientEditor* openClient(const ShellServices& services, const Client& client, QWidget* parent);
ProjectEditor* openProject(const ShellServices& services, const Project& project, QWidget* parent);
}
