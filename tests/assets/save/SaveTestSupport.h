/*
 * Lets a save test check what reached the disk without relying on the manager's own decoding.
 * NewStorage makes a manager tied to the fixture's clock, and StoredJson reads its result back
 * from prefs.json through StoredText, Base64DecodeStrict, Gunzip and Utf16LeToUtf8. In the other
 * direction, ForeignSave builds an entry and Store puts it into the preferences. The record types
 * have to be registered before they are saved or read, which SetUp does ahead of each test. The
 * Base64 and GZip steps throw std::runtime_error on malformed data, so a bad entry fails the test
 * instead of yielding partial text.
 */
#pragma once
// Shared pieces of the save tests: a temporary data folder with its preference store, a reader of
// the stored entry that decodes it with zlib and OpenSSL directly (not through the code under test),
// a writer of foreign saves, and small record types.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/save/LinkRecord.h"
#include "assets/save/SaveStorageManager.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/TempFolder.h"

namespace savetest {

enum class DeviceLanguage : int32_t { English = 10, German = 15 };

// A value record, as the localization module keeps it.
struct SelectedLanguage {
    static constexpr std::string_view kTypeName = "Vantor.Core.LocalizationManager+SelectedLanguage";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr bool kValueRecord = true;
    DeviceLanguage language = DeviceLanguage::English;
};

struct Shape {
    static constexpr std::string_view kTypeName = "Tessary.Tests.Shape";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    // Makes the type polymorphic, so a Circle held through PlayerState::shape keeps a run-time
    // type that typeid and dynamic_cast can see, and is destroyed correctly through a Shape
    // pointer.
    virtual ~Shape() = default;
    int32_t sides = 0;
};

struct Circle : Shape {
    // Hides the inherited constant; without it Circle::kTypeName would resolve to Shape's name and
    // the two types could not be told apart by it.
    static constexpr std::string_view kTypeName = "Tessary.Tests.Shape+Circle";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    float radius = 1.0f;
};

// A stand-in for the asset links: a path, a reset hook, a subclass with a field of its own.
struct FakeLink {
    static constexpr std::string_view kTypeName = "Tessary.Tests.FakeLink";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    virtual ~FakeLink() = default;
    // The default is the four-letter text "null", not an empty string, so GetPath returns that
    // word until a path is assigned.
    std::string Path = "null";
    // Counts Reset calls so a test can tell whether the hook ran. RegisterTestRecords passes only
    // Path for this type, so the counter is not named as a field.
    int resets = 0;
    std::string GetPath() const { return Path; }
    void Reset() { ++resets; }
};

struct FakePriceLink : FakeLink {
    static constexpr std::string_view kTypeName = "Tessary.Tests.FakePriceLink";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    int32_t amount = 0;
};

enum class Mood : int32_t { Calm = 0, Happy = 3 };

struct PlayerState {
    static constexpr std::string_view kTypeName = "Tessary.Tests.Records+PlayerState";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    int32_t level = 0;
    int64_t coins = 0;
    float ratio = 0.0f;
    bool tutorialDone = false;
    std::string name;
    // Keeps "no nickname" apart from an empty nickname, a difference the plain name field cannot
    // express.
    std::optional<std::string> nickname;
    Mood mood = Mood::Calm;
    std::vector<int32_t> stars;
    std::shared_ptr<Shape> shape;
    // Declared by base type: the pointer may be null, hold a FakeLink, or hold a FakePriceLink
    // whose amount is visible only through its run-time type.
    std::shared_ptr<FakeLink> price;
};

struct BaseRecord {
    static constexpr std::string_view kTypeName = "Tessary.Tests.BaseRecord";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    virtual ~BaseRecord() = default;
    int32_t a = 0;
};

struct DerivedRecord : BaseRecord {
    static constexpr std::string_view kTypeName = "Tessary.Tests.DerivedRecord";
    static constexpr std::string_view kModuleName = "Tessary.Tests";
    int32_t b = 0;
};

// SetUp calls this for each test against the default registry, so a process running several tests
// registers the same types repeatedly.
inline void RegisterTestRecords() {
    using platform::json::RegisterRecord;
    auto& registry = platform::reflect::TypeRegistry::Default();
    RegisterRecord<SelectedLanguage>(registry).Field("language", &SelectedLanguage::language);
    RegisterRecord<Shape>(registry).Field("sides", &Shape::sides);
    RegisterRecord<Circle>(registry).Base<Shape>().Field("radius", &Circle::radius);
    vantor::core::RegisterLinkRecord<FakeLink>(registry, &FakeLink::Path);
    RegisterRecord<FakePriceLink>(registry).Base<FakeLink>().Field("amount", &FakePriceLink::amount);
    // The strings are independent of the C++ member names: renaming a member leaves its field name
    // as it was, and a new member stays unregistered until it gets a line here.
    RegisterRecord<PlayerState>(registry)
        .Field("level", &PlayerState::level)
        .Field("coins", &PlayerState::coins)
        .Field("ratio", &PlayerState::ratio)
        .Field("tutorialDone", &PlayerState::tutorialDone)
        .Field("name", &PlayerState::name)
        .Field("nickname", &PlayerState::nickname)
        .Field("mood", &PlayerState::mood)
        .Field("stars", &PlayerState::stars)
        .Field("shape", &PlayerState::shape)
        .Field("price", &PlayerState::price);
    RegisterRecord<BaseRecord>(registry).Field("a", &BaseRecord::a);
    RegisterRecord<DerivedRecord>(registry).Base<BaseRecord>().Field("b", &DerivedRecord::b);
}

// --- independent codecs -------------------------------------------------------------------------

inline std::string Base64DecodeStrict(const std::string& text) {
    // Padded Base64 comes in groups of four characters, and the output size relies on it: 8
    // characters give room for 6 bytes.
    if (text.size() % 4 != 0) throw std::runtime_error("base64 length");
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // A negative result means a character outside the alphabet. A line break inside the text
    // counts as one, so a wrapped entry is refused.
    if (n < 0) throw std::runtime_error("base64 alphabet");
    // EVP_DecodeBlock reports three bytes per group and decodes padding as zeros, so the padding
    // has to be subtracted. "TQ==" returns 3 with pad 2, leaving the single byte "M".
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

inline std::string Base64EncodeWrapped(const std::string& bytes, size_t lineLength) {
    // Four characters for every started group of three bytes, plus one for the terminating zero
    // that EVP_EncodeBlock writes: 4 bytes need 8 + 1 = 9. The returned length leaves the zero
    // out, so the resize drops it.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<size_t>(n));
    std::string out;
    // The last line gets a line break too: 100 characters at length 76 become lines of 76 and 24,
    // each ending in CR LF. lineLength must be above zero or the loop would not advance; empty
    // input gives empty output.
    for (size_t i = 0; i < encoded.size(); i += lineLength) out += encoded.substr(i, lineLength) + "\r\n";
    return out;
}

// Inflates exactly one GZip member (window bits 15 + 16: a zlib stream is refused).
inline std::string Gunzip(const std::string& bytes) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) throw std::runtime_error("inflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[16384];
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        // Truncated input ends here as well: once inflate can make no progress it returns
        // Z_BUF_ERROR, so the loop cannot spin waiting for a stream end.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::runtime_error("inflate");
        }
        // Only the filled part of the buffer counts: if 100 bytes were produced, avail_out is
        // 16284 and 16384 - 16284 are appended.
        out.append(buffer, sizeof buffer - z.avail_out);
    } while (rc != Z_STREAM_END);
    // Bytes still unread after the stream end mean a second member or stray data followed the
    // first.
    bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing) throw std::runtime_error("bytes after the member");
    return out;
}

