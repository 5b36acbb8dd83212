/*
 * Encrypts and decrypts whole AES-CBC messages in memory and derives key bytes from passwords,
 * both through OpenSSL. Encryption and decryption share one routine, which checks key, IV and
 * length before it starts the library, then runs init, update and final in that order. Each call
 * makes its own context, so no state passes between calls.
 */
#include "platform/codec/Cipher.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/base/Errors.h"

namespace platform::codec {

namespace {

const EVP_CIPHER* CbcFor(size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default:
            throw ArgumentException("AES: key must be 16, 24 or 32 bytes, not " + std::to_string(keyLength));
    }
}

Bytes Run(bool encrypt, ByteView input, ByteView key, ByteView iv, CipherPadding padding) {
    const EVP_CIPHER* cipher = CbcFor(key.size());
    if (iv.size() != 16) throw ArgumentException("AES: IV must be 16 bytes, not " + std::to_string(iv.size()));
    // Only padded encryption takes any length; cipher text consists of whole blocks, so decryption
    // checks it under either padding mode.
    if ((padding == CipherPadding::None || !encrypt) && input.size() % 16 != 0)
        throw FormatException("AES: input length " + std::to_string(input.size()) + " is not a multiple of 16");
    // OpenSSL takes and returns int lengths; the margin leaves room for the padding block in
    // written + last.
    if (input.size() > size_t(std::numeric_limits<int>::max()) - 32)
        throw ArgumentException("AES: input too long");
    // The smart pointer frees the context on every throw below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                         &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw InvalidOperationException("AES: the cryptographic library failed to start");
    // OpenSSL pads by default, so None has to switch it off before any data goes in.
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == CipherPadding::Pkcs7 ? 1 : 0);
    // Padding can add a full block: 16 plain bytes become 32. The surplus is cut off at the end.
    Bytes out(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw InvalidOperationException("AES: the cryptographic library failed");
    int last = 0;
    // Writes behind what the update produced. In padded decryption the update holds back the last
    // block until its padding is checked here: 32 cipher bytes holding 20 plain ones give written
    // 16 and last 4.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        if (!encrypt) throw FormatException("AES: padding is invalid (wrong key or damaged cipher text)");
        throw InvalidOperationException("AES: the cryptographic library failed");
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, CipherPadding padding) {
    return Run(true, plain, key, iv, padding);
}

Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, CipherPadding padding) {
    // Zero is a multiple of 16, so the length check in Run would let this through.
    if (padding == CipherPadding::Pkcs7 && cipher.empty())
        throw FormatException("AES: empty cipher text (a padded message has at least one block)");
    return Run(false, cipher, key, iv, padding);
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, size_t length) {
    if (iterations < 1) throw ArgumentException("PBKDF2: iterations must be at least 1");
    // The upper bound matters because the length is narrowed to int for OpenSSL, as are the
    // password and salt sizes.
    if (length < 1 || length > size_t(std::numeric_limits<int>::max()))
        throw ArgumentException("PBKDF2: length must be at least 1");
    if (password.size() > size_t(std::numeric_limits<int>::max()) ||
        salt.size() > size_t(std::numeric_limits<int>::max()))
        throw ArgumentException("PBKDF2: input too long");
    Bytes out(length);
    // An empty password still needs a valid pointer.
    static const char empty = 0;
    const char* pass = password.empty() ? &empty : reinterpret_cast<const char*>(password.data());
    static const unsigned char emptySalt = 0;
    // An empty salt gets a real address too; the size passed stays 0, so the byte is not read.
    const unsigned char* saltData = salt.empty() ? &emptySalt : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(length), out.data()) != 1)
        throw InvalidOperationException("PBKDF2: the cryptographic library failed");
    return out;
}

}  // namespace platform::codec
