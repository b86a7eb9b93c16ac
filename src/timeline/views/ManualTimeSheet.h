#pragma once
#include "timeline/DaySections.h"
#include "timeline/views/DayWidgets.h"

class KitLabel;
class ProjectStore;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class SoftButton;
class Workspace;

// Time spent away from the computer, added as one manual activity. Closes once
// stored; a refused write keeps the sheet open with what was typed and the reason.
class ManualTimeSheet final : public DaySheet {
    Q_OBJECT
public:
    ManualTimeSheet(Workspace& workspace, ProjectStore& projects, double day, QWidget* parent = nullptr);

    const ManualTimeForm& form() const { return form_; }
    QLineEdit* labelField() const { return label_; }
    QDateTimeEdit* startField() const { return start_; }
    QDateTimeEdit* endField() const { return end_; }
    KitLabel* statusLabel() const { return status_; }
    KitLabel* errorLabel() const { return error_; }
    SoftButton* addButton() const { return add_; }
    SoftButton* cancelButton() const { return cancel_; }
    QComboBox* projectField() const { return project_; }

    void add();

protected:
    void keyPressEvent(QKeyEvent*) override;

private:
    void update();
    void fillProjects();

    Workspace& workspace_;
    ProjectStore& projects_;
    ManualTimeForm form_;
    QLineEdit* label_;
    QDateTimeEdit* start_;
    QDateTimeEdit* end_;
    QComboBox* project_;
    KitLabel* status_;
    KitLabel* error_;
    SoftButton* cancel_;
    SoftButton* add_;
};