// A GZip member with a file name in its header (FNAME) and the Unix OS byte.
inline std::string GzipWithName(const std::string& bytes) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
    // Zero-initialised, so the header carries no time stamp, extra field or comment. zlib keeps a
    // pointer to this struct and to the name, so both must stay alive until deflate has finished.
    gz_header header{};
    static char name[] = "save.json";
    header.name = reinterpret_cast<Bytef*>(name);
    header.os = 3;
    // Has to come after deflateInit2 and before the first deflate call, because the header is
    // written at the start of the output.
    deflateSetHeader(&z, &header);
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // The single Z_FINISH call must take in the whole input and fit the whole output; anything
    // short of Z_STREAM_END throws.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate finish");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::string Utf16LeToUtf8(const std::string& bytes) {
    std::string out;
    // Takes two bytes per step; an odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The casts to unsigned char stop bytes from 0x80 up being sign-extended and spoiling the
        // combined unit.
        char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra i += 2 then skips the second unit.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        // The value's size picks one to four bytes: U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC,
        // and U+1F600 becomes F0 9F 98 80.
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// ASCII-only JSON to UTF-16LE bytes (enough for the foreign saves the tests write).
inline std::string AsciiToUtf16Le(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Low byte first, so '{' becomes 7B 00. No byte order mark is put in front.
        out += c;
        out += '\0';
    }
    return out;
}

