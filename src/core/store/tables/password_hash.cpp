/*
 * Wraps libsodium for login secrets, and every entry point initialises it first. Passwords become
 * self-describing salted hash strings from crypto_pwhash_str. Login tokens are 32 random bytes in
 * hex, and only their unkeyed generic-hash digest, also in hex, is stored. A token is checked by
 * hashing it again and comparing in constant time.
 */
#include "core/store/tables/password_hash.h"

#include "core/store/engine/store_error.h"

#include <QByteArray>
#include <sodium.h>

namespace corvanta {

namespace {

void ensureSodium() {
    // The static is set once; a failed init is remembered, so every later call throws as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw StoreError(QStringLiteral("密码组件初始化失败"));
}

} // namespace

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw StoreError(QStringLiteral("内存不足，无法保存密码"));
    // The hash buffer holds a NUL-terminated ASCII string, and fromLatin1 stops at that NUL.
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString& storedHash, const QString& password) {
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // A stored string of STRBYTES or more could not fit with its terminator, so it is refused
    // before libsodium reads it.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

QString newLoginToken() {
    ensureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes give a 64-character hex token.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
}

QString hashLoginToken(const QString& token) {
    ensureSodium();
    const QByteArray utf8 = token.toUtf8();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest,
                       reinterpret_cast<const unsigned char*>(utf8.constData()),
                       static_cast<unsigned long long>(utf8.size()), nullptr, 0);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
}

bool tokenMatches(const QString& storedHash, const QString& token) {
    if (storedHash.isEmpty() || token.isEmpty())
        return false;
    const QByteArray expected = storedHash.toLatin1();
    const QByteArray actual = hashLoginToken(token).toLatin1();
    // The lengths are checked first because sodium_memcmp compares a fixed length.
    return expected.size() == actual.size() &&
           sodium_memcmp(expected.constData(), actual.constData(),
                         static_cast<size_t>(actual.size())) == 0;
}

} // namespace corvanta
