#pragma once
#include "classification/Rule.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class QVBoxLayout;
class SegmentedControl;
class SoftButton;

// The project editor's quick rules: the list as removable chips, the field
// segments and the input for each field. It changes the list it is given in
// memory only; the project editor stores it on "Enregistrer".
class ProjectRulesEditor final : public QWidget {
    Q_OBJECT
public:
    using Read = std::function<std::vector<Rule>()>;
    using Write = std::function<void(std::vector<Rule>)>;
    // The folder panel: a chosen folder's path, none when cancelled. Tests replace it.
    using FolderPicker = std::function<std::optional<QString>(QWidget* parent)>;
    static FolderPicker& folderPicker();
    static std::optional<QString> chooseFolder(QWidget* parent);

    ProjectRulesEditor(Read read, Write write, QWidget* parent = nullptr);

    Rule::Field field() const { return field_; }
    void setField(Rule::Field field);
    // Reads the list again (the catalog changed while the list is the catalog's).
    void refresh();

    SegmentedControl* segments() const { return segments_; }
    QLineEdit* textField() const { return text_; }
    SoftButton* addButton() const { return add_; }
    SoftButton* folderButton() const { return folder_; }
    SoftButton* appsButton() const { return apps_; }
    QMenu* appsMenu() const { return appsMenu_; }
    // Fills the applications menu from the running applications.
    void fillAppsMenu();
    void add(const QString& input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildChips();
    void showInput();

    Read read_;
    Write write_;
    Rule::Field field_ = Rule::Field::domain;
    QWidget* chips_ = nullptr;
    SegmentedControl* segments_ = nullptr;
    QLineEdit* text_ = nullptr;
    SoftButton* add_ = nullptr;
    SoftButton* folder_ = nullptr;
    SoftButton* apps_ = nullptr;
    QMenu* appsMenu_ = nullptr;
    bool stale_ = false;
};
