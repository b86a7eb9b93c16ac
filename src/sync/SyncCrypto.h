#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The sealing of everything that leaves the computer for the sync server:
// a key derived from the user's passphrase with Argon2id, values sealed with
// XChaCha20-Poly1305 under a random nonce, document names as keyed hashes.
namespace SyncCrypto {

struct Key {
    QByteArray seal;  // 32 bytes, XChaCha20-Poly1305
    QByteArray name;  // 32 bytes, HMAC-SHA-256 of record names
    bool isValid() const { return seal.size() == 32 && name.size() == 32; }
};

// False when libsodium cannot start (no random source): nothing is then sealed.
bool ready();
QByteArray randomBytes(int count);
int saltSize();
// Slow on purpose (Argon2id, interactive limits); none when memory runs out or
// the salt has the wrong size.
std::optional<Key> derive(const QString& passphrase, const QByteArray& salt);
// nonce ‖ ciphertext ‖ tag; `context` is authenticated with the value, so a
// value moved under another name does not open.
QByteArray seal(const Key& key, const QByteArray& plain, const QByteArray& context);
std::optional<QByteArray> open(const Key& key, const QByteArray& sealed, const QByteArray& context);
// Lower-case hex HMAC-SHA-256.
QString nameHash(const Key& key, const QString& name);

}
