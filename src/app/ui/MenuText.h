#pragma once
#include <QString>

// Menus and the platform's buttons read "&" as the mark of a keyboard shortcut
// and a tab as the start of a shortcut's column. A text that comes from the
// user or the system (a client, a project, a category, an application's name,
// a typed query) goes through here before it becomes a menu entry, a menu's
// title or a standard button's text, so it shows as typed: "A&B" stays "A&B".
namespace MenuText {
QString literal(QString text);
}
