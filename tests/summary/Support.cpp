#include "Support.h"

namespace {
CriticalLog* current = nullptr;
const char* watched = nullptr;
QtMessageHandler chained = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (current && type == QtCriticalMsg && context.category && qstrcmp(context.category, watched) == 0) {
        current->messages.append(message);
        return;
    }
    if (chained)
        chained(type, context, message);
}
}

CriticalLog::CriticalLog(const char* category) {
    current = this;
    watched = category;
    previous_ = qInstallMessageHandler(collect);
    chained = previous_;
}

CriticalLog::~CriticalLog() {
    qInstallMessageHandler(previous_);
    current = nullptr;
}
