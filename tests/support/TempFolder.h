#pragma once
// Set-up that tests of every layer share: a fresh temporary folder, and the preference store
// opened in one. Header only; include it as "tests/support/TempFolder.h".
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"

namespace testsupport {

// A new, empty folder under the system's temporary folder ("<prefix>-XXXXXX", made by mkdtemp, so
// parallel test processes never share one), removed with all it holds when this goes (unless
// KeepIfFailed() was called and the running test has failed: then it stays, and its path is printed).
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tessary-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "Cannot make the folder " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        if (keepIfFailed_ && ::testing::Test::HasFailure()) {
            std::printf("The test's files are kept in %s\n", path_.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::string string() const { return path_.string(); }
    friend std::filesystem::path operator/(const TempFolder& folder, const std::filesystem::path& relative) {
        return folder.path_ / relative;
    }

    // Leaves the folder in place when the running test has failed, to look at.
    void KeepIfFailed() { keepIfFailed_ = true; }

private:
    std::filesystem::path path_;
    bool keepIfFailed_ = false;
};

// The preference store (Prefs) opened in a fresh temporary folder for the life of this object;
// then the store is closed without a save and the folder removed.
class TempPrefs {
public:
    explicit TempPrefs(const std::string& prefix = "tessary-prefs") : folder_(prefix) {
        platform::prefs::Prefs::Open(folder_.path());
    }
    ~TempPrefs() { platform::prefs::Prefs::Close(); }
    TempPrefs(const TempPrefs&) = delete;
    TempPrefs& operator=(const TempPrefs&) = delete;

    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
};

}  // namespace testsupport
