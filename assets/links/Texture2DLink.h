/*
 * Makes LinkTo for Texture2D a named class that RegisterLinkTypes can register, with loading left
 * entirely to the base.
 */
#pragma once
// A link to a texture.
#include <string_view>

#include "assets/links/EngineAssets.h"
#include "assets/links/LinkTo.h"

namespace vantor::core {

class Texture2DLink : public LinkTo<Texture2D> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Texture2DLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    using LinkTo<Texture2D>::LinkTo;
    Texture2DLink() = default;
};

}  // namespace vantor::core
