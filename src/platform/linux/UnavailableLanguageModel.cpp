#include "platform/linux/UnavailableLanguageModel.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class UnavailableSession final : public LanguageModelSession {
public:
    void respond(const QString&, int, Completion done) override {
        // Answers later, as a working model would, so callers keep one road.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [done = std::move(done)] { done(LanguageModelAnswer::failure(UnavailableLanguageModel::reason())); });
    }
};

}

QString UnavailableLanguageModel::reason() {
    return QCoreApplication::translate("LanguageModel", "Aucune IA locale n'est disponible sur cet ordinateur");
}

Availability UnavailableLanguageModel::availability() const { return Availability::no(reason()); }

std::unique_ptr<LanguageModelSession> UnavailableLanguageModel::makeSession(const QString&) {
    return std::make_unique<UnavailableSession>();
}
