/*
 * Turns a stored save back into JSON that a test can search. Read takes the text entry from
 * prefs.json and passes it through Base64, Gunzip and Utf16LeToUtf8 in that order, then parses the
 * result; FindItem searches the container that Read returns. The functions share no state. A
 * decoding step that cannot go on throws std::runtime_error, and malformed JSON or a missing key
 * throws the JSON library's own exception.
 */
#pragma once
// Reads the save that the save storage wrote into <data-dir>/prefs.json, decoded here on its own
// (Base64, GZip, UTF-16LE, JSON) rather than by the storage's codec.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace savefile {

inline std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects six bits per character and emits a byte whenever eight are waiting. "TWE=" gives 19, 22
// and 4: after two characters 12 bits are held and 0x4D goes out, after the third 10 bits are held
// and 0x61 goes out, and '=' ends the loop with two unused bits.
inline std::vector<uint8_t> Base64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        const size_t value = alphabet.find(c);
        if (value == std::string::npos) throw std::runtime_error("not Base64");
        // Old bits run off the top of the unsigned value, which does no harm because fewer than
        // eight are still wanted at this point.
        bits = (bits << 6) | uint32_t(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(uint8_t((bits >> count) & 0xFF));
        }
    }
    return out;
}

inline std::vector<uint8_t> Gunzip(const std::vector<uint8_t>& packed) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a GZip header and trailer instead of its own
    // format.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2");
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    std::vector<uint8_t> out;
    uint8_t chunk[4096];
    int status = Z_OK;
    // Each pass drains one chunk. Input that ends too early makes inflate return an error status,
    // so the loop ends there as well as at the end of the stream.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    // The stream is released before the status is judged, so the throw below does not leak it.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("not one whole GZip member");
    return out;
}

inline std::string Utf16LeToUtf8(const std::vector<uint8_t>& bytes) {
    if (bytes.size() % 2) throw std::runtime_error("odd UTF-16 length");
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t unit = bytes[i] | (uint32_t(bytes[i + 1]) << 8);
        // A high surrogate is combined with the next unit only if two more bytes exist. The pair
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of `i`
        // skips the second unit.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = bytes[i + 2] | (uint32_t(bytes[i + 3]) << 8);
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        // The code point's size picks one to four UTF-8 bytes: 0x20AC falls in the three-byte
        // range and becomes E2 82 AC.
        if (unit < 0x80) {
            out += char(unit);
        } else if (unit < 0x800) {
            out += char(0xC0 | (unit >> 6));
            out += char(0x80 | (unit & 0x3F));
        } else if (unit < 0x10000) {
            out += char(0xE0 | (unit >> 12));
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        } else {
            out += char(0xF0 | (unit >> 18));
            out += char(0x80 | ((unit >> 12) & 0x3F));
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

// The container stored under `key` (a text entry: {"s": ...}) in the folder's prefs.json.
inline nlohmann::json Read(const std::filesystem::path& dataDir, const std::string& key = "default_save") {
    const auto prefs = nlohmann::json::parse(ReadText(dataDir / "prefs.json"));
    const std::string stored = prefs.at(key).at("s").get<std::string>();
    return nlohmann::json::parse(Utf16LeToUtf8(Gunzip(Base64(stored))));
}

// The record of the given type in the bucket, or null.
inline nlohmann::json FindItem(const nlohmann::json& container, const std::string& typeName,
                               const std::string& bucket = "not_linked") {
    for (const auto& entry : container.at("items")) {
        const auto& item = entry.at("item");
        const std::string type = item.value("$type", "");
        // The type name is compared up to the first comma, so "A.B, C" matches "A.B"; without a
        // comma the whole text is compared. Entries lacking a link or a type count as having empty
        // ones.
        if (entry.value("link", "") == bucket && type.substr(0, type.find(',')) == typeName) return item;
    }
    // A null JSON value comes back, so callers can test the result with is_null().
    return nullptr;
}

}  // namespace savefile
