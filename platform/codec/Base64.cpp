/*
 * Converts bytes to Base64 text and back, packing three bytes or four characters into one 24-bit
 * group. Both public decoders share one private routine that reports a reason instead of throwing;
 * one turns it into an exception, the other into a bool. The decoded bytes reach the caller's
 * buffer only on success, so a failed decode leaves it as it was.
 */
#include "platform/codec/Base64.h"

#include <array>

#include "platform/base/Errors.h"

namespace platform::codec {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Alphabet, worked out at compile time; -1 marks a byte that is no Base64 digit.
constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr auto Table = MakeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Returns "" on success, else the reason.
const char* Decode(std::string_view text, Bytes& out) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean.push_back(c);
    if (clean.size() % 4 != 0) return "length is not a multiple of four";
    size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') ++padding;
    // Counts two at most. In "A===" the first '=' is therefore not counted as fill, and the loop
    // rejects it.
    if (padding == 1 && clean.size() >= 2 && clean[clean.size() - 2] == '=') ++padding;
    Bytes result;
    result.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool lastGroup = i + 4 == clean.size();
        size_t fill = lastGroup ? padding : 0;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = clean[i + k];
            int value;
            if (k >= 4 - fill) {
                value = 0;  // '=' checked above to stand only here
            } else {
                if (c == '=') return "'=' inside the text";
                // The cast keeps bytes above 127 from becoming negative indexes where char is
                // signed.
                value = Table[static_cast<unsigned char>(c)];
                if (value < 0) return "character outside the alphabet";
            }
            // "TWE=" gives 19, 22, 4 and a filler 0, so the group is 0x4D6100; with fill 1 only
            // 0x4D and 0x61 are written.
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        result.push_back(static_cast<uint8_t>(group >> 16));
        if (fill < 2) result.push_back(static_cast<uint8_t>(group >> 8));
        if (fill < 1) result.push_back(static_cast<uint8_t>(group));
    }
    out = std::move(result);
    return "";
}

}  // namespace

std::string Base64Encode(ByteView data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        uint32_t group = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out.push_back(Alphabet[(group >> 18) & 63]);
        out.push_back(Alphabet[(group >> 12) & 63]);
        out.push_back(Alphabet[(group >> 6) & 63]);
        out.push_back(Alphabet[group & 63]);
    }
    size_t left = data.size() - i;
    // One leftover byte fills two characters and two fill three, the missing bits being zero. The
    // single byte 0x4D becomes "TQ==".
    if (left > 0) {
        uint32_t group = uint32_t(data[i]) << 16;
        if (left == 2) group |= uint32_t(data[i + 1]) << 8;
        out.push_back(Alphabet[(group >> 18) & 63]);
        out.push_back(Alphabet[(group >> 12) & 63]);
        out.push_back(left == 2 ? Alphabet[(group >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

Bytes Base64Decode(std::string_view text) {
    Bytes out;
    const char* reason = Decode(text, out);
    if (*reason) throw FormatException(std::string("Base64: invalid input (") + reason + ")");
    return out;
}

bool TryBase64Decode(std::string_view text, Bytes& out) { return *Decode(text, out) == '\0'; }

}  // namespace platform::codec
