#pragma once
// A link to a level's config data asset.
#include <string_view>

#include "assets/links/LinkToScriptable.h"
#include "game/shell/ILevelConfig.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual {

class LevelConfigLink : public vantor::core::LinkToScriptable<platform::DataAsset> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.LevelConfigLink";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelConfigLink>& record);
    using LinkToScriptable::LinkToScriptable;
    LevelConfigLink() = default;
};

}  // namespace qorvane::hypercasual
