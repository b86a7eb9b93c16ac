#include "platform/linux/UnavailableServices.h"

#include <QCoreApplication>
#include <QMetaObject>

QString UnavailableScriptRunner::errorText() {
    return QCoreApplication::translate("Platform", "Les applications ne reçoivent pas de scripts sous Linux");
}

void UnavailableScriptRunner::run(const QString&, Completion completion) {
    if (!completion)
        return;
    const ScriptResult result{std::nullopt, errorText(), false};
    // Answers always arrive later, on the main thread, as real scripts' do.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [completion = std::move(completion), result] { completion(result); },
                                  Qt::QueuedConnection);
}
