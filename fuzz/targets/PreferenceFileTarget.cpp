// prefs.json as the store reads it at start-up; the values it kept are written by a second store,
// and a third store reads that file: it must not call the file damaged and must hold the same
// values, kind for kind.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <variant>

#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/Scratch.h"
#include "platform/prefs/PreferenceStore.h"

namespace tessary::fuzz {

namespace {

using platform::prefs::PreferenceStore;
using Value = std::variant<std::string, int32_t, float>;

// Every key with its value and kind. A key holds exactly one kind: the one whose getter does not
// fall back to the default (two different defaults tell them apart).
std::map<std::string, Value> Contents(const PreferenceStore& store) {
    std::map<std::string, Value> out;
    for (const std::string& key : store.Keys()) {
        if (store.GetInt(key, 1) == store.GetInt(key, 2)) {
            out[key] = store.GetInt(key);
        } else if (store.GetString(key, "a") == store.GetString(key, "b")) {
            out[key] = store.GetString(key);
        } else {
            out[key] = store.GetFloat(key, 1.0f);
        }
    }
    return out;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        if (std::isnan(*fa)) return std::isnan(fb);
        return std::memcmp(fa, &fb, sizeof fb) == 0;  // -0 and 0 are different values here
    }
    return a == b;
}

}  // namespace

void PreferenceFile(const uint8_t* data, size_t size) {
    const std::filesystem::path first = FreshFolder("prefs-read");
    WriteBytes(first / "prefs.json", data, size);
    PreferenceStore read(first);
    const std::map<std::string, Value> values = Contents(read);

    const std::filesystem::path second = FreshFolder("prefs-written");
    {
        PreferenceStore writer(second);
        for (const auto& [key, value] : values) {
            if (auto* s = std::get_if<std::string>(&value))
                writer.SetString(key, *s);
            else if (auto* i = std::get_if<int32_t>(&value))
                writer.SetInt(key, *i);
            else
                writer.SetFloat(key, std::get<float>(value));
        }
        writer.SetString("", "");  // a store with nothing kept still writes a file to read
        if (!writer.Save()) Mismatch("preference_file", "the store could not write its file");
    }
    PreferenceStore reread(second);
    if (!reread.DamagedFilePath().empty()) Mismatch("preference_file", "the file the store wrote was called damaged");
    std::map<std::string, Value> again = Contents(reread);
    if (again.erase("") != 1) Mismatch("preference_file", "the empty key was lost");
    // The empty key of the input (if any) was overwritten above.
    std::map<std::string, Value> expected = values;
    expected.erase("");
    if (expected.size() != again.size())
        Mismatch("preference_file",
                 std::to_string(expected.size()) + " keys read, " + std::to_string(again.size()) + " read back");
    for (const auto& [key, value] : expected) {
        auto found = again.find(key);
        if (found == again.end()) Mismatch("preference_file", "the key \"" + key + "\" was lost");
        if (!SameValue(value, found->second)) Mismatch("preference_file", "the value of \"" + key + "\" changed");
    }
}

}  // namespace tessary::fuzz
