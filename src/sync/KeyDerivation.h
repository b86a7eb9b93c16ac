#pragma once
#include "sync/SyncCrypto.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <optional>

// Derives sync keys off the main thread: Argon2id with its interactive limits
// takes a good fraction of a second and 64 MiB, which the window must not wait
// for. The answer comes back on the thread that owns this object, through its
// event loop, and only while the object lives; destroying it waits for a
// derivation under way, so no worker thread outlives it. The program keeps one,
// shared by its engines; the sync card follows busyChanged() to show the wait.
class KeyDerivation final : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(const std::optional<SyncCrypto::Key>&)>;

    explicit KeyDerivation(QObject* parent = nullptr);
    ~KeyDerivation() override;

    // Starts one derivation; `answer` gets what SyncCrypto::derive() gives.
    void derive(const QString& passphrase, const QByteArray& salt, Answer answer);
    // Derivations started and not yet answered.
    bool busy() const { return waiting_ > 0; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void answered(const std::optional<SyncCrypto::Key>& key, const Answer& answer);

    QThreadPool pool_;
    int waiting_ = 0;
};
