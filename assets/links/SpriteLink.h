#pragma once
// A link to a sprite (address folder "Sprites").
#include <string_view>

#include "assets/links/EngineAssets.h"
#include "assets/links/LinkTo.h"

namespace vantor::core {

class SpriteLink : public LinkTo<Sprite> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.SpriteLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kLinkFolder = "Sprites";
    using LinkTo<Sprite>::LinkTo;
    SpriteLink() = default;
};

}  // namespace vantor::core
