#pragma once
// AES in CBC mode and PBKDF2 key derivation (OpenSSL EVP).
//
// The key length picks the variant: 16 bytes AES-128, 24 AES-192, 32 AES-256; the IV is 16 bytes.
// Any other length throws platform::ArgumentException.
//
// With Pkcs7 padding, encryption always adds 1..16 bytes and decryption checks and removes them; a
// wrong key, a wrong IV in the last block or damaged cipher text almost always shows as bad padding
// and throws platform::FormatException ("AES: ...") rather than returning garbage. With no padding,
// the input length must be a multiple of 16 (else FormatException) and the bytes come back as they
// are; callers that pad by themselves (zero fill) use it.
#include <cstdint>

#include "platform/codec/Bytes.h"

namespace platform::codec {

enum class CipherPadding { Pkcs7, None };

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, CipherPadding padding = CipherPadding::Pkcs7);
Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, CipherPadding padding = CipherPadding::Pkcs7);

// PBKDF2 (RFC 2898) with HMAC-SHA1: `length` bytes from the password bytes and salt.
// iterations must be at least 1 and length at least 1 (else ArgumentException).
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, size_t length);

}  // namespace platform::codec
