/*
 * Makes a scratch root for the process, named with its process id and created on first use, and
 * writes whole files for readers that need a path. FreshFolder deletes and remakes a named folder
 * under that root, so paths from an earlier call with the same name lose their contents.
 * WriteBytes creates no folders, so the target folder has to exist first.
 */
#include "fuzz/targets/Scratch.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace tessary::fuzz {

namespace {

struct ScratchRoot {
    std::filesystem::path path;
    ScratchRoot() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        path = base / ("tessary-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, ec);
    }
    ~ScratchRoot() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& Root() {
    static ScratchRoot root;
    return root.path;
}

}  // namespace

std::filesystem::path FreshFolder(std::string_view name) {
    std::filesystem::path folder = Root() / std::string(name);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot make the scratch folder " + folder.string() + ": " + ec.message());
    return folder;
}

void WriteBytes(const std::filesystem::path& file, const void* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open leaves the stream in a failed state, so this one test covers both the open and
    // the write.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tessary::fuzz
