#include "platform/WindowDetails.h"

#include <QCoreApplication>

void answerLater(WindowDetails::Answer answer, std::optional<QString> value) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [answer = std::move(answer), value = std::move(value)] { answer(value); },
        Qt::QueuedConnection);
}

void answerLater(WindowDetails::TabAnswer answer, QStringList addresses) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [answer = std::move(answer), addresses = std::move(addresses)] { answer(addresses); }, Qt::QueuedConnection);
}

void NoWindowDetails::document(qint64, const QString&, Answer answer) { answerLater(std::move(answer), std::nullopt); }

void NoWindowDetails::firefoxTab(qint64, const QString&, Excluded, TabAnswer answer) { answerLater(std::move(answer), {}); }
