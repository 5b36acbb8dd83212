#pragma once
// The level files that passed the structural checks (LevelValidator::CheckStructure) before, kept in
// the data folder so that a start checks again only what it has not seen pass. A file is known by the
// MD5 of its bytes and its size: a changed file is a new one and is checked again. A file that fails
// the checks is never recorded, so it is checked (and left out) at every start.
//
// The cache file, written whole (to "<file>.tmp", then renamed over it):
//
//   tessary level checks <LevelValidator::STRUCTURE_CHECKS_VERSION>
//   <md5 hex> <size>
//   ...
//   end
//
// A file of another checks version, a line of any other form or a missing "end" (a write cut short)
// makes the whole cache empty: every level is checked, and the cache is written again. Losing the
// file costs checks, never a level, so the write is not synced. A save keeps only the keys this start
// asked for or added (an edited level's old bytes are dropped).
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace tessary::app {

class LevelCheckCache {
public:
    // Reads `file` when it exists; an unreadable or damaged one is taken as empty.
    explicit LevelCheckCache(std::filesystem::path file);

    // The key of a level file's bytes.
    static std::string KeyOf(std::string_view bytes);

    bool Passed(const std::string& key);
    void AddPassed(const std::string& key);

    // Writes the keys asked for or added since the file was read, when they differ from the file's;
    // false when the write failed (logged as a warning; the next start checks again).
    bool Save();

private:
    std::filesystem::path file_;
    std::set<std::string> passed_;  // as read
    std::set<std::string> used_;    // asked for and found, or added
    bool damaged_ = false;
};

}  // namespace tessary::app
