#include "sync/CouchAccount.h"

#include "platform/AppIdentity.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

QString service() { return AppIdentity::running() + QStringLiteral(".sync"); }
const QString secretKey = QStringLiteral("account");

QString tr(const char* text) { return QCoreApplication::translate("CouchAccount", text); }

}

QString CouchAccount::normalized(const QString& address) {
    QString out = address.trimmed();
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

std::optional<QString> CouchAccount::addressProblem(const QString& address) {
    const QUrl url(normalized(address), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return tr("Adresse de serveur invalide.");
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return std::nullopt;
    const QString host = url.host();
    const QHostAddress ip(host);
    const bool loopback = host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || ip.isLoopback();
    if (scheme == QStringLiteral("http") && loopback)
        return std::nullopt;
    return tr("L'adresse doit commencer par https:// (http:// seulement sur cet ordinateur).");
}

std::optional<CouchAccount> CouchAccount::load(QString* error) {
    const std::optional<QByteArray> stored = SecretStore::shared().read(service(), secretKey, error);
    if (!stored)
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(*stored).object();
    CouchAccount account{o.value(QStringLiteral("server")).toString(), o.value(QStringLiteral("user")).toString(),
                         o.value(QStringLiteral("password")).toString(),
                         o.value(QStringLiteral("passphrase")).toString()};
    if (account.server.isEmpty() || addressProblem(account.server))
        return std::nullopt;
    return account;
}

bool CouchAccount::save(QString* error) const {
    const QJsonObject o{{QStringLiteral("server"), normalized(server)},
                        {QStringLiteral("user"), user},
                        {QStringLiteral("password"), password},
                        {QStringLiteral("passphrase"), passphrase}};
    return SecretStore::shared().write(service(), secretKey, QJsonDocument(o).toJson(QJsonDocument::Compact), error);
}

bool CouchAccount::forget(QString* error) { return SecretStore::shared().remove(service(), secretKey, error); }
