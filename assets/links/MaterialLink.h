/*
 * Binds the generic LinkTo to Material and gives it registry names of its own; behaviour comes
 * from the base, so nothing is overridden.
 */
#pragma once
// A link to a material.
#include <string_view>

#include "assets/links/EngineAssets.h"
#include "assets/links/LinkTo.h"

namespace vantor::core {

class MaterialLink : public LinkTo<Material> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.MaterialLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    using LinkTo<Material>::LinkTo;
    MaterialLink() = default;
};

}  // namespace vantor::core
