#pragma once
// Base of data assets: records kept as JSON files in the content folder with a type tag.
//
// A data asset class derives from DataAsset, declares its TypeName and is registered with its
// field table (platform/json/RecordBuilder.h). Only registered classes can be created from data.
//
//     struct LevelConfig : platform::DataAsset {
//         static constexpr std::string_view kTypeName = "Tessary.Configs.LevelConfig";
//         static constexpr std::string_view kModuleName = "Tessary";
//         int width = 5;
//     };
//     platform::json::RegisterRecord<LevelConfig>(registry).Base<platform::DataAsset>().Field("width", &LevelConfig::width);
#include <string_view>

#include "platform/assets/Asset.h"

namespace platform {

class DataAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "Platform.DataAsset";
    static constexpr std::string_view kModuleName = "Platform";
    ~DataAsset() override = default;
};

}  // namespace platform
