#pragma once
#include <QSize>

class QAbstractButton;
class QDialog;
class QWidget;

// The rules every sheet of the program follows, whichever area builds it:
// - it is as tall as its content for its width, and follows its content when a
//   row appears or goes; never taller than its screen;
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

}
