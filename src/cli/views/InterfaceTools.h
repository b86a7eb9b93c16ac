#pragma once
#include <QString>

// Registers the command-line tools that draw (the icon and the pages).
namespace InterfaceTools {
void registerAll();
bool needsGui(const QString& option);
}
