#pragma once
// Message digests (SHA-1 and SHA-256 through OpenSSL's EVP; MD5 computed here). The hex forms are lower-case, two digits per byte in byte order.
#include <string>
#include <string_view>

#include "platform/codec/Bytes.h"

namespace platform::codec {

Bytes Md5(ByteView data);
Bytes Sha1(ByteView data);
Bytes Sha256(ByteView data);

std::string Md5Hex(ByteView data);
// The digest of the text's UTF-8 bytes.
std::string Md5Hex(std::string_view text);
std::string Sha1Hex(ByteView data);
std::string Sha256Hex(ByteView data);

std::string ToHex(ByteView data);

}  // namespace platform::codec
