#pragma once
// The bytes of a content file (pictures and audio clips when no decoder for their kind is installed
// with AssetSystem::SetLoader), with the file's path for decoders that read files themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace platform {

class BinaryAsset : public Asset {
public:
    BinaryAsset(std::string path, std::vector<uint8_t> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}
    const std::string& path() const { return path_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::string path_;
    std::vector<uint8_t> bytes_;
};

}  // namespace platform
