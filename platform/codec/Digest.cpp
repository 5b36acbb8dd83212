#include "platform/codec/Digest.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/base/Errors.h"

namespace platform::codec {

namespace {

Bytes Digest(const EVP_MD* md, ByteView data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1)
        throw InvalidOperationException("Digest: the cryptographic library failed");
    out.resize(length);
    return out;
}

}  // namespace

Bytes Md5(ByteView data) { return Digest(EVP_md5(), data); }
Bytes Sha1(ByteView data) { return Digest(EVP_sha1(), data); }
Bytes Sha256(ByteView data) { return Digest(EVP_sha256(), data); }

std::string Md5Hex(ByteView data) { return ToHex(Md5(data)); }
std::string Md5Hex(std::string_view text) { return ToHex(Md5(AsBytes(text))); }
std::string Sha1Hex(ByteView data) { return ToHex(Sha1(data)); }
std::string Sha256Hex(ByteView data) { return ToHex(Sha256(data)); }

std::string ToHex(ByteView data) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (uint8_t b : data) {
        out.push_back(Hex[b >> 4]);
        out.push_back(Hex[b & 15]);
    }
    return out;
}

}  // namespace platform::codec
