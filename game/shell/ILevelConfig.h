#pragma once
// Marks a level's config data asset.
#include <string_view>

namespace qorvane::hypercasual {

class ILevelConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.ILevelConfig";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    virtual ~ILevelConfig() = default;
};

}  // namespace qorvane::hypercasual
