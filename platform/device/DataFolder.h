#pragma once
// The persistent data folder of the game: the folder given with --data-dir when the app sets one,
// else $XDG_DATA_HOME/tessary, else ~/.local/share/tessary (XDG rules: a relative or empty
// XDG_DATA_HOME is ignored). The folder is created on first use.
#include <filesystem>
#include <optional>

#include "platform/device/Environment.h"

namespace platform::device {

class DataFolder {
public:
    // Set by the app from --data-dir (a relative path is taken from the current folder).
    static void SetOverride(const std::filesystem::path& folder);
    static void ClearOverride();

    // The folder, created if missing. Throws platform::IoException when it cannot be found or created.
    static std::filesystem::path Path();

    // The folder the rules above pick in the given environment (nothing is created). Throws
    // platform::IoException when neither XDG_DATA_HOME nor a home folder is known.
    static std::filesystem::path Resolve(const EnvironmentLookup& environment,
                                         const std::optional<std::filesystem::path>& override = std::nullopt);
};

}  // namespace platform::device
