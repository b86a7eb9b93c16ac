#pragma once
#include <QSize>
#include <QString>
#include <functional>

class QAbstractButton;
class QDialog;
class QMessageBox;
class QWidget;

// The rules every sheet of the program follows, whichever area builds it:
// - it is as tall as its content for its width, and follows its content when a
//   row appears or goes; never taller than its screen's work area with its frame,
//   and kept inside that area;
// - Tab goes through its controls in the order of its layout, top to bottom;
// - it opens with the focus in its first text field, else its first control,
//   never on a destructive button;
// - Return that no control takes does its main action, which is never a
//   destructive one; Escape cancels.
// A sheet names its buttons' roles; prepare() puts the rules in force.
namespace Sheet {

enum class Role { main, cancel, destructive };
void setRole(QAbstractButton* button, Role role);
bool hasRole(const QAbstractButton* button, Role role);

void prepare(QDialog* sheet);

// What prepare() applies, for the tests and for sheets that need it at once.
QSize fittedSize(QDialog* sheet);
QWidget* firstFocus(QWidget* sheet);

// Every question asked before a destructive action (deleting, erasing,
// restoring over the current data): a warning with the question, its detail,
// the destructive button and Cancel ("Annuler"). The same rules as a sheet: the
// destructive button is never the default; Return and Escape answer Cancel,
// so only a deliberate click on the destructive button confirms. Opened modal
// to `parent`'s window and deleted once answered; `confirmed` runs after that
// click only, `cancelled` (when given) after any other answer.
// `keep` names the safe button where Qt's "Annuler" could be misread as the action itself.
QMessageBox* confirm(QWidget* parent, const QString& question, const QString& detail, const QString& action,
                     std::function<void()> confirmed, std::function<void()> cancelled = {},
                     const QString& keep = {});

}
