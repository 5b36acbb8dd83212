#pragma once
// Whether a file really lies inside a folder: both paths made absolute with every symbolic link
// followed (and "." and ".." resolved), then compared part by part. A link inside the folder that
// leads out of it is outside; a link that stays inside is inside. For a path that does not exist,
// the part of it that exists is resolved and the rest taken as written.
#include <filesystem>

namespace platform {

bool RealPathLiesInside(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace platform
