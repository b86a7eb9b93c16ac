#include "platform/fake/FakeSecretStore.h"

namespace {
QString slot(const QString& service, const QString& key) { return service + QLatin1Char('/') + key; }
}

std::optional<QByteArray> FakeSecretStore::read(const QString& service, const QString& key, QString* error) {
    ++reads;
    if (failReads) {
        if (error)
            *error = QStringLiteral("lecture refusée");
        return std::nullopt;
    }
    const auto it = secrets.constFind(slot(service, key));
    return it == secrets.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
}

bool FakeSecretStore::write(const QString& service, const QString& key, const QByteArray& secret, QString* error) {
    ++writes;
    if (failWrites) {
        if (error)
            *error = QStringLiteral("écriture refusée");
        return false;
    }
    secrets.insert(slot(service, key), secret);
    return true;
}

bool FakeSecretStore::remove(const QString& service, const QString& key, QString* error) {
    if (failWrites) {
        if (error)
            *error = QStringLiteral("écriture refusée");
        return false;
    }
    secrets.remove(slot(service, key));
    return true;
}
