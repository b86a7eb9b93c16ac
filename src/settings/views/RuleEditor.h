#pragma once
#include "app/ui/SoftButton.h"
#include "classification/Rule.h"
#include "storage/Classified.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <optional>
#include <vector>

class Catalog;
class KitLabel;
class ProjectStore;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SegmentedControl;
class SheetField;
class SheetFrame;
class Workspace;

// The rule editor sheet over a working copy of one rule: nine rows (what is
// matched, how, the pattern, extra conditions, hours, days, category, project
// and a preview of the last 30 days). Nothing is written before "Enregistrer"
// or a confirmed "Supprimer"; a failed write keeps it open with the reason.
class RuleEditor final : public QDialog {
    Q_OBJECT
public:
    // Without a rule it opens on a new site rule. Without a workspace the
    // preview counts nothing.
    RuleEditor(Catalog& catalog, ProjectStore* projects, std::optional<Rule> rule = std::nullopt,
               Workspace* workspace = nullptr, QWidget* parent = nullptr);
    // Shows an editor modal to `window` only, deleted when it closes.
    static RuleEditor* open(QWidget* window, Catalog& catalog, ProjectStore* projects,
                            std::optional<Rule> rule = std::nullopt, Workspace* workspace = nullptr);

    const Rule& rule() const { return rule_; }
    SheetFrame* frame() const { return frame_; }
    SegmentedControl* fieldControl() const { return field_; }
    QComboBox* operatorMenu() const { return operator_; }
    QComboBox* appMenu() const { return appMenu_; }
    QLineEdit* patternField() const { return pattern_; }
    SheetField* patternRow() const { return patternRow_; }
    KitLabel* unreadNote() const { return unreadNote_; }
    QAbstractButton* addConditionButton() const { return addCondition_; }
    // The controls of the i-th condition row: field menu, operator menu, pattern, remove button.
    QComboBox* conditionField(int i) const;
    QComboBox* conditionOperator(int i) const;
    QLineEdit* conditionPattern(int i) const;
    QAbstractButton* conditionRemove(int i) const;
    int conditionRows() const;
    QCheckBox* windowCheck() const { return window_; }
    QComboBox* startMenu() const { return start_; }
    QComboBox* endMenu() const { return end_; }
    QAbstractButton* dayChip(int weekday) const;
    KitLabel* everyDayLabel() const { return everyDay_; }
    QComboBox* categoryMenu() const { return category_; }
    QComboBox* projectMenu() const { return project_; }
    KitLabel* previewLabel() const { return preview_; }
    QLabel* previewIcon() const { return previewIcon_; }
    KitLabel* errorLabel() const { return error_; }

    void save();
    void removeRule();
    // Reads the 30 days the preview looks at again (done at opening and on every
    // change the workspace publishes).
    void reloadPreviewItems();

private:
    void build();
    void refresh();
    void refreshPatternRow();
    void refreshWindow();
    void rebuildConditions();
    void fillAppMenu();
    void showResult(const std::optional<QString>& error);

    Catalog& catalog_;
    ProjectStore* projects_;
    QPointer<Workspace> workspace_;
    Rule rule_;
    std::vector<Classified> previewItems_;

    SheetFrame* frame_ = nullptr;
    SegmentedControl* field_ = nullptr;
    QComboBox* operator_ = nullptr;
    SheetField* patternRow_ = nullptr;
    QComboBox* appMenu_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    KitLabel* unreadNote_ = nullptr;
    QWidget* conditionsHost_ = nullptr;
    QVBoxLayout* conditions_ = nullptr;
    SoftButton* addCondition_ = nullptr;
    QCheckBox* window_ = nullptr;
    QWidget* windowMenus_ = nullptr;
    QComboBox* start_ = nullptr;
    QComboBox* end_ = nullptr;
    QList<QAbstractButton*> days_;
    KitLabel* everyDay_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* project_ = nullptr;
    QLabel* previewIcon_ = nullptr;
    KitLabel* preview_ = nullptr;
    KitLabel* error_ = nullptr;
};
