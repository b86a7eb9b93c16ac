#pragma once
#include <QString>

// A command-line tool prints only its own lines. Information lines of the
// program's categories (and, for the tools that draw a picture and must stay
// silent, warnings too) are turned off before the tool runs; QT_LOGGING_RULES
// is read after these rules, so a user who asks for them still gets them.
// Errors always pass.
namespace ToolLogging {

QString rules(bool drawing);
void install(bool drawing);

}
