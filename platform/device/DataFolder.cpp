/*
 * Picks the game's data folder and creates it on demand. Path() feeds the process environment and
 * the stored override into Resolve(), which only computes a path, and then does the disk work
 * itself.
 */
#include "platform/device/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include "platform/base/Errors.h"

namespace platform::device {

namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

}  // namespace

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    // Made absolute here, so a later change of working directory does not move the folder:
    // "data/../saves" set from /srv becomes /srv/saves.
    Override() = std::filesystem::absolute(folder).lexically_normal();
}

void DataFolder::ClearOverride() { Override().reset(); }

std::filesystem::path DataFolder::Resolve(const EnvironmentLookup& environment,
                                          const std::optional<std::filesystem::path>& override) {
    if (override) return *override;
    std::filesystem::path dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty() || !dataHome.is_absolute()) {
        std::filesystem::path home = environment("HOME");
        if (home.empty()) {
            // With HOME unset or empty, the user database entry for the real user id supplies the
            // home folder.
            if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
        }
        if (home.empty()) throw IoException("Cannot find the data folder: neither XDG_DATA_HOME nor HOME is set");
        dataHome = home / ".local" / "share";
    }
    return dataHome / "tessary";
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = Resolve(ProcessEnvironment(), Override());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second test confirms that the path really is a folder before it is returned.
    if (ec || !std::filesystem::is_directory(folder))
        throw IoException("Cannot create the data folder " + folder.string() +
                          (ec ? ": " + ec.message() : std::string(": not a folder")));
    return folder;
}

}  // namespace platform::device
