/*
 * Turns short texts into URL-ready cipher text and back, using one process-wide key and IV.
 * Configure derives that pair and publishes it under a mutex; each encryption or decryption takes
 * its own copy first and throws if none is set. Decryption runs the encryption steps in reverse,
 * and the MD5 digest stands apart, needing no configuration.
 */
#include "assets/crypto/SecurityUtil.h"

#include <algorithm>
#include <mutex>

#include "platform/base/Errors.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Cipher.h"
#include "platform/codec/Digest.h"
#include "platform/codec/UrlEncoding.h"
#include "platform/codec/Utf.h"

namespace vantor::core {

namespace codec = platform::codec;

namespace {

constexpr int kIterations = 1000;

struct DerivedKey {
    codec::Bytes key;  // 32 bytes
    codec::Bytes iv;   // 16 bytes
};

// The mutex and the key sit in function-local statics, so they are built on first use whatever the
// order of static initialisation.
std::mutex& KeyMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<DerivedKey>& CurrentKey() {
    static std::optional<DerivedKey> key;
    return key;
}

// Returns a copy so that the cipher work runs outside the lock and a concurrent Configure cannot
// change the pair midway.
DerivedKey RequireKey() {
    std::lock_guard lock(KeyMutex());
    if (!CurrentKey())
        throw platform::InvalidOperationException("SecurityUtil: no cipher key material is configured");
    return *CurrentKey();
}

}  // namespace

void SecurityUtil::Configure(const std::optional<SecurityKeyMaterial>& keys) {
    // Key derivation is slow by design, so it finishes before the lock is taken; without keys this
    // stays empty, which clears the current pair.
    std::optional<DerivedKey> derived;
    if (keys) {
        codec::Bytes bytes = codec::Pbkdf2HmacSha1(codec::AsBytes(keys->cipherPassword),
                                                   codec::AsBytes(keys->cipherSalt), kIterations, 48);
        derived = DerivedKey{codec::Bytes(bytes.begin(), bytes.begin() + 32), codec::Bytes(bytes.begin() + 32, bytes.end())};
    }
    std::lock_guard lock(KeyMutex());
    CurrentKey() = std::move(derived);
}

bool SecurityUtil::IsConfigured() {
    std::lock_guard lock(KeyMutex());
    return CurrentKey().has_value();
}

std::string SecurityUtil::Encrypt(std::string_view clearText) {
    DerivedKey key = RequireKey();
    codec::Bytes plain = codec::Utf8ToUtf16LE(clearText);
    codec::Bytes cipher = codec::AesCbcEncrypt(plain, key.key, key.iv, codec::CipherPadding::Pkcs7);
    return codec::UrlEncode(codec::Base64Encode(cipher));
}

std::string SecurityUtil::Decrypt(std::string_view cipherText) {
    DerivedKey key = RequireKey();
    // URL decoding reads '+' as a blank; Base64 has no blanks, so each one was a '+'.
    std::string base64 = codec::UrlDecode(cipherText);
    std::replace(base64.begin(), base64.end(), ' ', '+');
    codec::Bytes cipher = codec::Base64Decode(base64);
    codec::Bytes plain = codec::AesCbcDecrypt(cipher, key.key, key.iv, codec::CipherPadding::Pkcs7);
    return codec::Utf16LEToUtf8(plain);
}

std::string SecurityUtil::EncryptMD5(std::string_view input, std::string_view key) {
    std::string text;
    text.reserve(input.size() + key.size());
    text.append(input);
    text.append(key);
    return codec::Md5Hex(codec::AsBytes(text));
}

}  // namespace vantor::core
