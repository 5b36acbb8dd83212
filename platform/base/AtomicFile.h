#pragma once
// Replaces a file as a whole: the bytes go to "<file>.tmp" in the same folder, which is written in
// full and fsynced, then renamed over the file, and the folder is fsynced so that the rename itself
// survives a power cut. A reader, or the next start after a crash at any point, finds either the
// old file or the new one, whole; never a mix, never a part.
//
// The folder must exist. On failure nothing but the temporary is touched, and the temporary is
// removed. An exception thrown by `afterTemporaryWritten` stops the write there, as a crash would
// (the temporary stays, the old file is untouched); it is meant for tests.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct AtomicWriteOptions {
    // Permission bits of a new file (less the process's umask).
    mode_t mode = 0600;
    // Called once the temporary file is written and synced, before the rename.
    std::function<void()> afterTemporaryWritten;
};

// The temporary file a write of `file` goes through.
std::filesystem::path AtomicWriteTemporary(const std::filesystem::path& file);

// True when the file now holds `bytes`; otherwise false with the reason in `error` (when given).
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr,
                         const AtomicWriteOptions& options = {});

}  // namespace platform
