#include "automation/MCPToken.h"

#include "platform/AppIdentity.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace MCPToken {
namespace {

RandomSource& replacement() {
    static RandomSource source;
    return source;
}

bool systemRandom(unsigned char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t n = ::getrandom(buffer + filled, size - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        filled += std::size_t(n);
    }
    return true;
}

QString tr(const char* text) { return QCoreApplication::translate("MCPToken", text); }

}

void setRandomSource(RandomSource source) { replacement() = std::move(source); }

QString service() { return AppIdentity::running() + QStringLiteral(".mcp"); }

std::optional<QString> random(QString* error) {
    std::array<unsigned char, 32> bytes{};
    errno = 0;
    const bool ok = replacement() ? replacement()(bytes.data(), bytes.size()) : systemRandom(bytes.data(), bytes.size());
    if (!ok) {
        // A weak token is worse than none: there is then no token and no endpoint.
        if (error)
            *error = tr("Générateur aléatoire indisponible") +
                     (errno ? QStringLiteral(" : ") + QString::fromLocal8Bit(std::strerror(errno)) : QString());
        bytes.fill(0);
        return std::nullopt;
    }
    static const char digits[] = "0123456789abcdef";
    QString token;
    token.reserve(64);
    for (unsigned char b : bytes) {
        token += QLatin1Char(digits[b >> 4]);
        token += QLatin1Char(digits[b & 0x0f]);
    }
    bytes.fill(0);
    return token;
}

Outcome regenerate() {
    Outcome out;
    const std::optional<QString> token = random(&out.error);
    if (!token)
        return out;
    QString failure;
    if (!SecretStore::shared().write(service(), QString::fromLatin1(account), token->toUtf8(), &failure)) {
        out.error = tr("Jeton non enregistré") + QStringLiteral(" : ") + failure;
        return out;
    }
    out.token = token;
    return out;
}

Outcome load() {
    const std::optional<QByteArray> stored = SecretStore::shared().read(service(), QString::fromLatin1(account));
    if (stored) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(*stored);
        if (!decoder.hasError() && !text.isEmpty())
            return {text, {}};
    }
    return regenerate();
}

}
