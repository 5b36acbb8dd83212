#pragma once
// Enciphers short texts for the link to the player's page on the companion web service, which
// deciphers them with the same key material:
//   UTF-16LE bytes -> AES-256-CBC, PKCS#7, key and IV = the 32 + 16 bytes of PBKDF2-HMAC-SHA1
//   (1000 iterations) over the configured password and salt -> Base64 -> URL-encoded.
// The output is deterministic (fixed key and IV), so it is a credential: never log it.
//
// The key material comes from CipherSettings; until Configure() has been given some, Encrypt and
// Decrypt throw platform::InvalidOperationException.
#include <optional>
#include <string>
#include <string_view>

#include "assets/crypto/CipherSettings.h"

namespace vantor::core {

class SecurityUtil {
public:
    // Sets (or with nothing, removes) the key material; the key and IV are derived here once.
    static void Configure(const std::optional<SecurityKeyMaterial>& keys);
    static bool IsConfigured();

    static std::string Encrypt(std::string_view clearText);
    // Throws platform::FormatException on text that is not Base64 and on cipher bytes whose padding
    // is wrong (a wrong key or damaged text).
    static std::string Decrypt(std::string_view cipherText);
    // MD5 of the UTF-8 bytes of input followed by key, as 32 lower-case hex digits.
    static std::string EncryptMD5(std::string_view input, std::string_view key);
};

}  // namespace vantor::core
