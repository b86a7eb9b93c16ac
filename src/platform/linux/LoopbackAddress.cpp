#include "platform/linux/LoopbackAddress.h"

#include <QCoreApplication>
#include <QHostAddress>

bool LoopbackAddress::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    // An IPv4 address written inside IPv6 (::ffff:127.0.0.1) is judged as IPv4.
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return (v4 >> 24) == 127;
    return address.isLoopback();
}

LoopbackAddress LoopbackAddress::check(const QString& text) {
    const QString trimmed = text.trimmed();
    const QString written = trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("http://") + trimmed;
    QUrl url(written, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (trimmed.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.hasQuery() ||
        url.hasFragment())
        return {std::nullopt, QCoreApplication::translate("LoopbackAddress", "Adresse du serveur illisible : %1").arg(trimmed)};
    if (!url.userInfo().isEmpty() || !isLoopbackHost(url.host()))
        return {std::nullopt, QCoreApplication::translate("LoopbackAddress", "Adresse refusée : le serveur doit tourner sur cet ordinateur (127.0.0.1, [::1] "
                                 "ou localhost), rien de votre journée n'en sort")};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.endsWith(QLatin1String("/v1")))
        path.chop(3);
    else if (path.endsWith(QLatin1String("/api")))
        path.chop(4);
    url.setPath(path);
    return {url, {}};
}
