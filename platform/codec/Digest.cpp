/*
 * Computes MD5, SHA-1 and SHA-256 digests and writes bytes as hex. The SHA functions share one
 * OpenSSL helper, while MD5 runs on a local class that works in 64-byte blocks. Its Update
 * transforms full blocks and buffers the rest; Finish pads through that same Update and then
 * writes out the state. Finish does not reset anything, so one object serves one message.
 */
#include "platform/codec/Digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/base/Errors.h"

namespace platform::codec {

namespace {

Bytes Digest(const EVP_MD* md, ByteView data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Starts at the largest size OpenSSL can produce and is cut to the reported length, 20 bytes
    // for SHA-1 or 32 for SHA-256.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1)
        throw InvalidOperationException("Digest: the cryptographic library failed");
    out.resize(length);
    return out;
}

// MD5 (RFC 1321) computed here: the checksums of saved and synced records need it at every start,
// and the cryptographic library's first digest loads its whole provider (millions of instructions
// and about a megabyte of its pages) for a few kilobytes of text.
class Md5State {
public:
    void Update(const uint8_t* data, size_t size) {
        length_ += size;
        // A partly filled block is completed first: with 60 bytes held and 10 arriving, 4 finish
        // the block and 6 stay for the copy at the end.
        if (filled_ > 0) {
            const size_t take = std::min(size, sizeof(block_) - filled_);
            std::memcpy(block_ + filled_, data, take);
            filled_ += take;
            data += take;
            size -= take;
            // Must return here, as the final copy would overwrite the start of the block and reset
            // filled_.
            if (filled_ < sizeof(block_)) return;
            Transform(block_);
            filled_ = 0;
        }
        // Full blocks are hashed straight from the caller's memory, without passing through
        // block_.
        for (; size >= sizeof(block_); data += sizeof(block_), size -= sizeof(block_)) Transform(data);
        std::memcpy(block_, data, size);
        filled_ = size;
    }

    Bytes Finish() {
        // Taken before padding, because Update also counts the padding bytes in length_.
        const uint64_t bits = length_ * 8;
        static constexpr uint8_t Padding[64] = {0x80};
        // Brings filled_ to 56, so the 8 length bytes complete a block. With 3 bytes held it adds
        // 53; with 60 it adds 60, spilling into a second block. The most it can add is 64, the
        // size of Padding.
        Update(Padding, filled_ < 56 ? 56 - filled_ : 120 - filled_);
        uint8_t tail[8];
        // MD5 stores the length, like its words, lowest byte first.
        for (int i = 0; i < 8; ++i) tail[i] = static_cast<uint8_t>(bits >> (8 * i));
        Update(tail, 8);
        Bytes out(16);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(h_[i] >> (8 * j));
        return out;
    }

private:
    // s must be 1 to 31, since a shift by 32 is undefined; the values in S keep to that.
    static uint32_t Rotate(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

    void Transform(const uint8_t* block) {
        static constexpr uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
        uint32_t m[16];
        // Built byte by byte, so the result does not depend on the host's byte order and the input
        // needs no alignment.
        for (int i = 0; i < 16; ++i)
            m[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
                   uint32_t(block[4 * i + 3]) << 24;
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3];
        // The four rounds apart, each with its own function and message order, so that each loop
        // compiles to straight code.
        auto step = [&](uint32_t f, int i, int g) {
            // Needs the old a and b, so it is computed before the four variables move along.
            const uint32_t next = b + Rotate(a + f + K[i] + m[g], S[i / 16][i % 4]);
            a = d;
            d = c;
            c = b;
            b = next;
        };
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) step((b & c) | (~b & d), i, i);
#pragma GCC unroll 16
        // The message words come in a new order: i = 16, 17, 18 pick words 1, 6, 11.
        for (int i = 16; i < 32; ++i) step((d & b) | (~d & c), i, (5 * i + 1) % 16);
#pragma GCC unroll 16
        for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) % 16);
#pragma GCC unroll 16
        for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) % 16);
        // Adding to the earlier state chains the blocks together; unsigned overflow wraps, as MD5
        // requires.
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
    }

    uint32_t h_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint8_t block_[64];
    // Stays below 64 between Update calls; only the first filled_ bytes of block_ mean anything.
    size_t filled_ = 0;
    uint64_t length_ = 0;
};

}  // namespace

Bytes Md5(ByteView data) {
    Md5State state;
    state.Update(data.data(), data.size());
    return state.Finish();
}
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
        // High half first, so 0x1F becomes "1f".
        out.push_back(Hex[b >> 4]);
        out.push_back(Hex[b & 15]);
    }
    return out;
}

}  // namespace platform::codec
