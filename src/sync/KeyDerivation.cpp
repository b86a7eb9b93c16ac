#include "sync/KeyDerivation.h"

#include <QPointer>

KeyDerivation::KeyDerivation(QObject* parent) : QObject(parent) {
    // One at a time: each takes 64 MiB, and the engines ask for one key.
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(1000);
}

KeyDerivation::~KeyDerivation() {
    // Answers posted meanwhile die with this object, unanswered.
    pool_.waitForDone();
}

void KeyDerivation::derive(const QString& passphrase, const QByteArray& salt, Answer answer) {
    if (waiting_++ == 0)
        Q_EMIT busyChanged(true);
    // The worker reads its own copies of the inputs and hands `answer` back
    // untouched: what the answer holds is used on the asking thread only.
    pool_.start([this, passphrase, salt, answer = std::move(answer)]() mutable {
        const std::optional<SyncCrypto::Key> key = SyncCrypto::derive(passphrase, salt);
        QMetaObject::invokeMethod(
            this, [this, key, answer = std::move(answer)] { answered(key, answer); }, Qt::QueuedConnection);
    });
}

void KeyDerivation::answered(const std::optional<SyncCrypto::Key>& key, const Answer& answer) {
    const bool last = --waiting_ == 0;
    // The answer may start another derivation or destroy its engine: signal first.
    if (last)
        Q_EMIT busyChanged(false);
    if (answer)
        answer(key);
}
