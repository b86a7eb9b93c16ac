#include "platform/ToolLogging.h"

#include <QLoggingCategory>

namespace ToolLogging {

QString rules(bool drawing) {
    QString text = QStringLiteral("*.debug=false\n*.info=false");
    if (drawing)
        text += QStringLiteral("\n*.warning=false");
    return text;
}

void install(bool drawing) { QLoggingCategory::setFilterRules(rules(drawing)); }

}
