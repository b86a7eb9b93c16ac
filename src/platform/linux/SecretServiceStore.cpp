#include "platform/linux/SecretServiceStore.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

struct Outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
    QByteArray data;
};

// Runs one job to its end, or until the time-out: the job then finishes on its own.
std::shared_ptr<Outcome> run(QKeychain::Job* job, bool wantsData) {
    auto outcome = std::make_shared<Outcome>();
    job->setAutoDelete(true);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, wantsData, &loop](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        outcome->text = done->errorString();
        if (wantsData)
            if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                outcome->data = reader->binaryData();
        loop.quit();
    });
    QTimer::singleShot(SecretServiceStore::timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!outcome->finished) {
        outcome->error = QKeychain::OtherError;
        outcome->text = QStringLiteral("délai dépassé");
    }
    return outcome;
}

}

SecretServiceStore::SecretServiceStore() : file_(FileSecretStore::defaultFolder()) {}

QString SecretServiceStore::location() const {
    return usingFile_ ? file_.location()
                      : QCoreApplication::translate("SecretStore", "trousseau du bureau (service de secrets)");
}

std::optional<QByteArray> SecretServiceStore::read(const QString& service, const QString& key, QString* error) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    const auto outcome = run(job, true);
    if (outcome->error == QKeychain::NoError) {
        usingFile_ = false;
        return outcome->data;
    }
    // Nothing there, or no secret service: a copy kept in the file still counts.
    if (outcome->error != QKeychain::EntryNotFound) {
        qCInfo(logSettings, "Service de secrets indisponible : %s", qUtf8Printable(outcome->text));
        usingFile_ = true;
    }
    return file_.read(service, key, error);
}

bool SecretServiceStore::write(const QString& service, const QString& key, const QByteArray& secret,
                                QString* error) {
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setBinaryData(secret);
    const auto outcome = run(job, false);
    if (outcome->error == QKeychain::NoError) {
        usingFile_ = false;
        file_.remove(service, key);
        return true;
    }
    qCInfo(logSettings, "Service de secrets indisponible : %s", qUtf8Printable(outcome->text));
    usingFile_ = true;
    return file_.write(service, key, secret, error);
}

bool SecretServiceStore::remove(const QString& service, const QString& key, QString* error) {
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    const auto outcome = run(job, false);
    const bool fileRemoved = file_.remove(service, key, error);
    const bool keychainDone = outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound;
    if (!keychainDone && !usingFile_ && error)
        *error = outcome->text;
    return fileRemoved && (keychainDone || usingFile_);
}
