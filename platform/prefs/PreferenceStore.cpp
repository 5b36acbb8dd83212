/*
 * Keeps typed values in a sorted map and moves them between memory and one JSON file. The
 * constructor sets the path and loads once; after that the getters and setters touch just the map,
 * and changes raise dirty_, which Save() tests before it serialises the whole map and replaces the
 * file. Load() gathers entries in a local map and calls MoveAside() for a damaged file; that call
 * clears values_, so the kept entries go in after it. ReadEntry() and ToJsonText() are two halves
 * of one format and must change together. No locking is done here.
 */
#include "platform/prefs/PreferenceStore.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "platform/codec/Utf.h"
#include "platform/json/DomReader.h"

namespace platform::prefs {

namespace {

using Json = nlohmann::ordered_json;

// Shortest text that reads back as the same float, widened to the double it denotes
// (0.1f is written as 0.1, not 0.10000000149011612).
double ShortestDouble(float value) {
    char buffer[64];
    // Without a format argument to_chars picks the shortest digits that round-trip, at most about
    // 15 characters for a float. It writes no terminator, so result.ptr marks the end for
    // from_chars.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double d = 0;
    std::from_chars(buffer, result.ptr, d);
    return d;
}

// JSON has no number for NaN or infinity; the library would write null, which FloatFromJson()
// rejects, and the entry would be dropped at the next load.
Json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return ShortestDouble(value);
}

bool FloatFromJson(const Json& j, float& out) {
    if (j.is_number()) {
        double d = j.get<double>();
        // The small tolerance lets the largest float come back. Its shortest text, 3.4028235e38,
        // is as a double slightly above the exact maximum of about 3.40282347e38, so a plain
        // comparison would reject it; the cast below rounds it back to the maximum.
        if (std::abs(d) > double(std::numeric_limits<float>::max()) * (1.0 + 1e-7)) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// The stamp has no separators that a file name could not hold. It resolves to one second, which is
// why MoveAside() still tests for a name already taken.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder, PreferenceStoreOptions options)
    : folder_(std::move(folder)), options_(std::move(options)) {
    // Built from the members, since both parameters have been moved from by now. Load() works on
    // file_, so the path must be set first.
    file_ = folder_ / options_.fileName;
    Load();
}

namespace {

// The value of one entry ({"s": text}, {"i": integer}, {"f": number}); false, with the reason, for
// anything else.
bool ReadEntry(const Json& entry, std::variant<std::string, int32_t, float>& out, std::string& reason) {
    // Exactly one member is required, so begin() below is valid. An empty object is reported like
    // a non-object, as "not a kind and a value".
    if (!entry.is_object() || entry.size() != 1) {
        reason = entry.is_object() && !entry.empty() ? "more than one kind" : "not a kind and a value";
        return false;
    }
    auto member = entry.begin();
    const std::string& kind = member.key();
    const Json& v = member.value();
    if (kind == "s" && v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (kind == "i" && (v.is_number_integer() || v.is_number_unsigned())) {
        // Unsigned values are compared as uint64_t first: read as int64_t, 18446744073709551615
        // would turn into -1 and pass. With the limit at 2147483647, 3000000000 is refused here.
        bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                           : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                 v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) {
            reason = "integer out of range";
            return false;
        }
        out = static_cast<int32_t>(v.get<int64_t>());
        return true;
    }
    // Any JSON number is accepted for this kind, so {"f":1} reads as 1.0f. A float that is out of
    // range or an unknown string falls through to the common reason below.
    if (float f = 0; kind == "f" && FloatFromJson(v, f)) {
        out = f;
        return true;
    }
    reason = "bad value for kind \"" + kind + "\"";
    return false;
}

// Dropped keys named one by one in the log, the rest counted.
constexpr size_t kNamedDroppedKeys = 10;

}  // namespace

void PreferenceStore::Load() {
    // The error_code overloads keep a missing or inaccessible file from throwing out of the
    // constructor; an error in the exists() test counts as no file.
    std::error_code ec;
    // A temporary file left by an interrupted flush never replaced the real one: drop it.
    std::filesystem::remove(AtomicWriteTemporary(file_), ec);
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        // The file stays where it is, and dirty_ stays false, so Save() writes nothing until a
        // value changes.
        Log::Error("Cannot read the preference file " + file_.string() + "; starting with no preferences");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string error;
    std::optional<Json> root = json::ReadDom(buffer.str(), &error);
    // MoveAside() returns bool, and the cast to void lets its call stand in a return statement of
    // a void function.
    if (!root) return void(MoveAside("not readable JSON: " + error));
    if (!root->is_object()) return void(MoveAside("the root is not an object"));

    // Every readable entry is kept; an unreadable one is dropped and named in the log.
    std::map<std::string, Value> values;
    std::string dropped;
    size_t droppedCount = 0;
    for (auto& [key, entry] : root->items()) {
        Value value;
        std::string reason;
        if (ReadEntry(entry, value, reason)) {
            // If the DOM lists a key twice, the later readable entry wins.
            values.insert_or_assign(key, std::move(value));
            continue;
        }
        if (droppedCount < kNamedDroppedKeys) {
            if (!dropped.empty()) dropped += ", ";
            dropped += "\"" + key + "\" (" + reason + ")";
        }
        ++droppedCount;
    }
    // The values were copied out, so the DOM can be freed before Save() builds another one for the
    // write-back.
    root.reset();
    if (droppedCount == 0) {
        // dirty_ stays false after a clean load, so an immediate Save() does not rewrite the file.
        values_ = std::move(values);
        return;
    }
    // With 13 unreadable entries the text names ten and ends in " and 3 more".
    if (droppedCount > kNamedDroppedKeys) dropped += " and " + std::to_string(droppedCount - kNamedDroppedKeys) + " more";
    const std::string reason = std::to_string(droppedCount) + (droppedCount == 1 ? " unreadable entry: " : " unreadable entries: ") + dropped;
    if (values.empty()) return void(MoveAside(reason));
    // If the file could be neither moved nor copied, the readable entries are not taken over and
    // no write-back replaces the only copy.
    if (!MoveAside(reason, values.size())) return;
    // The readable entries are written back at once: the damaged file is no longer where the next
    // start looks, and they must not wait for the next change to be kept.
    values_ = std::move(values);
    // Must be set before Save(), which otherwise returns at once without writing.
    dirty_ = true;
    try {
        Save();
    } catch (...) {
        // A throwing flush hook must not make construction fail. If the write did not finish,
        // dirty_ is still true and a later Save() tries again.
        Log::Exception(std::current_exception());
    }
}

bool PreferenceStore::MoveAside(const std::string& reason, size_t kept) {
    values_.clear();
    std::string base = file_.string() + ".damaged-" + UtcStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // A second damaged file within the same second gets the suffix "-1", the next "-2", so an
    // earlier one is not overwritten.
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        // Keep a copy at least, so the next Save() cannot destroy the only one.
        std::error_code copyError;
        std::filesystem::copy_file(file_, target, copyError);
        if (copyError) {
            Log::Error("The preference file " + file_.string() + " is damaged (" + reason +
                       ") and could not be moved aside: " + ec.message());
            return false;
        }
    }
    // Set after a move as well as after a copy; when both failed, DamagedFilePath() keeps its
    // previous value.
    damagedFile_ = target;
    const std::string outcome = kept == 0 ? "started with no preferences"
                                          : "kept the " + std::to_string(kept) +
                                                (kept == 1 ? " readable entry" : " readable entries");
    Log::Warning("The preference file " + file_.string() + " is damaged (" + reason + "); moved it aside to " +
                 target.filename().string() + " and " + outcome);
    return true;
}

// Replaces the old value whatever its kind, and marks the store dirty even when the value is
// equal.
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The kinds are not converted: a key set to 5 with SetInt() gives defaultValue here, not 5.0f.
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
    // Deleting a missing key changes nothing, so it does not cause a write.
    if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    // Tested before clear(), while the map still shows whether there was anything to delete.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

// Returns copies in key order, so a caller may delete keys while walking the list.
std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

std::string PreferenceStore::ToJsonText() const {
    Json root = Json::object();
    // The ordered object is a vector of pairs; reserving once avoids moving the members as it
    // grows.
    root.get_ref<Json::object_t&>().reserve(values_.size());
    // Keys that are not valid UTF-8 are written sanitized, and two of them may then read alike: those
    // go in last, through the searching insert (the later one wins).
    std::vector<std::pair<std::string, Json>> sanitizedKeys;
    for (const auto& [key, value] : values_) {
        Json entry = Json::object();
        // The last branch takes whatever is neither text nor integer as a float, so a new
        // alternative in Value needs its own branch here, or std::get throws, and a kind in
        // ReadEntry().
        if (auto* s = std::get_if<std::string>(&value)) entry["s"] = codec::SanitizeUtf8(*s);
        else if (auto* i = std::get_if<int32_t>(&value)) entry["i"] = *i;
        else entry["f"] = FloatToJson(std::get<float>(value));
        std::string written = codec::SanitizeUtf8(key);
        if (written != key) {
            sanitizedKeys.emplace_back(std::move(written), std::move(entry));
            continue;
        }
        // The other keys of the map are unique and valid: appended without a search.
        json::AppendNewMember(root, key, std::move(entry));
    }
    // This also replaces a valid key that already contained U+FFFD and so equals a sanitized one.
    for (auto& [key, entry] : sanitizedKeys) root[key] = std::move(entry);
    // Compact output on one line, with non-ASCII text left unescaped. The replace handler
    // substitutes invalid UTF-8 where the default one would throw.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool PreferenceStore::Save() {
    if (!dirty_) return true;
    const std::string text = ToJsonText();
    // Each failure goes through here before dirty_ is cleared, so the next Save() tries again.
    auto fail = [&](const std::string& what) {
        Log::Error("Cannot write the preference file " + file_.string() + ": " + what);
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("cannot create the folder: " + ec.message());

    AtomicWriteOptions write;
    if (options_.flushHook) write.afterTemporaryWritten = [this] { options_.flushHook(FlushStep::TemporaryWritten); };
    std::string error;
    if (!WriteFileAtomically(file_, text, &error, write)) return fail(error);
    // Cleared before the last hook call, because the new file is already in place: a hook that
    // throws there leaves the store clean.
    dirty_ = false;
    if (options_.flushHook) options_.flushHook(FlushStep::Renamed);
    return true;
}

}  // namespace platform::prefs
