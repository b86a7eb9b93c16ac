#include "sync/SyncCrypto.h"

#include <sodium.h>

namespace SyncCrypto {

bool ready() {
    static const bool started = sodium_init() >= 0;
    return started;
}

QByteArray randomBytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    if (ready())
        randombytes_buf(out.data(), std::size_t(count));
    return ready() ? out : QByteArray();
}

int saltSize() { return crypto_pwhash_SALTBYTES; }

std::optional<Key> derive(const QString& passphrase, const QByteArray& salt) {
    if (!ready() || salt.size() != int(crypto_pwhash_SALTBYTES))
        return std::nullopt;
    const QByteArray secret = passphrase.toUtf8();
    unsigned char out[64];
    if (crypto_pwhash(out, sizeof out, secret.constData(), std::size_t(secret.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    Key key{QByteArray(reinterpret_cast<const char*>(out), 32), QByteArray(reinterpret_cast<const char*>(out) + 32, 32)};
    sodium_memzero(out, sizeof out);
    return key;
}

QByteArray seal(const Key& key, const QByteArray& plain, const QByteArray& context) {
    if (!ready() || !key.isValid())
        return {};
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    QByteArray out(int(nonceSize + std::size_t(plain.size()) + crypto_aead_xchacha20poly1305_ietf_ABYTES),
                   Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(bytes, nonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        bytes + nonceSize, &written, reinterpret_cast<const unsigned char*>(plain.constData()),
        std::size_t(plain.size()), reinterpret_cast<const unsigned char*>(context.constData()),
        std::size_t(context.size()), nullptr, bytes, reinterpret_cast<const unsigned char*>(key.seal.constData()));
    out.truncate(int(nonceSize + written));
    return out;
}

std::optional<QByteArray> open(const Key& key, const QByteArray& sealed, const QByteArray& context) {
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    constexpr std::size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
    if (!ready() || !key.isValid() || std::size_t(sealed.size()) < nonceSize + tagSize)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray out(int(std::size_t(sealed.size()) - nonceSize - tagSize), Qt::Uninitialized);
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(out.data()), &written, nullptr, bytes + nonceSize,
            std::size_t(sealed.size()) - nonceSize, reinterpret_cast<const unsigned char*>(context.constData()),
            std::size_t(context.size()), bytes, reinterpret_cast<const unsigned char*>(key.seal.constData())) != 0)
        return std::nullopt;
    out.truncate(int(written));
    return out;
}

QString nameHash(const Key& key, const QString& name) {
    if (!ready() || !key.isValid())
        return {};
    const QByteArray text = name.toUtf8();
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.name.constData()),
                                std::size_t(key.name.size()));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.constData()),
                                  std::size_t(text.size()));
    crypto_auth_hmacsha256_final(&state, mac);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(mac), sizeof mac).toHex());
}

}
