#pragma once
// A scratch folder for targets whose reader takes a file: under /dev/shm when there is one (no disk
// writes per input), removed when the process ends.
#include <filesystem>
#include <string_view>

namespace tessary::fuzz {

// An empty folder <scratch>/<name>/ (emptied on each call).
std::filesystem::path FreshFolder(std::string_view name);
// Writes the bytes as the whole file.
void WriteBytes(const std::filesystem::path& file, const void* data, size_t size);

}  // namespace tessary::fuzz