// A foreign save: compressed with a header file name, Base64 with line breaks.
inline std::string ForeignSave(const std::string& json) {
    return Base64EncodeWrapped(GzipWithName(AsciiToUtf16Le(json)), 76);
}

// --- fixture ---------------------------------------------------------------------------------------

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestRecords(); }

    std::unique_ptr<vantor::core::SaveStorageManager> NewStorage(int64_t now = 1767225600) {
        auto storage = std::make_unique<vantor::core::SaveStorageManager>();
        // The lambda reads clockOffset on each call, so a test can move time after creating the
        // manager: an offset of 3600 makes it an hour later. It captures the fixture, which must
        // therefore outlive the manager. Init is left to the test.
        storage->SetClock([this, now] { return now + clockOffset; });
        return storage;
    }

    // The prefs.json file on disk, read back.
    nlohmann::json PrefsFile() const {
        // Reads the file and not the preferences in memory, so values that were set but not yet
        // saved do not show up. With no file the result is an empty object, which StoredText turns
        // into nullopt.
        std::ifstream in(folder / "prefs.json");
        if (!in) return nlohmann::json::object();
        return nlohmann::json::parse(in);
    }
    std::optional<std::string> StoredText(const std::string& key = "default_save") const {
        nlohmann::json file = PrefsFile();
        if (!file.contains(key)) return std::nullopt;
        // The text sits under "s" inside the entry's object; an entry without a string there
        // throws instead of passing as absent.
        return file[key]["s"].get<std::string>();
    }
    // The inflated UTF-16LE bytes of the stored entry.
    std::string StoredUtf16(const std::string& key = "default_save") const {
        std::optional<std::string> text = StoredText(key);
        if (!text) throw std::runtime_error("no entry " + key);
        return Gunzip(Base64DecodeStrict(*text));
    }
    std::string StoredJsonText(const std::string& key = "default_save") const { return Utf16LeToUtf8(StoredUtf16(key)); }
    // ordered_json keeps keys in the order they were written, so a test can check field order as
    // well as values.
    nlohmann::ordered_json StoredJson(const std::string& key = "default_save") const {
        return nlohmann::ordered_json::parse(StoredJsonText(key));
    }
    // Puts a raw entry in the store (as an earlier run would have left it).
    void Store(const std::string& text, const std::string& key = "default_save") {
        platform::prefs::Prefs::SetString(key, text);
        // Flushes to disk so that PrefsFile and StoredText can see the entry.
        platform::prefs::Prefs::Save();
    }

    testsupport::TempPrefs tempPrefs{"save-test"};
    // Refers into tempPrefs, so it must stay declared after it.
    const std::filesystem::path& folder = tempPrefs.folder();
    int64_t clockOffset = 0;
    platform::ScopedLogCapture log;
};

}  // namespace savetest
