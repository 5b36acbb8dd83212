#pragma once
// Byte buffers shared by the codecs: owned bytes are a std::vector<uint8_t>, borrowed ones a span.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::codec {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// The bytes of a text, as they stand (no conversion).
inline ByteView AsBytes(std::string_view text) {
    return ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
// The bytes read back as a text, as they stand (no conversion).
inline std::string ToString(ByteView bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace platform::codec
