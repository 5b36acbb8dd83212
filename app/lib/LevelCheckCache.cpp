/*
 * Remembers which level files passed their checks, as a set of keys read from a text file. The
 * constructor fills passed_, Passed and AddPassed collect this start's keys in used_, and Save
 * writes used_ back. Save belongs after the last query, since a key not yet asked for would be
 * dropped from the file.
 */
#include "app/lib/LevelCheckCache.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/codec/Digest.h"
#include "tools/levels/LevelValidator.h"

namespace tessary::app {

namespace {

// The checks version is part of the first line, so raising it makes the comparison in the
// constructor fail and discards the old passes.
std::string Header() {
    return "tessary level checks " + std::to_string(tools::LevelValidator::STRUCTURE_CHECKS_VERSION);
}

// Accepts 32 lower-case hex digits, one space and 1 to 19 decimal digits; a length of exactly 33
// would mean that the size is missing.
bool IsKey(const std::string& line) {
    const size_t space = line.find(' ');
    if (space != 32 || line.size() == 33 || line.size() > 33 + 19) return false;
    for (size_t i = 0; i < space; ++i) {
        const char c = line[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    for (size_t i = space + 1; i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return true;
}

}  // namespace

LevelCheckCache::LevelCheckCache(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        damaged_ = true;  // written at the first save
        return;
    }
    std::string line;
    bool ended = false;
    // Keys are gathered aside and moved to passed_ only after the whole file proved good, so a
    // damaged file contributes none.
    std::set<std::string> read;
    if (!std::getline(in, line) || line != Header()) {
        damaged_ = true;
        return;
    }
    while (std::getline(in, line)) {
        if (ended) {  // nothing may follow the end
            ended = false;
            break;
        }
        if (line == "end") {
            ended = true;
            continue;
        }
        if (!IsKey(line)) break;
        read.insert(line);
    }
    if (ended && !in.bad()) {
        passed_ = std::move(read);
    } else {
        damaged_ = true;
    }
}

std::string LevelCheckCache::KeyOf(std::string_view bytes) {
    return platform::codec::Md5Hex(bytes) + " " + std::to_string(bytes.size());
}

bool LevelCheckCache::Passed(const std::string& key) {
    // Only keys read from the file or already saved are found; one just given to AddPassed is not
    // found until Save. A miss leaves used_ alone.
    if (!passed_.count(key)) return false;
    used_.insert(key);
    return true;
}

void LevelCheckCache::AddPassed(const std::string& key) { used_.insert(key); }

bool LevelCheckCache::Save() {
    // With A and B read and only A used, the sets differ and B is dropped. damaged_ forces a write
    // even when both sets are empty.
    if (!damaged_ && used_ == passed_) return true;
    std::ostringstream text;
    text << Header() << "\n";
    for (const std::string& key : used_) text << key << "\n";
    text << "end\n";
    const std::filesystem::path temporary = file_.string() + ".tmp";
    bool written = false;
    {
        // The inner scope closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.flush();
        written = static_cast<bool>(out);
    }
    std::error_code ec;
    if (written) std::filesystem::rename(temporary, file_, ec);
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        platform::Log::Warning("The checked levels cannot be kept in " + file_.string() +
                               ": every level is checked again at the next start");
        return false;
    }
    passed_ = used_;
    damaged_ = false;
    return true;
}

}  // namespace tessary::app
