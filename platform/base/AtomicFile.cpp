/*
 * Carries a write through its system calls in a fixed order; failures up to the rename leave
 * through one lambda that reports the error text and removes the temporary.
 */
#include "platform/base/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    // write may accept only part of the bytes, so the loop goes on from done; an interrupted call
    // is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicWriteTemporary(const std::filesystem::path& file) { return file.string() + ".tmp"; }

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error,
                         const AtomicWriteOptions& options) {
    const std::filesystem::path temporary = AtomicWriteTemporary(file);
    auto fail = [&](int code) {
        if (error) *error = std::strerror(code);
        ::unlink(temporary.c_str());
        return false;
    };

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, options.mode);
    if (fd < 0) return fail(errno);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        // Saved first, because close may overwrite errno.
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    if (::close(fd) != 0) return fail(errno);
    if (options.afterTemporaryWritten) options.afterTemporaryWritten();

    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(errno);
    // Make the rename itself durable.
    const std::filesystem::path folder = file.parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already put the new bytes in place, so the result is true whether or not the
    // folder could be opened.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
