#pragma once
// The preference store: text, integer and float values under string keys, kept in memory and
// flushed by Save() as one JSON object to <folder>/prefs.json.
//
// File form: one member per key, in key order, whose value names its kind, so an int stays an int:
//   {"coins":{"i":120},"volume":{"f":0.5},"save":{"s":"H4sIA..."}}
// Floats are written as the shortest text of the single-precision value; the non-finite ones as the
// strings "NaN", "Infinity" and "-Infinity". Texts are UTF-8 (invalid sequences become U+FFFD).
//
// Reading a key as another kind than it holds gives the default, as the engine's store does.
//
// Save() is atomic: the JSON goes to <file>.tmp in the same folder, which is fsynced, renamed over the
// old file, and the folder fsynced; a crash at any point leaves either the old file or the new one,
// whole. A file that cannot be parsed (or nests deeper than kMaxJsonDepth) or whose root is not an
// object is moved aside to "<file>.damaged-<UTC time>" (never deleted), a warning is logged and the
// store starts empty. A file with some unreadable entries (an integer beyond 32 bits, two kinds, an
// unknown kind) keeps every readable entry: the file is moved aside all the same, one warning names
// the dropped keys (the first ten), and the readable entries are written back at once.
// Values are never logged.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform::prefs {

// Points of a flush that the flush hook is told about.
enum class FlushStep {
    TemporaryWritten,  // the temporary file is written and synced; the old file is untouched
    Renamed,           // the new file has replaced the old one
};

struct PreferenceStoreOptions {
    std::string fileName = "prefs.json";
    // Called at each step of Save(). A hook that throws stops the flush there, as a crash would;
    // the exception leaves Save() unchanged. Meant for tests.
    std::function<void(FlushStep)> flushHook;
};

class PreferenceStore {
public:
    // Loads <folder>/<fileName> when it exists. The folder is created at the first Save().
    explicit PreferenceStore(std::filesystem::path folder, PreferenceStoreOptions options = {});

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file when something changed since the last successful write. Returns false (and logs
    // an error) when the file could not be written; the store then stays dirty and keeps every value.
    bool Save();

    bool IsDirty() const { return dirty_; }
    std::vector<std::string> Keys() const;
    const std::filesystem::path& FilePath() const { return file_; }
    // The file the last load moved aside, or empty.
    const std::filesystem::path& DamagedFilePath() const { return damagedFile_; }

private:
    using Value = std::variant<std::string, int32_t, float>;

    void Load();
    // Moves the file aside (logging why and what was kept); false when it could not be.
    bool MoveAside(const std::string& reason, size_t kept = 0);
    std::string ToJsonText() const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path damagedFile_;
    PreferenceStoreOptions options_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace platform::prefs
